#pragma once

// Whether this session draws its desktop through X11: not a Wayland session (whose X11 windows
// never reach its desktop layer), with an X display named.
bool x11_desktop_session();
