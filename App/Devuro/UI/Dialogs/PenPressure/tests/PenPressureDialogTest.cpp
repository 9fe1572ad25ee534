// The pen pressure window over a current brush that the test sets: the
// multiplier the slider stores, its bounds, the texts by the brush's
// pressure sensitivity and the following of the main window.

#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>

#include "BrushPreset.h"
#include "TpBrush.h"
#include "TpCocoaPenPressureDialog.h"
#include "TpMacPenPressureController.h"
#include "TpPenPressureController.h"
#include "TpPreferences.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Openings of the two instruction texts, enough to tell them apart. They match the English keys,
// so the tests count on untranslated texts.
const QString kSensitive = "To make your brush more pressure-sensitive";
const QString kNeedsSensitive = "You need a pressure-sensitive brush";

// Reaches the same preference as the controller does, so a test can set or read the multiplier
// without going through the window.
float& storedMultiplier()
{
    return *qoUserPreferenceFloat::sCreate(qoString::IString(TpPreferences::kPenPressureMultiplier), 1.0f);
}

// Sets just the two ranges that enable() compares.
qo::Reference<BrushPreset> brush(BrushPreset::ParamRange radius, BrushPreset::ParamRange flow)
{
    qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
    preset->setRadius(radius);
    preset->setFlow(flow);
    return preset;
}

class PenPressureDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts from the neutral multiplier and a brush that is sensitive by its radius
        // alone.
        storedMultiplier() = 1.0f;
        TpBrush::m_brushPreset = brush({2, 8}, {1, 1});
    }
    void TearDown() override
    {
        // Deletes the static controller with its window, so that the next test starts without one.
        TpPenPressureController::release();
        TpBrush::m_brushPreset = nullptr;
    }

    // Goes through the real entry point; the null window is harmless because the Mac init()
    // ignores its argument. The returned reference lasts until release().
    TpCocoaPenPressureDialog& shown()
    {
        TpPenPressureController::showDialog(nullptr);
        auto* controller = dynamic_cast<TpMacPenPressureController*>(TpPenPressureController::sm_theOne);
        EXPECT_NE(controller, nullptr);
        return controller->dialog();
    }
    static QSlider& slider(TpCocoaPenPressureDialog& dialog)
    {
        // Relies on the object name given in the dialog's constructor; renaming it there breaks
        // this lookup.
        return *dialog.findChild<QSlider*>("m_penPressureMultiplier");
    }
    static QString instructions(TpCocoaPenPressureDialog& dialog)
    {
        return dialog.findChild<QLabel*>("m_instructions")->text();
    }
};

TEST_F(PenPressureDialog, TheSliderRunsOppositeToTheStoredMultiplier)
{
    storedMultiplier() = 0.75f;
    TpCocoaPenPressureDialog& dialog = shown();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(slider(dialog).value(), 125) << "2 - 0.75";
    EXPECT_FLOAT_EQ(storedMultiplier(), 0.75f) << "showing stores nothing";

    // Unlike the load in showWindow(), this setValue() emits its signal and so stores 2 - 150 /
    // 100 = 0.5.
    slider(dialog).setValue(150);
    EXPECT_FLOAT_EQ(storedMultiplier(), 0.5f);
}

TEST_F(PenPressureDialog, TheMultiplierNeverFallsBelowItsLeast)
{
    TpCocoaPenPressureDialog& dialog = shown();
    // The slider holds a value to its range: 190 + 50 stays at 190, which stores 2 - 1.9 = 0.1.
    slider(dialog).setValue(slider(dialog).maximum() + 50);
    EXPECT_FLOAT_EQ(storedMultiplier(), 0.1f) << "the slider's far end";
    // Likewise 0 - 50 stays at 0, which stores 2.0.
    slider(dialog).setValue(slider(dialog).minimum() - 50);
    EXPECT_FLOAT_EQ(storedMultiplier(), 2.0f);

    // Bypasses the slider to check that the controller clamps by itself.
    TpPenPressureController::sm_theOne->onPenPressureMultiplierChanged(0.0f);
    EXPECT_FLOAT_EQ(storedMultiplier(), 0.1f) << "a multiplier of 0 would take all pressure";
}

