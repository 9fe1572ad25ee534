#include "qoMacAnalytics.h"

#include "TpNetworkSettings.h"

namespace qoAnalytics {

Analytics& Analytics::getInstance()
{
    // Made before the client, so that they outlive it at process exit: the
    // settings that every transfer of the sender reads.
    TpNetworkSettings::theOne();
    static MacAnalytics sInstance;
    return sInstance;
}

MacAnalytics::MacAnalytics()
{
    startSender();
}

MacAnalytics::~MacAnalytics()
{
    endSender(kExitGrace);
}

void MacAnalytics::startThread() {}
void MacAnalytics::endThread() {}

} // namespace qoAnalytics
