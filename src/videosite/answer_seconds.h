#pragma once

#include <string>

class JsonDoc;

// A number of seconds as the site writes it at `path` of an answer ("12" or "12.5", or the same
// as text); 0 for anything else, negative or not finite. Read without the locale, which may want
// a comma.
double seconds_at(const JsonDoc& answer, const std::string& path);
