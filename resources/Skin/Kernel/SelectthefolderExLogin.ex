/* Sign-in method tabs: a centred segmented switch. */
QTabWidget::pane {
    border: none;
    background: transparent;
    top: 12px;
}
QTabWidget::tab-bar {
    alignment: center;
}
QTabBar::tab {
    background-color: #FFFFFF;
    color: #606266;
    border: 1px solid #DCDFE6;
    border-left: none;
    padding: 7px 22px;
    margin: 0px;
    font-size: 14px;
    min-width: 64px;
}
QTabBar::tab:first {
    border-left: 1px solid #DCDFE6;
    border-top-left-radius: 5px;
    border-bottom-left-radius: 5px;
}
QTabBar::tab:last {
    border-top-right-radius: 5px;
    border-bottom-right-radius: 5px;
}
QTabBar::tab:selected {
    background-color: #1E90FF;
    border-color: #1E90FF;
    color: #FFFFFF;
}
QTabBar::tab:hover:!selected {
    color: #1E90FF;
}
