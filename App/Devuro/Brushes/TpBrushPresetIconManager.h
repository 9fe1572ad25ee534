#pragma once

#include <map>
#include <utility>

#include "qoIString.h"
#include "qoReference.h"
#include "qoResourceManager.h"

class ilVQMemoryImg;

// The brush icons by name, at the resource manager's density.  A stand-in
// until the brush library lands and replaces it with the one over its icon
// folders: it holds only the icons tests give it.  Main thread only.
class TpBrushPresetIconManager
{
public:
    static TpBrushPresetIconManager* makeMeTheOne();

    // The icon of that name at the resource manager's present density; null
    // for an empty name or one without an icon.
    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name) const;

    void setImageForTests(const qoString::IString& name, EHDMode mode, ilVQMemoryImg* image);
    void resetForTests();

private:
    TpBrushPresetIconManager() = default;

    std::map<std::pair<qoString::IString, EHDMode>, qo::Reference<ilVQMemoryImg>> m_images;
};
