/*
 * Holds the palette's flat colours and gradients, each preset pairing a current value with its
 * default. Construction fills both lists from the tables below; the setters replace current values
 * only, and a reset copies the defaults back within the same preset objects. Writing emits both
 * lists with ids one above their indexes, in the layout the content handler reads.
 */
#include "TpColorPresets.h"

#include "TpColorPresetText.h"
#include "qoXMLFileWriter.h"

const wchar_t* const TpColorPresets::sm_flatColorsTag = L"flatColors";
const wchar_t* const TpColorPresets::sm_flatColorTag = L"flatColor";
const wchar_t* const TpColorPresets::sm_gradientColorsTag = L"gradientColors";
const wchar_t* const TpColorPresets::sm_gradientColorTag = L"gradientColor";
const wchar_t* const TpColorPresets::sm_posTag = L"position";
const wchar_t* const TpColorPresets::sm_colorTag = L"color";
const wchar_t* const TpColorPresets::sm_valueTag = L"value";
const wchar_t* const TpColorPresets::sm_defaultValueTag = L"default";
const wchar_t* const TpColorPresets::sm_idTag = L"id";

namespace {

// One flat preset per entry, in this order: the position in the table decides the id in the file,
// so reordering would make saved files land on other presets.
const float kGreys[] = {1.0f, 0.89f, 0.74f, 0.58f, 0.41f, 0.26f, 0.14f, 0.06f, 0.0f};

// A row of a built-in gradient: channels run from 0 to 255, while position and alpha run from 0 to
// 1.
struct Stop
{
    int r, g, b;
    float position;
    float alpha;
};

// The built-in gradients, colours in bytes, opaque unless an alpha is given.
const Stop kGradient1[] = {{0, 0, 0, 0, 1}, {255, 255, 255, 1, 1}};
const Stop kGradient2[] = {{153, 153, 153, 0, 1}, {255, 255, 255, 1, 1}};
const Stop kGradient3[] = {{227, 88, 88, 0, 1},
                           {250, 227, 132, 0.25f, 1},
                           {112, 191, 155, 0.5f, 1},
                           {32, 194, 240, 0.75f, 1},
                           {154, 125, 185, 1, 1}};
const Stop kGradient4[] = {{19, 54, 95, 0, 1}, {55, 170, 184, 0.5f, 1}, {224, 200, 177, 1, 1}};
const Stop kGradient5[] = {{75, 75, 200, 0, 1}, {250, 132, 132, 0.5f, 1}, {255, 244, 126, 1, 1}};
const Stop kGradient6[] = {{65, 62, 73, 0, 1},
                           {116, 98, 110, 0.25f, 1},
                           {181, 131, 134, 0.5f, 1},
                           {241, 180, 159, 0.75f, 1},
                           {248, 228, 190, 1, 1}};
const Stop kGradient7[] = {{95, 114, 135, 0, 1}, {230, 217, 204, 0.3f, 1}, {119, 169, 166, 1, 1}};
// This gradient and the next keep one colour and fade alpha from 1 to 0.
const Stop kGradient8[] = {{0, 0, 0, 0, 1}, {0, 0, 0, 1, 0}};
const Stop kGradient9[] = {{255, 255, 255, 0, 1}, {255, 255, 255, 1, 0}};

// N is deduced from the array, so tables of different lengths need no separate count. A channel of
// 51 becomes 51 / 255 = 0.2.
template <size_t N>
TpColorPresets::Stops stops(const Stop (&table)[N])
{
    TpColorPresets::Stops out;
    for (const Stop& s : table)
        out.append({PaintColor(s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.alpha), s.position});
    return out;
}

} // namespace

// The static is initialised once, on the first call. The object is never deleted, so its
// destructor does not run at exit.
TpColorPresets* TpColorPresets::theOne()
{
    static TpColorPresets* sTheOne = new TpColorPresets;
    return sTheOne;
}

// Virtual calls made during this constructor reach this class's own versions, not an override. A
// derived store with its own tables must therefore call init() again from its constructor.
TpColorPresets::TpColorPresets()
{
    init();
}

TpColorPresets::~TpColorPresets() = default;

// Clearing first makes a repeated call replace the presets instead of appending a second set.
void TpColorPresets::init()
{
    m_flatColors.clear();
    m_gradientColors.clear();
    initFlatColors();
    initGradientColors();
}

void TpColorPresets::initFlatColors()
{
    for (float grey : kGreys) {
        const PaintColor colour(grey, grey, grey, 1);
        m_flatColors.append(new TpFlatColorPreset(colour, colour));
    }
}

