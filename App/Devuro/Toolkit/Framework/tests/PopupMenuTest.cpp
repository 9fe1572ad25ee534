/*
 * Drives popup menus and drop lists by calling their handlers directly with made-up mouse and
 * activation events. A menu collects entries and changes before its window is realized; popup()
 * realizes the window, applies the changes and sizes the frame. Tests then read the window's item
 * layouts, the frame and the indexes that the signals delivered. The drop list tests reuse the
 * same owner pane and follow a press on the field through to the menu's frame and back to the
 * field's text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TpPaneDropList.h"
#include "TpPaneUtil.h"
#include "TpPanTextItem.h"
#include "TpPane.h"
#include "TpPanePopupMenu.h"
#include "TpPanePopupMenuImpl.h"
#include "TpPanePopupMenuItem.h"
#include "TpPanePopupMenuItemLayout.h"
#include "qoRTBFunction.h"
#include "qoUIImageUtil.h"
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

std::string narrow(const qoString::IString& text)
{
    return text.asUTF8(nullptr);
}

// Records the indexes a signal sends, in order. The callback is bound to this object's address, so
// a log must stay where it is while the signal can still fire.
struct IndexLog
{
    void on(int index) { indexes.push_back(index); }
    void listen(qoRTB::SignalArg<int>& signal)
    {
        signal.addCallback(new qoRTB::FunctionArgMember<int, IndexLog>(this, &IndexLog::on), client);
    }
    std::vector<int> indexes;
    qoRTB::SignalClient client;
};

// The menu() helper uses the first five and the drop list all six, so index 3 is "Screen" in both
// and index 5 exists in the drop list alone.
const char* const kModes[] = {"Normal", "Multiply", "Add", "Screen", "Overlay", "Lighten"};

// The pane that holds the menus' owners: 200 x 60, counting its redraws.
class OwnerPane : public TpPane
{
public:
    OwnerPane() { rootLayout()->setSize(200, 60); }
    // Counts the request and still passes it on, so the pane goes on working as usual. Tests
    // compare the count with an earlier reading, since setting up the pane may already have raised
    // it.
    void setUpdateNeed(bool background, const Rectangle& rect) override
    {
        ++redraws;
        TpPane::setUpdateNeed(background, rect);
    }
    int redraws = 0;
};

class PopupMenuTest : public PaneFixture
{
protected:
    PopupMenuTest()
    {
        owner->realizeWindow();
        owner->raiseWindow();
        owner->setFrame(Rectangle(300, 500, 200, 60));
    }
    // Entries 0 to 2, a separator, entries 3 and 4; 100 wide, texts 20 and
    // separators 1 high.
    qo::Reference<TpPanePopupMenu> menu()
    {
        // The menu is returned without being shown, so a test can still make changes that have to
        // wait for the first popup().
        qo::Reference<TpPanePopupMenu> m(new TpPanePopupMenu(owner.get()));
        for (int i = 0; i < 3; ++i)
            m->addText(wide(kModes[i]));
        m->addSeparator();
        m->addText(wide(kModes[3]));
        m->addText(wide(kModes[4]));
        m->setWidth(100);
        m->setTextHeight(20);
        m->setSeparatorHeight(1);
        m->setFontSize(12);
        m->setFontName(wide("DejaVu Sans"));
        return m;
    }
    // An event at a point of the menu's window (its own space, y up).
    static MouseEvent at(TpPanePopupMenuImpl& w, qoUI::WindowLayoutItem* item, int newButton, int buttons)
    {
        Rectangle r;
        // The region comes from the window's layout, so tests call popup() before they ask for a
        // point.
        TpPaneUtil::itemRegion(&w, item, r);
        const qoLinear::Point2 p(r.x() + 5, r.y() + r.height() / 2);
        // The same point serves as all three positions. The buttons tell the kind of event: 0 and
        // 0 is a move, left and left a press, left and 0 a release, where the button has changed
        // but is no longer held.
        return MouseEvent(p, p, p, newButton, buttons, 1, 0);
    }
    // Takes the event by value, so the temporary that at() returns can be passed straight on.
    static void send(TpPanePopupMenuImpl& w, MouseEvent e) { w.onMouseEvent(e); }

    qo::Reference<OwnerPane> owner{new OwnerPane()};
};

TEST_F(PopupMenuTest, IdsAreCountedPerKindAndTheHeightCountsWhatIsShown)
{
    qo::Reference<TpPanePopupMenu> m = menu();
    qo::vector<qo::Reference<TpPanePopupMenuItem>> items;
    m->allItems(items);
    std::vector<std::string> ids;
    // Separators have a count of their own, so the text after the separator goes on with 3 and not
    // 4.
    for (const auto& item : items)
        ids.push_back((item->isSeparatorItem() ? "separator " : "text ") + std::to_string(item->id()));
    EXPECT_EQ(ids, (std::vector<std::string>{"text 0", "text 1", "text 2", "separator 0", "text 3", "text 4"}));

    // 5 x 20 + (1 + 2 + 2) + 2 x 7.
    EXPECT_EQ(m->height(), 119);
    m->setTextItemVisible(1, false);
    EXPECT_EQ(m->height(), 99);
    // A hidden separator gives back 5, its line of 1 and the space of 2 on both sides, so 99
    // becomes 94.
    m->setSeparatorItemVisible(0, false);
    EXPECT_EQ(m->height(), 94);
    // Texts run from 0 to 4 and the only separator is 0. The three calls try an index far above
    // the range, one below zero and one just past the end.
    m->setTextItemVisible(9, false);
    m->setSeparatorItemVisible(-1, false);
    m->setTextItemDisable(5, true);
    EXPECT_EQ(m->height(), 94) << "indexes out of range are ignored";
}

TEST_F(PopupMenuTest, TheActivatedTextIsTheFirstUntilOneIsChosen)
{
    qo::Reference<TpPanePopupMenu> empty(new TpPanePopupMenu(owner.get()));
    EXPECT_EQ(narrow(empty->activatedText()), "");

    qo::Reference<TpPanePopupMenu> m = menu();
    IndexLog activations;
    activations.listen(m->sigActivated);
    std::vector<bool> selections;
    struct Selection
    {
        std::vector<bool>& seen;
        void on(bool s) { seen.push_back(s); }
    } first{selections};
    qo::vector<qo::Reference<TpPanePopupMenuItem>> items;
    m->allItems(items);
    qoRTB::SignalClient client;
    // Listens to entry 0 alone, so the list of selections shows when that entry gains or loses the
    // choice.
    items[0]->sigSelection.addCallback(new qoRTB::FunctionArgMember<bool, Selection>(&first, &Selection::on), client);

    // Asking for the text makes entry 0 the activated one when none has been chosen. Neither the
    // entry nor the menu sends a signal for it.
    EXPECT_EQ(narrow(m->activatedText()), "Normal");
    EXPECT_EQ(m->activatedIndex(), 0);
    EXPECT_TRUE(selections.empty()) << "chosen silently";
    EXPECT_TRUE(activations.indexes.empty());

    m->setActiveIndex(3);
    EXPECT_EQ(narrow(m->activatedText()), "Screen");
    // The false proves that entry 0 had really been selected by the silent choice: it is now told
    // that it lost its place to entry 3.
    EXPECT_EQ(selections, std::vector<bool>{false});
    m->setActiveIndex(0);
    EXPECT_EQ(selections, (std::vector<bool>{false, true}));

    // Before the first showing a new text is only kept for later, so the activated text stays
    // "Normal" until popup() applies the change.
    m->setText(0, wide("Passthrough"));
    EXPECT_EQ(narrow(m->activatedText()), "Normal") << "not before the menu was shown";
    m->popup(300, 400);
    EXPECT_EQ(narrow(m->activatedText()), "Passthrough");
}

TEST_F(PopupMenuTest, ChangesMadeBeforeTheFirstShowingAppearAtIt)
{
    qo::Reference<TpPanePopupMenu> m = menu();
    m->setText(1, wide("first"));
    // Two texts for the same entry, of which the later must win; the visibility of entry 4 below
    // is set twice for the same reason.
    m->setText(1, wide("Darken"));
    m->setTextItemDisable(2, true);
    m->setTextItemVisible(4, true);
    m->setTextItemVisible(4, false);
    m->setSeparatorItemVisible(0, false);
    // No entry 7 exists, so this change has to be dropped; the count of 5 further down shows that
    // it added nothing.
    m->setText(7, wide("nowhere"));
    // The window object can be had before it is realized, which lets the test look at both sides
    // of the first showing.
    TpPanePopupMenuImpl* w = m->window();
    EXPECT_FALSE(w->isRealized());

    m->popup(300, 400);
    ASSERT_TRUE(w->isRealized());
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(narrow(w->textLayout(1)->textItem()->textRep()->text()), "Darken");
    m->setActiveIndex(1);
    EXPECT_EQ(narrow(m->textOf(1)), "Darken") << "the later text";
    EXPECT_TRUE(w->textLayout(2)->isDisabled());
    EXPECT_FALSE(w->textLayout(2)->isHitable());
    EXPECT_FALSE(w->textLayout(4)->isVisible());
    EXPECT_FALSE(w->separatorLayout(0)->isVisible());
    // Hidden entries still have their layouts, so the count stays 5 and the indexes of the others
    // do not shift.
    EXPECT_EQ(w->textLayoutCount(), 5);
    // Four entries and the borders; the hidden ones take no room.
    EXPECT_EQ(w->getFrame(), Rectangle(300, 400, 104, 4 * 20 + 2 * 7));

    // Changes a menu that is already up. Entries 1, 2 and 3 remain, which gives 74 at the next
    // popup().
    m->setTextItemVisible(0, false);
    m->popup(300, 400);
    EXPECT_EQ(w->getFrame().height(), 3 * 20 + 2 * 7) << "smaller at the next showing";
}

TEST_F(PopupMenuTest, LosingActivationHidesTheMenuAndKeepsTheChoice)
{
    qo::Reference<TpPanePopupMenu> m = menu();
    m->setActiveIndex(2);
    m->popup(300, 400);
    ASSERT_TRUE(m->isVisible());
    m->window()->onActive(true);
    EXPECT_TRUE(m->isVisible());
    // Hiding on lost activation is not a choice, so the index set before the showing has to
    // survive it.
    m->window()->onActive(false);
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(m->activatedIndex(), 2);
}

TEST_F(PopupMenuTest, TheEntryUnderThePointerIsHighlightedAndAReleaseChoosesIt)
{
    qo::Reference<TpPanePopupMenu> m = menu();
    IndexLog activations, highlights;
    activations.listen(m->sigActivated);
    highlights.listen(m->sigHighlighted);
    m->popup(300, 400);
    TpPanePopupMenuImpl& w = *m->window();
    TpPanePopupMenuTextItemLayout* entry = w.textLayout(3);

    send(w, at(w, entry, 0, 0));
    EXPECT_EQ(w.hoverItem(), entry);
    // The highlight is read in three ways: from the rep's state, from the signal with the entry's
    // index, and from the colours of text and background.
    EXPECT_EQ(entry->itemRep()->state(), State::kOver);
    EXPECT_EQ(highlights.indexes, std::vector<int>{3});
    int rgba[4] = {0, 0, 0, 0};
    entry->textItem()->textRep()->color()->values().toInts(rgba, 1);
    EXPECT_EQ(std::vector<int>(rgba, rgba + 4), (std::vector<int>{255, 255, 255, 255})) << "white text";

    // Left of the select mark and of the text, the highlight shows alone.
    const Rectangle frame = w.getFrame();
    // The image has the size of the window's frame, so a region in the window's own space can
    // serve directly as pixel coordinates.
    qo::Reference<qoUI::Image> image = qoUIImageUtil::create(int(frame.width()), int(frame.height()));
    runUpdatePass(w, image.get(), {});
    Rectangle r;
    ASSERT_TRUE(TpPaneUtil::itemRegion(&w, entry, r));
    EXPECT_EQ(pixelAt(image.get(), int(r.x()) + 4, int(r.y() + r.height() / 2)), (Rgba{24, 141, 251, 255}));
    // Entry 0 is the counter-check at the same offset: the highlight colour must not be found on
    // an entry that the pointer is not over.
    Rectangle other;
    ASSERT_TRUE(TpPaneUtil::itemRegion(&w, w.textLayout(0), other));
    EXPECT_NE(pixelAt(image.get(), int(other.x()) + 4, int(other.y() + other.height() / 2)),
              (Rgba{24, 141, 251, 255}));

    // A press only changes the entry's state. The choice, its signal and the hiding of the menu
    // all wait for the release.
    send(w, at(w, entry, MouseEvent::kLeftButton, MouseEvent::kLeftButton));
    EXPECT_EQ(entry->itemRep()->state(), State::kPressed);
    EXPECT_TRUE(activations.indexes.empty());
    send(w, at(w, entry, MouseEvent::kLeftButton, 0));
    EXPECT_EQ(activations.indexes, std::vector<int>{3});
    EXPECT_EQ(m->activatedIndex(), 3);
    EXPECT_FALSE(m->isVisible());
}

TEST_F(PopupMenuTest, DisabledEntriesAndSeparatorsCannotBeChosen)
{
    qo::Reference<TpPanePopupMenu> m = menu();
    m->setTextItemDisable(1, true);
    IndexLog activations;
    activations.listen(m->sigActivated);
    m->popup(300, 400);
    TpPanePopupMenuImpl& w = *m->window();
    // A disabled text and a separator go through the same move, press and release that choose
    // entry 3 in the test above.
    qoUI::WindowLayoutItem* const unchoosable[] = {w.textLayout(1), w.separatorLayout(0)};
    for (qoUI::WindowLayoutItem* item : unchoosable) {
        SCOPED_TRACE(item->name().asChar());
        send(w, at(w, item, 0, 0));
        EXPECT_NE(w.hoverItem(), item);
        send(w, at(w, item, MouseEvent::kLeftButton, MouseEvent::kLeftButton));
        send(w, at(w, item, MouseEvent::kLeftButton, 0));
        EXPECT_TRUE(activations.indexes.empty());
        // The menu stays open too, so a click on such an item neither chooses nor dismisses.
        EXPECT_TRUE(m->isVisible());
    }
}

TEST_F(PopupMenuTest, TheSelectMarkFollowsTheActivatedEntryOnlyWhenTheMenuHasMarks)
{
    for (bool marks : {true, false}) {
        SCOPED_TRACE(marks);
        qo::Reference<TpPanePopupMenu> m = menu();
        m->setHaveSelectIcon(marks);
        m->setActiveIndex(2);
        m->popup(300, 400);
        TpPanePopupMenuImpl& w = *m->window();
        // Collects all entries that show a mark instead of asking for one, so a mark left behind
        // on the old entry would be seen as well.
        auto shownMarks = [&] {
            std::vector<int> shown;
            for (int i = 0; i < w.textLayoutCount(); ++i)
                if (w.textLayout(i)->selectIcon()->isVisible())
                    shown.push_back(i);
            return shown;
        };
        EXPECT_EQ(shownMarks(), marks ? std::vector<int>{2} : std::vector<int>{});
        // The menu is already up here, so the mark has to move from entry 2 to entry 4 without
        // another popup().
        m->setActiveIndex(4);
        EXPECT_EQ(shownMarks(), marks ? std::vector<int>{4} : std::vector<int>{});
    }
}

// A drop list of 148 x 23 at (10, 10) of the owner, with six modes in a
// menu 20 per entry: 6 x 20 + 2 x 7 = 134 high.
class DropListTest : public PopupMenuTest
{
protected:
    DropListTest()
    {
        list = new TpPaneDropList("blend", owner.get());
        list->setPos(10, 10);
        list->setFontSize(12);
        list->setFontName(wide("DejaVu Sans"));
        owner->rootLayout()->addItem(list.get());
        for (const char* mode : kModes)
            list->addTextToList(wide(mode));
        list->setListWidth(148);
        list->setListTextHeight(20);
        list->setListSeparatorHeight(1);
        list->setListFontSize(12);
        list->createTextItem();
        // Connected last, so that nothing sent while the list is being filled can end up in the
        // log.
        selections.listen(list->sigSelection);
    }
    std::string shown() const { return narrow(list->textItem()->textRep()->text()); }
    bool pressList()
    {
        // Inside the field, which spans x 10 to 158 and y 10 to 33 of the owner.
        MouseEvent e(qoLinear::Point2(20, 20), qoLinear::Point2(20, 20), qoLinear::Point2(20, 20),
                     MouseEvent::kLeftButton, MouseEvent::kLeftButton, 1, 0);
        e.setLocalPosEventValid();
        return list->onMouseEvent(e);
    }

    qo::Reference<TpPaneDropList> list;
    IndexLog selections;
};

TEST_F(DropListTest, TheFieldShowsTheChosenEntry)
{
    list->updateTextWithoutSendSig(-1);
    EXPECT_EQ(shown(), "Normal") << "with none chosen, the first";

    ASSERT_TRUE(pressList());
    // Read after the press, so that opening the menu does not count and the increase must come
    // from the choice.
    const int redraws = owner->redraws;
    list->popupMenu()->window()->activateItem(3);
    EXPECT_EQ(shown(), "Screen");
    EXPECT_EQ(selections.indexes, std::vector<int>{3});
    EXPECT_GT(owner->redraws, redraws);
    EXPECT_FALSE(list->popupMenu()->isVisible());

    list->setActiveIndex(5);
    EXPECT_EQ(shown(), "Screen") << "setActiveIndex alone keeps the field";
    // With -1 the field takes the text of the entry activated before, here 5, "Lighten". The
    // signal carries the -1 itself, and afterwards the menu has no activated index.
    list->updateText(-1);
    EXPECT_EQ(shown(), "Lighten");
    EXPECT_EQ(selections.indexes, (std::vector<int>{3, -1}));
    EXPECT_EQ(list->popupMenu()->activatedIndex(), -1);

    // An index of 0 or more picks that entry's text directly; the log keeps its two values because
    // this variant sends nothing.
    list->updateTextWithoutSendSig(2);
    EXPECT_EQ(shown(), "Add");
    EXPECT_EQ(selections.indexes, (std::vector<int>{3, -1}));
}

TEST_F(DropListTest, APressWhileTheMenuIsOpenOnlyClosesIt)
{
    ASSERT_TRUE(pressList());
    ASSERT_TRUE(list->popupMenu()->isVisible());
    const Rectangle opened = list->popupMenu()->window()->getFrame();
    // The owner moves between the two presses. Had the second press opened the menu again, its
    // frame would have followed the field, so an unchanged frame shows that it only closed.
    owner->setFrame(Rectangle(600, 300, 200, 60));
    ASSERT_TRUE(pressList());
    EXPECT_FALSE(list->popupMenu()->isVisible());
    EXPECT_EQ(list->popupMenu()->window()->getFrame(), opened);
}

TEST_F(DropListTest, TheMenuOpensLevelWithTheFieldOrUpwardAboveTheWorkAreasBottom)
{
    // The menu opens downward when the field's top less 134 stays inside the work area. At pane y
    // 500 that gives 399. At 20 it gives -81, so the menu stands on the field's bottom at 30. On
    // the second screen 300 gives 199, under the 240 where the work area starts, so the menu
    // stands at 310; 600 gives 499 and fits.
    const struct {
        const char* name;
        double paneX, paneY;
        int menuY;
    } cases[] = {
        // The field's top is pane y + 33, its bottom pane y + 10.
        {"room below", 100, 500, 500 + 33 - 134},
        {"near the primary screen's bottom", 100, 20, 20 + 10},
        {"a second screen whose work area starts at 240", 1700, 300, 300 + 10},
        {"room below on the second screen", 1700, 600, 600 + 33 - 134},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner->setFrame(Rectangle(c.paneX, c.paneY, 200, 60));
        ASSERT_TRUE(pressList());
        ASSERT_TRUE(list->popupMenu()->isVisible());
        const Rectangle frame = list->popupMenu()->window()->getFrame();
        EXPECT_EQ(frame.x(), c.paneX + 10);
        EXPECT_EQ(frame.y(), c.menuY);
        // Needed between cases, because a press while the menu is open would only close it and the
        // next case would find no menu.
        list->popupMenu()->hide();
    }
}

} // namespace
