#pragma once

#include <optional>
#include <string>

#include "qoURLTransfer.h"
#include "qoWeb.h"

// The reader over libcurl; the browser is the desktop's, through xdg-open.
class qoMacWeb : public qoWeb
{
public:
    explicit qoMacWeb(const qoString::IString& address);
    ~qoMacWeb() override;

    bool open() const override;
    using qoWeb::readString;
    bool readString(qoString::CString& out) override;
    bool openForRead(const qoString::IString& url) override;
    void close() override;
    int readBytes(int offset, unsigned char* buffer, int count) override;
    qoString::IString getRedirectURL(const qoString::IString& url) override;

    // The address as it goes out, in UTF-8 with what may not stand in an
    // address escaped; empty when it is no http or https address with a host.
    static std::string escapedAddress(const qoString::IString& address);

private:
    qoURLTransfer::Result fetch(const qoString::IString& url, double timeout, bool dropBody);

    std::optional<std::string> m_data;
};
