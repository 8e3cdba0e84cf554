/* Pop-up menus of the result lists. */
QMenu {
    background-color: #FFFFFF;
    border: 1px solid #E4E7ED;
    border-radius: 4px;
    padding: 5px 0;
    font-size: 14px;
}
QMenu::item {
    height: 32px;
    padding: 0 28px 0 10px;
    color: #000000;
    background-color: transparent;
}
QMenu::item:selected {
    background-color: #E8F3FF;
    color: #1E90FF;
}
QMenu::item:disabled {
    color: #C0C4CC;
}
QMenu::icon {
    padding-left: 12px;
}
QMenu::separator {
    height: 1px;
    background-color: #EBEEF5;
    margin: 4px 12px;
}
