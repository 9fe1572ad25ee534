#pragma once

#include <vector>

#include "TpBrushPresetIconManager.h"

// The icon folders of this platform: the resources' icon folder and the
// user's two folders in the preference folder, made when missing, each
// worked out on first use after start or a change notice.  Resource
// pictures are also found under another case of their letters, since the
// brushes name some of them differently from their files.
class TpMacBrushPresetIconManager : public TpBrushPresetIconManager
{
public:
    void OnFeatureChangedUpdateData() override;
    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name) override;
    const qoString::IString& commonIconsDirectory() override;
    const qoString::IString& userIconsDirectory() override;
    const qoString::IString& textureIconsDirectory() override;

private:
    // The resource picture of exactly that name, else of the one name of the
    // resource folder that differs from it in letter case only.
    qo::Reference<ilVQMemoryImg> resourceImage(const qoString::IString& name);

    qoString::IString m_commonIcons;
    qoString::IString m_userIcons;
    qoString::IString m_textureIcons;
    // The resource folder's file names, read once per folder.
    qoString::IString m_listedFolder;
    std::vector<qoString::IString> m_resourceNames;
};
