// The colour pad with the program's colour palette behind it: a colour
// chosen in the palette becomes one colour change, which comes back to
// neither the palette nor the pad as a second one.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ColourPadRig.h"
#include "ManualActionClock.h"
#include "RecordedActions.h"
#include "TpActionTypes.h"
#include "qoActionIO.h"
#include "qoPlaybackManager.h"
#include "TpColorIndicator.h"
#include "TpColorPaletteController.h"
#include "TpColorPresets.h"

TEST(PadPalette, AColourChosenInThePaletteIsOneColourChangeAndReachesThePad)
{
    ColourPadRig rig;
    TpColorPresets::theOne()->reset();
    TpColorPaletteController palette;
    TpColorPalettePaneController::install(&palette);
    TpColorPad& pad = rig.shownPad(TpViewPoint(100, 200));
    rig.takeColourChanges();

    palette.onUpdateActiveColor(4);
    EXPECT_EQ(rig.takeColourChanges(), 1);
    const PaintColor grey = TpColorPresets::theOne()->getFlatColor(3);
    EXPECT_EQ(pad.indicator()->color(), grey);
    EXPECT_EQ(palette.currentColor(), grey);

    palette.onUpdateActiveColor(4);
    EXPECT_EQ(rig.takeColourChanges(), 0) << "the colour it has already";

    // Transparent and back: one change each.
    palette.onButtonColorTransparency();
    EXPECT_EQ(rig.takeColourChanges(), 1);
    EXPECT_EQ(pad.indicator()->color(), PaintColor(0, 0, 0, 0));
    palette.onButtonColorTransparency();
    EXPECT_EQ(rig.takeColourChanges(), 1);
    TpColorPalettePaneController::install(nullptr);
}

// A chip click and a colour from the picker, recorded, saved, loaded and
// replayed from another colour, give the canvas view the same colours in
// the same order.
TEST(PadPalette, ARecordedChipClickReplaysTheSameColour)
{
    static const bool sActionTypes = (TpActionTypes::registerAll(), true);
    (void)sActionTypes;
    const std::string path = ::testing::TempDir() + "palette-chip-replay.xml";
    const auto colours = [](ColourPadRig& rig) {
        std::vector<std::string> set;
        for (const std::string& line : rig.m_actionNeighbours.m_log)
            if (line.rfind("setPaintColor", 0) == 0)
                set.push_back(line);
        rig.m_actionNeighbours.m_log.clear();
        return set;
    };
    std::vector<std::string> live;
    {
        ManualActionClock clock;
        ColourPadRig rig;
        TpColorPresets::theOne()->reset();
        TpColorPaletteController palette;
        TpColorPalettePaneController::install(&palette);
        rig.shownPad(TpViewPoint(100, 200));
        colours(rig);
        qoPlaybackManager::instance()->startRecording();
        clock.advance(1);
        palette.onUpdateActiveColor(4);
        clock.advance(1);
        palette.onUpdateColor(PaintColor(0.2f, 0.4f, 0.6f, 1), true);
        qoPlaybackManager::instance()->stopRecording();
        live = colours(rig);
        ASSERT_EQ(live.size(), 2u);
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(path.c_str(), qoString::UTF8)))
            << qoActionIO::instance()->lastError().asUTF8();
        destroyRecordedActions();
        TpColorPalettePaneController::install(nullptr);
    }
    ColourPadRig rig;
    TpColorPaletteController palette;
    TpColorPalettePaneController::install(&palette);
    rig.shownPad(TpViewPoint(100, 200), PaintColor(1, 0, 0, 1));
    colours(rig);
    EXPECT_EQ(replayRecording(path), 0);
    EXPECT_EQ(colours(rig), live);
    // The chip's grey first.
    std::istringstream first(live[0].substr(sizeof("setPaintColor")));
    float red = -1;
    first >> red;
    EXPECT_NEAR(red, TpColorPresets::theOne()->getFlatColor(3).r, 1e-5);
    destroyRecordedActions();
    TpColorPalettePaneController::install(nullptr);
}
