#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "qoCString.h"
#include "qoIString.h"

// The blocking reader of one web address, for worker threads: a whole body
// fetched in one call and held for reading by offset, the address a request
// lands on after its redirects, and the user's browser opened at an address.
// Only http and https addresses with a host are fetched or opened; any other
// counts as no address at all.  A reader is used by one thread.
class qoWeb
{
public:
    // A reader of the platform holding address (which may be empty), no body.
    static std::unique_ptr<qoWeb> sCreate(const qoString::IString& address);

    virtual ~qoWeb();

    // Opens the address in the user's browser; whether the browser was started.
    virtual bool open() const = 0;
    // Fetches the address into out (cleared first) as UTF-8 text; true when
    // the text is not empty.  A body that is not UTF-8 gives nothing.
    virtual bool readString(qoString::CString& out) = 0;
    // Fetches url and holds its body in place of the one held before; true
    // when a body (maybe empty) arrived.  On failure nothing is held.  The
    // reader's address stays as it was.
    virtual bool openForRead(const qoString::IString& url) = 0;
    // Lets the held body go.
    virtual void close() = 0;
    // Copies up to count bytes of the held body from offset into buffer: the
    // number copied, 0 at or past the end or without a body.
    virtual int readBytes(int offset, unsigned char* buffer, int count) = 0;
    // The size of the held body; 0 without one.
    virtual int totalBytes() const;
    // The address becomes url; then as readString(out).
    virtual bool readString(const qoString::IString& url, qoString::CString& out);
    // The address url leads to after its redirects; empty when no response
    // arrived.
    virtual qoString::IString getRedirectURL(const qoString::IString& url) = 0;

    // The status of the last response, so that callers can tell an error
    // page from content; 0 when the last fetch got none.
    int statusCode() const { return m_statusCode; }
    // Borrowed, and kept alive by the caller while the reader lives: a fetch
    // stops, failing, soon after it turns true.
    void setCancelFlag(const std::atomic<bool>* flag) { m_cancel = flag; }
    // The largest body a fetch holds, at most 2^31 - 1 bytes; a larger one
    // fails the fetch.  The settings' cap until set.
    void setBodyCap(int64_t bytes);
    // Only https addresses, also after redirects; others fail as if no
    // server answered.
    void setHttpsOnly(bool httpsOnly) { m_httpsOnly = httpsOnly; }

protected:
    explicit qoWeb(const qoString::IString& address);

    qoString::IString m_url;
    int m_totalBytes = 0;
    int m_statusCode = 0;
    const std::atomic<bool>* m_cancel = nullptr;
    int64_t m_bodyCap;
    bool m_httpsOnly = false;
};
