#include "kit/qt/gui_thread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <semaphore>

namespace {

const QEvent::Type call_event_type = static_cast<QEvent::Type>(QEvent::registerEventType());

// One posted call. Its destructor releases the waiting thread, if one waits, whether the call
// ran or the event was discarded because its receiver or the application went away.
class CallEvent : public QEvent
{
public:
    CallEvent(std::function<void()> work, std::binary_semaphore* done)
        : QEvent(call_event_type), work_(std::move(work)), done_(done)
    {}
    ~CallEvent() override
    {
        if (done_ != nullptr)
            done_->release();
    }

    void run() { work_(); }

private:
    std::function<void()> work_;
    std::binary_semaphore* done_;
};

class CallReceiver : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() != call_event_type) {
            return QObject::event(event);
        }
        static_cast<CallEvent*>(event)->run();
        return true;
    }
};

} // namespace

GuiThread::GuiThread() : gui_thread_(std::this_thread::get_id()), receiver_(new CallReceiver)
{
    if (auto* application = QCoreApplication::instance()) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, receiver_.get(),
                         [this] { close(); });
        QObject::connect(application, &QObject::destroyed, receiver_.get(), [this] { close(); });
    }
}

GuiThread::~GuiThread()
{
    close();
}

void GuiThread::close()
{
    {
        std::lock_guard lock(gate_);
        closed_ = true;
    }
    // Discarding the pending calls releases the threads that wait for them.
    QCoreApplication::removePostedEvents(receiver_.get(), call_event_type);
}

bool GuiThread::enqueue(std::function<void()> work, std::binary_semaphore* done)
{
    std::lock_guard lock(gate_);
    if (closed_) {
        return false;
    }
    QCoreApplication::postEvent(receiver_.get(), new CallEvent(std::move(work), done));
    return true;
}

void GuiThread::run_blocking(std::function<void()> work)
{
    std::binary_semaphore done(0);
    if (enqueue(std::move(work), &done)) {
        done.acquire();
    }
}

void GuiThread::post(std::function<void()> work)
{
    enqueue(std::move(work), nullptr);
}
