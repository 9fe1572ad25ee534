/*
 * Runs the window manager and its heads-up text against real Qt widgets, checking where the label
 * sits, when it shows, how modal dialogs are tracked and what Escape does to them. The heads-up
 * tests share a fixture that takes the text widget from a manager bound to an 800 x 600 window.
 * The modal tests queue a zero timer before showModalDialog, because that call returns only once
 * the dialog is finished, so whatever must happen meanwhile has to run from its event loop.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include "TpQHUDText.h"
#include "TpQHotkeyEditing.h"
#include "TpQWindowMgr.h"
#include "TpQt.h"

namespace {

qoString::IString text(const char* utf8)
{
    return qoString::IString(utf8, qoString::UTF8);
}

// A main window of 800 x 600 shown on the offscreen platform, with the
// heads-up text of a manager of the test's own.
class HUDTextTest : public testing::Test
{
protected:
    HUDTextTest()
    {
        main.resize(800, 600);
        main.show();
        manager.setMainWindow(&main);
        hud = manager.hudTextWidget();
    }
    // Runs while both members still exist, so the text is closed before the manager and then the
    // main window are destroyed.
    ~HUDTextTest() override { manager.closeAll(); }

    // Declared before the manager, so it outlives it: members are destroyed in reverse order.
    QMainWindow main;
    TpQWindowMgr manager;
    TpQHUDText* hud = nullptr;
};

TEST_F(HUDTextTest, TheLabelIsCentredSixtyBelowTheTopWhateverItsLength)
{
    // One label takes all three lines in turn, so a width kept from an earlier line would put a
    // later one off centre. With a size hint of 100 the label starts at (800 - 100) / 2 = 350.
    for (const char* line : {"Zoom: 100%", "W", "Zoom: 1600%  Angle: -180\xC2\xB0 and a good deal more besides"}) {
        SCOPED_TRACE(line);
        hud->setText(text(line));
        hud->show();
        const QLabel* label = hud->label();
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(hud->geometry(), main.rect());
        EXPECT_EQ(label->x(), (800 - label->sizeHint().width()) / 2);
        EXPECT_EQ(label->y(), TpQHUDText::kLabelTop);
        EXPECT_EQ(label->text(), QString::fromUtf8(line));
    }
}

TEST_F(HUDTextTest, AWiderMainWindowKeepsTheShownLabelCentred)
{
    hud->setText(text("Zoom: 100%"));
    hud->show();
    // No setText or show follows, so the resize alone has to move the label: a hint of 100 goes
    // from x 350 to 550.
    main.resize(1200, 600);
    EXPECT_EQ(hud->label()->x(), (1200 - hud->label()->sizeHint().width()) / 2);
}

TEST_F(HUDTextTest, TextThatLooksLikeMarkupIsShownLiterally)
{
    hud->setText(text("<b>bold</b>"));
    EXPECT_EQ(hud->label()->text(), QStringLiteral("<b>bold</b>"));
    // Measured before the next setText replaces the text. The literal form has seven more
    // characters than the plain word, and the 20 pixels of margin below keep small differences in
    // font metrics from deciding the result.
    const int literal = hud->label()->sizeHint().width();
    hud->setText(text("bold"));
    // Read as markup, the tags would take no room.
    EXPECT_GT(literal, hud->label()->sizeHint().width() + 20);
}

TEST_F(HUDTextTest, TextSetWhileHiddenIsPlacedAndShowShowsIt)
{
    hud->hide();
    hud->setText(text("Size: 12"));
    // Position is checked while the label is still hidden, so placing it may not wait for show.
    EXPECT_FALSE(hud->label()->isVisible());
    EXPECT_EQ(hud->label()->y(), TpQHUDText::kLabelTop);
    EXPECT_EQ(hud->label()->x(), (800 - hud->label()->sizeHint().width()) / 2);
    hud->show();
    EXPECT_TRUE(hud->label()->isVisible());
}

TEST_F(HUDTextTest, HidingShrinksToOnePixelWithTheLabelHidden)
{
    hud->setText(text("Size: 12"));
    hud->show();
    hud->hide();
    EXPECT_FALSE(hud->label()->isVisible());
    // After hide() the widget itself still counts as visible, at 1 x 1. Whether text can be seen
    // must therefore be asked of the label, not of the widget.
    EXPECT_TRUE(hud->isVisible());
    EXPECT_EQ(hud->size(), QSize(1, 1));
}

TEST_F(HUDTextTest, MinimisingHidesItAndRestoringLeavesItHidden)
{
    hud->setText(text("Zoom: 100%"));
    hud->show();
    manager.onMainWindowMinimized(true);
    // Unlike hide(), minimising makes the widget itself invisible, and only an explicit show()
    // brings it back.
    EXPECT_FALSE(hud->isVisible());
    manager.onMainWindowMinimized(false);
    EXPECT_FALSE(hud->isVisible());
    hud->show();
    EXPECT_TRUE(hud->isVisible());
}

TEST(HUDTextWithoutMainWindow, KeepsTheTextAndShowsNothing)
{
    TpQHUDText hud(nullptr);
    hud.setText(text("Zoom: 100%"));
    hud.show();
    EXPECT_EQ(hud.label()->text(), QStringLiteral("Zoom: 100%"));
    EXPECT_FALSE(hud.isVisible());
}

// A modal dialog that may be editing a hotkey, as the preferences dialog.
class HotkeyDialog : public QDialog, public TpQHotkeyEditing
{
public:
    bool editing = false;
    int cancelled = 0;
    bool isEditingHotkey() const override { return editing; }
    void cancelHotkeyEdit() override
    {
        // Ending the edit here makes isEditingHotkey answer false from now on, as a real cancelled
        // edit would.
        editing = false;
        ++cancelled;
    }
};

TEST(WindowMgr, TheModalDialogIsKnownExactlyWhileItRuns)
{
    for (const int result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        SCOPED_TRACE(result);
        TpQWindowMgr manager;
        QDialog dialog;
        bool during = false;
        // Cannot fire before showModalDialog runs its event loop, so the check just below still
        // sees no dialog.
        QTimer::singleShot(0, &dialog, [&] {
            during = manager.hasModalDialog();
            dialog.done(result);
        });
        EXPECT_FALSE(manager.hasModalDialog());
        EXPECT_EQ(manager.showModalDialog(&dialog), result);
        EXPECT_TRUE(during);
        EXPECT_FALSE(manager.hasModalDialog());
    }
}

TEST(WindowMgr, EscapeCancelsOnlyAnInPlaceHotkeyEditOfTheModalDialog)
{
    struct Case
    {
        const char* what;
        bool hotkeyDialog;
        bool editing;
        bool answer;
    };
    for (const Case& c : {Case{"editing a hotkey", true, true, true}, Case{"not editing", true, false, false},
                          Case{"another dialog", false, false, false}}) {
        SCOPED_TRACE(c.what);
        TpQWindowMgr manager;
        HotkeyDialog hotkeys;
        QDialog other;
        QDialog* dialog = c.hotkeyDialog ? static_cast<QDialog*>(&hotkeys) : &other;
        hotkeys.editing = c.editing;
        // Starts as the opposite of the expected answer, so a timer that never fired fails the
        // test.
        bool answer = !c.answer;
        QTimer::singleShot(0, dialog, [&] {
            answer = manager.handleInPlaceEditForEscape();
            dialog->reject();
        });
        manager.showModalDialog(dialog);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(hotkeys.cancelled, c.answer ? 1 : 0);
        // The dialog has ended by now, so there is nothing left for Escape to cancel.
        EXPECT_FALSE(manager.handleInPlaceEditForEscape());
    }
}

TEST(WindowMgr, TheHeadsUpTextIsMadeOnceAndCloseAllClosesIt)
{
    QMainWindow main;
    main.show();
    TpQWindowMgr manager;
    manager.setMainWindow(&main);
    TpQHUDText* hud = manager.hudTextWidget();
    EXPECT_EQ(manager.hudTextWidget(), hud);
    hud->show();
    ASSERT_TRUE(hud->isVisible());
    // The old pointer is read after this, so closeAll must hide the widget without deleting it on
    // the spot.
    manager.closeAll();
    EXPECT_FALSE(hud->isVisible());
    EXPECT_NE(manager.hudTextWidget(), nullptr);
    manager.closeAll();
}

TEST(WindowMgr, AManagerDestroyedWithoutCloseAllTouchesNoWidget)
{
    QMainWindow main;
    main.show();
    TpQHUDText* hud = nullptr;
    {
        TpQWindowMgr manager;
        manager.setMainWindow(&main);
        hud = manager.hudTextWidget();
        hud->show();
    }
    // Compares pointers first: the widget is dereferenced below only if it is still a child of the
    // main window.
    ASSERT_EQ(main.findChild<TpQHUDText*>(), hud);
    EXPECT_TRUE(hud->isVisible());
}

} // namespace
