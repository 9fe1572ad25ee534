/*
 * Exercises text items, press handling and the disabled state of layout items, on top of a shared
 * fixture. The text cases build an item, update its rep inside a density scope and measure the ink
 * in the image the rep then holds. The press case sends hand-made mouse events straight to an item
 * and counts the calls that reach a connected recorder. The last case also goes through a pane's
 * hit test, so its item has to stand in the root layout first. Images come back as bare pointers
 * held by the rep, so the item must outlive their use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TpPane.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneResources.h"
#include "TpPanLayoutItem.h"
#include "TpPanTextItem.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::MouseEvent;
using qoUI::Rectangle;
using State = qoUI::WindowLayoutItemRep;

qoString::IString wide(const char* text)
{
    return qoString::IString(text, qoString::UTF8);
}

// Copies the UTF-8 bytes into a std::string, so the result does not depend on the lifetime of the
// string passed in.
std::string narrow(const qoString::IString& text)
{
    return text.asUTF8(nullptr);
}

bool endsWithEllipsis(const std::string& text)
{
    // The length is tested first because size() - 3 is unsigned: for a text of two characters it
    // would wrap round and compare would throw std::out_of_range.
    return text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0;
}

class PaneItemsTest : public PaneFixture
{
protected:
    // A text item of w x h points with its text set.
    static qo::Reference<TpPanTextItem> textItem(const char* text, int w, int h, float size = 12)
    {
        qo::Reference<TpPanTextItem> item(new TpPanTextItem("caption"));
        item->setSize(w, h);
        item->setText(wide(text), size, TpPanTextItem::TextAlignment::kAlignLeft);
        return item;
    }
    // The item's text image after an update in the density of that scale.
    static qoUI::Image* rendered(TpPanTextItem& item, float scale)
    {
        // The scope object holds the density until the function returns, so the update below runs
        // in it. The result is null when the rep has drawn nothing.
        TpHDModeScope density(scale);
        item.textRep()->update(&item);
        return item.textRep()->currentImage();
    }
};

TEST_F(PaneItemsTest, ATextWiderThanItsItemEndsInAnEllipsisAndFits)
{
    const qoString::IString font(TpPanTextItemRep::kDefaultFont);
    const struct {
        const char* name;
        const char* text;
        // A 0 stands for a width measured at run time, since a fixed number would depend on the
        // metrics of the font.
        int width;
        const char* fitted; // null: cut, ending in "..."
    } cases[] = {
        {"fits", "Layers", 200, "Layers"},
        {"too wide", "A caption much too long for its narrow item", 90, nullptr},
        {"one character wider", "Opacity: 100%", 0, nullptr},
        {"room for nothing but the ellipsis", "Background", 4, "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The item is only 10 wide, yet "Layers" must come back whole for 200: fitText goes by the
        // width passed to it, not by the item's size.
        qo::Reference<TpPanTextItem> item = textItem(c.text, 10, 16);
        TpPanTextItemRep* rep = item->textRep();
        int width = c.width;
        if (width == 0) // just short of the text's own width
            width = int(TpPanTextItemRep::getTextRect(wide(c.text), 12, font).width) - 1;
        const std::string fitted = narrow(rep->fitText(wide(c.text), width, 12, font));
        if (c.fitted) {
            EXPECT_EQ(fitted, c.fitted);
        } else {
            EXPECT_TRUE(endsWithEllipsis(fitted)) << fitted;
            // Leaves room for the three dots and still demands that a character was dropped:
            // "Opacity: 100%" has 13, so its result may have 15 at most.
            EXPECT_LT(fitted.size(), std::string(c.text).size() + 3);
            EXPECT_LE(TpPanTextItemRep::getTextRect(wide(fitted.c_str()), 12, font).width, width) << fitted;
        }
    }
}

TEST_F(PaneItemsTest, TheDrawnTextLiesInsideItsItemAndDoublesAtScale2)
{
    qo::Reference<TpPanTextItem> item = textItem("A caption much too long for its narrow item", 90, 20);
    qoUI::Image* one = rendered(*item, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->width(), 90);
    EXPECT_EQ(one->height(), 20);
    const Rectangle ink1 = inkBox(one->memImg());
    // Stops on an empty box, which would pass the check of the right edge without any text drawn.
    ASSERT_GT(ink1.width(), 0);
    EXPECT_LT(ink1.x() + ink1.width(), 90) << "nothing cut at the right edge";
    // Centred up and down; the drawing puts a text's box 2 below its y.
    EXPECT_NEAR(ink1.y() + ink1.height() / 2, 10 - 2, 2);

    // Resets the rep between the two densities. What is needed of the first image was copied into
    // ink1 before, as the pointer belongs to the rep.
    item->textRep()->reset();
    qoUI::Image* two = rendered(*item, 2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->width(), 180);
    EXPECT_EQ(two->height(), 40);
    const Rectangle ink2 = inkBox(two->memImg());
    // Glyphs at twice the size need not cover exactly twice the pixels: an ink height of 11 allows
    // 19 to 25 here.
    EXPECT_NEAR(ink2.height(), 2 * ink1.height(), 3) << "the font size doubled";
    EXPECT_NEAR(ink2.width(), 2 * ink1.width(), 6);
}

TEST_F(PaneItemsTest, TheTextTakesItsColourAndItsAlignment)
{
    qo::Reference<qoUI::Color> red = qoUI::Color::fromRGBA(200, 0, 0, 255);
    for (auto alignment : {TpPanTextItemRep::kAlignLeft, TpPanTextItemRep::kAlignRight}) {
        qo::Reference<TpPanTextItem> item(new TpPanTextItem("caption"));
        item->setSize(120, 20);
        // The rep's constant is cast to the item's type, so the positions checked below hold only
        // if both read the value as the same alignment.
        item->setText(wide("Red"), 12, wide("DejaVu Sans"), red.get(), TpPanTextItem::TextAlignment(alignment));
        qoUI::Image* image = rendered(*item, 1);
        ASSERT_NE(image, nullptr);
        const Rectangle ink = inkBox(image->memImg());
        if (alignment == TpPanTextItemRep::kAlignLeft)
            EXPECT_LT(ink.x(), 10) << "at the left";
        else
            EXPECT_GT(ink.x(), 80) << "at the right";
        bool reddest = false;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 120; ++x) {
                const Rgba p = pixelAt(image, x, y);
                // The colour has no green, so neither blank pixels nor the partly covered edges of
                // glyphs may show any.
                EXPECT_EQ(p.g, 0);
                // Edge pixels carry less than the full red, so one fully covered pixel is enough
                // to prove the colour.
                reddest = reddest || (p.a == 255 && p.r == 200);
            }
        EXPECT_TRUE(reddest);
    }
}

TEST_F(PaneItemsTest, SetTextWithoutAFontReturnsToTheDefaultFontAndKeepsTheColour)
{
    qo::Reference<qoUI::Color> blue = qoUI::Color::fromRGBA(0, 0, 255, 255);
    qo::Reference<TpPanTextItem> item(new TpPanTextItem("caption"));
    item->setText(wide("x"), 12, wide("DejaVu Serif"), blue.get(), TpPanTextItem::TextAlignment::kAlignCentre);
    EXPECT_EQ(item->textRep()->fontName(), wide("DejaVu Serif"));
    item->setText(wide("y"), 11, TpPanTextItem::TextAlignment::kAlignLeft);
    EXPECT_EQ(item->textRep()->fontName(), qoString::IString(TpPanTextItemRep::kDefaultFont));
    // Compares pointers: the rep must still hold the very colour object given in the first call,
    // not an equal one.
    EXPECT_EQ(item->textRep()->color(), blue.get());
    EXPECT_EQ(item->textRep()->fontSize(), 11);
    EXPECT_EQ(std::string(item->textRep()->name().asChar()), "captionRep");
}

TEST_F(PaneItemsTest, AnEmptyTextOrAnItemOfNoSizeDrawsNothing)
{
    const struct {
        const char* name;
        const char* text;
        int w, h;
    } cases[] = {{"empty text", "", 50, 20}, {"no width", "Text", 0, 20}, {"no height", "Text", 50, 0}};
    for (const auto& c : cases) {
        qo::Reference<TpPanTextItem> item = textItem(c.text, c.w, c.h);
        EXPECT_EQ(rendered(*item, 1), nullptr) << c.name;
    }
    // With no item there is no size to draw for, so getImage has to return null although a text is
    // set.
    qo::Reference<TpPanTextItemRep> unbound(new TpPanTextItemRep("loose", nullptr));
    unbound->setText(wide("Text"), 12, 0);
    EXPECT_EQ(unbound->getImage(State::kNormal), nullptr) << "a rep without an item";
}

class PressRecorder
{
public:
    void pressed(TpPanLayoutItem* item, MouseEvent& event)
    {
        presses.push_back(item);
        buttons.push_back(event.getButtons());
    }
    std::vector<TpPanLayoutItem*> presses;
    std::vector<int> buttons;
    qoRTB::SignalClient client;
};

// Gives the same point for all three positions. newButton is the button that changed with this
// event and buttons those held after it: a press is 1, 1, a drag 0, 1 and a release 1, 0.
MouseEvent event(double x, double y, int newButton, int buttons, bool localValid)
{
    MouseEvent e(qoLinear::Point2(x, y), qoLinear::Point2(x, y), qoLinear::Point2(x, y), newButton, buttons, 1, 0);
    if (localValid)
        e.setLocalPosEventValid();
    return e;
}

TEST_F(PaneItemsTest, ThePressSignalFiresOnThePressAndOnDragsWithTheButtonHeld)
{
    qo::Reference<TpPanLayoutItem> item(new TpPanLayoutItem("button"));
    item->setFrame(Rectangle(10, 10, 20, 20));
    PressRecorder recorder;
    item->sigPress.addCallback(
        new qoRTB::Function2ArgsMember<TpPanLayoutItem*, MouseEvent&, PressRecorder>(&recorder,
                                                                                     &PressRecorder::pressed),
        recorder.client);
    // The events run in this order against one item, which covers 10 to 30 both ways. A drag at 50
    // is refused, while the release is taken without a signal.
    const struct {
        const char* name;
        MouseEvent e;
        bool taken;
        bool fires;
    } cases[] = {
        {"a move without a button", event(15, 15, 0, 0, true), true, false},
        {"the press", event(15, 15, 1, 1, true), true, true},
        {"a drag with the button held", event(16, 16, 0, 1, true), true, true},
        {"a drag outside the item", event(50, 50, 0, 1, true), false, false},
        {"the release", event(16, 16, 1, 0, true), true, false},
    };
    for (const auto& c : cases) {
        const size_t before = recorder.presses.size();
        // onMouseEvent takes a reference it may write through, so it gets a copy of the const
        // table's event.
        MouseEvent e = c.e;
        EXPECT_EQ(item->onMouseEvent(e), c.taken) << c.name;
        // The recorder is not emptied between cases, so the growth of its list is compared rather
        // than its length.
        EXPECT_EQ(recorder.presses.size() - before, c.fires ? 1u : 0u) << c.name;
    }
}

TEST_F(PaneItemsTest, ADisabledItemIsSkippedByHitTestingAndShowsItsDisabledState)
{
    qo::Reference<TpPane> pane(new TpPane());
    pane->rootLayout()->setSize(100, 100);
    qo::Reference<TpPanLayoutItem> item(new TpPanLayoutItem("button"));
    item->setFrame(Rectangle(10, 10, 20, 20));
    item->setItemRep(new TpPaneGenericItemRep(TpPanLayoutItem::createRepName(item->name())));
    pane->rootLayout()->addItem(item.get());
    EXPECT_EQ(pane->hit(qoLinear::Point2(15, 15)), item.get());

    item->setDisabled(true);
    EXPECT_TRUE(item->disabled());
    EXPECT_EQ(item->itemRep()->state(), State::kDisabled);
    // Asks only that the item is not hit, leaving open what the pane finds there instead.
    EXPECT_NE(pane->hit(qoLinear::Point2(15, 15)), item.get());
    MouseEvent press = event(15, 15, 1, 1, true);
    // The event goes to the item directly, past the hit test, so the item itself has to refuse it
    // while disabled.
    EXPECT_FALSE(item->onMouseEvent(press));

    item->setDisabled(false);
    EXPECT_FALSE(item->disabled());
    EXPECT_EQ(item->itemRep()->state(), State::kNormal);
    EXPECT_EQ(pane->hit(qoLinear::Point2(15, 15)), item.get());
}

} // namespace
