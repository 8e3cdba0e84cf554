/*
 * Wraps the C entry points of the download-engine library. Each method looks up its entry,
 * converts its texts to UTF-16 and passes them on; an entry that cannot be found becomes a failed
 * result without any call. A task is described by a fixed-size parameter record that build_param
 * fills and create_task hands over. query_task decodes the fixed-size information record into a
 * TaskStatus. The static helpers turn state and failure codes into Chinese labels and byte counts
 * into sized units.
 */
#include "download/download_engine.h"

#include "data/run_directory.h"
#include "xl/xl_records.h"
#include "xl/xl_request_rules.h"
#include "xl/xl_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// These names go to EntryPoints together with the library path. The Entry enum, whose values are
// passed to resolve, lists the same 16 entries in the same order.
constexpr const char* entry_names[] = {
    "XL_Init",
    "XL_UnInit",
    "XL_CreateTask",
    "XL_StartTask",
    "XL_StopTask",
    "XL_ForceStopTask",
    "XL_DeleteTask",
    "XL_QueryTaskInfoEx",
    "XL_SetSpeedLimit",
    "XL_SetUploadSpeedLimit",
    "XL_DelTempFile",
    "XL_SetUserAgent",
    "XL_CreateTaskByURL",
    "XL_ParseThunderPrivateUrl",
    "XL_CreateTaskByThunder",
    "XL_SetCaFile",
};

// Room for a decoded private link, in UTF-16 units.
constexpr std::int32_t private_url_capacity = 8192;

std::uint8_t* bytes_of(std::string& record)
{
    // A writable pointer into the string's contiguous buffer, so the engine's record can be filled
    // and read in place.
    return reinterpret_cast<std::uint8_t*>(record.data());
}

// Shortest decimal text of a value rounded to two decimals: "1", "1.5", "1023.99".
std::string two_decimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", std::round(value * 100.0) / 100.0);
    std::string result = text;
    // "%.2f" always prints a point. "1.50" becomes "1.5", and "2.00" becomes "2.", whose point the
    // next step drops; "0.00" ends as "0".
    result.erase(result.find_last_not_of('0') + 1);
    if (result.back() == '.')
        result.pop_back();
    return result;
}

// The backup addresses the record's field holds, in order, one per line: web addresses only, and
// only whole ones.
std::string backups_that_fit(const std::vector<std::string>& backups)
{
    // UTF-16 units, the terminating zero included.
    constexpr std::size_t room = xl::param::backup_urls_size / 2;
    std::string joined;
    // Starts at 1 for the terminating zero; every address after the first adds one unit for its
    // newline.
    std::size_t units = 1;
    for (const std::string& address : backups) {
        if (!xl::is_web_address(address))
            continue;
        // Measured in UTF-16 units, because that is how the field stores the text.
        const std::size_t needed = xl::to_utf16(address).size() + (joined.empty() ? 0 : 1);
        // This stops rather than skips, so a shorter address later in the list cannot take the
        // place of one that did not fit. The written backups stay a leading run of the accepted
        // ones.
        if (units + needed > room)
            break;
        units += needed;
        joined += (joined.empty() ? "" : "\n") + address;
    }
    return joined;
}

} // namespace

DownloadEngine::DownloadEngine() : DownloadEngine(run_directory() + "/libxldl.so") {}

DownloadEngine::DownloadEngine(std::string library_path)
    : entry_points_(std::move(library_path), entry_names)
{}

bool DownloadEngine::init()
{
    const auto function = entry<xl::InitFn>(xl_init);
    // The library reports success as non-zero.
    return function && function() != 0;
}

bool DownloadEngine::uninit()
{
    const auto function = entry<xl::UnInitFn>(xl_uninit);
    return function && function() != 0;
}

int DownloadEngine::create_task(const std::string& param)
{
    const auto function = entry<xl::CreateTaskFn>(xl_create_task);
    // The engine reads the record at fixed offsets, so only a record of exactly xl::param::size is
    // passed. The empty text that build_param returns on refusal ends here as -1.
    if (!function || param.size() != xl::param::size)
        return -1;
    return function(reinterpret_cast<const std::uint8_t*>(param.data()));
}

