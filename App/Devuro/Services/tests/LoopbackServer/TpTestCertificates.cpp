/*
 * Builds four P-256 key and certificate pairs in memory with OpenSSL, writes the authority's
 * certificate to a PEM file, and hands out TLS server contexts that present one of the other
 * three. The authority is made first because its key signs two of the server identities; the third
 * signs itself. A failed check throws std::runtime_error, so a constructed object holds all its
 * pairs and a fully written bundle. The bundle file is removed with the object.
 */
#include "TpTestCertificates.h"

#include <cstdio>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

struct TpTestCertificates::Pair
{
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    // Both free functions accept null, so a pair given up halfway through makePair is released
    // too.
    ~Pair()
    {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

namespace {

void require(bool done, const char* what)
{
    if (!done)
        throw std::runtime_error(std::string("test certificates: ") + what);
}

// Lets OpenSSL build the extension from its configuration-file text. X509_add_ext appends (-1) a
// copy, so the extension made here is freed afterwards.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for name, with the alternative names given, signed by issuer
// (itself when null).
std::unique_ptr<TpTestCertificates::Pair> makePair(const char* name, const char* alternativeNames, bool authority,
                                                   const TpTestCertificates::Pair* issuer, long serial)
{
    auto pair = std::make_unique<TpTestCertificates::Pair>();
    pair->key = EVP_EC_gen("P-256");
    require(pair->key != nullptr, "key");
    X509* certificate = pair->certificate = X509_new();
    require(certificate != nullptr, "certificate");
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    // Seconds relative to now: valid from an hour ago, so a slightly late clock still accepts it,
    // until seven days ahead.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 7L * 24 * 3600);
    X509_set_pubkey(certificate, pair->key);
    X509_NAME* subject = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
    // A self-signed certificate copies its own subject as issuer, so the subject must be filled in
    // before this.
    X509* signer = issuer ? issuer->certificate : certificate;
    X509_set_issuer_name(certificate, X509_get_subject_name(signer));
    if (authority) {
        addExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(certificate, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(certificate, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(certificate, signer, NID_ext_key_usage, "serverAuth");
        addExtension(certificate, signer, NID_subject_alt_name, alternativeNames);
    }
    addExtension(certificate, signer, NID_subject_key_identifier, "hash");
    // Signed last, because the signature covers every field and extension set above. X509_sign
    // returns the signature's size, or 0 on failure.
    require(X509_sign(certificate, issuer ? issuer->key : pair->key, EVP_sha256()) > 0, "signature");
    return pair;
}

} // namespace

TpTestCertificates::TpTestCertificates(const std::string& folder)
{
    m_authority = makePair("Loopback Test Authority", nullptr, true, nullptr, 1);
    m_identities[kLoopback] = makePair("127.0.0.1", "IP:127.0.0.1", false, m_authority.get(), 2);
    m_identities[kSelfSigned] = makePair("127.0.0.1", "IP:127.0.0.1", false, nullptr, 3);
    m_identities[kOtherName] = makePair("other.invalid", "DNS:other.invalid,IP:127.0.0.2", false, m_authority.get(), 4);
    m_caBundle = folder + "/authority.pem";
    FILE* file = std::fopen(m_caBundle.c_str(), "w");
    require(file != nullptr, "bundle file");
    const bool written = PEM_write_X509(file, m_authority->certificate) == 1;
    // fclose comes first in the condition so that the file is closed even after a failed write;
    // buffered data may also fail only here.
    require(std::fclose(file) == 0 && written, "bundle written");
}

TpTestCertificates::~TpTestCertificates()
{
    std::remove(m_caBundle.c_str());
}

SSL_CTX* TpTestCertificates::newServerContext(Identity identity) const
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    require(context != nullptr, "context");
    const Pair& pair = *m_identities[identity];
    require(SSL_CTX_use_certificate(context, pair.certificate) == 1 &&
                SSL_CTX_use_PrivateKey(context, pair.key) == 1,
            "server identity");
    return context;
}
