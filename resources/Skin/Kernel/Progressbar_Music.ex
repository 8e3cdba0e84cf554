/* Thin progress line of a download row (audio stream). */
QProgressBar {
    border: none;
    border-radius: 2px;
    background-color: #EBEEF5;
    color: transparent;
    text-align: center;
}
QProgressBar::chunk {
    border-radius: 2px;
    background-color: #19BE6B;
}
