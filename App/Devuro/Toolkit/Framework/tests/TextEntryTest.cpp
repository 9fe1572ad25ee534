/*
 * Tests text fields that open a native edit box over drawn text: first the editable text item,
 * then the number box that holds such an item, then the number box's frame images. The fixtures
 * build on one another: the base realizes a pane and makes the edit box, and the derived ones add
 * an item or number box and a listener for its signals. A test focuses the item, turns the event
 * loop because the box opens on the next turn, then plays the user through the test implementation
 * behind the box. The listeners keep what the signals report for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TestEditBoxImpl.h"
#include "TpEditBox.h"
#include "TpEditBoxBGRep.h"
#include "TpPanEditableTextItem.h"
#include "TpPane.h"
#include "qoRTBFunction.h"
#include "qoUIEditBox.h"
#include "qoUIMouseEvent.h"
#include "qoUINumEditBox.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::MouseEvent;
using qoUI::Rectangle;
using State = qoUI::WindowLayoutItemRep;

qoString::IString wide(const char* text)
{
    return qoString::IString(text, qoString::UTF8);
}

std::string narrow(const qoString::IString& text)
{
    return text.asUTF8(nullptr);
}

// An initial press at a point of the item's parent.
MouseEvent pressAt(double x, double y)
{
    // The same point fills all three positions of the event, so a test gives one pair of numbers
    // in the coordinates of the item's parent and converts nothing.
    MouseEvent e(qoLinear::Point2(x, y), qoLinear::Point2(x, y), qoLinear::Point2(x, y), MouseEvent::kLeftButton,
                 MouseEvent::kLeftButton, 1, 0);
    e.setLocalPosEventValid();
    return e;
}

// Records the signals of a text item. The counts and texts add up until a test clears them, so a
// test that loops over cases must empty the list between cases.
struct TextListener
{
    void ended(TpPanEditableTextItem*, const qoString::IString& text) { endings.push_back(narrow(text)); }
    void pressed(TpPanEditableTextItem*) { ++presses; }
    void focused(TpPanEditableTextItem*) { ++focuses; }
    void listen(TpPanEditableTextItem& item)
    {
        // The callbacks hold a plain pointer to this listener, and all three are registered under
        // the same client. Calling this twice for one item would register a second set and count
        // its signals twice.
        item.sigEditEnded.addCallback(
            new qoRTB::Function2ArgsMember<TpPanEditableTextItem*, const qoString::IString&, TextListener>(
                this, &TextListener::ended),
            client);
        item.sigPressed.addCallback(
            new qoRTB::FunctionArgMember<TpPanEditableTextItem*, TextListener>(this, &TextListener::pressed), client);
        item.sigFocused.addCallback(
            new qoRTB::FunctionArgMember<TpPanEditableTextItem*, TextListener>(this, &TextListener::focused), client);
    }
    std::vector<std::string> endings;
    int presses = 0, focuses = 0;
    qoRTB::SignalClient client;
};

// A realized pane of 200 x 100 with a native edit box, made by the test
// factory.
class TextEntryTest : public PaneFixture
{
protected:
    TextEntryTest()
    {
        // The members below are initialized before this body runs, so the edit box already exists
        // as a child of the pane when the window is realized.
        pane->rootLayout()->setSize(200, 100);
        pane->realizeWindow();
        pane->raiseWindow();
    }
    // The cast gives null for an implementation of another type. The tests use the result
    // unchecked, so the box must have been made by the test factory.
    TestEditBoxImpl* impl() { return dynamic_cast<TestEditBoxImpl*>(box->getToolkitImpl()); }
    // The next turn of the event loop.
    void nextTurn() { factory->advance(0); }

    // Declared before the box because members are initialized in this order and the box's
    // constructor takes the pane.
    qo::Reference<TpPane> pane{new TpPane()};
    qo::Reference<qoUI::EditBox> box{new qoUI::NumEditBox("edit", pane.get())};
};

// Supplies a fully styled item, so that a test can tell from the native box whether each setting
// was passed on. The item may also be built with no edit box at all.
class EditableTextItemTest : public TextEntryTest
{
protected:
    // "Layer 1" in an item of 80 x 20 at (20, 30), its box inset by 4.
    qo::Reference<TpPanEditableTextItem> item(qoUI::EditBox* editBox)
    {
        qo::Reference<TpPanEditableTextItem> i(new TpPanEditableTextItem("caption", editBox, pane.get()));
        i->setSize(80, 20)->setPos(20, 30);
        i->setEditBoxHorizontalOffset(4);
        i->setFontName(wide("DejaVu Sans"));
        // The box's font size and the size for the drawn text differ on purpose of the checks: 11
        // must reach the native box, while 12 is the size at which the text is measured for the
        // box's frame.
        i->setFontSize(11);
        i->setFontSizeForDrawImage(12);
        i->setTextColor(red.get());
        i->setBkColor(grey.get());
        i->setBorderColor(blue.get());
        i->setContentText(wide("Layer 1"));
        pane->rootLayout()->addItem(i.get());
        listener.listen(*i);
        return i;
    }

    qo::Reference<qoUI::Color> red = qoUI::Color::fromRGBA(200, 0, 0, 255);
    qo::Reference<qoUI::Color> grey = qoUI::Color::fromRGBA(90, 90, 90, 255);
    qo::Reference<qoUI::Color> blue = qoUI::Color::fromRGBA(0, 0, 200, 255);
    TextListener listener;
};

TEST_F(EditableTextItemTest, AClickPutsTheStyledBoxOverTheItemOnTheNextTurn)
{
    // The item covers x 20 to 100 and y 30 to 50 of the pane, so the press at (50, 40) hits it.
    // The press is reported at once; hiding the item, showing the box and reporting the focus wait
    // for the next turn.
    qo::Reference<TpPanEditableTextItem> text = item(box.get());
    MouseEvent press = pressAt(50, 40);
    ASSERT_TRUE(text->onMouseEvent(press));
    EXPECT_EQ(listener.presses, 1);
    EXPECT_TRUE(text->isVisible()) << "not before the loop turns";
    EXPECT_EQ(listener.focuses, 0);

    nextTurn();
    EXPECT_TRUE(text->isEditing());
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(listener.focuses, 1);
    const int textHeight = TpPanTextItemRep::getTextHeight(wide("Layer 1"), 12, wide("DejaVu Sans"));
    // The box starts at 20 + 4 = 24 and loses the inset on both sides, 80 - 2 * 4 = 72. Its height
    // gives up half of the space the text leaves free: a text 14 high would give 20 - 3 = 17.
    EXPECT_EQ(box->getFrame(), Rectangle(24, 30, 72, 20 - (20 - textHeight) * 0.5));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(narrow(box->text()), "Layer 1");
    EXPECT_EQ(narrow(box->fontName()), "DejaVu Sans");
    EXPECT_EQ(box->fontSize(), 11);
    // Colours are compared by pointer, so the box must hold the very objects given to the item,
    // not equal copies.
    EXPECT_EQ(box->textColor(), red.get());
    EXPECT_EQ(box->bkColor(), grey.get());
    EXPECT_EQ(box->borderColor(), blue.get());
    // The list is searched rather than compared whole, because the box records other calls too
    // while it is styled and shown.
    const std::vector<std::string>& calls = impl()->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "activateImpl"), calls.end());
}

TEST_F(EditableTextItemTest, TheEndOfEditingReportsTheTextOnceAndLeavesTheDrawnText)
{
    // Editing can end in two ways, and both must give the same single report. After Return the
    // native box still loses activation later, which must not count as a second end.
    const struct {
        const char* name;
        bool byReturn;
    } cases[] = {{"the box loses activation", false}, {"Return confirms", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one native box and one listener, so the item of the previous case is
        // taken out and its report cleared before a new item takes the box over.
        pane->rootLayout()->removeAllItems();
        listener.endings.clear();
        qo::Reference<TpPanEditableTextItem> text = item(box.get());
        // Starts editing without a mouse press. The turn that follows is needed before typing,
        // since the box is not yet open when this call returns.
        text->setFocus();
        nextTurn();
        impl()->setEditing(true);
        impl()->type(wide("42"));
        if (c.byReturn)
            impl()->pressReturn();
        else
            impl()->setEditing(false);
        EXPECT_EQ(listener.endings, std::vector<std::string>{"42"});
        EXPECT_FALSE(text->isEditing());
        EXPECT_TRUE(text->isVisible());
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(narrow(text->contentText()), "Layer 1") << "until a receiver sets it";
        // The late loss of activation: in the Return case this is the first time the box is told
        // that editing stopped, in the other case it is a repeat.
        impl()->setEditing(false);
        EXPECT_EQ(listener.endings.size(), 1u) << "no second report";
    }
}

TEST_F(EditableTextItemTest, WithoutAnEditBoxOnlyThePressIsReported)
{
    // With no native box there is nothing to open, so the press is still taken and reported, but
    // the item stays drawn and no focus follows even after a turn.
    qo::Reference<TpPanEditableTextItem> text = item(nullptr);
    MouseEvent press = pressAt(50, 40);
    EXPECT_TRUE(text->onMouseEvent(press));
    nextTurn();
    EXPECT_EQ(listener.presses, 1);
    EXPECT_EQ(listener.focuses, 0);
    EXPECT_TRUE(text->isVisible());
    EXPECT_FALSE(text->isEditing());
    // x 150 is past the item's right edge at 100, so the item must leave this press to others.
    MouseEvent outside = pressAt(150, 40);
    EXPECT_FALSE(text->onMouseEvent(outside));
}

// Records the values a number box sends, as text and in order. Comparing the whole list therefore
// also proves how many signals came.
struct ValueListener
{
    void changed(TpEditBox*, const qoString::IString& value) { values.push_back(narrow(value)); }
    std::vector<std::string> values;
    qoRTB::SignalClient client;
};

// A number box of 60 x 20 at (10, 10), its text item filling it.
class NumberBoxTest : public TextEntryTest
{
protected:
    // Gives a box of the fixture's listener in the pane. A null edit box is allowed and makes a
    // plain box, which the frame tests rely on.
    qo::Reference<TpEditBox> numberBox(qoUI::EditBox* editBox)
    {
        qo::Reference<TpEditBox> b(new TpEditBox(wide("number"), editBox, pane.get()));
        b->setSize(60, 20)->setPos(10, 10);
        b->setBoxSize(60, 20);
        b->setBoxPos(0, 0);
        pane->rootLayout()->addItem(b.get());
        b->sigValueChanged.addCallback(
            new qoRTB::Function2ArgsMember<TpEditBox*, const qoString::IString&, ValueListener>(
                &listener, &ValueListener::changed),
            listener.client);
        return b;
    }
    // The user types the text and leaves the field.
    void typeInto(TpEditBox& b, const char* text)
    {
        b.textItem()->setFocus();
        nextTurn();
        impl()->setEditing(true);
        impl()->type(wide(text));
        impl()->setEditing(false);
    }
    static std::string shown(TpEditBox& b) { return narrow(b.textItem()->contentText()); }

    ValueListener listener;
};

TEST_F(NumberBoxTest, TypedTextIsReadHeldAndShownWithItsUnit)
{
    // Every case starts from 30 with a range of 1 to 100. Text without digits falls back to 30,
    // 250 is held to 100 and 0 is raised to 1. The thirty digits do not fit a 64-bit integer, so
    // reading them must end at the maximum and not wrap round. The unit belongs to the shown text
    // and is absent from the value sent.
    const struct {
        const char* name;
        const char* typed;
        const char* shown;
        const char* sent;
    } cases[] = {
        {"a number", "12", "12 px", "12"},
        {"no digits keep the value", "px", "30 px", "30"},
        {"above the maximum", "250", "100 px", "100"},
        {"thirty digits", "123456789012345678901234567890", "100 px", "100"},
        {"below the minimum", "0", "1 px", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane->rootLayout()->removeAllItems();
        listener.values.clear();
        qo::Reference<TpEditBox> b = numberBox(box.get());
        b->setSuffix(wide(" px"));
        b->updateCurrentValue(30);
        // The fake field keeps what the number box lets through; the text
        // item's report is what the field held.
        b->textItem()->setFocus();
        // The typing frame appears only once the box has really opened, so the turn must come
        // before the state is checked.
        nextTurn();
        EXPECT_EQ(b->backgroundRep()->state(), State::kPressed) << "the typing frame";
        box->notifyTextChanged(wide(c.typed));
        impl()->setEditing(false);
        EXPECT_EQ(shown(*b), c.shown);
        // Exactly one signal per edit, even where the typed text changed nothing and 30 is sent
        // again.
        EXPECT_EQ(listener.values, std::vector<std::string>{c.sent});
        EXPECT_EQ(b->backgroundRep()->state(), State::kNormal);
    }
}

TEST_F(NumberBoxTest, ValuesFromCodeAreHeldToTheRangeWithoutASignal)
{
    // No suffix is set here, so the shown text is the bare number. 500 is held to the starting
    // maximum of 100, and after the range is widened 24 is taken as it is.
    qo::Reference<TpEditBox> b = numberBox(box.get());
    b->updateCurrentValue(500);
    EXPECT_EQ(b->currentValue(), 100);
    EXPECT_EQ(shown(*b), "100");
    // The maximum comes first, then the minimum. The new limit must also reach the native box,
    // which is checked below.
    b->setMaxMinValue(9999, 1);
    b->setDefaultValue(24);
    EXPECT_EQ(shown(*b), "24");
    EXPECT_EQ(static_cast<qoUI::NumEditBox*>(box.get())->maximum(), 9999);
    EXPECT_TRUE(listener.values.empty());

    // Disabling has three effects: the box no longer takes hits, its background changes state, and
    // its text is drawn with an alpha of 100.
    b->setDisabled(true);
    EXPECT_FALSE(b->isHitable());
    EXPECT_EQ(b->backgroundRep()->state(), State::kDisabled);
    int rgba[4] = {0, 0, 0, 0};
    b->textItem()->textRep()->color()->values().toInts(rgba, 1);
    EXPECT_EQ(rgba[3], 100) << "the disabled text colour";
}

// The frames' images: 20 x 20, and 40 x 40 in "@2x", each with corners of
// a colour of its own.
class NumberBoxFrameTest : public NumberBoxTest
{
protected:
    NumberBoxFrameTest()
    {
        // The last argument is the seed of the pattern. Each image has its own, so the colour of
        // one corner pixel tells which of the four was used.
        resources.add("InputBox_normal.png", patternImage(20, 20, 1));
        resources.add("InputBox_normal@2x.png", patternImage(40, 40, 2));
        resources.add("InputBox_active.png", patternImage(20, 20, 3));
        resources.add("InputBox_active@2x.png", patternImage(40, 40, 4));
    }
};

TEST_F(NumberBoxFrameTest, TheFramesAreNineSlicedAndSetInsideTheField)
{
    const struct {
        const char* name;
        float scale;
        State::EState state;
        int seed;
    } cases[] = {
        {"idle at scale 1", 1, State::kNormal, 1},
        {"typing at scale 1", 1, State::kPressed, 3},
        {"idle at scale 2", 2, State::kNormal, 2},
        {"typing at scale 2", 2, State::kPressed, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane->rootLayout()->removeAllItems();
        pane->setScaleFactor(c.scale);
        qo::Reference<TpEditBox> b = numberBox(box.get());
        TpEditBoxBGRep* rep = b->backgroundRep();
        // The state and the pane's scale are both set before the update, because the update makes
        // the image for the combination then in force.
        rep->setState(c.state);
        rep->update(b.get());
        qoUI::Image* image = rep->currentImage();
        ASSERT_NE(image, nullptr);
        // Pixels per point. The field of 60 x 20 points gives an image of 60 x 20 at scale 1 and
        // of 120 x 40 at scale 2.
        const int s = int(c.scale), w = 60 * s, h = 20 * s;
        EXPECT_EQ(image->width(), w);
        EXPECT_EQ(image->height(), h);
        const Rgba corner = cornerColour(c.seed);
        // The frame's corners, 2 points in across and 1 up or down.
        EXPECT_EQ(pixelAt(image, 2 * s, 1 * s), corner);
        // The opposite corner, counted back from the last pixel: (57, 18) at scale 1 and (115, 37)
        // at scale 2.
        EXPECT_EQ(pixelAt(image, w - 2 * s - 1, h - 1 * s - 1), corner);
        EXPECT_EQ(pixelAt(image, 2 * s - 1, 1 * s), Rgba()) << "clear outside the frame";
        EXPECT_EQ(pixelAt(image, 2 * s, 1 * s - 1), Rgba());
        // An inset of 5 points keeps the corner cell whole: its inner edge is
        // still the image's, not the corner colour.
        EXPECT_NE(pixelAt(image, 2 * s + 1, 1 * s), corner);
    }
}

TEST_F(NumberBoxFrameTest, APlainBoxBuildsNoFramesAndAScaleChangeRebuildsThem)
{
    // A box without an edit box has no frame to show, so it must not even load the images; the
    // load count proves that no image was fetched and then dropped.
    qo::Reference<TpEditBox> plain = numberBox(nullptr);
    plain->backgroundRep()->update(plain.get());
    EXPECT_EQ(plain->backgroundRep()->currentImage(), nullptr);
    EXPECT_EQ(resources.loads("InputBox_normal.png"), 0);

    qo::Reference<TpEditBox> framed = numberBox(box.get());
    framed->backgroundRep()->update(framed.get());
    ASSERT_NE(framed->backgroundRep()->currentImage(), nullptr);
    EXPECT_EQ(framed->backgroundRep()->currentImage()->width(), 60);
    pane->setScaleFactor(2); // the pane resets its reps
    framed->backgroundRep()->update(framed.get());
    ASSERT_NE(framed->backgroundRep()->currentImage(), nullptr);
    // 60 points at scale 2. A frame kept from before the change would still be 60 wide.
    EXPECT_EQ(framed->backgroundRep()->currentImage()->width(), 120);
    EXPECT_EQ(pixelAt(framed->backgroundRep()->currentImage(), 4, 2), cornerColour(2)) << "the @2x image";
}

} // namespace
