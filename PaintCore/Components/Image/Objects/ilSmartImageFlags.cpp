/*
 * Defines the switches with their starting values; startedMultiThreading() is true only for
 * exactly 1, the value startMultiThreading(true) stores.
 */
#include "ilSmartImageFlags.h"

std::int32_t ilSmartImageFlags::GoingDown = 0;
std::int32_t ilSmartImageFlags::VQ_Multi_Threaded = 0;
std::int32_t ilSmartImageFlags::UseNewImageID = 1;

void startMultiThreading(bool on)
{
    ilSmartImageFlags::VQ_Multi_Threaded = on ? 1 : 0;
}

bool startedMultiThreading()
{
    return ilSmartImageFlags::VQ_Multi_Threaded == 1;
}
