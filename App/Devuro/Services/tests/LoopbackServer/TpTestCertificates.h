#pragma once

#include <memory>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;
typedef struct ssl_ctx_st SSL_CTX;

// The fixture's throwaway TLS identities, made fresh in memory: a
// certificate authority, written to a PEM file that tests give the
// transport as its CA bundle, and three server identities.
class TpTestCertificates
{
public:
    enum Identity {
        kLoopback,   // 127.0.0.1 (an IP subject alternative name), signed by the authority
        kSelfSigned, // 127.0.0.1, signed by itself
        kOtherName,  // "other.invalid" and 127.0.0.2, signed by the authority
    };

    // The PEM file goes into folder.
    explicit TpTestCertificates(const std::string& folder);
    ~TpTestCertificates();
    TpTestCertificates(const TpTestCertificates&) = delete;
    TpTestCertificates& operator=(const TpTestCertificates&) = delete;

    const std::string& caBundle() const { return m_caBundle; }
    // A server context that presents the identity; the caller frees it.
    SSL_CTX* newServerContext(Identity identity) const;

    // A key and its certificate.
    struct Pair;

private:
    std::unique_ptr<Pair> m_authority;
    std::unique_ptr<Pair> m_identities[3];
    std::string m_caBundle;
};
