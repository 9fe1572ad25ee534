#pragma once

#include <atomic>
#include <string>

#include "qoNetworkGuard.h"

// The guard of every network test program: a transfer to any host but the
// literal 127.0.0.1 or [::1], or a connection to any other peer, fails the
// running test with the address and is refused.  Installing it also clears
// the proxy variables, so that nothing leaves through a proxy.
class TpLoopbackGuard : public qoNetworkGuard
{
public:
    // Once per program; later calls only return it.
    static TpLoopbackGuard& install();

    bool allowTransfer(const std::string& address) override;
    bool allowConnection(const std::string& peer) override;

    // The transfers asked about since the program installed the guard.
    int transfers() const { return m_transfers.load(); }

private:
    TpLoopbackGuard() = default;

    std::atomic<int> m_transfers{0};
};
