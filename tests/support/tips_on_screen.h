#pragma once

#include <QGroupBox>
#include <QWidget>
#include <algorithm>
#include <string>
#include <sys/wait.h>

// How many tips titled `title` the window shows (copies of the tip template keep its name).
inline int tips_on_screen(QWidget* window, const std::string& title)
{
    const auto boxes = window->findChildren<QGroupBox*>();
    return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [&](QGroupBox* box) {
        return box->objectName() == "分组框_弹出提示" && box->isVisible() &&
               box->title() == QString::fromStdString(title);
    }));
}

// Whether this process has a child not yet reaped: a started program's outcome is reported once
// it has been reaped, so with none left every outcome is in.
inline bool has_children()
{
    siginfo_t info{};
    return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
}
