/*
 * Sends a file by mail through the xdg-email tool, which TpDesktopTool looks up and runs.
 * canSendCurrentDevuro asks for the tool before the base class's own conditions. sendFile does not
 * ask again: any result other than kAccepted brings up the failure alert.
 */
#include "TpMacMailManager.h"

#include "TpDesktopTool.h"
#include "TpOutsideXMLFile.h"
#include "qoFile.h"
#include "qoLog.h"

namespace {

const QString kMailTool = QStringLiteral("xdg-email");

} // namespace

bool TpMacMailManager::isMailAvailable()
{
    return TpDesktopTool::isAvailable(kMailTool);
}

bool TpMacMailManager::canSendCurrentDevuro()
{
    return isMailAvailable() && TpMailManager::canSendCurrentDevuro();
}

bool TpMacMailManager::sendFile(const qoString::IString& path)
{
    const qoOS::Filename file(path);
    if (path.isEmpty() || !qoOS::doesFileExist(file)) {
        qoLog::wlog(TpOutsideXMLFile::kLogCategory, L"wasn't able to attach \"%S\": no such file", path.asWChar());
        return false;
    }
    // A null conversion becomes an empty string.
    const char* bytes = file.path.asUTF8();
    if (TpDesktopTool::run(kMailTool, {QStringLiteral("--attach"), QString::fromUtf8(bytes ? bytes : "")}) !=
        TpDesktopTool::kAccepted) {
        showSendFailureAlert(qoString::IString());
        return false;
    }
    return true;
}
