#pragma once

#include <string>

// A file URI for an absolute path, with every byte except the unreserved ones and "/"
// percent-encoded (commas too, which some callers' tools split lists at).
std::string file_uri(const std::string& path);
