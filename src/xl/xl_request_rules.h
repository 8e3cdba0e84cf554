#pragma once

#include <string_view>

// What a download request may name, checked alike by the program and the engine library: the
// engine fetches only web addresses and writes only inside the folder it is given.
namespace xl {

// An "http://" or "https://" address (scheme in any letter case) with a host; any other scheme
// (ftp, sftp, magnet, a torrent or local file) would start another kind of transfer.
bool is_web_address(std::string_view url);

// A file name that stays inside its folder: not empty, not "." or "..", and without "/", "\" or
// NUL.
bool is_plain_file_name(std::string_view name);

} // namespace xl