TEST_F(PenPressureDialog, TheTextsAndTheSliderFollowTheBrushsPressureSensitivity)
{
    struct Case
    {
        const char* name;
        qo::Reference<BrushPreset> preset;
        bool sensitive;
    };
    // Radius and flow each vary alone once, since either should be enough; the last two cases
    // cover both ways of being insensitive.
    const Case cases[] = {
        {"a size range", brush({2, 8}, {1, 1}), true},
        {"a flow range", brush({4, 4}, {0.2f, 1}), true},
        {"a fixed brush", brush({4, 4}, {1, 1}), false},
        {"no brush", nullptr, false},
    };
    for (const Case& c : cases) {
        TpBrush::m_brushPreset = c.preset;
        TpCocoaPenPressureDialog& dialog = shown();
        EXPECT_EQ(slider(dialog).isEnabled(), c.sensitive) << c.name;
        EXPECT_EQ(dialog.findChild<QLabel*>("m_less")->isEnabled(), c.sensitive) << c.name;
        EXPECT_TRUE(instructions(dialog).startsWith(c.sensitive ? kSensitive : kNeedsSensitive)) << c.name;
        EXPECT_EQ(dialog.findChild<QLabel*>("m_description")->text(),
                  "This slider will change how the stylus responds to pressure in the program.");
        // Ends each case with the controller gone, so the next one builds a fresh window; the
        // dialog reference is dead from here on.
        TpPenPressureController::release();
    }
}

TEST_F(PenPressureDialog, ABrushChangeRefreshesTheWindowOnlyWhenItsSensitivityChanges)
{
    TpBrush::m_brushPreset = brush({4, 4}, {1, 1});
    TpCocoaPenPressureDialog& dialog = shown();
    ASSERT_FALSE(slider(dialog).isEnabled());

    TpBrush::m_brushPreset = brush({2, 8}, {1, 1});
    // The show recorded an insensitive brush, so the change to a radius of 2 to 8 flips the flag
    // and triggers the refresh without another show.
    TpPenPressureController::sReset();
    EXPECT_TRUE(slider(dialog).isEnabled()) << "at once";
    EXPECT_TRUE(instructions(dialog).startsWith(kSensitive));

    // Between two sensitive brushes the window is left as it is.
    dialog.findChild<QLabel*>("m_instructions")->setText("untouched");
    // Both ranges differ from the previous brush, yet enable() stays true. A refresh would
    // overwrite the marker text, so its survival proves that none took place.
    TpBrush::m_brushPreset = brush({1, 20}, {0.5f, 1});
    TpPenPressureController::sReset();
    EXPECT_EQ(instructions(dialog), "untouched");
}

TEST_F(PenPressureDialog, AResetBeforeTheFirstShowCreatesNothing)
{
    TpPenPressureController::sReset();
    EXPECT_EQ(TpPenPressureController::sm_theOne, nullptr);
    // The minimise handler is static and can be called with no controller; it must not create one
    // either.
    TpMacPenPressureController::onMainWindowMinimized(true);
    EXPECT_EQ(TpPenPressureController::sm_theOne, nullptr);
}

TEST_F(PenPressureDialog, TheWindowFollowsTheMainWindowsMinimising)
{
    TpCocoaPenPressureDialog& dialog = shown();
    // Minimising records that the window was visible, and restoring shows it because of that
    // record.
    TpMacPenPressureController::onMainWindowMinimized(true);
    EXPECT_FALSE(dialog.isVisible());
    TpMacPenPressureController::onMainWindowMinimized(false);
    EXPECT_TRUE(dialog.isVisible());

    // One the user closed stays closed.
    dialog.close();
    // The window is already hidden here, so the record becomes false and the restore leaves it
    // closed.
    TpMacPenPressureController::onMainWindowMinimized(true);
    TpMacPenPressureController::onMainWindowMinimized(false);
    EXPECT_FALSE(dialog.isVisible());

    // The same controller is shown again.
    TpPenPressureController* first = TpPenPressureController::sm_theOne;
    // The earlier dialog reference is still valid, as closing the window does not end its
    // controller.
    shown();
    EXPECT_EQ(TpPenPressureController::sm_theOne, first);
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
