#include "BrushManagerPort.h"

#include "qoMacResourceManager.h"

void BrushManagerPort::load(const qoOS::Filename&) {}
void BrushManagerPort::store(const qoOS::Filename&) {}
void BrushManagerPort::readLegacyBrushPreferences(const qoOS::Filename&) {}
void BrushManagerPort::addCustomBrushesToMM() {}
void BrushManagerPort::updateDirectories() {}

qoString::IString BrushManagerPort::commonIconsDirectory()
{
    auto* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    if (!resources)
        return qoString::IString();
    return qoOS::Filename(resources->getBundle().path, qoString::IString(L"BrushPresetTextures")).path;
}
