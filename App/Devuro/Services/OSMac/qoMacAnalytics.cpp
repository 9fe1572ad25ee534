#include "qoMacAnalytics.h"

#include "TpNetworkSettings.h"
#include "qoURLTransfer.h"

namespace qoAnalytics {

Analytics& Analytics::getInstance()
{
    // Made before the client, so that they outlive it at process exit: the
    // settings that every transfer of the sender reads, and libcurl's set-up,
    // whose clean-up at exit then comes after the sender has ended.
    TpNetworkSettings::theOne();
    qoURLTransfer::initialize();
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
