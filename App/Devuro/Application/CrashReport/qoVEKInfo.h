#pragma once

#include "qoIString.h"

namespace qoVEK {

// What the crash reporter asks of the product: its names and versions, its
// folders, and whether reports are wanted.  Read once, when the reporter is
// armed.
class IVEKInfo
{
public:
    virtual ~IVEKInfo();

    virtual qoString::IString getUPITokenPath() const = 0;
    virtual qoString::IString getProductName() const = 0;
    virtual qoString::IString getBinPath() const = 0;
    // The folder of the counters file and of the crash folders.
    virtual qoString::IString getConfigurePath() const = 0;
    // True when crashes are only counted: no crash folder, no report
    // program, no clean-up.
    virtual bool ingoreSendReport() const = 0;
    virtual qoString::IString getBuildVersion() const = 0;
    virtual qoString::IString getRegistryVersion() const = 0;
    virtual qoString::IString getRegistryPath() const = 0;
    virtual qoString::IString getAppIconPath() const = 0;
    virtual qoString::IString getResourcePath() const = 0;
    virtual int getAppIconID() const = 0;
    virtual int getLocaleID() const = 0;
    // The program started after a crash (an absolute path); empty when none
    // is to be started.
    virtual qoString::IString getReportProgramPath() const = 0;
    // The upload address handed to it; empty: none.
    virtual qoString::IString getReportServer() const = 0;
};

} // namespace qoVEK
