/*
 * Judges each address against the two loopback literals and turns a stray one into a failure of
 * the running test. The guard is created on the first install() and never deleted, so it stays
 * valid for transfers that end late.
 */
#include "TpLoopbackGuard.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "HfURISyntax.h"

TpLoopbackGuard& TpLoopbackGuard::install()
{
    static TpLoopbackGuard* sGuard = [] {
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                                 "ALL_PROXY", "NO_PROXY"})
            unsetenv(name);
        auto* guard = new TpLoopbackGuard();
        qoNetworkGuard::install(guard);
        return guard;
    }();
    return *sGuard;
}

bool TpLoopbackGuard::allowTransfer(const std::string& address)
{
    ++m_transfers;
    const hef::HfURISyntax uri(qoString::CString(address.c_str()));
    const std::string host(uri.getHost().asChar(), uri.getHost().length());
    if (host == "127.0.0.1" || host == "::1")
        return true;
    ADD_FAILURE() << "a network test reached for " << address << ": only 127.0.0.1 and [::1] may be fetched";
    return false;
}

bool TpLoopbackGuard::allowConnection(const std::string& peer)
{
    if (peer.rfind("127.0.0.1:", 0) == 0 || peer.rfind("[::1]:", 0) == 0)
        return true;
    ADD_FAILURE() << "a network test connected to " << peer << ": only 127.0.0.1 and [::1] may be reached";
    return false;
}
