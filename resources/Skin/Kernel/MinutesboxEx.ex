/* Group boxes: white cards with the title inside the top edge. */
QGroupBox {
    background-color: #FFFFFF;
    border: 1px solid #E6E9F0;
    border-radius: 8px;
    margin-top: 0px;
    padding-top: 34px;
    font-size: 14px;
}
QGroupBox::title {
    subcontrol-origin: padding;
    subcontrol-position: top left;
    left: 14px;
    top: 9px;
    padding: 0 0 0 8px;
    border-left: 3px solid #1E90FF;
    color: #303133;
    font-weight: bold;
}
