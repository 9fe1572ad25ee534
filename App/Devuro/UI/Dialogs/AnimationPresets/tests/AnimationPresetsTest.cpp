// The new flipbook's settings: the ranges and their messages, the presets,
// and the Qt dialog on the offscreen platform with its alerts recorded.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DialogTestSupport.h"
#include "TpCocoaAnimationPresetsDialog.h"
#include "TpMacAnimationPresetsController.h"

namespace {

// Makes the wide-character class comparable with the narrow literals of the expectations.
std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    // A std::string may not be built from a null pointer, so null reads as empty.
    return bytes ? bytes : "";
}

// A controller of the test's own, as the program's one starts.
class FreshPresets : public TpMacAnimationPresetsController
{
};

TEST(AnimationPresetsRules, EachValueIsCorrectedToTheNearerEndOfItsRange)
{
    // The validators are const and get all they need as arguments, so one controller serves every
    // case.
    const FreshPresets presets;
    using Validate = bool (TpAnimationPresetsController::*)(int&, qoString::IString&, qoString::IString&) const;
    // One row for each correction: the validator, the value given, the value expected back, then
    // the title and the two limits the message must name.
    const struct
    {
        Validate validate;
        int value, corrected;
        const char* title;
        const char* least;
        const char* most;
    } cases[] = {
        {&TpAnimationPresetsController::validateWidth, 2000, 1920, "Invalid Width", "16", "1920"},
        {&TpAnimationPresetsController::validateWidth, 0, 16, "Invalid Width", "16", "1920"},
        {&TpAnimationPresetsController::validateHeight, 1081, 1080, "Invalid Height", "16", "1080"},
        {&TpAnimationPresetsController::validateFrameNumber, 1, 2, "Invalid Frame Number", "2", "1000"},
        {&TpAnimationPresetsController::validateFrameNumber, 5000, 1000, "Invalid Frame Number", "2", "1000"},
    };
    for (const auto& c : cases) {
        int value = c.value;
        qoString::IString message, title;
        // The member pointer is called on the same controller each time; the value is passed by
        // reference and comes back corrected.
        EXPECT_FALSE((presets.*c.validate)(value, message, title)) << c.value;
        EXPECT_EQ(value, c.corrected);
        EXPECT_EQ(utf8(title), c.title);
        EXPECT_EQ(utf8(message), std::string("A value between ") + c.least + " and " + c.most +
                                     " is required. The nearest value was substituted.");
    }
    // The two ends of the width's range and a value between them, which shows that the limits
    // themselves are accepted.
    for (int inRange : {16, 1000, 1920}) {
        int value = inRange;
        qoString::IString message, title;
        EXPECT_TRUE(presets.validateWidth(value, message, title));
        EXPECT_EQ(value, inRange);
        // Only a correction writes the message. The title is not checked here, as the validator
        // sets it either way.
        EXPECT_TRUE(message.isEmpty());
    }
}

TEST(AnimationPresetsRules, PresetsSetTheirValuesAndCustomKeepsTheSize)
{
    // A new controller rather than the program's shared one, so that the starting values do not
    // depend on what another test chose.
    FreshPresets presets;
    EXPECT_EQ(presets.getSizePreset(), 1);
    EXPECT_EQ(presets.getWidth(), 1280);
    EXPECT_EQ(presets.getHeight(), 720);
    EXPECT_EQ(presets.getFPSPreset(), 1);
    EXPECT_EQ(presets.getFPS(), 24);
    EXPECT_EQ(presets.getFrameNumber(), 15);
    // The sizes are written out again, since the controller's own table is local to its source
    // file.
    const int sizes[3][2] = {{720, 480}, {1280, 720}, {1920, 1080}};
    for (int preset = 0; preset < 3; ++preset) {
        presets.setSizePreset(preset);
        EXPECT_EQ(presets.getWidth(), sizes[preset][0]);
        EXPECT_EQ(presets.getHeight(), sizes[preset][1]);
    }
    // The loop ended on preset 2, so 1920 by 1080 must still be there after Custom is chosen.
    presets.setSizePreset(TpAnimationPresetsController::kCustomSize);
    EXPECT_EQ(presets.getWidth(), 1920) << "custom carries no size";
    const int rates[4] = {12, 24, 25, 30};
    for (int preset = 0; preset < 4; ++preset) {
        presets.setFPSPreset(preset);
        EXPECT_EQ(presets.getFPS(), rates[preset]);
    }
    // An index past the last preset is dropped whole: preset 3, from the loop's last pass, stays
    // chosen.
    presets.setFPSPreset(9);
    EXPECT_EQ(presets.getFPSPreset(), 3) << "no such preset";
}

