/* Thin progress line of a download row (video stream or music). */
QProgressBar {
    border: none;
    border-radius: 2px;
    background-color: #EBEEF5;
    color: transparent;
    text-align: center;
}
QProgressBar::chunk {
    border-radius: 2px;
    background-color: #1E90FF;
}