std::string DownloadEngine::build_param(const TaskRequest& request)
{
    namespace p = xl::param;
    if (!xl::is_web_address(request.url) || !xl::is_plain_file_name(request.file_name))
        return {};
    // Zero-filled, so every flag and field not written below reads as 0.
    std::string record(p::size, '\0');
    std::uint8_t* bytes = bytes_of(record);
    // Two bytes that every record carries with these values.
    bytes[p::fixed_five] = 5;
    bytes[p::fixed_one] = 1;
    // The && chain stops at the first text that does not fit its field, and the whole record is
    // then refused.
    const bool fits =
        xl::write_text_field(bytes, p::url, p::url_size, request.url) &&
        xl::write_text_field(bytes, p::referer, p::referer_size, request.referer) &&
        xl::write_text_field(bytes, p::cookies, p::cookies_size, request.cookies) &&
        xl::write_text_field(bytes, p::file_name, p::file_name_size, request.file_name) &&
        xl::write_text_field(bytes, p::save_dir, p::save_dir_size, request.save_dir);
    if (!fits)
        return {};
    if (request.origin_only)
        bytes[p::origin_only] = 1;
    if (request.no_auto_rename)
        bytes[p::no_auto_rename] = 1;
    if (request.resume)
        bytes[p::resume] = 1;
    const std::string backups = backups_that_fit(request.backup_urls);
    // The result is not checked: backups_that_fit already kept the text within this field's room.
    xl::write_text_field(bytes, p::backup_urls, p::backup_urls_size, backups);
    return record;
}

int DownloadEngine::create_task_by_url(const std::string& url, const std::string& save_dir,
                                       const std::string& file_name, bool resume,
                                       bool start_at_once)
{
    const auto function = entry<xl::CreateTaskByUrlFn>(xl_create_task_by_url);
    if (!function)
        return -1;
    // The UTF-16 temporaries live until the end of the full expression, so their pointers stay
    // valid during the call.
    const int handle = function(xl::to_utf16(url).c_str(), xl::to_utf16(save_dir).c_str(),
                                xl::to_utf16(file_name).c_str(), resume ? 1 : 0);
    // The handle is returned whatever start_task answers.
    if (start_at_once)
        start_task(handle);
    return handle;
}

bool DownloadEngine::start_task(int handle)
{
    const auto function = entry<xl::TaskFn>(xl_start_task);
    return function && function(handle) != 0;
}

void DownloadEngine::set_speed_limit(int limit)
{
    if (const auto function = entry<xl::SetSpeedLimitFn>(xl_set_speed_limit))
        function(limit);
}

void DownloadEngine::set_upload_speed_limit(int tcp_limit, int other_limit)
{
    if (const auto function = entry<xl::SetUploadSpeedLimitFn>(xl_set_upload_speed_limit))
        function(tcp_limit, other_limit);
}

bool DownloadEngine::stop_task(int handle, bool force)
{
    const auto forced = entry<xl::TaskFn>(xl_force_stop_task);
    const auto plain = entry<xl::TaskFn>(xl_stop_task);
    const bool forced_result = forced && forced(handle) != 0;
    const bool plain_result = plain && plain(handle) != 0;
    return force ? forced_result : plain_result;
}

bool DownloadEngine::delete_task(int handle)
{
    const auto function = entry<xl::TaskFn>(xl_delete_task);
    return function && function(handle) != 0;
}

TaskStatus DownloadEngine::query_task(int handle)
{
    namespace i = xl::info;
    TaskStatus status;
    const auto function = entry<xl::QueryTaskInfoFn>(xl_query_task_info);
    if (!function)
        return status;
    // The engine writes into a zero-filled buffer of the information record's size, and each field
    // is then read at its fixed offset. A call that writes nothing therefore leaves a status of
    // zeros.
    std::string record(i::size, '\0');
    const std::uint8_t* bytes = bytes_of(record);
    // The call's own return value is not looked at; the record is decoded either way.
    function(handle, bytes_of(record));
    status.state = xl::read_int32(bytes, i::state);
    status.fail_code = xl::read_int32(bytes, i::fail_code);
    status.file_name = xl::read_text_field(bytes, i::file_name, i::file_name_size);
    status.total_bytes = xl::read_int64(bytes, i::total_bytes);
    status.done_bytes = xl::read_int64(bytes, i::done_bytes);
    status.progress = xl::read_float32(bytes, i::progress);
    status.sources_total = xl::read_int32(bytes, i::sources_total);
    status.sources_used = xl::read_int32(bytes, i::sources_used);
    status.shared_p2p = xl::read_int64(bytes, i::shared_p2p);
    status.shared_origin = xl::read_int64(bytes, i::shared_origin);
    status.shared_mirror = xl::read_int64(bytes, i::shared_mirror);
    status.speed = xl::read_int32(bytes, i::speed);
    status.speed_mirror = xl::read_int32(bytes, i::speed_mirror);
    status.speed_p2p = xl::read_int32(bytes, i::speed_p2p);
    status.origin_usable = xl::read_int32(bytes, i::origin_usable) != 0;
    return status;
}

std::string DownloadEngine::state_text(const TaskStatus& status)
{
    // A state outside the six listed gives "未知".
    switch (status.state) {
    case xl::state_error:
        return "错误";
    case xl::state_stopped:
        return "停止";
    case xl::state_downloading:
        return "下载中";
    case xl::state_complete:
        return "完成";
    case xl::state_pending:
        return "准备下载";
    case xl::state_stopping:
        return "正在停止";
    default:
        return "未知";
    }
}

