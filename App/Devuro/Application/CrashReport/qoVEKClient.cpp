/*
 * Gives out the one VEKClientOSMac behind the VEKClient interface and forwards thread preparation
 * to it; the base class's own steps are empty.
 */
#include "qoVEKClient.h"

#include "VEKClientOSMac.h"

namespace qoVEK {

IVEKInfo::~IVEKInfo() = default;

VEKClient::~VEKClient() = default;

VEKClient* VEKClient::getVEKClient()
{
    static VEKClientOSMac sTheOne;
    return &sTheOne;
}

void VEKClient::prepareThread()
{
    VEKClientOSMac::prepareThread();
}

// The information is taken by value, so this base version destroys it on return.
void VEKClient::initialize(std::unique_ptr<IVEKInfo>, CleanupCallback)
{
}

void VEKClient::finalize()
{
}

void VEKClient::sendReport()
{
}

} // namespace qoVEK
