#include "TpCustomBrushManager.h"

#include "TpBrushPresetIconManager.h"
#include "TpFeatureManager.h"
#include "TpMacCustomBrushManager.h"
#include "ilVQMemoryImg.h"
#include "qoFile.h"
#include "qoQuickTimeImageIO.h"

TpCustomBrushManager* TpCustomBrushManager::_theOne = nullptr;

TpCustomBrushManager* TpCustomBrushManager::makeMeTheOne()
{
    // Kept to the end of the process, as the icon manager is.
    if (!_theOne)
        _theOne = new TpMacCustomBrushManager();
    _theOne->listen();
    return _theOne;
}

TpCustomBrushManager::TpCustomBrushManager()
    : m_presetTextureFolderName(L"BrushPresetTextures"), m_textureFolderName(L"BrushTextures"),
      m_customBrushFolderName(L"CustomBrushes")
{
    updateDirectories();
}

void TpCustomBrushManager::listen()
{
    if (m_listening || !TpFeatureManager::theOne())
        return;
    TpFeatureManager::registerChangedHandler(this);
    m_listening = true;
    // Folders worked out before the configuration existed are out of date.
    OnFeatureChangedUpdateData();
}

TpCustomBrushManager::~TpCustomBrushManager()
{
    if (m_listening)
        TpFeatureManager::revokeChangedHandler(this);
}

void TpCustomBrushManager::updateDirectories()
{
    const TpFeatureManager* features = TpFeatureManager::theOne();
    const qoString::IString prefs = features ? features->getPrefPath() : qoString::IString();
    m_userTextureFolder = prefs.isEmpty() ? prefs : qoOS::Filename::join(prefs, m_textureFolderName);
    m_userCustomBrushFolder = prefs.isEmpty() ? prefs : qoOS::Filename::join(prefs, m_customBrushFolderName);
}

void TpCustomBrushManager::OnFeatureChangedUpdateData()
{
    updateDirectories();
}

bool TpCustomBrushManager::getBrushTextureFile(const qoString::IString& name, qoOS::Filename& path)
{
    if (!TpBrushPresetIconManager::isPlainFileName(name))
        return false;
    bool found = false;
    for (const qoString::IString* folder : {&commonIconsDirectory(), &userTexturesDirectory()}) {
        if (folder->isEmpty())
            continue;
        path = qoOS::Filename(*folder, name);
        if ((found = qoOS::doesFileExist(path)))
            break;
    }
    return found;
}

qo::Reference<ilVQMemoryImg> TpCustomBrushManager::loadBrushTexture(const qoString::IString& name)
{
    qoOS::Filename path;
    if (name.isEmpty() || !getBrushTextureFile(name, path))
        return {};
    return qoQuickTimeImageIO::toIlVQMemoryImg(path.path);
}
