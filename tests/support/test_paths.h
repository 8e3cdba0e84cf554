#pragma once

#include <string>

// Where the recorded fixtures (real answers of the outside services) and the tests' own data lie.
inline std::string fixture_path(const std::string& name)
{
    return std::string(TARNEL_FIXTURES_DIR) + "/" + name;
}

inline std::string test_data_path(const std::string& name)
{
    return std::string(TARNEL_TEST_DATA_DIR) + "/" + name;
}
