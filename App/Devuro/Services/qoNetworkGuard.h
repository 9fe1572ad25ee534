#pragma once

#include <string>

// Asked by every transfer before it reaches out: the seam through which tests
// keep the program on the loopback interface, count its transfers or make
// one fail.  The program itself installs none.
class qoNetworkGuard
{
public:
    virtual ~qoNetworkGuard();

    // Before a transfer of address starts, before any name is resolved; false
    // refuses the transfer.
    virtual bool allowTransfer(const std::string& address) = 0;
    // Before each connection to a peer ("127.0.0.1:8080", "[::1]:443"), those
    // of redirects included; false refuses the connection.
    virtual bool allowConnection(const std::string& peer) = 0;

    // Not owned; null removes it.  Installed before transfers start and left
    // in place while any runs.
    static void install(qoNetworkGuard* guard);
    static qoNetworkGuard* installed();
};
