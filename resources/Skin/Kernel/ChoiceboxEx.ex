/* The check element of each row of the video parts list. */
QCheckBox::indicator, QTreeView::indicator {
    width: 12px;
    height: 12px;
    border: 1px solid #C0C4CC;
    border-radius: 3px;
    background-color: #FFFFFF;
}
QCheckBox::indicator:hover, QTreeView::indicator:hover {
    border-color: #1E90FF;
}
QCheckBox::indicator:checked, QTreeView::indicator:checked {
    border-color: #1E90FF;
    background-color: #1E90FF;
    image: url(skin:Image/Icon/Choice/Checked.png);
}
