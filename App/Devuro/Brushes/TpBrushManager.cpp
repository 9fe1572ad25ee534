#include "TpBrushManager.h"

#include <cstring>
#include <cwchar>

#include "BrushPreset.h"
#include "ilVQMemoryImg.h"

namespace {

qo::Reference<BrushPreset> builtIn(const wchar_t* name, BrushPreset* preset)
{
    qo::Reference<BrushPreset> reference(preset);
    reference->setName(name);
    return reference;
}

TpBrushManager::StockCommandLookup sStockCommands = nullptr;

} // namespace

void TpBrushManager::setStockCommandLookup(StockCommandLookup lookup)
{
    sStockCommands = lookup;
}

unsigned TpBrushManager::brushIdOf(const BrushPreset& preset) const
{
    for (const auto& entry : m_presets)
        if (entry.second.get() == &preset)
            return entry.first;
    const qoString::IString& id = preset.getId();
    wchar_t* end = nullptr;
    const unsigned long number = std::wcstoul(id.asWChar(), &end, 10);
    return !id.isEmpty() && end && *end == 0 && number <= 0xFFFFFFFFul ? unsigned(number) : 0;
}

void TpBrushManager::setMMData(const BrushPreset& preset, CustomBrushMMData& data) const
{
    const unsigned brushId = brushIdOf(preset);
    unsigned stock = 0;
    data.cmdId = sStockCommands && sStockCommands(brushId, stock) ? stock : brushId;
    data.name = preset.getPersonalizedName().isEmpty() ? preset.getName() : preset.getPersonalizedName();
    data.iconName = L"db_img";
}

void TpBrushManager::getMMData(qo::map<unsigned, CustomBrushMMData>& data) const
{
    data.clear();
    CustomBrushMMData record;
    for (const auto& entry : m_presets) {
        setMMData(*entry.second, record);
        data[record.cmdId] = record;
    }
}

TpBrushManager::TpBrushManager()
{
    resetForTests();
}

TpBrushManager& TpBrushManager::theOne()
{
    static TpBrushManager sManager;
    return sManager;
}

void TpBrushManager::resetForTests()
{
    m_presets.clear();
    m_icons.clear();
    m_textures.clear();
    // A hard graphite line that thickens with pressure, and a hard round
    // eraser of one size.
    m_presets[kPencil] = builtIn(L"Pencil", new BrushPreset(1.0f, 0, 0, false, BrushPreset::kRotationOff,
                                                            BrushProfile::eHardSolid, 1.0f, 3.0f, 0.6f, 1.0f, 1.0f,
                                                            0, BrushPreset::Pencil, StrokeParameters::eStampBlendNormal,
                                                            1.0f, npc::eBlendNormal, false));
    m_presets[kHardEraser] = builtIn(
        L"Hard Eraser", new BrushPreset(1.0f, 0, 0, false, BrushPreset::kRotationOff, BrushProfile::eHardSolid, 8.0f,
                                        8.0f, 1.0f, 1.0f, 1.0f, 0, BrushPreset::Eraser,
                                        StrokeParameters::eStampBlendEraser, 1.0f, npc::eBlendNormal, false));
}

bool TpBrushManager::isValid(unsigned id) const
{
    return m_presets.count(id) != 0;
}

bool TpBrushManager::findBrush(unsigned id) const
{
    return isValid(id);
}

qo::Reference<BrushPreset> TpBrushManager::getPresetById(unsigned id) const
{
    const auto found = m_presets.find(id);
    return found == m_presets.end() ? qo::Reference<BrushPreset>() : found->second;
}

unsigned long TpBrushManager::getQuickBrushCount() const
{
    return m_presets.size();
}

unsigned TpBrushManager::getQuickBrushId(unsigned long index) const
{
    if (index >= m_presets.size())
        return 0;
    auto it = m_presets.begin();
    std::advance(it, long(index));
    return it->first;
}

unsigned TpBrushManager::getAnyBrushId() const
{
    return m_presets.empty() ? 0 : m_presets.begin()->first;
}

qo::Reference<ilVQMemoryImg> TpBrushManager::loadIcon(unsigned id, bool highDensity, bool, const PaintColor&) const
{
    const auto found = m_icons.find({id, highDensity});
    return found == m_icons.end() || !isValid(id) ? qo::Reference<ilVQMemoryImg>() : found->second;
}

qo::Reference<ilVQMemoryImg> TpBrushManager::loadTexture(const qoString::IString& name, bool) const
{
    const auto found = m_textures.find(name);
    return found == m_textures.end() ? qo::Reference<ilVQMemoryImg>() : found->second;
}

qo::Reference<ilVQMemoryImg> TpBrushManager::generateShapeImage(ilVQMemoryImg* image)
{
    if (!image)
        return {};
    const ilSize size = image->getSize();
    qo::Reference<ilVQMemoryImg> shape(new ilVQMemoryImg(ilSize(size.x, size.y, 1, 4), ilUChar, ilInterleaved));
    const uint8_t* from = image->getData();
    uint8_t* to = shape->getData();
    const int channels = size.c;
    for (long i = 0, n = long(size.x) * size.y; i < n; ++i) {
        // A one-channel image is its own alpha.
        const uint8_t alpha = from[i * channels + (channels == 4 ? 3 : 0)];
        std::memset(to + i * 4, alpha, 4);
    }
    return shape;
}

void TpBrushManager::setPresetForTests(unsigned id, BrushPreset* preset)
{
    if (preset)
        m_presets[id] = qo::Reference<BrushPreset>(preset);
    else
        m_presets.erase(id);
}

void TpBrushManager::setIconForTests(unsigned id, bool highDensity, ilVQMemoryImg* icon)
{
    m_icons[{id, highDensity}] = qo::Reference<ilVQMemoryImg>(icon);
}

void TpBrushManager::setTextureForTests(const qoString::IString& name, ilVQMemoryImg* texture)
{
    m_textures[name] = qo::Reference<ilVQMemoryImg>(texture);
}
