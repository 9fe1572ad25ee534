// The controller: its range checks with their substitutes and messages, what
// OK stores and whom it tells in which order, and the factory resets with
// their confirmations.

#include <gtest/gtest.h>

#include <algorithm>

#include <QLineEdit>
#include <QPushButton>

#include "PreferencesTestSupport.h"
#include "TpPreferencesController.h"
#include "TpQPreferencesDialog.h"
#include "TpQt.h"
#include "qoUserPreferenceTypes.h"

namespace {

using Strings = std::vector<std::string>;

// Goes through QString to a UTF-8 std::string, so that the expectations can compare messages with
// plain literals and print them readably on failure.
std::string text(const qoString::IString& s)
{
    return TpQt::asQString(s).toStdString();
}

// The same text serves a value below the range and one above it; only the substitute tells the two
// apart.
const char* const kUndoMessage = "A value between 1 and 75 is required. The nearest value was substituted.";

TEST(PreferencesValidators, UndoQueueSize)
{
    struct Case
    {
        unsigned int value;
        bool valid;
        unsigned int substitute;
    };
    // Both ends of the range are valid themselves, and one step outside lands on the nearer end: 0
    // gives 1, 76 gives 75. 4000000000 does not fit a signed 32-bit int; read as one it would be
    // negative and take 1 instead of 75.
    for (const Case& c : {Case{0, false, 1}, Case{76, false, 75}, Case{75, true, 99}, Case{1, true, 99},
                          Case{4000000000u, false, 75}}) {
        // 99 and "untouched" are values the check never produces, so finding them afterwards
        // proves that a valid size leaves both output arguments alone.
        unsigned int substitute = 99;
        qoString::IString message(L"untouched");
        EXPECT_EQ(TpPreferencesController::validateUndoQueueSize(c.value, substitute, message), c.valid) << c.value;
        EXPECT_EQ(substitute, c.substitute) << c.value;
        EXPECT_EQ(text(message), c.valid ? "untouched" : kUndoMessage) << c.value;
    }
}

TEST(PreferencesValidators, ResolutionGetsItsUnitsDefault)
{
    struct Case
    {
        float value;
        TpUnits::ResolutionUnit unit;
        bool valid;
        float substitute;
    };
    // Zero is refused with a default that depends on the unit: 50 per cm, 100 per inch, 5 per mm.
    // The upper bound of 100000 is itself valid and 100001 is not, while anything as small as
    // 0.001 still passes. A unit outside the enum falls back to the 100 used for inches.
    const Case cases[] = {
        {0, TpUnits::kPixelsPerCm, false, 50},       {0, TpUnits::kPixelsPerInch, false, 100},
        {0, TpUnits::kPixelsPerMm, false, 5},        {0.001f, TpUnits::kPixelsPerInch, true, -1},
        {100000, TpUnits::kPixelsPerMm, true, -1},   {100001, TpUnits::kPixelsPerInch, false, 100},
        {-3, TpUnits::ResolutionUnit(-1), false, 100},
    };
    for (const Case& c : cases) {
        // No default is negative, so -1 still standing after the call means that no substitute was
        // written.
        float substitute = -1;
        qoString::IString message;
        EXPECT_EQ(TpPreferencesController::validateNewCanvasResolution(c.value, c.unit, substitute, message), c.valid)
            << c.value << " in unit " << c.unit;
        EXPECT_FLOAT_EQ(substitute, c.substitute) << c.value;
        EXPECT_EQ(text(message), c.valid ? "" : "The default value was substituted.") << c.value;
    }
}

TEST(PreferencesValidators, CanvasSideInItsUnit)
{
    struct Case
    {
        float value;
        TpUnits::LengthUnit unit;
        float otherSide;
        bool valid;
        float substitute;
        const char* range; // the message's two bounds
    };
    // The side is judged after rounding to whole pixels: 15.5 becomes 16 and passes, 15.4 becomes
    // 15 and fails. At 100 pixels/inch, 0.1 inch is 10 pixels, and the bounds 16 and 30000 pixels
    // read as 0.16 and 300 inches. Beside 10000 pixels the area limit gives 67,108,864 / 10000 =
    // 6710.9, cut down to 6710. An other side of -1 or 0.5 does not narrow the range.
    const Case cases[] = {
        {15.5f, TpUnits::kPixel, -1, true, -1, nullptr},
        {15.4f, TpUnits::kPixel, -1, false, 16, "16 pixels and 30000 pixels"},
        {0.1f, TpUnits::kInch, -1, false, 0.16f, "0.16 inches and 300 inches"},
        {40000, TpUnits::kPixel, -1, false, 30000, "16 pixels and 30000 pixels"},
        {30000, TpUnits::kPixel, -1, true, -1, nullptr},
        {7000, TpUnits::kPixel, 10000, false, 6710, "16 pixels and 6710 pixels"},
        {6710, TpUnits::kPixel, 10000, true, -1, nullptr},
        {0, TpUnits::kPixel, -1, false, 16, "16 pixels and 30000 pixels"},
        {40000, TpUnits::kPixel, 0.5f, false, 30000, "16 pixels and 30000 pixels"},
    };
    for (const Case& c : cases) {
        float substitute = -1;
        qoString::IString message;
        EXPECT_EQ(TpPreferencesController::validateNewCanvasDimension(c.value, c.unit, 100, TpUnits::kPixelsPerInch,
                                                                      substitute, message, c.otherSide),
                  c.valid)
            << c.value << " in unit " << c.unit;
        // Substitutes such as 0.16 have no exact float form, so they are compared within a
        // tolerance.
        EXPECT_NEAR(substitute, c.substitute, 1e-4) << c.value;
        // Rows without a range are the valid ones; for them only the result and the untouched
        // substitute are checked.
        if (c.range) {
            EXPECT_EQ(text(message), std::string("A value between ") + c.range +
                                         " is required. The nearest value was substituted.")
                << c.value;
        }
    }
}

// A side checked beside the other one, both in the unit at the resolution:
// what File > New can make, 30000 pixels a side and 67,108,864 in all, after
// rounding to whole pixels.
TEST(PreferencesValidators, CanvasSideBesideTheOther)
{
    struct Case
    {
        const char* name;
        float value, other;
        TpUnits::LengthUnit unit;
        float resolution;
        TpUnits::ResolutionUnit resolutionUnit;
        bool valid;
        float substitute;
        const char* range; // the message's two bounds
    };
    const TpUnits::ResolutionUnit perInch = TpUnits::kPixelsPerInch;
    // The bound beside another side is the area divided by that side and cut down, never rounded
    // up: 67,108,864 / 20000 = 3355.44 gives 3355, as 3356 * 20000 = 67,120,000 is too much. 8192
    // * 8192 meets the limit exactly. In the mm row, 2000 mm at 300 pixels/inch are 23622 pixels,
    // which leaves 2840 pixels, or 240.45 mm. The other side narrows the range only if it is
    // possible by itself, so 40000 or 0 leaves the full 30000.
    const Case cases[] = {
        {"20000 beside 20000 pixels", 20000, 20000, TpUnits::kPixel, 100, perInch, false, 3355,
         "16 pixels and 3355 pixels"},
        {"3355 beside 20000 pixels fits", 3355, 20000, TpUnits::kPixel, 100, perInch, true, -1, nullptr},
        {"3356 beside 20000 pixels is a row too many", 3356, 20000, TpUnits::kPixel, 100, perInch, false, 3355,
         "16 pixels and 3355 pixels"},
        {"3355.4 pixels rounds to 3355 and fits", 3355.4f, 20000, TpUnits::kPixel, 100, perInch, true, -1, nullptr},
        {"3355.5 pixels rounds to 3356", 3355.5f, 20000, TpUnits::kPixel, 100, perInch, false, 3355,
         "16 pixels and 3355 pixels"},
        {"8192 beside 8192 is the largest square", 8192, 8192, TpUnits::kPixel, 100, perInch, true, -1, nullptr},
        {"8193 beside 8192", 8193, 8192, TpUnits::kPixel, 100, perInch, false, 8192, "16 pixels and 8192 pixels"},
        {"20000 beside 3000 pixels fits", 20000, 3000, TpUnits::kPixel, 100, perInch, true, -1, nullptr},
        {"10 beside 20000 takes the least", 10, 20000, TpUnits::kPixel, 100, perInch, false, 16,
         "16 pixels and 3355 pixels"},
        {"beside a side too long on its own the side is checked alone", 20000, 40000, TpUnits::kPixel, 100, perInch,
         true, -1, nullptr},
        {"beside no number the side is checked alone", 40000, 0, TpUnits::kPixel, 100, perInch, false, 30000,
         "16 pixels and 30000 pixels"},
        {"200 inches beside 200 at 100 pixels/inch", 200, 200, TpUnits::kInch, 100, perInch, false, 33.55f,
         "0.16 inches and 33.55 inches"},
        {"200 cm beside 200 at 100 pixels/cm", 200, 200, TpUnits::kCm, 100, TpUnits::kPixelsPerCm, false, 33.55f,
         "0.16 cm and 33.55 cm"},
        {"1000 mm beside 2000 at 300 pixels/inch", 1000, 2000, TpUnits::kMm, 300, perInch, false, 240.45f,
         "1.35 mm and 240.45 mm"},
        {"33.55 inches beside 200 at 100 pixels/inch fits", 33.55f, 200, TpUnits::kInch, 100, perInch, true, -1,
         nullptr},
        // 30000 pixels are 0.428571 inches, shown as 0.4286, which is 30002
        // pixels; 16 pixels are shown as 0.0002 inches, 14 pixels.
        {"at 70000 pixels/inch the bounds are shown as they fit", 1, 0, TpUnits::kInch, 70000, perInch, false,
         0.4285f, "0.0003 inches and 0.4285 inches"},
    };
    for (const Case& c : cases) {
        // As in the tests above, -1 marks a substitute that was not written; the message starts
        // empty and has to stay so for a valid side.
        float substitute = -1;
        qoString::IString message;
        EXPECT_EQ(TpPreferencesController::validateNewCanvasSide(c.value, c.other, c.unit, c.resolution,
                                                                 c.resolutionUnit, substitute, message),
                  c.valid)
            << c.name;
        EXPECT_NEAR(substitute, c.substitute, 1e-4) << c.name;
        EXPECT_EQ(text(message), c.range ? std::string("A value between ") + c.range +
                                               " is required. The nearest value was substituted."
                                         : std::string())
            << c.name;
        if (!c.valid) {
            // The substitute as its field shows it and reads it back.
            const float shown =
                TpQt::asQString(TpUnits::formatterForLengthUnit(c.unit).format(substitute, false)).toFloat();
            float again = -1;
            EXPECT_TRUE(TpPreferencesController::validateNewCanvasSide(shown, c.other, c.unit, c.resolution,
                                                                       c.resolutionUnit, again, message))
                << c.name << ": the substitute shown passes";
        }
    }
}

// Adds nothing to the fixture and only gives these tests a suite name of their own. The call log,
// the host and the recorded alerts come from the base.
class PreferencesController : public PreferencesFixture
{
};

// Runs onOk without a dialog, so the log holds the controller's own calls and nothing that comes
// from closing a window.
TEST_F(PreferencesController, OkStoresThenTellsTheProgramInOrder)
{
    struct Case
    {
        const char* name;
        bool hotkeys, toolRing, selectActive;
        unsigned int activeTool;
        Strings calls;
    };
    // The user preferences are stored first, and the background and layer pane are updated last.
    // Between them come the hotkeys or tool ring calls, only if marked as changed, and then the
    // tool's restart. With selectActive the restart names 29 although activeTool is 13; without
    // it, it names activeTool itself. With activeTool 0 no restart is expected.
    const Case cases[] = {
        {"nothing changed", false, false, false, 0,
         {"storeUserPreferences", "showScrollBars(1)", "updateBackground", "updateLayerPane(0)"}},
        {"hotkeys, a selection tool",
         true,
         false,
         true,
         13,
         {"storeUserPreferences", "showScrollBars(1)", "refreshToolTip", "storeHotkeysPreferences", "exit+init(29)",
          "updateBackground", "updateLayerPane(0)"}},
        {"tool ring, the symmetry tool",
         false,
         true,
         false,
         13,
         {"storeUserPreferences", "showScrollBars(1)", "reloadMMOverlays", "saveMMToZaveduData",
          "storeZaveduPreferences", "exit+init(13)", "updateBackground", "updateLayerPane(0)"}},
    };
    for (const Case& c : cases) {
        // The log belongs to the fixture and collects over the whole test, so it is emptied before
        // each case to compare complete sequences.
        m_log.clear();
        m_host->selectActive = c.selectActive;
        m_host->activeTool = c.activeTool;
        // A new controller for each case keeps the change marks of one case out of the next. The
        // scroll bar setting written through its data shows up in the log as showScrollBars(1).
        std::unique_ptr<TpPreferencesController> controller = TpPreferencesController::create();
        *controller->data().useScrollBar = true;
        if (c.hotkeys)
            controller->setHotkeysChanged();
        if (c.toolRing)
            controller->setZaveduChanged();
        // onOk also has to clear both change marks. The second onOk below shows why: it may repeat
        // the general calls, but must not store the hotkeys or the tool ring again.
        controller->onOk();
        EXPECT_EQ(m_log, c.calls) << c.name;
        EXPECT_FALSE(controller->hotkeysChanged()) << c.name;
        EXPECT_FALSE(controller->zaveduChanged()) << c.name;
        m_log.clear();
        controller->onOk();
        for (const char* once : {"storeHotkeysPreferences", "storeZaveduPreferences"})
            EXPECT_EQ(std::count(m_log.begin(), m_log.end(), once), 0) << c.name << ": stored once";
    }
}

TEST_F(PreferencesController, FactoryResetsAfterTheirConfirmation)
{
    // The tool ring's mode as after the reset: the view's "IsNub" stays, the
    // application's "Left Handed" goes back to right-handed.
    *qoUserPreferenceBool::sCreate(qoString::IString(L"IsNub"), false, 0) = true;
    *qoUserPreferenceBool::sCreate(qoString::IString(L"Left Handed"), false, 0) = true;
    // Nothing below refers to the handler again, so it has to work by being alive. It is declared
    // ahead of the dialogs in order to outlive them, and it writes into the same log, which puts
    // its calls in sequence with the others.
    RecordingResetHandler handler(m_log);
    struct Case
    {
        const char* button;
        const char* confirmation;
        Strings onOk;
    };
    // Each reset runs between suspendAnalytics(1) and suspendAnalytics(0). The full reset also has
    // the tool ring's menus reset and its mode applied before analytics resume.
    const Case cases[] = {
        {"resetBrushPaletteAndLibButton",
         "The Brush Palette and Library will be reset to factory default. All your customized brushes will be "
         "removed.",
         {"suspendAnalytics(1)", "reset(1)", "suspendAnalytics(0)"}},
        {"resetColorPaletteButton",
         "The Color Palette will be reset to factory default. All your color swatches will be cleared.",
         {"suspendAnalytics(1)", "reset(2)", "suspendAnalytics(0)"}},
        {"resetPreferenceSettingsButton",
         "All preference settings will be reset to factory defaults.",
         {"suspendAnalytics(1)", "reset(15)", "resetMMsToFactoryDefaults", "TpNubAction(1,0,0)",
          "suspendAnalytics(0)"}},
    };
    // Every button is tried with both answers; after Cancel none of the reset's own calls may
    // appear, just those made by closing the dialog.
    for (const Case& c : cases)
        for (qoAlertMessage::Button answer : {qoAlertMessage::kCancel, qoAlertMessage::kOK}) {
            m_log.clear();
            m_alerts->shown.clear();
            // The answer has to be in place before the click, because the confirmation is asked
            // for while click() runs.
            m_alerts->answers = {answer};
            showWith([&](TpQPreferencesDialog& dialog) {
                child<QPushButton>(dialog, c.button).click();
                // Closes with the accepted result directly, without a click on OK, and the storing
                // calls still follow. The final onSetCursor is absent when onOk is called alone,
                // so it belongs to the dialog's closing.
                dialog.done(1);
            });
            // An alert is recorded as two texts joined by " | ". The confirmation is the first one
            // and the second is empty, hence the bare separator at the end.
            EXPECT_EQ(m_alerts->shown, Strings{std::string(c.confirmation) + " | "}) << c.button;
            Strings expected = answer == qoAlertMessage::kOK ? c.onOk : Strings{};
            for (const char* call : {"storeUserPreferences", "showScrollBars(0)", "updateBackground",
                                     "updateLayerPane(0)", "onSetCursor"})
                expected.push_back(call);
            // The full reset marks the tool ring as changed, so OK stores it too. Position 7
            // follows the five reset calls, storeUserPreferences and showScrollBars(0), the same
            // place these three calls have in the test of onOk.
            if (answer == qoAlertMessage::kOK && std::string(c.button) == "resetPreferenceSettingsButton")
                expected.insert(expected.begin() + 7,
                                {"reloadMMOverlays", "saveMMToZaveduData", "storeZaveduPreferences"});
            EXPECT_EQ(m_log, expected) << c.button << (answer == qoAlertMessage::kOK ? " OK" : " Cancel");
        }
}

TEST_F(PreferencesController, CancelAfterAFullResetKeepsItAndRereadsTheMenus)
{
    RecordingResetHandler handler(m_log);
    // The pointer leads to the live value itself, so the 50 written through it is what the dialog
    // shows, and the reset can be seen through it afterwards. 30 is the declared default that the
    // reset returns to.
    uint32_t* undo = qoUserPreferenceUInt::sCreate(qoString::IString(L"Undo Queue Size"), 30, 0);
    *undo = 50;
    showWith([&](TpQPreferencesDialog& dialog) {
        // The reference is taken before the reset and read after it, so the reset has to refill
        // the existing field and not replace the page.
        auto& field = child<QLineEdit>(dialog, "undoQueueSize");
        EXPECT_EQ(field.text(), "50");
        // No answer is queued here; the reset goes ahead on the fixture's default answer.
        child<QPushButton>(dialog, "resetPreferenceSettingsButton").click();
        EXPECT_EQ(field.text(), "30") << "the pages show the reset values at once";
        dialog.reject();
    });
    // Cancel discards what was typed but does not bring back the 50, since the reset has already
    // changed the live value. The menus are set up again for the same reason, just before the
    // cursor.
    EXPECT_EQ(*undo, 30u);
    EXPECT_EQ(m_log.at(m_log.size() - 2), "setupAllMenus(1)");
    EXPECT_EQ(m_log.back(), "onSetCursor");
}

} // namespace
