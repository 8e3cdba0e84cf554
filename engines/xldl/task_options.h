#pragma once

#include "task_params.h"

#include <aria2/aria2.h>
#include <cstdint>

// The user agent of new tasks until XL_SetUserAgent names another: a desktop browser's, since
// stream hosts refuse unknown clients.
extern const char* const default_user_agent;

// aria2's smallest range: files of a few megabytes are still split, and a file shorter than two
// ranges is fetched by one connection, front to back.
inline constexpr std::int64_t min_range_bytes = 1024 * 1024;

// Options of the one aria2 session: quiet, no configuration file of the user's, verified TLS, no
// following of torrent or metalink files (a download is the file at its address) nor of redirects
// to other schemes, no preallocation, and every received byte written at once.
aria2::KeyVals session_options();

// Options of one aria2 download for the task: its folder and name, referer, cookies and user
// agent, resume from the control file (or a fresh start), renaming, and several connections per
// file; with backup addresses, the order they are tried in and how soon a silent one is left.
aria2::KeyVals task_options(const TaskParams& params);
