#include "NetworkPort.h"

#include "TpDesktopTool.h"

bool NetworkPort::openWeb(const qoString::IString& address)
{
    const char* bytes = address.asUTF8();
    return TpDesktopTool::run(QStringLiteral("xdg-open"), {QString::fromUtf8(bytes ? bytes : "")}) ==
           TpDesktopTool::kAccepted;
}
