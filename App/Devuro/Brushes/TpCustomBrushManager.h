#pragma once

#include "TpFolderListener.h"
#include "qoFilename.h"
#include "qoIString.h"
#include "qoReference.h"

class ilVQMemoryImg;

// The folders of custom brushes and brush textures: the resources' texture
// folder and the user's two folders in the preference folder, which follow
// it.  Loads a brush texture by file name.  Main thread only.
class TpCustomBrushManager : public TpFolderListener
{
public:
    static TpCustomBrushManager* makeMeTheOne();

    // The folders inside the present preference folder.
    void updateDirectories();
    void OnFeatureChangedUpdateData() override;

    // The texture file of that name in the resources' texture folder, else
    // in the user's; false, with the last path tried, when neither holds it
    // or the name is not a plain file name.
    bool getBrushTextureFile(const qoString::IString& name, qoOS::Filename& path);
    // The texture read from that file (name with its extension); null when
    // there is none or it cannot be read.
    qo::Reference<ilVQMemoryImg> loadBrushTexture(const qoString::IString& name);

    virtual const qoString::IString& commonIconsDirectory() = 0;
    virtual const qoString::IString& userBrushesDirectory() = 0;
    virtual const qoString::IString& userTexturesDirectory() = 0;
    // Stands until the next change notice.
    virtual void setUserBrushesDirectory(const qoString::IString& folder) = 0;

    // The name of the texture folder inside the resources.
    const qoString::IString m_presetTextureFolderName;

protected:
    TpCustomBrushManager();

    const qoString::IString m_textureFolderName;
    qoString::IString m_userTextureFolder;
    const qoString::IString m_customBrushFolderName;
    qoString::IString m_userCustomBrushFolder;

private:
    static TpCustomBrushManager* _theOne;
};
