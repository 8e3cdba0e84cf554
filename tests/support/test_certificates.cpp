/*
 * Builds a self-signed P-256 CA and a server certificate it signs, in memory with OpenSSL. It then
 * writes the CA certificate, the server certificate and the server's private key as PEM files. The
 * CA key is freed on return and never written, so no further certificate can be signed by that CA.
 */
#include "support/test_certificates.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace {

// These deleters let unique_ptr free the OpenSSL objects on every path, including when check
// throws.
struct KeyFree
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree
{
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioFree
{
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

void check(bool ok, const char* what)
{
    // Each failure throws, naming the step or the extension value that failed.
    if (!ok)
        throw std::runtime_error(std::string("making a test certificate failed: ") + what);
}

Key new_key()
{
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key");
    return key;
}

void add_extension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    // The context names both issuer and subject: "hash" takes the subject's key, and
    // "keyid:always" takes the issuer's key identifier.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_nconf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for `key` named `common_name`, signed by `issuer_key` (the issuer's certificate
// is `issuer`, or the new certificate itself when null).
Certificate new_certificate(EVP_PKEY* key, const char* common_name, long serial, X509* issuer,
                            EVP_PKEY* issuer_key, const std::string& names = {})
{
    Certificate certificate(X509_new());
    X509* raw = certificate.get();
    X509_set_version(raw, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(raw), serial);
    // The certificate is valid from an hour ago, so small clock differences do not make it not yet
    // valid, until 24 hours from now.
    X509_gmtime_adj(X509_getm_notBefore(raw), -3600);
    X509_gmtime_adj(X509_getm_notAfter(raw), 24 * 3600);
    X509_set_pubkey(raw, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(raw), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
    // Without an issuer the certificate signs itself, so its issuer name and authority key
    // identifier come from its own subject.
    X509* signer = issuer != nullptr ? issuer : raw;
    X509_set_issuer_name(raw, X509_get_subject_name(signer));
    add_extension(raw, signer, NID_subject_key_identifier, "hash");
    add_extension(raw, signer, NID_authority_key_identifier, "keyid:always");
    // The self-signed certificate becomes the CA, allowed to sign certificates; the other becomes
    // a leaf for TLS servers, valid only for the given names.
    if (issuer == nullptr) {
        add_extension(raw, signer, NID_basic_constraints, "critical,CA:TRUE");
        add_extension(raw, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        add_extension(raw, signer, NID_basic_constraints, "critical,CA:FALSE");
        add_extension(raw, signer, NID_key_usage, "critical,digitalSignature");
        add_extension(raw, signer, NID_ext_key_usage, "serverAuth");
        add_extension(raw, signer, NID_subject_alt_name, names.c_str());
    }
    // The signature is SHA-256 with the issuer's key, which for the CA is its own.
    check(X509_sign(raw, issuer_key, EVP_sha256()) > 0, "signature");
    return certificate;
}

std::unique_ptr<BIO, BioFree> open_file(const std::filesystem::path& path)
{
    // Mode "w" creates or truncates the file; the directory must already exist.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_file(path.c_str(), "w"));
    check(bio != nullptr, "file");
    return bio;
}

void write_certificate(const std::filesystem::path& path, X509* certificate)
{
    // The BIO lives until the end of this full expression, so the file is flushed and closed
    // before the next file is written.
    check(PEM_write_bio_X509(open_file(path).get(), certificate) == 1, "writing a certificate");
}

void write_key(const std::filesystem::path& path, EVP_PKEY* key)
{
    // No cipher is passed, so the key is written unencrypted.
    check(PEM_write_bio_PrivateKey(open_file(path).get(), key, nullptr, nullptr, 0, nullptr,
                                   nullptr) == 1,
          "writing a key");
}

} // namespace

TestCertificates make_test_certificates(const std::filesystem::path& directory,
                                        const std::string& names)
{
    const Key ca_key = new_key();
    const Certificate ca =
        new_certificate(ca_key.get(), "Tarnel Test CA", 1, nullptr, ca_key.get());
    const Key server_key = new_key();
    const Certificate server =
        new_certificate(server_key.get(), "Tarnel Test Server", 2, ca.get(), ca_key.get(), names);

    // A second call on the same directory overwrites these three files.
    TestCertificates files{(directory / "ca.pem").string(), (directory / "server.pem").string(),
                           (directory / "server-key.pem").string()};
    write_certificate(files.ca_file, ca.get());
    write_certificate(files.certificate_file, server.get());
    write_key(files.key_file, server_key.get());
    return files;
}
