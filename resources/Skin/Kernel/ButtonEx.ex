/* Action buttons: solid blue, lighter on hover, pale while a task runs. */
QPushButton {
    background-color: #1E90FF;
    color: #FFFFFF;
    border: none;
    border-radius: 5px;
    padding: 0 16px;
    font-size: 14px;
}
QPushButton:hover {
    background-color: #4AA6FF;
}
QPushButton:pressed {
    background-color: #1673D6;
}
QPushButton:disabled {
    background-color: #A6D2FF;
    color: #F2F8FF;
}
