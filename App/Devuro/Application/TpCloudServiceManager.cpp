/*
 * Supplies the one registry, a TpMacCloudServiceManager made on first call, through the abstract
 * interface.
 */
#include "TpCloudServiceManager.h"

#include "TpMacCloudServiceManager.h"

TpCloudServiceManager& TpCloudServiceManager::theOne()
{
    static TpMacCloudServiceManager sTheOne;
    return sTheOne;
}

TpCloudServiceManager::~TpCloudServiceManager() = default;
