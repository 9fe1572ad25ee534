#pragma once

#include "TpMixpanel.h"

// The front end's answers about the system it runs on.
class TpMacMixpanel : public TpMixpanel
{
public:
    // Platform names of the "Platform" super property.
    static constexpr const char* SUPER_PROP_VALUE_PLATFORM_MAC = "Mac";
    static constexpr const char* SUPER_PROP_VALUE_PLATFORM_LINUX = "Linux";

    TpMacMixpanel() = default;
    // Sends through client, which outlives the front end (tests).
    explicit TpMacMixpanel(qoAnalytics::Analytics& client) : TpMixpanel(client) {}

    // VERSION_ID of os-release (the network settings' file, else
    // /etc/os-release, else /usr/lib/os-release); "unknown" when none gives
    // one.
    qo::Reference<qoJSONValue> getOSVersion() const override;
    // "Linux".
    qo::Reference<qoJSONValue> getPlatform() const override;
    qoString::IString getWinSystemType() const override;
    // A qoMacJSONString.
    qo::Reference<qoJSONValue> createJSONString(const qoString::IString& text) const override;
};