std::string DownloadEngine::fail_text(const TaskStatus& status)
{
    // Each known failure code has a fixed message; any other code gives "未知".
    switch (status.fail_code) {
    case xl::fail_unknown:
        return "未知错误";
    case xl::fail_create_file:
        return "创建文件失败";
    case xl::fail_write_file:
        return "写文件失败";
    case xl::fail_read_file:
        return "读文件失败";
    case xl::fail_rename:
        return "重命名失败";
    case xl::fail_piece_check:
        return "文件片校验失败";
    case xl::fail_file_check:
        return "文件全文校验失败";
    case xl::fail_delete_file:
        return "删除文件失败";
    case xl::fail_disk_full:
        return "磁盘空间不足";
    case xl::fail_bad_address:
        return "无效的下载地址";
    case xl::fail_not_found:
        return "文件不存在(404)";
    case xl::fail_request_refused:
        return "服务器拒绝请求";
    case xl::fail_length_changed:
        return "文件大小已变化";
    case xl::fail_proxy_type:
        return "代理类型未知";
    case xl::fail_proxy_auth:
        return "代理认证失败";
    case xl::fail_no_ip:
        return "Http下载中无ip可用";
    case xl::fail_connection_refused:
        return "连接被拒绝";
    case xl::fail_connection_cut:
        return "连接中断";
    case xl::fail_tls_handshake:
        return "安全连接失败";
    case xl::fail_untrusted_certificate:
        return "证书不受信任";
    case xl::fail_timeout:
        return "任务超时";
    case xl::fail_cancelled:
        return "任务取消";
    case xl::fail_crashed:
        return "MINITP崩溃";
    case xl::fail_bad_task:
        return "TaskID非法";
    default:
        return "未知";
    }
}

bool DownloadEngine::delete_temp_file(const std::string& file_name, const std::string& save_dir)
{
    const auto function = entry<xl::DelTempFileFn>(xl_del_temp_file);
    return function &&
           function(xl::to_utf16(file_name).c_str(), xl::to_utf16(save_dir).c_str()) != 0;
}

void DownloadEngine::set_user_agent(const std::string& user_agent)
{
    if (const auto function = entry<xl::SetUserAgentFn>(xl_set_user_agent))
        function(xl::to_utf16(user_agent).c_str());
}

bool DownloadEngine::set_ca_file(const std::string& path)
{
    const auto function = entry<xl::SetCaFileFn>(xl_set_ca_file);
    return function && function(xl::to_utf16(path).c_str()) != 0;
}

std::string DownloadEngine::parse_private_url(const std::string& link)
{
    const auto function = entry<xl::ParsePrivateUrlFn>(xl_parse_private_url);
    if (!function)
        return {};
    // The capacity is passed so the engine knows how far it may write, and the zero fill leaves a
    // terminator after any shorter address.
    std::vector<char16_t> address(private_url_capacity, u'\0');
    if (function(xl::to_utf16(link).c_str(), address.data(), private_url_capacity) == 0)
        return {};
    std::string text = xl::to_utf8(address.data());
    // Every space is removed, including any inside the address.
    std::erase(text, ' ');
    return text;
}

bool DownloadEngine::create_task_by_thunder(const std::string& url, const std::string& file_path,
                                            const std::string& referer, const std::string& charset,
                                            const std::string& cookies)
{
    const auto function = entry<xl::CreateTaskByThunderFn>(xl_create_task_by_thunder);
    // The cookies go as narrow text, while the other four texts go as UTF-16.
    return function && function(xl::to_utf16(url).c_str(), xl::to_utf16(file_path).c_str(),
                                xl::to_utf16(referer).c_str(), xl::to_utf16(charset).c_str(),
                                cookies.c_str()) != 0;
}

std::string DownloadEngine::format_size(std::int64_t bytes)
{
    static constexpr const char* units[] = {" Byte", " KB", " MB", " GB", " TB", " PB",
                                            " EB",   " ZB", " YB", " NB", " DB"};
    // A negative count never enters the loop and stays in " Byte".
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // The value is divided by 1024 while it is at least 1024 (allowing 1e-7 for division error)
    // and a larger unit is left. For example, 1536 gives 1.5 " KB". 1048575 stays at 1023.999 KB,
    // which two_decimals rounds to "1024 KB".
    while (value - 1024.0 >= -1e-7 && unit + 1 < std::size(units)) {
        value /= 1024.0;
        ++unit;
    }
    // Eleven units cap the steps, so even the largest 64-bit count ends in " EB" well before the
    // last unit.
    return two_decimals(value) + units[unit];
}
