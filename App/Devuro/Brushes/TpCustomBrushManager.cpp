/*
 * Finds brush texture files in the resources' folder and the user's folder and reads them into
 * images. One shared object, created on first request as the Mac subclass, serves all callers. The
 * user's folder paths are worked out at construction and again at each change notice, so later
 * lookups go to the new place.
 */
#include "TpCustomBrushManager.h"

#include "TpBrushPresetIconManager.h"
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

void TpCustomBrushManager::updateDirectories()
{
    m_userTextureFolder = preferenceSubfolder(m_textureFolderName);
    m_userCustomBrushFolder = preferenceSubfolder(m_customBrushFolderName);
}

void TpCustomBrushManager::OnFeatureChangedUpdateData()
{
    updateDirectories();
}

bool TpCustomBrushManager::getBrushTextureFile(const qoString::IString& name, qoOS::Filename& path)
{
    // Checked before any path is built, so a refused name leaves path untouched.
    if (!TpBrushPresetIconManager::isPlainFileName(name))
        return false;
    bool found = false;
    // The resources come first, so their texture wins over a user's file of the same name. A
    // folder with an empty path is skipped, and if both are empty path keeps the value it came
    // with.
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
