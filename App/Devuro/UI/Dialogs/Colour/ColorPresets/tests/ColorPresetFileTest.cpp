// The two preset files: what the writer puts in them, what the reader takes
// from them and from damaged or foreign ones, and that a store failing half
// way keeps the previous file.

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>

#include <sys/resource.h>

#include "ColourPresetTestSupport.h"
#include "TestLocales.h"
#include "TpColorPresetIO.h"
#include "TpColorPresets.h"
#include "TpQEditorColorPresetIO.h"
#include "TpQEditorColorPresets.h"

namespace {

// Compared byte for byte with the written file, so the line break at its end counts too.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Six decimals in the order red, green, blue, alpha, the form the file uses. snprintf follows the
// process locale, so the expected text has to be built while the decimal sign is a point.
std::string colourText(const PaintColor& c)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.6f,%.6f,%.6f,%.6f", c.r, c.g, c.b, c.a);
    return text;
}

// One element per line. The indent is a parameter because a gradient's stops appear twice in the
// file, directly under the gradient and two spaces deeper under its default element.
std::string stopsText(const TpColorPresets::Stops& stops, const std::string& indent)
{
    std::string text;
    for (const ColorSequenceIndex& stop : stops) {
        char position[32];
        std::snprintf(position, sizeof position, "%.6f", stop.position);
        text += indent + "<color position=\"" + position + "\" value=\"" + colourText(stop.color) + "\"/>\n";
    }
    return text;
}

// The file a fresh palette store makes, put together element by element.
std::string freshPaletteFile()
{
    // Written out as text and not taken from a store, so a wrong built-in grey or a wrong number
    // format shows up in the comparison.
    const char* greys[] = {"1.000000", "0.890000", "0.740000", "0.580000", "0.410000",
                           "0.260000", "0.140000", "0.060000", "0.000000"};
    std::string text = kDeclaration + "<colorPresets version=\"1.1\">\n  <flatColors>\n";
    for (int i = 0; i < 9; ++i) {
        // In a fresh store each chip's value equals its default, so one string serves for both
        // attributes. For i = 1 this is id 2 with "0.890000,0.890000,0.890000,1.000000".
        const std::string g = greys[i];
        const std::string value = g + "," + g + "," + g + ",1.000000";
        text += "    <flatColor id=\"" + std::to_string(i + 1) + "\" value=\"" + value + "\" default=\"" + value +
                "\"/>\n";
    }
    text += "  </flatColors>\n  <gradientColors>\n";
    // The gradient stops come from the store itself, so this part checks their layout in the file
    // and not their colours. The colours are checked against literals in the store's own tests.
    TpColorPresets builtIn;
    // getDefaultGradientColor counts from 1 like the ids in the file, whereas getGradientColor
    // counts from 0.
    for (int n = 1; n <= 9; ++n) {
        const TpColorPresets::Stops stops = builtIn.getDefaultGradientColor(n);
        text += "    <gradientColor id=\"" + std::to_string(n) + "\">\n" + stopsText(stops, "      ") +
                "      <default>\n" + stopsText(stops, "        ") + "      </default>\n    </gradientColor>\n";
    }
    return text + "  </gradientColors>\n</colorPresets>\n";
}

// The body goes straight under the root. Some cases leave out the flatColors element, which the
// reader accepts, and others bring their own.
std::string fileOf(const std::string& body)
{
    return kDeclaration + "<colorPresets version=\"1.1\">" + body + "</colorPresets>\n";
}

// Each helper makes a fresh reader or writer and points it at the test's own folder, so nothing
// but the file passes from a write to the read after it.
class ColorPresetFile : public PresetFolderTest
{
protected:
    std::string paletteFile() const { return file("colorPresets.xml"); }
    std::string editorFile() const { return file("editorColorPreset.xml"); }

    bool writePalette(const TpColorPresets& presets)
    {
        TpColorPresetIO io;
        io.ourSetLocation(folder());
        return io.write(presets);
    }
    bool readPalette(TpColorPresets& presets)
    {
        TpColorPresetIO io;
        io.ourSetLocation(folder());
        return io.read(presets);
    }
    // The reader reports through skipped how many swatches the store refused. The pointer may be
    // null when a test has no use for the number.
    bool readEditor(TpQEditorColorPresets& presets, int* skipped = nullptr)
    {
        TpQEditorColorPresetIO io;
        io.ourSetLocation(folder());
        return io.read(presets, skipped);
    }

    // The expression stands in single quotes on the shell's command line, so it must not contain
    // one itself; the callers use double quotes inside. The result is cut at the first line break.
    // Because run mixes in the error output, a failing xmllint gives a text that does not match
    // the expected value.
    std::string xpath(const std::string& path, const std::string& expression)
    {
        std::string out;
        run("xmllint --xpath '" + expression + "' " + path, &out);
        return out.substr(0, out.find('\n'));
    }
};

} // namespace

