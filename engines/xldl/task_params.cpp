/*
 * Reads a fixed-layout task-parameter record into TaskParams and decides whether such a task may
 * be created. Text fields are read through the record layout's offsets and sizes, backup addresses
 * come one per line, and flag bytes count as set when they are nonzero. refusal_of checks the
 * addresses first, then the file name, folder and name length, and returns the first failure code
 * that applies.
 */
#include "task_params.h"

#include "xl/xl_records.h"
#include "xl/xl_request_rules.h"
#include "xl/xl_text.h"

#include <algorithm>
#include <sstream>

namespace {

// A file name longer than the information record's field could not be reported, so it is refused.
constexpr std::size_t max_name_units = xl::info::file_name_size / 2 - 1;

} // namespace

std::optional<TaskParams> read_task_param(const std::uint8_t* record)
{
    namespace p = xl::param;
    if (!record)
        return std::nullopt;
    TaskParams params;
    params.url = xl::read_text_field(record, p::url, p::url_size);
    // getline stops at the end, so a trailing newline adds no entry, while "a\n\nb" gives "a", "",
    // "b".
    std::istringstream backups(xl::read_text_field(record, p::backup_urls, p::backup_urls_size));
    for (std::string address; std::getline(backups, address, '\n');)
        params.backup_urls.push_back(address);
    params.referer = xl::read_text_field(record, p::referer, p::referer_size);
    params.cookies = xl::read_text_field(record, p::cookies, p::cookies_size);
    params.file_name = xl::read_text_field(record, p::file_name, p::file_name_size);
    params.save_dir = xl::read_text_field(record, p::save_dir, p::save_dir_size);
    // Any nonzero byte sets a flag.
    params.origin_only = record[p::origin_only] != 0;
    params.no_auto_rename = record[p::no_auto_rename] != 0;
    params.resume = record[p::resume] != 0;
    return params;
}

std::int32_t refusal_of(const TaskParams& params)
{
    // The main address is checked before any backup, and one bad backup refuses the whole task.
    if (!xl::is_web_address(params.url) ||
        !std::all_of(params.backup_urls.begin(), params.backup_urls.end(), xl::is_web_address))
        return xl::fail_bad_address;
    if (!xl::is_plain_file_name(params.file_name) || params.save_dir.empty() ||
        xl::to_utf16(params.file_name).size() > max_name_units)
        return xl::fail_create_file;
    return 0;
}
