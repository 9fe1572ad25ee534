#pragma once

#include "qoIString.h"

// Web links: a short key chosen by a menu command or a Help button becomes an
// address that the user's browser opens.  Only http and https addresses with a
// host are ever opened; addresses handed in from downloaded pages are outside
// input.
class TpWeb
{
public:
    // The key of the product documentation.
    static const wchar_t* const HELP_LINK;

    // Makes the platform's object current on first call; returns it.
    static TpWeb* makeMeTheOne();
    static TpWeb* theOne;

    virtual ~TpWeb();

    // The address of the key's link, keys tested in the order "design", "area",
    // "check", "news", "about tavix", "ask questions", "beta", HELP_LINK; any
    // other key gives the home page.  Empty when the link has no host.
    qoString::IString makeUrl(const qoString::IString& key) const;
    // Opens makeUrl(key); false when it is not a web address or the browser
    // did not take it.
    bool openBrowserAt(const qoString::IString& key) const;
    // Opens an http or https address with a host; false for anything else
    // (file:, javascript:, other schemes, no host) and when the browser did not
    // take it.
    bool openBrowserAtURL(const qoString::IString& address) const;

    // Whether the address is one the browser may be given.
    static bool isWebAddress(const qoString::IString& address);

protected:
    TpWeb() = default;

    // The host of a link by its key ("home" for the home page); empty when
    // there is none.
    virtual qoString::IString hostOf(const qoString::IString& key) const = 0;
};
