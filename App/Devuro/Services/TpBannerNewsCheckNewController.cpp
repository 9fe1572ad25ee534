#include "TpBannerNewsCheckNewController.h"

#include "TpNetworkSettings.h"

qoString::IString TpBannerNewsCheckNewController::getAppID()
{
    return qoString::IString(TpNetworkSettings::theOne().m_newsChannelId.c_str(), qoString::UTF8);
}
