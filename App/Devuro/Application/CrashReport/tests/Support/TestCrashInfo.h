#pragma once

#include <string>

#include "qoVEKInfo.h"

// The product as a test program's crash reporter needs it: its crash folder,
// reports wanted (so that the clean-up runs), no report program and no
// server.
class TestCrashInfo : public qoVEK::IVEKInfo
{
public:
    TestCrashInfo(const wchar_t* productName, std::string folder);

    qoString::IString getUPITokenPath() const override { return {}; }
    qoString::IString getProductName() const override { return m_productName; }
    qoString::IString getBinPath() const override { return {}; }
    qoString::IString getConfigurePath() const override;
    bool ingoreSendReport() const override { return false; }
    qoString::IString getBuildVersion() const override { return qoString::IString(L"1"); }
    qoString::IString getRegistryVersion() const override { return {}; }
    qoString::IString getRegistryPath() const override { return {}; }
    qoString::IString getAppIconPath() const override { return {}; }
    qoString::IString getResourcePath() const override { return {}; }
    int getAppIconID() const override { return 0; }
    int getLocaleID() const override { return 0; }
    qoString::IString getReportProgramPath() const override { return {}; }
    qoString::IString getReportServer() const override { return {}; }

private:
    qoString::IString m_productName;
    std::string m_folder;
};
