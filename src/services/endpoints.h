#pragma once

#include <string>

// The addresses of every outside service and the extra CA certificate to trust. Compiled-in
// defaults; the run directory's "Configuration/Endpoints.ini" may override any of them (section
// [Hosts]: content, video_api, video_web, video_comment, passport, music, music_netease,
// music_qq, music_kugou, music_kuwo, music_migu, wallpaper_content, wallpaper_main; section [Tls]:
// ca_file), which is how tests and offline demos use local servers.
struct Endpoints
{
    std::string content;
    std::string video_api;
    std::string video_web;
    std::string video_comment;
    std::string passport;
    // An outside music-parsing service; empty (the default) for the built-in resolver.
    std::string music;
    // Each stands for all hosts of one music platform the built-in resolver asks; empty (the
    // default) for the platform's own.
    std::string music_netease;
    std::string music_qq;
    std::string music_kugou;
    std::string music_kuwo;
    std::string music_migu;
    std::string wallpaper_content;
    std::string wallpaper_main;
    // A PEM file of CA certificates trusted in addition to the system's; empty for none.
    std::string ca_file;
};

// The compiled-in defaults overridden by the values of the given ini file (a missing file or key,
// or an empty value, keeps the default).
Endpoints load_endpoints(const std::string& ini_path);

// The endpoints of the run directory: its "Configuration/Endpoints.ini" over the defaults. The
// application reads them once at start and hands each part the addresses it needs.
Endpoints load_run_directory_endpoints(const std::string& run_dir);
