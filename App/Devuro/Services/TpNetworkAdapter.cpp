/*
 * Opens web addresses for the shell through qoWeb, and installs that adapter in the registry after
 * initialising the URL transport.
 */
#include "TpNetworkAdapter.h"

#include <memory>

#include "TpServiceRegistry.h"
#include "qoURLTransfer.h"
#include "qoWeb.h"

bool TpNetworkAdapter::openWeb(const qoString::IString& address)
{
    return qoWeb::sCreate(address)->open();
}

void registerServicesAdapters(TpServiceRegistry& registry)
{
    qoURLTransfer::initialize();
    registry.install<NetworkPort>(std::make_unique<TpNetworkAdapter>());
}
