// The library's entry points, with C linkage, as the program loads them by name.
#include "private_link.h"
#include "task_engine.h"
#include "task_params.h"
#include "trust_bundle.h"
#include "xl/xl_records.h"
#include "xl/xl_request_rules.h"
#include "xl/xl_text.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#define XL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

TaskEngine& engine()
{
    // Destroyed at process exit, which stops the engine thread before aria2 goes away.
    static TaskEngine instance;
    return instance;
}

std::int32_t ok(bool result)
{
    return result ? 1 : 0;
}

// A refused request gives its failure code as a negative handle.
std::int32_t create_and_maybe_start(const TaskParams& params, bool start)
{
    if (const std::int32_t refusal = refusal_of(params); refusal != 0)
        return -refusal;
    const std::int32_t handle = engine().create_task(params);
    if (start && handle > 0)
        engine().start_task(handle);
    return handle;
}

} // namespace

XL_EXPORT std::int32_t XL_Init()
{
    return ok(engine().start());
}

XL_EXPORT std::int32_t XL_UnInit()
{
    return ok(engine().stop());
}

XL_EXPORT std::int32_t XL_CreateTask(const std::uint8_t* param)
{
    const auto params = read_task_param(param);
    return params ? create_and_maybe_start(*params, false) : -xl::fail_bad_task;
}

XL_EXPORT std::int32_t XL_StartTask(std::int32_t task)
{
    return ok(engine().start_task(task));
}

XL_EXPORT std::int32_t XL_StopTask(std::int32_t task)
{
    return ok(engine().stop_task(task, false));
}

XL_EXPORT std::int32_t XL_ForceStopTask(std::int32_t task)
{
    return ok(engine().stop_task(task, true));
}

XL_EXPORT std::int32_t XL_DeleteTask(std::int32_t task)
{
    return ok(engine().delete_task(task));
}

XL_EXPORT std::int32_t XL_QueryTaskInfoEx(std::int32_t task, std::uint8_t* info)
{
    return info ? ok(engine().query_task(task, info)) : 0;
}

XL_EXPORT void XL_SetSpeedLimit(std::int32_t kilobytes_per_second)
{
    engine().set_global_option("max-overall-download-limit",
                               std::to_string(std::max(kilobytes_per_second, 0)) + "K");
}

// Only HTTP-style transfers exist here, so only the first limit has anything to limit.
XL_EXPORT void XL_SetUploadSpeedLimit(std::int32_t tcp_kilobytes_per_second, std::int32_t)
{
    engine().set_global_option("max-overall-upload-limit",
                               std::to_string(std::max(tcp_kilobytes_per_second, 0)) + "K");
}

// Removes an unfinished download's file and the engine's files for it, once no deleted task
// writes to it any more; a finished file (one without a control file) is left alone, and so is
// a name that would reach outside the folder. 1 when something was removed.
XL_EXPORT std::int32_t XL_DelTempFile(const char16_t* file_name, const char16_t* save_dir)
{
    const std::string name = xl::to_utf8(file_name);
    const std::string folder = xl::to_utf8(save_dir);
    if (!xl::is_plain_file_name(name) || folder.empty())
        return 0;
    return ok(engine().delete_temp_file(std::filesystem::path(folder) / name));
}

// Trusts the CA certificates of a PEM file besides the system's, from the next XL_Init on;
// servers are still verified. An empty path trusts the system's alone. 0 when the file holds no
// certificate (nothing changes).
XL_EXPORT std::int32_t XL_SetCaFile(const char16_t* path)
{
    const std::string file = xl::to_utf8(path);
    std::string pem;
    if (!file.empty() && !read_ca_file(file, pem))
        return 0;
    engine().set_extra_ca(std::move(pem));
    return 1;
}

XL_EXPORT void XL_SetUserAgent(const char16_t* user_agent)
{
    engine().set_user_agent(xl::to_utf8(user_agent));
}

XL_EXPORT std::int32_t XL_CreateTaskByURL(const char16_t* url, const char16_t* save_dir,
                                          const char16_t* file_name, std::int32_t resume)
{
    TaskParams params;
    params.url = xl::to_utf8(url);
    params.save_dir = xl::to_utf8(save_dir);
    params.file_name = xl::to_utf8(file_name);
    params.no_auto_rename = true;
    params.resume = resume != 0;
    return create_and_maybe_start(params, false);
}

XL_EXPORT std::int32_t XL_ParseThunderPrivateUrl(const char16_t* link, char16_t* address,
                                                 std::int32_t capacity)
{
    const auto decoded = decode_private_link(xl::to_utf8(link));
    if (!decoded || !address || capacity <= 0)
        return 0;
    const std::u16string units = xl::to_utf16(*decoded);
    if (units.size() + 1 > static_cast<std::size_t>(capacity))
        return 0;
    units.copy(address, units.size());
    address[units.size()] = u'\0';
    return 1;
}

// Starts a download at once. The file path names the file and, when it has one, its folder
// (else the current folder); without a name the server's or the address's name is used. The
// character set is not needed: every text arrives as Unicode.
XL_EXPORT std::int32_t XL_CreateTaskByThunder(const char16_t* url, const char16_t* file_path,
                                              const char16_t* referer, const char16_t*,
                                              const char* cookies)
{
    const std::filesystem::path path(xl::to_utf8(file_path));
    TaskParams params;
    params.url = xl::to_utf8(url);
    params.referer = xl::to_utf8(referer);
    params.cookies = cookies ? cookies : "";
    params.file_name = path.filename().string();
    params.save_dir = path.has_parent_path() ? path.parent_path().string() : ".";
    params.no_auto_rename = true;
    params.resume = true;
    return ok(create_and_maybe_start(params, true) > 0);
}
