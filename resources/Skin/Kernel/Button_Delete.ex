/* Small icon button of a download row. */
QPushButton {
    border: none;
    border-radius: 3px;
    background-color: transparent;
    padding: 0px;
    image: url(skin:Image/Icon/Download/Delete.png);
}
QPushButton:hover {
    background-color: #FDE2E2;
}
QPushButton:pressed {
    padding-top: 1px;
}
