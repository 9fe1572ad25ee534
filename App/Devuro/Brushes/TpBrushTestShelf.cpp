/*
 * Holds brushes, icons and textures in three ordered maps and answers lookups from them by id or
 * name. The constructor puts in two brushes, and the setters add or replace entries. The getters
 * hand out counted references, so an object fetched earlier stays alive after its entry is
 * replaced or removed. A lookup that finds nothing gives a null reference or the id 0. Icons are
 * kept apart from brushes and are joined to them only when they are asked for.
 */
#include "TpBrushTestShelf.h"

#include <cwchar>
#include <iterator>

#include "BrushPreset.h"
#include "ilVQMemoryImg.h"

namespace {

qo::Reference<BrushPreset> named(const wchar_t* name, BrushPreset* preset)
{
    qo::Reference<BrushPreset> reference(preset);
    reference->setName(name);
    return reference;
}

} // namespace

TpBrushTestShelf::TpBrushTestShelf()
{
    // A hard graphite line that thickens with pressure, and a hard round
    // eraser of one size.
    m_presets[0] = named(L"Pencil", new BrushPreset(1.0f, 0, 0, false, BrushPreset::kRotationOff,
                                                    BrushProfile::eHardSolid, 1.0f, 3.0f, 0.6f, 1.0f, 1.0f, 0,
                                                    BrushPreset::Pencil, StrokeParameters::eStampBlendNormal, 1.0f,
                                                    npc::eBlendNormal, false));
    m_presets[10] = named(L"Hard Eraser", new BrushPreset(1.0f, 0, 0, false, BrushPreset::kRotationOff,
                                                          BrushProfile::eHardSolid, 8.0f, 8.0f, 1.0f, 1.0f, 1.0f, 0,
                                                          BrushPreset::Eraser, StrokeParameters::eStampBlendEraser,
                                                          1.0f, npc::eBlendNormal, false));
}

// A null preset removes the brush. Its icons stay in m_icons, hidden by icon(), and show again
// once the id has a brush.
void TpBrushTestShelf::setPreset(unsigned id, BrushPreset* preset)
{
    if (preset)
        m_presets[id] = qo::Reference<BrushPreset>(preset);
    else
        m_presets.erase(id);
}

void TpBrushTestShelf::setIcon(unsigned id, bool highDensity, ilVQMemoryImg* icon)
{
    m_icons[{id, highDensity}] = qo::Reference<ilVQMemoryImg>(icon);
}

void TpBrushTestShelf::setTexture(const qoString::IString& name, ilVQMemoryImg* texture)
{
    m_textures[name] = qo::Reference<ilVQMemoryImg>(texture);
}

qo::Reference<BrushPreset> TpBrushTestShelf::preset(unsigned id) const
{
    const auto found = m_presets.find(id);
    return found == m_presets.end() ? qo::Reference<BrushPreset>() : found->second;
}

// The same object is looked for first, by address, so an equal copy does not match. After that the
// whole id text must be a decimal number that fits 32 bits: "12" gives 12, while "12a" and
// "4294967296" give 0. As 0 is also the pencil's id, a result of 0 alone does not prove a miss.
unsigned TpBrushTestShelf::idOf(const BrushPreset& preset) const
{
    for (const auto& entry : m_presets)
        if (entry.second.get() == &preset)
            return entry.first;
    const qoString::IString& id = preset.getId();
    wchar_t* end = nullptr;
    const unsigned long number = std::wcstoul(id.asWChar(), &end, 10);
    return !id.isEmpty() && end && *end == 0 && number <= 0xFFFFFFFFul ? unsigned(number) : 0;
}

unsigned TpBrushTestShelf::idAt(unsigned long index) const
{
    if (index >= m_presets.size())
        return 0;
    // Map iterators step one at a time, so the bound check above has to come first. On a new shelf
    // index 1 gives id 10.
    auto it = m_presets.begin();
    std::advance(it, long(index));
    return it->first;
}

qo::Reference<ilVQMemoryImg> TpBrushTestShelf::icon(unsigned id, bool highDensity) const
{
    const auto found = m_icons.find({id, highDensity});
    return found == m_icons.end() || !m_presets.count(id) ? qo::Reference<ilVQMemoryImg>() : found->second;
}

qo::Reference<ilVQMemoryImg> TpBrushTestShelf::texture(const qoString::IString& name) const
{
    const auto found = m_textures.find(name);
    return found == m_textures.end() ? qo::Reference<ilVQMemoryImg>() : found->second;
}
