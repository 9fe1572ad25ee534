/*
 * Drives a number edit box in a realized pane through the Qt line edit behind it, and checks that
 * both sides agree on frame, text, selection, focus and colours. The fixture builds the pane, puts
 * the box into it, realizes and raises the pane, and then fetches the box's implementation and its
 * line edit. Tests act on one side and read the other, while callbacks on the box append what it
 * reports to vectors. Window activation and focus may settle later, so tests that depend on them
 * run the event loop until the state is reached.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "PaneQtTestSupport.h"
#include "qoUICocoaEditBox.h"
#include "qoUINumEditBox.h"

namespace {

using qoUI::Rectangle;

std::string utf8(const qoString::IString& s)
{
    return s.asUTF8();
}

class CocoaEditBoxTest : public testing::Test
{
protected:
    // The pane is made before the box because the box takes it as its parent. Callbacks are
    // attached before the pane is realized, so reports made during set-up land in the vectors too.
    // A failed cast leaves field null, which the frame test asserts against.
    CocoaEditBoxTest() : pane(new TestPane()), box(new qoUI::NumEditBox("number", pane.get()))
    {
        pane->setFrame(Rectangle(200, 300, 100, 50));
        box->setFrame(Rectangle(10, 5, 60, 20));
        box->textChanged.addCallback(
            new qoRTB::FunctionArgMember<qoUI::EditBox*, CocoaEditBoxTest>(this, &CocoaEditBoxTest::changed),
            client);
        box->activated.addCallback(
            new qoRTB::Function2ArgsMember<qoUI::EditBox*, bool, CocoaEditBoxTest>(this, &CocoaEditBoxTest::active),
            client);
        pane->realizeWindow();
        pane->raiseWindow();
        impl = dynamic_cast<qoUI::CocoaEditBox*>(box->getToolkitImpl());
        field = impl ? static_cast<QLineEdit*>(impl->getNSObject()) : nullptr;
    }

    void changed(qoUI::EditBox* b) { reports.push_back(utf8(b->text())); }
    void active(qoUI::EditBox*, bool on) { activations.push_back(on); }

    // The box shows the text in its pane's active window, not editing.
    void showInTheActivePane(const wchar_t* text)
    {
        // Text and focus are both put in a known state: the wait at the end makes sure the field
        // has really lost the focus, so that the next activation or click begins editing afresh.
        box->setText(text);
        box->update();
        panelOf(*pane)->activateWindow();
        runEventLoopUntil([&] { return panelOf(*pane)->isActiveWindow(); });
        viewOf(*pane)->setFocus();
        runEventLoopUntil([&] { return !field->hasFocus(); });
    }

    // Pasted over the whole text, as the user would.
    void paste(const QString& text)
    {
        // This goes through the application's clipboard and replaces what was there. Selecting
        // everything first makes the paste replace the old text instead of joining it.
        QApplication::clipboard()->setText(text);
        field->selectAll();
        field->paste();
    }

    // Declared first, so it is built before the pane and the box and goes after them.
    QtToolkit toolkit;
    qo::Reference<TestPane> pane;
    qo::Reference<qoUI::NumEditBox> box;
    qoUI::CocoaEditBox* impl = nullptr;
    QLineEdit* field = nullptr;
    std::vector<std::string> reports;
    std::vector<bool> activations;
    // Declared last, so it is destroyed before the box and the vectors the callbacks write to.
    qoRTB::SignalClient client;
};

TEST_F(CocoaEditBoxTest, TheFieldSitsAtTheBoxsFrameInThePane)
{
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->parentWidget(), viewOf(*pane));
    // Qt's top is the pane's height less the box's bottom and height: 50 - 5 - 20 = 25.
    EXPECT_EQ(field->geometry(), QRect(10, 25, 60, 20)) << "y up in the pane, y down in Qt";
    pane->setFrame(Rectangle(200, 300, 100, 80));
    // With the pane 30 taller the same sum gives 80 - 5 - 20 = 55, without the box being touched.
    EXPECT_EQ(field->geometry(), QRect(10, 55, 60, 20)) << "it keeps its place from the pane's bottom";
}

TEST_F(CocoaEditBoxTest, PastedTextKeepsItsLeadingInteger)
{
    // The rows run in order on one field and depend on it: "abc" shows 42 because the row before
    // left 42 as the last value. Numbers too long for a 32-bit int stop at its maximum,
    // 2147483647, however many digits are pasted.
    struct Case
    {
        const char* name;
        QString pasted;
        QString shown;
        int last;
    } cases[] = {
        {"number then letters", "42abc", "42", 42},
        {"no number: the last value", "abc", "42", 42},
        {"nothing: zero", "", "0", 0},
        {"forty digits", QString(40, '9'), "2147483647", 2147483647},
        {"ten thousand digits", QString(10000, '7'), "2147483647", 2147483647},
    };
    for (const Case& c : cases) {
        paste(c.pasted);
        EXPECT_EQ(field->text(), c.shown) << c.name;
        EXPECT_EQ(box->lastValue(), c.last) << c.name;
        // The line edit, the parsed value and the box's own text must agree after each paste.
        EXPECT_EQ(utf8(box->text()), c.shown.toStdString()) << c.name;
    }
}

TEST_F(CocoaEditBoxTest, TypingTakesDigitsOnly)
{
    field->setFocus();
    // Starts from an empty field, so the digits typed below are the whole text.
    field->clear();
    QTest::keyClick(field, '4');
    QTest::keyClick(field, 'a');
    EXPECT_EQ(field->text(), "4") << "a letter is refused";
    QTest::keyClick(field, '7');
    EXPECT_EQ(field->text(), "47");
    ASSERT_FALSE(reports.empty());
    // Checks the latest report and not how many came, since clearing the field may have reported
    // as well.
    EXPECT_EQ(reports.back(), "47");
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "4");
}

TEST_F(CocoaEditBoxTest, ReturnConfirmsTheText)
{
    std::vector<bool> dones;
    // The callback needs an object with a member function, so this local type passes each call on
    // to the vector it refers to.
    struct Done
    {
        std::vector<bool>& seen;
        void on(bool confirmed) { seen.push_back(confirmed); }
    } done{dones};
    box->done.addCallback(new qoRTB::FunctionArgMember<bool, Done>(&done, &Done::on), client);
    field->setFocus();
    QTest::keyClick(field, '5');
    // Typing alone must not count as being done; the one call expected below comes from Return.
    EXPECT_TRUE(dones.empty());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(dones, std::vector<bool>{true});
}

TEST_F(CocoaEditBoxTest, SelectionsNeverRunBackwards)
{
    // Set on the line edit directly, letters and all, since this test is about positions. Start
    // and end are caret positions, so 1 to 3 takes "bc". A negative start selects nothing, a
    // negative end means the end of the text, and 99 is cut to the length, 5.
    field->setText("abcde");
    impl->selectTextImpl(-1, 2);
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_EQ(field->cursorPosition(), 5) << "the caret at the end";
    impl->selectTextImpl(0, -1);
    EXPECT_EQ(field->selectedText(), "abcde");
    impl->selectTextImpl(1, 3);
    EXPECT_EQ(field->selectedText(), "bc");
    impl->selectTextImpl(3, 1);
    EXPECT_FALSE(field->hasSelectedText()) << "an end before the start selects nothing";
    EXPECT_EQ(field->cursorPosition(), 3);
    impl->selectTextImpl(2, 99);
    EXPECT_EQ(field->selectedText(), "cde");
}

TEST_F(CocoaEditBoxTest, LosingThePanesActivationEndsEditing)
{
    panelOf(*pane)->activateWindow();
    runEventLoopUntil([&] { return panelOf(*pane)->isActiveWindow(); });
    ASSERT_TRUE(box->activate(true));
    runEventLoopUntil([&] { return !activations.empty(); });
    ASSERT_EQ(activations, std::vector<bool>{true});

    // The event is made by hand and sent synchronously, so the result can be checked at once
    // without the window system taking part.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(panelOf(*pane), &deactivate);
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(activations, (std::vector<bool>{true, false}));
    EXPECT_NE(panelOf(*pane)->focusWidget(), field) << "the pane took the focus from the field";
}

TEST_F(CocoaEditBoxTest, TypingReplacesTheNumberEditingStartsWith)
{
    showInTheActivePane(L"15");
    ASSERT_TRUE(box->activate(true));
    runEventLoopUntil([&] { return field->hasFocus(); });
    // The 3 replaces the selected 15 and the 0 follows it; a lost selection would leave digits of
    // the 15 behind.
    QTest::keyClicks(field, "30");
    EXPECT_EQ(field->text(), "30") << "not added to the 15 shown";
    EXPECT_EQ(utf8(box->text()), "30");
}

TEST_F(CocoaEditBoxTest, AClickThatBeginsEditingLeavesTheWholeNumberSelected)
{
    // The click's focus begins editing before its press reaches the field;
    // the press must not put the caret into the number and drop the selection.
    showInTheActivePane(L"15");
    const int y = field->height() / 2;
    // One click near each end of the 60 wide field, at x = 2 and x = 57, so a caret placed by the
    // press would show on either side of the digits.
    for (const int x : {2, field->width() - 3}) {
        SCOPED_TRACE(x);
        // The focus is taken away before each click; otherwise the second pass would click into a
        // field already editing, where a click does place the caret.
        viewOf(*pane)->setFocus();
        runEventLoopUntil([&] { return !field->hasFocus(); });
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        ASSERT_TRUE(field->hasFocus());
        EXPECT_EQ(field->selectedText(), field->text());
    }
    QTest::keyClicks(field, "20");
    EXPECT_EQ(field->text(), "20") << "not added to the 15 shown";
    // A click into a field already editing places the caret as usual.
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
    EXPECT_TRUE(field->selectedText().isEmpty());
}

TEST_F(CocoaEditBoxTest, TheFirstKeyReplacesTheNumberEvenWhereItsSelectionWasDropped)
{
    // Editing begun by the box in a pane whose window has not the keyboard:
    // the keys come through the program, and the line edit's own
    // bookkeeping may have dropped the selection before the first.
    box->setText(L"15");
    box->update();
    // A second window takes the activation, so the box starts editing in a pane whose window is
    // not active.
    QWidget other;
    other.show();
    other.activateWindow();
    runEventLoopUntil([&] { return other.isActiveWindow(); });
    ASSERT_TRUE(box->activate(true));
    // Drops the selection on purpose, so the replacing cannot rest on the line edit's own
    // selection.
    field->deselect();
    QTest::keyClicks(field, "20");
    EXPECT_EQ(field->text(), "20") << "not added to the 15 shown";
    // Past the first key, and after a click that places the caret, keys go
    // where the caret is.
    field->setCursorPosition(0);
    // With the caret at 0 the 1 goes in front of 20, giving 120. The replacing is spent after the
    // first key.
    QTest::keyClicks(field, "1");
    EXPECT_EQ(field->text(), "120");
    // Ending and restarting the editing makes the next first key a replacing one again, which the
    // click below must cancel: the caret lands behind the 15 and the 0 makes it 150.
    ASSERT_TRUE(box->activate(false));
    box->setText(L"15");
    box->update();
    ASSERT_TRUE(box->activate(true));
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(field->width() - 3, field->height() / 2));
    QTest::keyClicks(field, "0");
    EXPECT_EQ(field->text(), "150");
}

TEST_F(CocoaEditBoxTest, WithoutTheFocusTheFieldShowsTheBoxsColours)
{
    box->setBkColor(qoUI::Color::fromRGBA(0, 0, 255, 255).get());
    box->setBorderColor(qoUI::Color::fromRGBA(0, 255, 0, 255).get());
    box->setTextColor(qoUI::Color::fromRGBA(255, 255, 0, 255).get());
    box->setText(L"8888");
    box->update();
    viewOf(*pane)->setFocus();
    const QImage shot = field->grab().toImage();
    EXPECT_EQ(shot.pixel(30, 0), qRgba(0, 255, 0, 255)) << "the border";
    // Column 59 is the last of the 60, so 58 lies just inside the right border.
    EXPECT_EQ(shot.pixel(58, 10), qRgba(0, 0, 255, 255)) << "the background";
    // Glyph edges are blended, so a strong red and green together is looked for instead of an
    // exact yellow. Neither the blue background nor the green border has any red, so they cannot
    // pass for text.
    bool text = false;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            text = text || (qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) > 200);
    EXPECT_TRUE(text) << "the text in its colour";
}

} // namespace