// Checks the palette file against the expected bytes, and then has both files parsed by a tool
// independent of the project's own reader.
TEST_F(ColorPresetFile, TheWriterPutsEveryPresetInItsPlaceAndXmllintReadsBothFiles)
{
    ASSERT_TRUE(writePalette(TpColorPresets()));
    EXPECT_EQ(readFile(paletteFile()), freshPaletteFile());

    TpQEditorColorPresetIO editorIO;
    editorIO.ourSetLocation(folder());
    ASSERT_TRUE(editorIO.write(TpQEditorColorPresets()));
    for (const std::string& path : {paletteFile(), editorFile()}) {
        std::string out;
        EXPECT_EQ(run("xmllint --noout " + path, &out), 0) << out;
        // The version stands in the path as a condition, so a missing or different version gives a
        // count of 0 instead of 9.
        EXPECT_EQ(xpath(path, "count(/colorPresets[@version=\"1.1\"]/gradientColors/gradientColor)"), "9");
    }
    EXPECT_EQ(xpath(paletteFile(), "count(//flatColor)"), "9");
    EXPECT_EQ(xpath(editorFile(), "count(//flatColor)"), "21");
    // The first swatch is 196, 220, 239. Divided by 255 and rounded to six decimals that is
    // 0.768627, 0.862745 and 0.937255.
    EXPECT_EQ(xpath(editorFile(), "string(//flatColor[@id=\"1\"]/@value)"), "0.768627,0.862745,0.937255,1.000000");
}

// Writes changed values, reads them back into a fresh store, and then repeats both steps in a
// locale whose decimal sign is a comma. There, a number formatted with the locale's sign would
// become "0,500000" and could not be told from two components.
TEST_F(ColorPresetFile, ARoundTripKeepsEveryValueAndTheFileIsTheSameUnderADecimalComma)
{
    TpColorPresets changed;
    changed.setFlatColor(0, PaintColor(0.5f, 0.25f, 0.125f, 0.75f));
    // The value has no more than six decimals, so the file's rounding keeps it within the
    // tolerance of sameValues.
    changed.setFlatColor(8, PaintColor(0.333333f, 0, 1, 1));
    changed.setGradientColor(4, {{PaintColor(1, 0, 0, 1), 0}, {PaintColor(0, 1, 0, 0.5f), 0.4f},
                                 {PaintColor(0, 0, 1, 1), 1}});
    ASSERT_TRUE(writePalette(changed));
    const std::string written = readFile(paletteFile());
    EXPECT_NE(written.find("value=\"0.500000,0.250000,0.125000,0.750000\""), std::string::npos);

    TpColorPresets read;
    ASSERT_TRUE(readPalette(read));
    EXPECT_TRUE(sameValues(read, changed));

    // The round trip above is already checked at this point, so a machine without such a locale
    // skips only the second half.
    const std::string comma = testLocales::decimalComma();
    if (comma.empty())
        GTEST_SKIP() << "no locale with a decimal comma";
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, comma.c_str()), nullptr);
    const bool rewritten = writePalette(changed);
    TpColorPresets readUnderComma;
    const bool reread = readPalette(readUnderComma);
    // The locale is put back before the results are asserted. A failing ASSERT leaves the test at
    // once and would otherwise leave the comma in force for the tests that follow.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(readFile(paletteFile()), written) << "numbers keep their point";
    ASSERT_TRUE(reread);
    EXPECT_TRUE(sameValues(readUnderComma, changed));
}

