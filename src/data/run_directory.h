#pragma once

#include <string>

// The directory that holds the running executable, without a trailing "/". Every file of the
// program (Skin/, Content/, Data/, Configuration/, the engine libraries) is placed relative to it.
std::string run_directory();
