/* Pause button of a download row; checked while the row is paused, when it offers to resume. */
QPushButton {
    border: none;
    border-radius: 3px;
    background-color: transparent;
    padding: 0px;
    image: url(skin:Image/Icon/Download/Pause.png);
}
QPushButton:checked {
    image: url(skin:Image/Icon/Download/Resume.png);
}
QPushButton:hover {
    background-color: #E8F3FF;
}
QPushButton:pressed {
    padding-top: 1px;
}