// Each case writes one small file, reads it into a fresh store and looks at one chip. The result
// of the read and the chip's colour are checked separately, since a read that fails can still have
// changed chips before it stopped.
TEST_F(ColorPresetFile, TheReaderTakesWhatTheStoreCanHold)
{
    // Ids count from 1 and chips from 0, so id 2 is chip 1. Where an id names no chip, the case
    // looks at the nearest end of the list, chip 0 or chip 8, which must keep its built-in grey.
    const struct {
        const char* name;
        std::string body;
        bool read;
        int chip;          // 0-based
        PaintColor colour; // the chip's colour afterwards
    } cases[] = {
        {"missing components keep 0, 0, 0, 1 and out-of-range ones snap",
         "<flatColor id=\"2\" value=\"2,-1,0.5\"/>", true, 1, PaintColor(1, 0, 0.5f, 1)},
        {"near the ends snap", "<flatColor id=\"1\" value=\"0.99995,0.00005,0.5,0.5\"/>", true, 0,
         PaintColor(1, 0, 0.5f, 0.5f)},
        {"names in any letter case", "<FLATCOLORS><FlatColor ID=\"9\" Value=\"0.5,0.5,0.5,1\"/></FLATCOLORS>", true,
         8, PaintColor(0.5f, 0.5f, 0.5f, 1)},
        {"id 0 is no chip", "<flatColor id=\"0\" value=\"1,0,0,1\"/>", true, 0, PaintColor(1, 1, 1, 1)},
        {"id 10 is no chip", "<flatColor id=\"10\" value=\"1,0,0,1\"/>", true, 8, PaintColor(0, 0, 0, 1)},
        {"a huge id is no chip", "<flatColor id=\"99999999999999999999\" value=\"1,0,0,1\"/>", true, 8,
         PaintColor(0, 0, 0, 1)},
        {"a text that is not a number stops the reader, keeping what came before",
         "<flatColor id=\"1\" value=\"1,0,0,1\"/><flatColor id=\"2\" value=\"red\"/>"
         "<flatColor id=\"3\" value=\"0,0,1,1\"/>",
         false, 0, PaintColor(1, 0, 0, 1)},
        {"... and leaving what came after", "<flatColor id=\"2\" value=\"x\"/><flatColor id=\"3\" value=\"0,0,1,1\"/>",
         false, 2, PaintColor(0.74f, 0.74f, 0.74f, 1)},
        {"not a number is refused", "<flatColor id=\"4\" value=\"nan,0,0,1\"/>", false, 3,
         PaintColor(0.58f, 0.58f, 0.58f, 1)},
        {"an overflow snaps to 1", "<flatColor id=\"4\" value=\"1e400,0,0,1\"/>", true, 3, PaintColor(1, 0, 0, 1)},
        {"a default in the file is only checked", "<flatColor id=\"5\" value=\"0,1,0,1\" default=\"zzz\"/>", false,
         4, PaintColor(0.41f, 0.41f, 0.41f, 1)},
    };
    for (const auto& c : cases) {
        writeFile(paletteFile(), fileOf(c.body));
        TpColorPresets presets;
        EXPECT_EQ(readPalette(presets), c.read) << c.name;
        // The tolerance is 1e-6, so the snapping cases are real checks: 0.99995 left as it stands
        // would be off from 1 by 0.00005 and fail.
        EXPECT_TRUE(sameColour(presets.getFlatColor(c.chip), c.colour)) << c.name;
        // A reset puts back the defaults, so a default taken over from the file would show here as
        // a difference from a fresh store.
        presets.reset();
        EXPECT_EQ(describe(presets), describe(TpColorPresets())) << c.name << ": the file changes no default";
    }
}

// Each gradient leaves out or reorders something else. The stops inside the default element do not
// count as the gradient's own, so gradients 2 and 3 fall short of two stops and keep their
// built-in ones, while the read as a whole still succeeds.
TEST_F(ColorPresetFile, AGradientWithoutItsDefaultsKeepsItsStopsAndOneOfFewerThanTwoIsNotTaken)
{
    const std::string stop = "<color position=\"0\" value=\"1,0,0,1\"/>";
    const std::string other = "<color position=\"1\" value=\"0,0,1,1\"/>";
    writeFile(paletteFile(),
              fileOf("<gradientColors>"
                     "<gradientColor id=\"1\">" + stop + other + "</gradientColor>"
                     "<gradientColor id=\"2\">" + stop + "<default>" + stop + other + "</default></gradientColor>"
                     "<gradientColor id=\"3\"><default>" + stop + other + "</default></gradientColor>"
                     "<gradientColor id=\"4\">" + other + stop + "<default/></gradientColor>"
                     "<gradientColor id=\"12\">" + stop + other + "</gradientColor>"
                     "</gradientColors>"));
    TpColorPresets presets;
    const TpColorPresets builtIn;
    ASSERT_TRUE(readPalette(presets));
    const TpColorPresets::Stops redToBlue = {{PaintColor(1, 0, 0, 1), 0}, {PaintColor(0, 0, 1, 1), 1}};
    EXPECT_EQ(presets.getGradientColor(0), redToBlue) << "no default element";
    EXPECT_EQ(presets.getGradientColor(1), builtIn.getGradientColor(1)) << "one stop";
    EXPECT_EQ(presets.getGradientColor(2), builtIn.getGradientColor(2)) << "no stops before the default";
    EXPECT_EQ(presets.getGradientColor(3).size(), 2);
    EXPECT_EQ(presets.getGradientColor(3)[0].color, PaintColor(0, 0, 1, 1)) << "stops in the file's order";
    // Gradients 5 to 9 do not occur in the file, and id 12 lies past the ninth, so its stops must
    // not end up in one of these.
    for (int i = 4; i < 9; ++i)
        EXPECT_EQ(presets.getGradientColor(i), builtIn.getGradientColor(i)) << "gradient " << i + 1 << " is not named";
}

