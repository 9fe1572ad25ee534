#pragma once

#include <map>

#include "TpFolderListener.h"
#include "qoFilename.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoResourceManager.h"

class ilVQMemoryImg;
class qoBrushPreset;

// The brush icon pictures by name: from the application's resources for
// "palette_" and "bk_" names, else from the icon folders (the user's, the
// texture icons', the resources'), at the resource manager's density; a
// missing high-density picture is the normal one doubled.  Every picture
// found is kept for the process's life.  The folders follow the preference
// folder.  Main thread only.
class TpBrushPresetIconManager : public TpFolderListener
{
public:
    static TpBrushPresetIconManager* makeMeTheOne();

    // The folders inside the present preference folder.
    void updateDirectories();
    void OnFeatureChangedUpdateData() override;

    // The icon base name of a built-in brush; empty for any other id.
    void getBaseNameForBrushID(int id, qoString::IString& out) const;
    // The icon base name of a legacy preset's media; empty for a media
    // without one.
    void getBaseNameForMediaType(const qoBrushPreset& preset, qoString::IString& out) const;
    // base + ".png"; empty for an empty base.
    void getIconName(const qoString::IString& base, qoString::IString& out) const;
    void getIconNamesForMediaType(const qoBrushPreset& preset, qoString::IString& out) const;
    // The first icon folder holding a file of that name; false, with the last
    // path tried, when none does or the name is not a plain file name.
    bool findIconFile(const qoString::IString& name, qoOS::Filename& path);
    // A name beginning with "palette_" or "bk_", letter case ignored.
    bool isResourceIconName(const qoString::IString& name) const;
    bool isValidIconSize(int width, int height) const;
    // A name without folders: no slash or backslash, not "." or "..", not empty.
    // Only such names reach a file lookup.
    static bool isPlainFileName(const qoString::IString& name);

    // The picture of that name; null for an empty name, one that is not a
    // plain file name, or one found nowhere (searched again next time).
    virtual qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name);
    // The kept picture of that name, or null; loads nothing.
    qo::Reference<ilVQMemoryImg> imageExists(const qoString::IString& name) const;
    // Keeps the picture under the name, replacing an earlier one; null is ignored.
    void addToCache(const qoString::IString& name, ilVQMemoryImg* image);
    // A new image of the picture scaled by factor (filter: 1 bilinear, 2
    // bicubic, else nearest); the source keeps the scale and filters.
    static qo::Reference<ilVQMemoryImg> scaleImage(ilVQMemoryImg* image, float factor, int filter);

    virtual const qoString::IString& commonIconsDirectory() = 0;
    virtual const qoString::IString& userIconsDirectory() = 0;
    virtual const qoString::IString& textureIconsDirectory() = 0;

    // Tests give pictures by name and density, and forget every picture kept.
    void setImageForTests(const qoString::IString& name, EHDMode mode, ilVQMemoryImg* image);
    void resetForTests();

protected:
    TpBrushPresetIconManager();


    const qoString::IString m_iconFolderName;
    qoString::IString m_userIconFolder;
    const qoString::IString m_textureIconFolderName;
    qoString::IString m_textureIconFolder;

private:
    static TpBrushPresetIconManager* _theOne;

    std::map<qoString::IString, qo::Reference<ilVQMemoryImg>> m_images;
};
