#pragma once

#include <string>

// Merges the cookies a server set (`fresh`, "a=1; b=2; ") into the cookie text a caller holds
// (`old`): fresh values replace old ones of the same name and come first, the other old cookies
// follow, cookies set to "deleted" are dropped and repeated parts are kept once.
std::string merge_cookies(const std::string& old, const std::string& fresh);
