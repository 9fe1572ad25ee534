#pragma once

#include <map>

#include "qoIString.h"
#include "qoMap.h"
#include "qoReference.h"

class BrushPreset;
class ilVQMemoryImg;
struct PaintColor;

// The brushes the tools choose from, by brush id.  A stand-in until the brush
// library and brush windows land and replace it: it holds the two built-in
// brushes made in code, 0 "Pencil" and 10 "Hard Eraser", as the only brushes
// and the quick brush set, with no icons and no texture library.  Main thread
// only.
class TpBrushManager
{
public:
    static constexpr unsigned kPencil = 0;
    static constexpr unsigned kHardEraser = 10;

    static TpBrushManager& theOne();

    // One brush as the marking menus list it: the command that selects it,
    // its label, its icon ("db_img": fetched through the brush manager) and
    // a further text, always empty here.
    struct CustomBrushMMData
    {
        unsigned cmdId = 0;
        qoString::IString name;
        qoString::IString iconName;
        qoString::IString extra;
    };
    // The marking menus' command table tells whether a brush id has a stock
    // command and which; until it is installed no brush has one.
    using StockCommandLookup = bool (*)(unsigned brushId, unsigned& cmdId);
    static void setStockCommandLookup(StockCommandLookup lookup);
    // Fills the command, label and icon of a brush's record; extra stays.
    void setMMData(const BrushPreset& preset, CustomBrushMMData& data) const;
    // Empties the map and enters the record of every brush under its
    // command.
    void getMMData(qo::map<unsigned, CustomBrushMMData>& data) const;

    // Whether a brush has that id.
    bool isValid(unsigned id) const;
    bool findBrush(unsigned id) const;
    // The brush's preset, or null.
    qo::Reference<BrushPreset> getPresetById(unsigned id) const;
    unsigned long getQuickBrushCount() const;
    // The brush at that place of the quick brush set; 0 when there is none.
    unsigned getQuickBrushId(unsigned long index) const;
    // Some brush that exists.
    unsigned getAnyBrushId() const;

    // The brush's icon (the high-density one when asked), tinted; null for
    // a brush without icon.
    qo::Reference<ilVQMemoryImg> loadIcon(unsigned id, bool highDensity, bool, const PaintColor& tint) const;
    // A texture of the library by name; null for a name it does not hold.
    qo::Reference<ilVQMemoryImg> loadTexture(const qoString::IString& name, bool) const;
    // A four-channel copy of the image with each pixel's alpha in all four
    // channels; null for a null image.
    static qo::Reference<ilVQMemoryImg> generateShapeImage(ilVQMemoryImg* image);

    // Brushes, icons and textures beyond the built-in ones, for the tests of
    // the tools; resetForTests() goes back to the two built-in brushes.
    void setPresetForTests(unsigned id, BrushPreset* preset);
    void setIconForTests(unsigned id, bool highDensity, ilVQMemoryImg* icon);
    void setTextureForTests(const qoString::IString& name, ilVQMemoryImg* texture);
    void resetForTests();

private:
    TpBrushManager();
    // The id under which the preset is held; else the numeric id it carries,
    // else 0.
    unsigned brushIdOf(const BrushPreset& preset) const;

    std::map<unsigned, qo::Reference<BrushPreset>> m_presets;
    std::map<std::pair<unsigned, bool>, qo::Reference<ilVQMemoryImg>> m_icons;
    std::map<qoString::IString, qo::Reference<ilVQMemoryImg>> m_textures;
};