// First one swatch that fits and one that leaves a gap, then far more than the store takes. In
// both cases the read succeeds and the refused swatches are only counted.
TEST_F(ColorPresetFile, TheEditorFileGrowsTheSwatchesUpToTheirBound)
{
    std::string body = "<flatColors><flatColor id=\"22\" value=\"0.5,0,0,1\"/>"
                       "<flatColor id=\"30\" value=\"0,0.5,0,1\"/></flatColors>";
    writeFile(editorFile(), fileOf(body));
    TpQEditorColorPresets presets;
    // Starts at -1, a count the reader cannot give, so a reader that leaves it unset is noticed.
    int skipped = -1;
    ASSERT_TRUE(readEditor(presets, &skipped));
    // Id 22 is index 21, one past the last of the 21 built-in swatches, and is appended. Id 30 is
    // index 29, beyond the new end at 22, and is refused.
    EXPECT_EQ(presets.getFlatColorCount(), 22);
    EXPECT_EQ(presets.getFlatColor(21), PaintColor(0.5f, 0, 0, 1));
    EXPECT_EQ(skipped, 1) << "id 30 is past the end";

    body = "<flatColors>";
    // Ids 22 to 1521 follow each other without a gap, so each appends until the store is full.
    for (int id = 22; id < 22 + 1500; ++id)
        body += "<flatColor id=\"" + std::to_string(id) + "\" value=\"0,0,1,1\"/>";
    writeFile(editorFile(), fileOf(body + "</flatColors>"));
    TpQEditorColorPresets many;
    ASSERT_TRUE(readEditor(many, &skipped));
    EXPECT_EQ(many.getFlatColorCount(), TpQEditorColorPresets::kMaxFlatColors);
    // Of the 1500 swatches 979 fit beside the 21 built-in ones, which leaves 1000 in the store and
    // 521 skipped.
    EXPECT_EQ(skipped, 21 + 1500 - TpQEditorColorPresets::kMaxFlatColors);
}

// Reading applies elements as they come and does not undo them when the file later proves broken.
TEST_F(ColorPresetFile, MissingAndMalformedFilesReadFalseAndKeepWhatCameBefore)
{
    TpColorPresets presets;
    EXPECT_FALSE(readPalette(presets)) << "no file";
    EXPECT_EQ(describe(presets), describe(TpColorPresets()));

    // The text ends inside the second element's tag, so the first chip changes and the second
    // keeps its built-in grey.
    writeFile(paletteFile(), kDeclaration + "<colorPresets><flatColors><flatColor id=\"1\" value=\"0,1,0,1\"/>"
                                            "<flatColor id=\"2\" value=\"0,0,1,1\"");
    EXPECT_FALSE(readPalette(presets)) << "cut short";
    EXPECT_EQ(presets.getFlatColor(0), PaintColor(0, 1, 0, 1));
    EXPECT_EQ(presets.getFlatColor(1), TpColorPresets().getFlatColor(1));
}

// Lets a second write run into a file size limit. By default SIGXFSZ ends the process; with the
// signal ignored, the write call reports an error instead, and the writer has to notice it.
TEST_F(ColorPresetFile, AStoreThatFailsHalfWayKeepsThePreviousFileAndSaysSo)
{
    ASSERT_TRUE(writePalette(TpColorPresets()));
    const std::string previousFile = readFile(paletteFile());

    TpColorPresets changed;
    changed.setFlatColor(0, PaintColor(1, 0, 0, 1));
    // A file size limit makes writes fail the way a full disk does.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // The file is sure to pass this limit: its nine chip lines take 114 bytes each, 1026 in all,
    // before any gradient. Only the soft limit is lowered, so the process may raise it again
    // without special rights.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = writePalette(changed);
    // The limit holds for the whole process, including a test log directed to a file, so it is
    // lifted before any check can report something.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(paletteFile()), previousFile);
    std::string listing;
    // The -A option also lists names that begin with a dot, so a hidden temporary file would be
    // seen.
    run("ls -A " + m_folder, &listing);
    EXPECT_EQ(listing, "colorPresets.xml\n") << "no temporary file is left";
}

// No folder can be created under /proc, not even by root, so the failure does not depend on who
// runs the test.
TEST_F(ColorPresetFile, AWriteWithoutAPlaceFails)
{
    TpColorPresetIO io;
    io.ourSetLocation(qoOS::Filename(L"/proc/no-such-folder"));
    EXPECT_FALSE(io.write(TpColorPresets()));
}
