#include "platform/show_in_folder.h"

#include "platform/child_process.h"
#include "platform/file_uri.h"
#include "platform/shell.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> show_items_arguments(const std::string& path)
{
    return {"dbus-send",
            "--session",
            "--print-reply",
            "--reply-timeout=10000",
            "--dest=org.freedesktop.FileManager1",
            "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1.ShowItems",
            "array:string:" + file_uri(path),
            "string:"};
}

// The item a path shows: a folder without its trailing "/", so it is shown selected in its
// parent like a file. Empty when the path does not exist.
std::string item_to_show(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !fs::exists(path, error))
        return {};
    fs::path item = fs::absolute(path, error).lexically_normal();
    if (error)
        return {};
    if (!item.has_filename() && item.has_parent_path() && item != item.root_path())
        item = item.parent_path();
    return item.string();
}

// What the default handler opens when the file manager cannot select the item: the folder a file
// lies in, or the folder itself, as opening its parent would not say which folder was meant.
std::string folder_to_open(const std::string& item)
{
    std::error_code error;
    return fs::is_directory(item, error) ? item : fs::path(item).parent_path().string();
}

} // namespace

bool show_in_folder(const std::string& path, std::function<void(bool shown)> on_done)
{
    if (!on_done)
        on_done = [](bool) {};
    const std::string item = item_to_show(path);
    if (item.empty()) {
        call_soon([on_done = std::move(on_done)] { on_done(false); });
        return false;
    }
    const std::string folder = folder_to_open(item);
    const pid_t call = start_child({show_items_arguments(item), {}, false});
    if (call < 0) {
        shell_open(folder, std::move(on_done));
        return true;
    }
    on_child_end(call, [folder, on_done = std::move(on_done)](bool shown) {
        if (shown)
            on_done(true);
        else
            shell_open(folder, on_done);
    });
    return true;
}
