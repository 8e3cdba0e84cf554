#include "task_params.h"

#include "download/xl_records.h"
#include "download/xl_text.h"

std::optional<TaskParams> read_task_param(const std::uint8_t* record)
{
    namespace p = xl::param;
    if (!record)
        return std::nullopt;
    TaskParams params;
    params.url = xl::read_text_field(record, p::url, p::url_size);
    params.referer = xl::read_text_field(record, p::referer, p::referer_size);
    params.cookies = xl::read_text_field(record, p::cookies, p::cookies_size);
    params.file_name = xl::read_text_field(record, p::file_name, p::file_name_size);
    params.save_dir = xl::read_text_field(record, p::save_dir, p::save_dir_size);
    params.origin_only = record[p::origin_only] != 0;
    params.no_auto_rename = record[p::no_auto_rename] != 0;
    params.resume = record[p::resume] != 0;
    if (params.url.empty() || params.file_name.empty() || params.save_dir.empty())
        return std::nullopt;
    return params;
}
