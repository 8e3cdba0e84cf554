/* Small icon button of a download row. */
QPushButton {
    border: none;
    border-radius: 3px;
    background-color: transparent;
    padding: 0px;
    image: url(skin:Image/Icon/Download/Open.png);
}
QPushButton:hover {
    background-color: #E8F3FF;
}
QPushButton:pressed {
    padding-top: 1px;
}