void TpColorPresets::initGradientColors()
{
    // Gradient n lands at index n - 1. The bound must match the cases of getDefaultGradientColor,
    // since a number without a case would give a preset with no stops.
    for (int n = 1; n <= 9; ++n) {
        // The same stops serve as value and default, so a new store equals a reset one.
        const Stops builtIn = getDefaultGradientColor(n);
        m_gradientColors.append(new TpGradientColorPreset(builtIn, builtIn));
    }
}

bool TpColorPresets::setFlatColor(int index, const PaintColor& colour)
{
    // This check also turns away index -1, which is what a missing or overflowing id in a file
    // becomes.
    if (index < 0 || index >= m_flatColors.size())
        return false;
    m_flatColors[index]->setValue(colour);
    return true;
}

bool TpColorPresets::setGradientColor(int index, const Stops& stops)
{
    // A refused gradient keeps the stops it had, because the test comes before any change.
    if (index < 0 || index >= m_gradientColors.size() || stops.size() < 2)
        return false;
    m_gradientColors[index]->setValue(stops);
    return true;
}

void TpColorPresets::reset()
{
    resetFlatColors();
    resetGradientColors();
}

void TpColorPresets::resetFlatColors()
{
    for (auto& preset : m_flatColors)
        preset->reset();
}

void TpColorPresets::resetGradientColors()
{
    for (auto& preset : m_gradientColors)
        preset->reset();
}

// Builds a new list on each call, so a caller may change the result without touching the tables.
TpColorPresets::Stops TpColorPresets::getDefaultGradientColor(int n) const
{
    switch (n) {
    case 1: return stops(kGradient1);
    case 2: return stops(kGradient2);
    case 3: return stops(kGradient3);
    case 4: return stops(kGradient4);
    case 5: return stops(kGradient5);
    case 6: return stops(kGradient6);
    case 7: return stops(kGradient7);
    case 8: return stops(kGradient8);
    case 9: return stops(kGradient9);
    default: return Stops();
    }
}

namespace {

// Writes one "color" element per stop, in list order. Nothing sorts the stops on the way out or
// back in, so this order is the one a later read restores.
bool writeStops(qoXML::XMLFileWriter& writer, const TpColorPresets::Stops& stops)
{
    bool ok = true;
    for (const ColorSequenceIndex& stop : stops) {
        ok = writer.beginElement(TpColorPresets::sm_colorTag) && ok;
        ok = writer.addAttribute(TpColorPresets::sm_posTag, TpColorPresetText::formatNumber(stop.position)) && ok;
        ok = writer.addAttribute(TpColorPresets::sm_valueTag, TpColorPresetText::formatColor(stop.color)) && ok;
        ok = writer.endElement() && ok;
    }
    return ok;
}

} // namespace

bool TpColorPresets::write(qoXML::XMLFileWriter* writer) const
{
    bool ok = writer->beginElement(sm_flatColorsTag);
    for (int i = 0; i < m_flatColors.size(); ++i) {
        ok = writer->beginElement(sm_flatColorTag) && ok;
        // Index 0 is written as id 1, and the content handler subtracts 1 again.
        ok = writer->addAttribute(sm_idTag, TpColorPresetText::formatId(i + 1)) && ok;
        ok = writer->addAttribute(sm_valueTag, TpColorPresetText::formatColor(m_flatColors[i]->getValue())) && ok;
        ok = writer->addAttribute(sm_defaultValueTag,
                                  TpColorPresetText::formatColor(m_flatColors[i]->getDefaultValue())) && ok;
        ok = writer->endElement() && ok;
    }
    ok = writer->endElement() && ok;
    ok = writer->beginElement(sm_gradientColorsTag) && ok;
    for (int i = 0; i < m_gradientColors.size(); ++i) {
        ok = writer->beginElement(sm_gradientColorTag) && ok;
        ok = writer->addAttribute(sm_idTag, TpColorPresetText::formatId(i + 1)) && ok;
        // The current stops must come before the default element: the reader takes what it has
        // gathered when "default" starts as the gradient's value.
        ok = writeStops(*writer, m_gradientColors[i]->getValue()) && ok;
        ok = writer->beginElement(sm_defaultValueTag) && ok;
        ok = writeStops(*writer, m_gradientColors[i]->getDefaultValue()) && ok;
        ok = writer->endElement() && ok;
        ok = writer->endElement() && ok;
    }
    // The end call stands first so the list element is closed even after an earlier failure.
    return writer->endElement() && ok;
}