// Each test gets its own fixture and so a controller with its starting values, while two showings
// within one test share that controller and what the first one left in it.
class AnimationPresetsDialog : public ::testing::Test
{
protected:
    // Runs the dialog modally with the script acting on it, and returns doModal's answer: true for
    // OK, false when cancelled. The dialog lives on doModal's stack, so a script must not keep
    // pointers to it or its fields.
    bool showWith(const std::function<void(TpCocoaAnimationPresetsDialog&)>& script)
    {
        bool ok = false;
        // The controller's dialog() is passed as a callable because the dialog does not exist
        // until doModal has begun. The casts hold since this controller makes no other kind of
        // dialog.
        duringModalRun([&] { ok = m_presets.doModal(); }, [&] { return m_presets.dialog(); },
                       [&](QDialog& dialog) { script(static_cast<TpCocoaAnimationPresetsDialog&>(dialog)); },
                       [](QDialog& dialog) { static_cast<TpCocoaAnimationPresetsDialog&>(dialog).onCancel(); });
        return ok;
    }
    template <typename Widget> static Widget* find(QDialog& dialog, const char* outlet)
    {
        return outletOf<Widget>(dialog, outlet);
    }
    static void type(QLineEdit* field, const QString& text) { typeInto(field, text); }

    FreshPresets m_presets;
    RecordedAlerts m_alerts;
};

TEST_F(AnimationPresetsDialog, AFreshRunOffersTheSecondPresets)
{
    EXPECT_TRUE(showWith([&](TpCocoaAnimationPresetsDialog& dialog) {
        EXPECT_EQ(find<QComboBox>(dialog, "m_sizePresets")->currentIndex(), 1);
        EXPECT_EQ(find<QComboBox>(dialog, "m_fpsPresets")->currentIndex(), 1);
        EXPECT_EQ(find<QLineEdit>(dialog, "m_width")->text(), "1280");
        EXPECT_EQ(find<QLineEdit>(dialog, "m_height")->text(), "720");
        EXPECT_EQ(find<QLineEdit>(dialog, "m_frameNumber")->text(), "15");
        // Return in a text field must act as OK, with every value still as it was offered.
        QTest::keyClick(find<QLineEdit>(dialog, "m_width"), Qt::Key_Return);
    }));
    EXPECT_EQ(m_presets.getWidth(), 1280);
    EXPECT_EQ(m_presets.getFPS(), 24);
}

// The correction happens when the focus moves, before OK is involved: 2000 becomes 1920, one alert
// is recorded, and the focus returns to the width.
TEST_F(AnimationPresetsDialog, LeavingAFieldOutOfRangeCorrectsItAndKeepsTheKeyboard)
{
    EXPECT_TRUE(showWith([&](TpCocoaAnimationPresetsDialog& dialog) {
        auto* width = find<QLineEdit>(dialog, "m_width");
        type(width, "2000");
        find<QLineEdit>(dialog, "m_height")->setFocus(Qt::TabFocusReason);
        // Lets pending events run before the text and the focus are examined.
        QApplication::processEvents();
        EXPECT_EQ(width->text(), "1920");
        EXPECT_TRUE(width->hasFocus());
        EXPECT_EQ(m_alerts.alerts, std::vector<std::string>{"Invalid Width: A value between 16 and 1920 is "
                                                            "required. The nearest value was substituted."});
        // The field now holds 1920, which is in range, so this click closes the dialog and stores
        // it.
        find<QPushButton>(dialog, "m_ok")->click();
    }));
    EXPECT_EQ(m_presets.getWidth(), 1920);
}

