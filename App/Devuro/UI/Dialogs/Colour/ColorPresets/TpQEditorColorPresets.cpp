/*
 * Keeps the editor's swatch list: it starts from the built-in table, grows by appending up to the
 * bound, and goes back to the table on a reset. Appending, replacing and resetting all work on the
 * same m_flatColors list.
 */
#include "TpQEditorColorPresets.h"

namespace {

const unsigned char kSwatches[][3] = {
    {196, 220, 239}, {146, 190, 255}, {34, 134, 216}, {31, 85, 181},  {20, 55, 136},  {32, 53, 80},
    {20, 33, 64},    {239, 220, 211}, {245, 153, 153}, {232, 98, 98}, {170, 68, 79},  {146, 42, 42},
    {107, 72, 73},   {52, 35, 30},    {67, 87, 114},  {45, 164, 168}, {84, 155, 120}, {254, 170, 58},
    {253, 96, 65},   {207, 34, 87},   {109, 40, 24},
};

} // namespace

TpQEditorColorPresets* TpQEditorColorPresets::theOne()
{
    static TpQEditorColorPresets* sTheOne = new TpQEditorColorPresets;
    return sTheOne;
}

// While the base constructor runs, virtual calls do not yet reach this class, so its overrides
// take effect only from here.
TpQEditorColorPresets::TpQEditorColorPresets()
{
    // The base built its own tables; these are the editor's.
    init();
}

bool TpQEditorColorPresets::addFlatColor(const PaintColor& colour)
{
    if (m_flatColors.size() >= kMaxFlatColors)
        return false;
    m_flatColors.append(new TpFlatColorPreset(colour, colour));
    return true;
}

// With 21 swatches, index 21 appends and index 22 goes on to the base, which refuses it.
bool TpQEditorColorPresets::setFlatColor(int index, const PaintColor& colour)
{
    if (index == m_flatColors.size())
        return addFlatColor(colour);
    return TpColorPresets::setFlatColor(index, colour);
}

// Appends without clearing, so resetFlatColors has to empty the list first. A byte of 196 becomes
// 196 / 255, about 0.7686.
void TpQEditorColorPresets::initFlatColors()
{
    for (const auto& rgb : kSwatches) {
        const PaintColor colour(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1);
        m_flatColors.append(new TpFlatColorPreset(colour, colour));
    }
}

void TpQEditorColorPresets::resetFlatColors()
{
    m_flatColors.clear();
    initFlatColors();
}
