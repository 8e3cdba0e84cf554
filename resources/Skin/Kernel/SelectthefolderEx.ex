/* Page tabs: plain labels underlined in blue when chosen. Tab text colours are set by the program. */
QTabWidget::pane {
    border: none;
    border-top: 1px solid #E6E9F0;
    background: transparent;
    top: -1px;
}
QTabWidget::tab-bar {
    left: 4px;
}
QTabBar::tab {
    background: transparent;
    border: none;
    border-bottom: 3px solid transparent;
    padding: 8px 4px 7px 4px;
    margin-right: 26px;
    font-size: 15px;
}
QTabBar::tab:selected {
    border-bottom-color: #1E90FF;
    font-weight: bold;
}
QTabBar::tab:hover:!selected {
    border-bottom-color: #C6E2FF;
}
