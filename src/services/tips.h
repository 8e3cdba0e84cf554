#pragma once

#include <functional>
#include <memory>
#include <string>

class UiKit;

// The failure tips of a link or folder that could not be opened.
inline constexpr const char* link_open_failed_text = "链接打开失败";
inline constexpr const char* folder_open_failed_text = "文件夹打开失败";

// The transient success or failure notification of the main window: a copy of the hidden tip
// template slides in at the top centre, stays for two seconds and removes itself. Several may be
// on screen at once.
class Tips
{
public:
    Tips(UiKit& kit, std::string icon_dir);
    Tips(const Tips&) = delete;
    Tips& operator=(const Tips&) = delete;

    void show_success(const std::string& text) { show(true, text); }
    void show_failure(const std::string& text) { show(false, text); }
    // The success tip `success_text` when the work succeeded, else the failure tip `failure_text`.
    void show_outcome(bool succeeded, const std::string& success_text,
                      const std::string& failure_text)
    {
        show(succeeded, succeeded ? success_text : failure_text);
    }

    // An outcome callback for work that reports later, such as opening a link or a folder: a
    // false outcome shows the failure tip `text`. Once these tips are gone it does nothing.
    std::function<void(bool succeeded)> tip_on_failure(std::string text);

private:
    void show(bool success, const std::string& text);

    UiKit& kit_;
    std::string icon_dir_;
    // Reached through a weak reference by the callbacks, which may outlive this object.
    std::shared_ptr<Tips*> self_ = std::make_shared<Tips*>(this);
};
