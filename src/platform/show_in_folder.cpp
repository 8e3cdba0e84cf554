#include "platform/show_in_folder.h"

#include "platform/shell.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A file URI with every byte except the unreserved ones and "/" percent-encoded. Commas are
// encoded too, since dbus-send splits array arguments at them.
std::string file_uri(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0x0F];
        }
    }
    return uri;
}

QStringList show_items_arguments(const std::string& path)
{
    return {"--session",
            "--print-reply",
            "--reply-timeout=10000",
            "--dest=org.freedesktop.FileManager1",
            "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1.ShowItems",
            QString::fromStdString("array:string:" + file_uri(path)),
            "string:"};
}

} // namespace

bool show_in_folder(const std::string& path)
{
    std::error_code error;
    if (path.empty() || !fs::exists(path, error))
        return false;
    // Without a trailing "/" a folder is shown selected in its parent, like a file.
    fs::path item = fs::absolute(path, error).lexically_normal();
    if (error)
        return false;
    if (!item.has_filename() && item.has_parent_path() && item != item.root_path())
        item = item.parent_path();
    const std::string folder = item.parent_path().string();

    // Parented to the application, so a call still running at exit is ended with it.
    auto* call = new QProcess(QCoreApplication::instance());
    call->setStandardOutputFile(QProcess::nullDevice());
    call->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(call, &QProcess::finished, call,
                     [call, folder](int exit_code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exit_code != 0)
                             shell_open(folder);
                         call->deleteLater();
                     });
    QObject::connect(call, &QProcess::errorOccurred, call,
                     [call, folder](QProcess::ProcessError what) {
                         if (what == QProcess::FailedToStart) {
                             shell_open(folder);
                             call->deleteLater();
                         }
                     });
    call->start("dbus-send", show_items_arguments(item.string()));
    return true;
}
