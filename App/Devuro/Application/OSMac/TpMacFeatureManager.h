#pragma once

#include "TpFeatureManager.h"

// The configuration's folders on this platform: settings below
// $XDG_CONFIG_HOME (else ~/.config), shared data below $XDG_DATA_HOME (else
// ~/.local/share); resources in the resource manager's folder.
class TpMacFeatureManager : public TpFeatureManager
{
public:
    explicit TpMacFeatureManager(TpFeatureKey* source) : TpFeatureManager(source) {}

    qoString::IString getWebLinkPath() const override;
    qoString::IString getPrefFullPath(const qoString::IString& relative) const override;
    qoString::IString getSharedFullPath(const qoString::IString& relative) const override;
};
