#pragma once

#include <QObject>
#include <functional>
#include <unordered_map>

class QAbstractItemView;
class QWidget;

// The program's event handlers per control, wired to the control's Qt signals or watched through
// an event filter the first time a handler of that kind is registered. A new handler replaces the
// old one of the same kind. Selection and value events report only the user's changes: controls
// changed by program are changed inside a ProgramChange.
class ControlEvents : public QObject
{
public:
    using Action = std::function<void()>;
    using IndexHandler = std::function<void(int)>;

    void on_click(QWidget* control, Action handler);
    void on_key_up(QWidget* control, IndexHandler handler);
    void on_focus(QWidget* control, std::function<void(bool gained)> handler);
    void on_selection_changed(QWidget* control, IndexHandler handler);
    void on_value_changed(QWidget* control, IndexHandler handler);
    void on_right_click(QWidget* list, IndexHandler handler);
    void on_row_click(QWidget* list, IndexHandler handler);
    void on_row_double_click(QWidget* list, IndexHandler handler);
    void on_cell_click(QWidget* list, std::function<void(int row, int cell)> handler);
    void on_button_click(QWidget* toolbar, IndexHandler handler);

    class ProgramChange
    {
    public:
        explicit ProgramChange(ControlEvents& events) : events_(events)
        {
            ++events_.program_changes_;
        }
        ~ProgramChange() { --events_.program_changes_; }
        ProgramChange(const ProgramChange&) = delete;
        ProgramChange& operator=(const ProgramChange&) = delete;

    private:
        ControlEvents& events_;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Handlers
    {
        Action click;
        IndexHandler key_up;
        std::function<void(bool)> focus;
        IndexHandler selection;
        IndexHandler value;
        IndexHandler right_click;
        IndexHandler row_click;
        IndexHandler row_double_click;
        std::function<void(int, int)> cell_click;
        IndexHandler button_click;
        bool toolbar_wired = false;
    };

    Handlers& handlers_of(QWidget* control);
    void wire_signals(QWidget* control);
    void wire_list(QAbstractItemView* list);
    void watch(QWidget* control);
    bool filter_list_viewport(QWidget* list, QEvent* event);
    bool filter_control(QWidget* control, QEvent* event);

    // Calls a handler by value, so it may replace itself or remove its control while it runs.
    template <typename Member, typename... Args>
    void fire(const QObject* control, Member member, Args... args)
    {
        const auto found = handlers_.find(control);
        if (found == handlers_.end()) {
            return;
        }
        const auto handler = found->second.*member;
        if (handler) {
            handler(args...);
        }
    }
    void fire_user_change(const QObject* control, IndexHandler Handlers::*member, int index);

    std::unordered_map<const QObject*, Handlers> handlers_;
    int program_changes_ = 0;
};
