#pragma once

#include <vector>

class TpCloudService;

// The registry of cloud services.  This product knows none.
class TpCloudServiceManager
{
public:
    static TpCloudServiceManager& theOne();

    virtual ~TpCloudServiceManager();
    // The maker's own service; null: none.
    virtual TpCloudService* getBrvkCloudService() const = 0;
    virtual std::vector<TpCloudService*> getSupportedCloudServices() const = 0;
};
