/*
 * Default answers of the brush windows port: no window is visible and requests to them do nothing.
 * The file-name test is static and works without an override.
 */
#include "BrushWindowsPort.h"

#include <cwctype>
#include <string>

bool BrushWindowsPort::isVisible(Window) { return false; }
void BrushWindowsPort::show(Window) {}
void BrushWindowsPort::hide(Window) {}
void BrushWindowsPort::notifyBrushChanged(Window, int) {}
void BrushWindowsPort::showGodUI() {}
void BrushWindowsPort::quitCaptureWarning(int) {}
void BrushWindowsPort::beforeCaptureWarning() {}
void BrushWindowsPort::captureEmptyWarning() {}
void BrushWindowsPort::notifyCaptureChanged() {}

bool BrushWindowsPort::isBrushFile(const qoString::IString& path)
{
    const std::wstring name = path.isEmpty() ? std::wstring() : std::wstring(path.asWChar());
    const std::wstring extension = L".ikbrushes";
    // A string that is nothing but the extension, 10 characters, is refused; something must stand
    // before it.
    if (name.size() <= extension.size())
        return false;
    // Compares the tail, folding just the name's case: in the 13 characters of "set.IKBRUSHES" it
    // starts at index 3.
    for (size_t i = 0; i < extension.size(); ++i)
        if (wchar_t(std::towlower(name[name.size() - extension.size() + i])) != extension[i])
            return false;
    return true;
}

bool BrushWindowsPort::importBrushFile(const qoString::IString&, unsigned long, qoString::IString& error)
{
    error = qoString::IString(L"Brush sets cannot be imported: the brush library is not available.");
    return false;
}
