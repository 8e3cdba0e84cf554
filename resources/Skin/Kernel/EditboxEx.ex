/* Edit boxes. The text colour is left to the program, which greys out hint texts. */
QLineEdit, QPlainTextEdit {
    background-color: #FFFFFF;
    border: 1px solid #DCDFE6;
    border-radius: 5px;
    selection-background-color: #1E90FF;
    selection-color: #FFFFFF;
    font-size: 14px;
}
QLineEdit {
    padding: 0 10px;
}
QPlainTextEdit {
    padding: 4px 6px;
}
QLineEdit:hover, QPlainTextEdit:hover {
    border-color: #A6D2FF;
}
QLineEdit:focus, QPlainTextEdit:focus {
    border-color: #1E90FF;
}
QLineEdit:read-only, QPlainTextEdit:read-only {
    background-color: #FAFBFC;
}
