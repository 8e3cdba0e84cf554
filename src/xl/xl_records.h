#pragma once

#include <cstddef>
#include <cstdint>

// The byte records and entry points shared by the program and the download-engine library
// (libxldl). Both sides read and write the records only through these offsets.
namespace xl {

// The task-parameter record handed to XL_CreateTask: texts are UTF-16LE, zero-terminated and
// zero-padded to their field; flags and fixed values sit in the lowest byte of a 4-byte field.
namespace param {
inline constexpr std::size_t size = 26564;
inline constexpr std::size_t url = 4;
inline constexpr std::size_t url_size = 4168;
inline constexpr std::size_t referer = 4172;
inline constexpr std::size_t referer_size = 4168;
inline constexpr std::size_t cookies = 8340;
inline constexpr std::size_t cookies_size = 8192;
inline constexpr std::size_t file_name = 16532;
inline constexpr std::size_t file_name_size = 520;
inline constexpr std::size_t save_dir = 17572;
inline constexpr std::size_t save_dir_size = 520;
inline constexpr std::size_t origin_only = 18356;
inline constexpr std::size_t fixed_five = 18360;
inline constexpr std::size_t no_auto_rename = 18364;
inline constexpr std::size_t resume = 18368;
inline constexpr std::size_t fixed_one = 18372;
// The addresses tried after `url` when it fails, in order, separated by "\n"; in the zero-filled
// tail of the record, so a record without them reads as having none.
inline constexpr std::size_t backup_urls = 18376;
inline constexpr std::size_t backup_urls_size = 8188;
} // namespace param

// The task-information record filled by XL_QueryTaskInfoEx: packed, little-endian.
namespace info {
inline constexpr std::size_t size = 1429;
inline constexpr std::size_t state = 0;     // int32
inline constexpr std::size_t fail_code = 4; // int32
inline constexpr std::size_t file_name = 8; // 260 UTF-16 units
inline constexpr std::size_t file_name_size = 520;
inline constexpr std::size_t total_bytes = 1048;   // int64
inline constexpr std::size_t done_bytes = 1056;    // int64
inline constexpr std::size_t progress = 1064;      // float32
inline constexpr std::size_t sources_total = 1072; // int32
inline constexpr std::size_t sources_used = 1076;  // int32
inline constexpr std::size_t shared_p2p = 1104;    // int64
inline constexpr std::size_t shared_origin = 1120; // int64
inline constexpr std::size_t shared_mirror = 1128; // int64
inline constexpr std::size_t speed = 1152;         // int32
inline constexpr std::size_t speed_mirror = 1156;  // int32
inline constexpr std::size_t speed_p2p = 1160;     // int32
inline constexpr std::size_t origin_usable = 1164; // int32
} // namespace info

// Task states of the information record.
enum TaskState : std::int32_t {
    state_error = 1,
    state_stopped = 2,
    state_downloading = 3,
    state_complete = 4,
    state_pending = 5,
    state_stopping = 6,
};

// Failure codes of the information record.
enum FailCode : std::int32_t {
    fail_unknown = 0,
    fail_create_file = 1,
    fail_write_file = 2,
    fail_read_file = 3,
    fail_rename = 4,
    fail_piece_check = 5,
    fail_file_check = 6,
    fail_delete_file = 7,
    // Not one of the engine's codes of the failure table: a full disk is told apart from other
    // write failures.
    fail_disk_full = 9,
    fail_bad_address = 16,
    // Not in the engine's table either, like the network failures below: what the host answered
    // or how the connection failed, each told apart from "no usable address".
    fail_not_found = 17,
    fail_request_refused = 18,
    // The file behind the address is not the one the bytes on disk belong to: its length changed.
    fail_length_changed = 19,
    fail_proxy_type = 32,
    fail_proxy_auth = 33,
    fail_no_ip = 48,
    fail_connection_refused = 49,
    fail_connection_cut = 50,
    fail_tls_handshake = 51,
    fail_untrusted_certificate = 52,
    fail_timeout = 64,
    fail_cancelled = 65,
    fail_crashed = 66,
    fail_bad_task = 67,
};

// Signatures of the library's entry points (C linkage). Results named "ok" are 1 for success and
// 0 for failure; a task handle below 1 means no task.
using InitFn = std::int32_t (*)();                          // XL_Init: ok
using UnInitFn = std::int32_t (*)();                        // XL_UnInit: ok
using CreateTaskFn = std::int32_t (*)(const std::uint8_t*); // XL_CreateTask: handle
using TaskFn = std::int32_t (*)(std::int32_t);              // Start/Stop/ForceStop/Delete: ok
using QueryTaskInfoFn = std::int32_t (*)(std::int32_t, std::uint8_t*); // XL_QueryTaskInfoEx: ok
using SetSpeedLimitFn = void (*)(std::int32_t); // kilobytes per second, 0 = none
using SetUploadSpeedLimitFn = void (*)(std::int32_t, std::int32_t);
using DelTempFileFn = std::int32_t (*)(const char16_t*, const char16_t*); // file name, folder: ok
using SetUserAgentFn = void (*)(const char16_t*);
// Path of a PEM file of extra CA certificates, from the next XL_Init on: ok.
using SetCaFileFn = std::int32_t (*)(const char16_t*);
// Address, save folder, file name, resume flag: handle of a stopped task.
using CreateTaskByUrlFn = std::int32_t (*)(const char16_t*, const char16_t*, const char16_t*,
                                           std::int32_t);
// Link, output buffer, its capacity in UTF-16 units: ok.
using ParsePrivateUrlFn = std::int32_t (*)(const char16_t*, char16_t*, std::int32_t);
// Address, file path, referer, character set, cookie bytes: ok.
using CreateTaskByThunderFn = std::int32_t (*)(const char16_t*, const char16_t*, const char16_t*,
                                               const char16_t*, const char*);

} // namespace xl
