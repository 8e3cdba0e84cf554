#pragma once

#include <filesystem>
#include <string>

// PEM files of a fresh test CA and of a server certificate it signed.
struct TestCertificates
{
    std::string ca_file;
    std::string certificate_file;
    std::string key_file;
};

// Makes a new CA and a server certificate for the given subject alternative names (OpenSSL's
// form, "IP:...,DNS:...") with P-256 keys, valid for a day, in `directory`. Two calls make two
// unrelated CAs, so one's server is unknown to a client that trusts the other.
TestCertificates make_test_certificates(const std::filesystem::path& directory,
                                        const std::string& names = "IP:127.0.0.1,DNS:localhost");
