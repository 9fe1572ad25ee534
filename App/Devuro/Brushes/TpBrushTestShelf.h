#pragma once

#include <map>
#include <utility>

#include "qoIString.h"
#include "qoReference.h"

class BrushPreset;
class ilVQMemoryImg;

// Brushes made in code by command id, with icons and textures, on which the
// tests of the tools and the menus work without a brush library.  It starts
// with the pencil (0) and the hard eraser (10); every brush is in its quick
// set, in id order.
class TpBrushTestShelf
{
public:
    TpBrushTestShelf();

    void setPreset(unsigned id, BrushPreset* preset);
    void setIcon(unsigned id, bool highDensity, ilVQMemoryImg* icon);
    void setTexture(const qoString::IString& name, ilVQMemoryImg* texture);

    qo::Reference<BrushPreset> preset(unsigned id) const;
    // The id under which the preset is held; else the numeric id it carries,
    // else 0.
    unsigned idOf(const BrushPreset& preset) const;
    unsigned long count() const { return m_presets.size(); }
    // The id at that place in id order; 0 past the end.
    unsigned idAt(unsigned long index) const;
    qo::Reference<ilVQMemoryImg> icon(unsigned id, bool highDensity) const;
    qo::Reference<ilVQMemoryImg> texture(const qoString::IString& name) const;
    const std::map<unsigned, qo::Reference<BrushPreset>>& presets() const { return m_presets; }

private:
    std::map<unsigned, qo::Reference<BrushPreset>> m_presets;
    std::map<std::pair<unsigned, bool>, qo::Reference<ilVQMemoryImg>> m_icons;
    std::map<qoString::IString, qo::Reference<ilVQMemoryImg>> m_textures;
};
