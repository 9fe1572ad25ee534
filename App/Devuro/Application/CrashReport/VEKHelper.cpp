/*
 * Hands out the process's single VEKHelperImpl through the VEKHelper interface.
 */
#include "VEKHelper.h"

#include "VEKHelperImpl.h"

namespace qoVEK {

VEKHelper::~VEKHelper() = default;

VEKHelper* getVEKClientInstance()
{
    static VEKHelperImpl sTheOne;
    return &sTheOne;
}

} // namespace qoVEK
