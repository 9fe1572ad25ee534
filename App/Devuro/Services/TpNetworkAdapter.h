#pragma once

#include "NetworkPort.h"

class TpServiceRegistry;

// The shell's network port over the network services.
class TpNetworkAdapter : public NetworkPort
{
public:
    // Through the web reader: only http and https addresses with a host.
    bool openWeb(const qoString::IString& address) override;
};

// The network services' registration: their adapter of the network port.
// Also readies the transport, so main calls it before any thread starts.
void registerServicesAdapters(TpServiceRegistry& registry);
