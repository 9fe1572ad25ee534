/*
 * Supplies the custom brush and texture folders, each worked out when first asked for and kept
 * until a change notice.
 */
#include "TpMacCustomBrushManager.h"

#include "TpBrushFolders.h"

void TpMacCustomBrushManager::OnFeatureChangedUpdateData()
{
    TpCustomBrushManager::OnFeatureChangedUpdateData();
    // This also drops a folder given through setUserBrushesDirectory.
    m_userBrushes = m_userTextures = m_commonTextures = qoString::IString();
}

// Despite its name this answers the texture folder within the resources.
const qoString::IString& TpMacCustomBrushManager::commonIconsDirectory()
{
    if (m_commonTextures.isEmpty()) {
        const qoString::IString folder = tpResourceFolder();
        if (!folder.isEmpty())
            m_commonTextures = qoOS::Filename::join(folder, m_presetTextureFolderName);
    }
    return m_commonTextures;
}

const qoString::IString& TpMacCustomBrushManager::userBrushesDirectory()
{
    if (m_userBrushes.isEmpty())
        m_userBrushes = tpUserFolder(m_userCustomBrushFolder);
    return m_userBrushes;
}

const qoString::IString& TpMacCustomBrushManager::userTexturesDirectory()
{
    if (m_userTextures.isEmpty())
        m_userTextures = tpUserFolder(m_userTextureFolder);
    return m_userTextures;
}

// The path is taken as given: no "~" is expanded and no folder is made. An empty one brings back
// the default at the next userBrushesDirectory call.
void TpMacCustomBrushManager::setUserBrushesDirectory(const qoString::IString& folder)
{
    m_userBrushes = folder;
}
