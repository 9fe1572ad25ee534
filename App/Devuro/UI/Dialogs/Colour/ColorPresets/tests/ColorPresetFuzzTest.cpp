// Both readers against seeded mutations of valid files: cuts, repeated and
// swapped attributes, huge ids, texts that are not numbers, overflows and
// bad UTF-8.  Whatever the file, nothing crashes or hangs and the stores hold
// only colours they can show.  COLOUR_PRESET_FUZZ_ROUNDS runs longer by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "ColourPresetTestSupport.h"
#include "TpColorPresetIO.h"
#include "TpColorPresets.h"
#include "TpQEditorColorPresetIO.h"
#include "TpQEditorColorPresets.h"

namespace {

// atoi gives 0 for a text that is not a number, and the lower bound of 1 turns that or a negative
// number into a single round.
int rounds()
{
    const char* text = std::getenv("COLOUR_PRESET_FUZZ_ROUNDS");
    return text ? std::max(1, std::atoi(text)) : 150;
}

// The inserts are attributes and tags the reader knows, with awkward values or in the wrong place,
// so that damage gets past the XML parser and reaches the preset code. The replacement characters
// turn a digit into part of an exponent, a separator or no number at all.
std::string mutated(const std::string& text, std::mt19937& random)
{
    static const std::vector<const char*> inserts = {
        " id=\"5\"", " value=\"nan,0,0,1\"", " id=\"2147483648\"", " value=\"1e400,1e-400,-0,1\"",
        "\xff\xfe", "\xc3", " position=\"inf\"", "<color position=\"0.5\"/>", "<default>",
        "</gradientColor>", " id=\"-7\"", "<flatColor id=\"22\"/>"};
    return mutatedFile(text, random, inserts, "9e-x,.");
}

// The test is written as a negation because every comparison with a NaN is false; v < 0 || v > 1
// would let one through.
bool showable(const PaintColor& c)
{
    for (float v : {c.r, c.g, c.b, c.a})
        if (!(v >= 0 && v <= 1))
            return false;
    return true;
}

// An ASSERT leaves only this function and not the test that called it, so the caller has to look
// at HasFatalFailure afterwards.
void expectShowable(const TpColorPresets& presets, const std::string& file)
{
    for (int i = 0; i < presets.getFlatColorCount(); ++i)
        ASSERT_TRUE(showable(presets.getFlatColor(i))) << "chip " << i << " from\n" << file;
    ASSERT_EQ(presets.getGradientColorCount(), 9);
    for (int i = 0; i < 9; ++i) {
        const TpColorPresets::Stops& stops = presets.getGradientColor(i);
        // The setter refuses gradients of fewer than two stops, and no file may get round that.
        ASSERT_GE(stops.size(), 2) << "gradient " << i << " from\n" << file;
        // A colour must lie in 0 to 1, while a position only has to be finite.
        for (const ColorSequenceIndex& stop : stops)
            ASSERT_TRUE(showable(stop.color) && std::isfinite(stop.position)) << "gradient " << i << "\n" << file;
    }
}

class ColorPresetFuzz : public PresetFolderTest
{
};

} // namespace

// Both files are written once from changed stores. Each round then damages a copy of them and
// reads it into new stores, so neither damage nor values pile up from round to round.
TEST_F(ColorPresetFuzz, DamagedFilesLeaveStoresThatCanBeShown)
{
    TpColorPresetIO paletteIO;
    TpQEditorColorPresetIO editorIO;
    paletteIO.ourSetLocation(folder());
    editorIO.ourSetLocation(folder());
    TpColorPresets palette;
    palette.setGradientColor(2, {{PaintColor(1, 0, 0, 1), 0}, {PaintColor(0, 0, 1, 0.5f), 1}});
    ASSERT_TRUE(paletteIO.write(palette));
    TpQEditorColorPresets editor;
    editor.addFlatColor(PaintColor(0.1f, 0.2f, 0.3f, 1));
    ASSERT_TRUE(editorIO.write(editor));
    const std::string paletteFile = readFile(file("colorPresets.xml"));
    const std::string editorFile = readFile(file("editorColorPreset.xml"));

    // The seed is fixed, so a failing round comes back on the next run, and a longer run begins
    // with the same rounds as a short one.
    std::mt19937 random(20261231);
    for (int round = 0; round < rounds(); ++round) {
        const std::string damagedPalette = mutated(paletteFile, random);
        writeFile(file("colorPresets.xml"), damagedPalette);
        TpColorPresets readPalette;
        // The result is not looked at, since a damaged file may still be readable; only the state
        // of the store counts.
        paletteIO.read(readPalette);
        expectShowable(readPalette, damagedPalette);
        ASSERT_EQ(readPalette.getFlatColorCount(), 9);

        const std::string damagedEditor = mutated(editorFile, random);
        writeFile(file("editorColorPreset.xml"), damagedEditor);
        TpQEditorColorPresets readEditor;
        editorIO.read(readEditor);
        expectShowable(readEditor, damagedEditor);
        ASSERT_LE(readEditor.getFlatColorCount(), TpQEditorColorPresets::kMaxFlatColors);
        // Stops at the first bad file, whose text is in the failure message, instead of reporting
        // the rounds after it as well.
        if (HasFatalFailure())
            return;
    }
}