TEST_F(AnimationPresetsDialog, OKStaysWhileAValueIsOutOfRangeAndStoresNothing)
{
    EXPECT_TRUE(showWith([&](TpCocoaAnimationPresetsDialog& dialog) {
        // 800 is a valid width and 5000 is above the limit of 1000 frames, so the first click must
        // store neither.
        type(find<QLineEdit>(dialog, "m_width"), "800");
        type(find<QLineEdit>(dialog, "m_frameNumber"), "5000");
        find<QPushButton>(dialog, "m_ok")->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(find<QLineEdit>(dialog, "m_frameNumber")->text(), "1000");
        EXPECT_EQ(m_presets.getWidth(), 1280) << "nothing stored";
        // The first click left 1000 in the field, so the second finds all three values in range.
        find<QPushButton>(dialog, "m_ok")->click();
    }));
    EXPECT_EQ(m_presets.getWidth(), 800);
    EXPECT_EQ(m_presets.getFrameNumber(), 1000);
    // The pop-up shows Custom after typing, yet the controller keeps preset 1 beside the stored
    // width of 800.
    EXPECT_EQ(m_presets.getSizePreset(), 1) << "a typed size is no preset the controller keeps";
}

TEST_F(AnimationPresetsDialog, TypingASizeChoosesCustomWhichShowsTheStoredSize)
{
    EXPECT_FALSE(showWith([&](TpCocoaAnimationPresetsDialog& dialog) {
        // 500 is within 16 to 1080, so no correction plays a part in what follows.
        type(find<QLineEdit>(dialog, "m_height"), "500");
        auto* sizes = find<QComboBox>(dialog, "m_sizePresets");
        EXPECT_EQ(sizes->currentIndex(), 3);
        // Choosing Custom by hand, unlike reaching it by typing, fills the fields from the
        // controller again, and the typed 500 gives way to 720.
        choose(sizes, 3);
        EXPECT_EQ(find<QLineEdit>(dialog, "m_height")->text(), "720") << "the stored height";
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
}

// Presets reach the controller as soon as they are chosen, so cancelling does not take them back;
// typed values wait for OK.
TEST_F(AnimationPresetsDialog, APresetChosenAndCancelledIsOfferedNextTime)
{
    EXPECT_FALSE(showWith([&](TpCocoaAnimationPresetsDialog& dialog) {
        choose(find<QComboBox>(dialog, "m_sizePresets"), 2);
        choose(find<QComboBox>(dialog, "m_fpsPresets"), 3);
        EXPECT_EQ(find<QLineEdit>(dialog, "m_width")->text(), "1920");
        // In range but never confirmed, so the next showing must offer 15 again.
        type(find<QLineEdit>(dialog, "m_frameNumber"), "99");
        // Takes the close box's way out, where the test above uses Escape; both must make doModal
        // return false.
        dialog.close();
    }));
    // A second dialog over the same controller: what it shows can only have come from the values
    // kept there.
    EXPECT_TRUE(showWith([&](TpCocoaAnimationPresetsDialog& dialog) {
        EXPECT_EQ(find<QComboBox>(dialog, "m_sizePresets")->currentIndex(), 2);
        EXPECT_EQ(find<QLineEdit>(dialog, "m_width")->text(), "1920");
        EXPECT_EQ(find<QLineEdit>(dialog, "m_height")->text(), "1080");
        EXPECT_EQ(find<QLineEdit>(dialog, "m_frameNumber")->text(), "15") << "typed values need OK";
        find<QPushButton>(dialog, "m_ok")->click();
    }));
    // Preset 3, chosen in the cancelled showing, still gives its rate of 30.
    EXPECT_EQ(m_presets.getFPS(), 30);
}

} // namespace
