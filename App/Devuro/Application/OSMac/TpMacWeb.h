#pragma once

#include <map>

#include "TpWeb.h"

// The web links of this platform.  The hosts are settings of the product: the
// resource "webLinks.xml" (a user-preferences file) holds one string per link,
// named by the link's key ("home" for the home page), whose value is the host.
// A damaged file gives no hosts.
class TpMacWeb : public TpWeb
{
public:
    TpMacWeb();

    // Reads the hosts of the file of that folder in place of the ones read.
    void readWebLinks(const qoString::IString& folder);

protected:
    qoString::IString hostOf(const qoString::IString& key) const override;

private:
    std::map<qoString::IString, qoString::IString> m_hosts;
};
