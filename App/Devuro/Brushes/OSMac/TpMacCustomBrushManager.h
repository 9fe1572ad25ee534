#pragma once

#include "TpCustomBrushManager.h"

// The custom-brush folders of this platform: the resources' texture folder
// and the user's folders in the preference folder, made when missing, each
// worked out on first use after start or a change notice.
class TpMacCustomBrushManager : public TpCustomBrushManager
{
public:
    void OnFeatureChangedUpdateData() override;
    const qoString::IString& commonIconsDirectory() override;
    const qoString::IString& userBrushesDirectory() override;
    const qoString::IString& userTexturesDirectory() override;
    void setUserBrushesDirectory(const qoString::IString& folder) override;

private:
    qoString::IString m_userBrushes;
    qoString::IString m_userTextures;
    qoString::IString m_commonTextures;
};
