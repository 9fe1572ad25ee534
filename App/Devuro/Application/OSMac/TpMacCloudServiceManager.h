/*
 * Offers no cloud services: the single service is null, the supported list empty.
 */
#pragma once

#include "TpCloudServiceManager.h"

class TpMacCloudServiceManager : public TpCloudServiceManager
{
public:
    TpCloudService* getBrvkCloudService() const override { return nullptr; }
    std::vector<TpCloudService*> getSupportedCloudServices() const override { return {}; }
};
