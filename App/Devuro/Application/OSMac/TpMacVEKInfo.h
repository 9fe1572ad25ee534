#pragma once

#include "qoVEKInfo.h"

// The product information of the crash reporter: names and versions from
// the product configuration, the counters and crash folders in the shared
// folder's names under the user's state folder ($XDG_STATE_HOME, else
// ~/.local/state), the resources beside the executable, the report program
// and its upload address from the shell's settings.  Needs the product
// configuration.
class TpMacVEKInfo : public qoVEK::IVEKInfo
{
public:
    qoString::IString getUPITokenPath() const override;
    qoString::IString getProductName() const override;
    qoString::IString getBinPath() const override;
    qoString::IString getConfigurePath() const override;
    // True when IKZ_TURN_OFF_VEK is set, to any value.
    bool ingoreSendReport() const override;
    qoString::IString getBuildVersion() const override;
    qoString::IString getRegistryVersion() const override;
    qoString::IString getRegistryPath() const override;
    qoString::IString getAppIconPath() const override;
    qoString::IString getResourcePath() const override;
    int getAppIconID() const override;
    int getLocaleID() const override;
    qoString::IString getReportProgramPath() const override;
    qoString::IString getReportServer() const override;
};
