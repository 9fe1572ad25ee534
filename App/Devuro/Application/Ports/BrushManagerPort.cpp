/*
 * Default answers of the brush port: the folder calls do nothing, and the file calls fail with a
 * message for the user. The icon folder is still worked out, from the resource bundle.
 */
#include "BrushManagerPort.h"

#include "qoMacResourceManager.h"

namespace {

void notAvailable(qoString::IString& error)
{
    error = qoString::IString(L"Brush presets are not available: the brush library is missing.");
}

} // namespace

void BrushManagerPort::load(const qoOS::Filename&) {}
void BrushManagerPort::store(const qoOS::Filename&) {}
void BrushManagerPort::readLegacyBrushPreferences(const qoOS::Filename&) {}
void BrushManagerPort::addCustomBrushesToMM() {}
void BrushManagerPort::updateDirectories() {}

qoString::IString BrushManagerPort::commonIconsDirectory()
{
    // The cast gives null for a resource manager of another class, and the caller then gets an
    // empty path.
    auto* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    if (!resources)
        return qoString::IString();
    return qoOS::Filename(resources->getBundle().path, qoString::IString(L"BrushPresetTextures")).path;
}

bool BrushManagerPort::loadFromFile(const qoString::IString&, qoString::IString& error)
{
    // The reason is set before false is returned, because callers show it.
    notAvailable(error);
    return false;
}

bool BrushManagerPort::saveAs(const qoString::IString&, qoString::IString& error)
{
    notAvailable(error);
    return false;
}

void BrushManagerPort::setReloading(bool) {}
