#pragma once

#include <QObject>
#include <string>
#include <vector>

// Records the title of every tip as it shows, so a test reads the tips a command raised however
// long the command took, even when the tip has already gone again.
class TipRecorder : public QObject
{
public:
    // The one recorder of the process, watching every widget of the application.
    static TipRecorder& instance();

    // The titles shown since the last call, oldest first.
    std::vector<std::string> take();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TipRecorder();

    std::vector<std::string> titles_;
};
