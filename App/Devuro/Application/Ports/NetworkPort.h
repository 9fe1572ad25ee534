#pragma once

#include "TpServiceRegistry.h"
#include "qoIString.h"

// The shell's calls into the network services, and the platform's browser
// opener, which already works without them.
class NetworkPort : public TpPort
{
public:
    // qoWeb::sCreate(address)->open(): hands the address to the user's browser
    // (xdg-open); whether the browser took it.
    virtual bool openWeb(const qoString::IString& address);
};
