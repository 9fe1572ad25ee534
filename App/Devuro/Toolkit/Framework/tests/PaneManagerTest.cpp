/*
 * Checks how the pane manager creates, hands out and closes its panes, and how TpPaneUtil's
 * helpers walk a layout tree. The manager cases register creators that build logging panes, fetch
 * the panes through the accessors and compare pointers, counts and the order of log entries. The
 * log is shared by the whole file and emptied when a fixture is constructed. The helper cases work
 * on one small clipped tree, whose coordinates run upwards from the bottom left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TpPane.h"
#include "TpPaneMgr.h"
#include "TpPaneUtil.h"
#include "qoUIError.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowRootLayout.h"
#include "qoUIWindowManager.h"

namespace {

using qoUI::Rectangle;
using qoUI::WindowLayout;
using qoUI::WindowLayoutItem;

// Kept outside the panes because their destructors write to it, and it is read after they are
// gone.
std::vector<std::string> s_log;

// A pane that writes its closing and its end to the log.
class LoggingPane : public TpPane
{
public:
    explicit LoggingPane(int slot) : m_slot(std::to_string(slot)) {}
    ~LoggingPane() override { s_log.push_back("delete " + m_slot); }
    void closeWindow() override
    {
        // Written before the base class closes the window, so this entry comes first even if
        // closing were to release the pane.
        s_log.push_back("close " + m_slot);
        TpPane::closeWindow();
    }

private:
    std::string m_slot;
};

class PaneManagerTest : public PaneFixture
{
protected:
    // Empties the log here rather than at the end of a case, so entries from panes deleted late in
    // an earlier one do not count.
    PaneManagerTest() { s_log.clear(); }

    // Returns a function that captures the slot and the address of the counter, not its value. The
    // counter must therefore outlive each call of that function.
    static TpPaneMgr::Creator creator(int slot, int* made = nullptr)
    {
        return [slot, made] {
            if (made)
                ++*made;
            qo::Reference<TpPane> pane(new LoggingPane(slot));
            // The pane is realized before it is handed over, so whoever fetches it gets one with
            // its window set up.
            pane->realizeWindow();
            return pane;
        };
    }
};

TEST_F(PaneManagerTest, ThirteenSlotsEachMadeOnceThroughItsCreator)
{
    TpPaneMgr& manager = TpPaneMgr::instance();
    using Accessor = std::function<TpPane*()>;
    const struct {
        const char* name;
        TpPaneMgr::ESlot slot;
        Accessor get;
    } accessors[] = {
        {"tool pane", TpPaneMgr::kToolPane, [&] { return manager.toolPane(); }},
        {"layer pane", TpPaneMgr::kLayerPane, [&] { return manager.layerPane(); }},
        {"test pane", TpPaneMgr::kTestPane, [&] { return manager.testPane(); }},
        {"notification pane", TpPaneMgr::kNotificationPane, [&] { return manager.notificationPane(); }},
        {"tool options", TpPaneMgr::kToolOptionsPanel, [&] { return manager.toolOptionsPanel(); }},
        {"timeline", TpPaneMgr::kTimelinePanel, [&] { return manager.timelinePanel(); }},
        {"colour palette", TpPaneMgr::kColorPalettePane, [&] { return manager.colorPalettePane(); }},
        {"news pane", TpPaneMgr::kBannerPane, [&] { return manager.bannerPane(); }},
        {"resize test pane", TpPaneMgr::kResizeTestPane, [&] { return manager.resizeTestPane(); }},
    };
    for (const auto& a : accessors) {
        // An accessor without a creator yields null, and that answer must not stick: the same
        // accessor has to deliver a pane once a creator is registered below.
        EXPECT_EQ(a.get(), nullptr) << a.name << " without a creator";
        int made = 0;
        EXPECT_TRUE(manager.registerCreator(a.slot, creator(a.slot, &made))) << a.name;
        TpPane* first = a.get();
        ASSERT_NE(first, nullptr) << a.name;
        EXPECT_EQ(a.get(), first) << a.name;
        EXPECT_EQ(manager.pane(a.slot), first) << a.name;
        // By now the pane was fetched three times, twice by accessor and once by slot number, and
        // the creator may have run only for the first.
        EXPECT_EQ(made, 1) << a.name;
    }
    // These four numbers and the nine named slots above make up 0 to 12. Registering for one of
    // them is refused, and its pane stays null.
    for (int empty : {1, 2, 5, 7}) {
        EXPECT_FALSE(manager.registerCreator(TpPaneMgr::ESlot(empty), creator(empty))) << empty;
        EXPECT_EQ(manager.pane(empty), nullptr) << empty;
    }
    // 13 is one past the last slot and -1 lies before the first; both must give null rather than
    // reach outside the table.
    EXPECT_EQ(manager.pane(13), nullptr);
    EXPECT_EQ(manager.pane(-1), nullptr);
}

TEST_F(PaneManagerTest, TheFakeMainWindowsEndClosesAndDeletesEveryPaneInSlotOrder)
{
    TpPaneMgr& manager = TpPaneMgr::instance();
    // Slots 12, 0 and 9 are registered and made in this order, so closing in the order 0, 9, 12
    // cannot come from the order of creation.
    for (TpPaneMgr::ESlot slot : {TpPaneMgr::kResizeTestPane, TpPaneMgr::kToolPane, TpPaneMgr::kTimelinePanel})
        manager.registerCreator(slot, creator(slot));
    manager.resizeTestPane();
    manager.toolPane();
    manager.timelinePanel();
    ASSERT_EQ(manager.toolPane()->parent(), main) << "panes are children of the fake main window";

    factory->setFakeMainWindow(nullptr); // the platform lets it go at shutdown
    // Each pane is deleted before the next one is closed. The delete entries also show that
    // nothing else still holds a reference, which is why the case keeps none itself.
    EXPECT_EQ(s_log, (std::vector<std::string>{"close 0", "delete 0", "close 9", "delete 9", "close 12",
                                               "delete 12"}));
    // Asks through existingPane, since an accessor such as toolPane() makes its pane on demand.
    for (int slot = 0; slot < TpPaneMgr::kSlotCount; ++slot)
        EXPECT_EQ(manager.existingPane(slot), nullptr) << slot;
}

TEST_F(PaneManagerTest, TheFakeMainWindowNeedsAnInstalledFactory)
{
    // Removes the factory set up by the fixture, so that the installation has nothing to create
    // the window with and must throw.
    factory.reset();
    EXPECT_THROW(TpPaneMgr::installFakeMainWindow(), qoUI::ImplError);
}

// A root of 200 x 200 with a clipping layout of 100 x 50 at (10, 10); its
// item of 40 x 40 stands at (0, 30), half above the clip's top.
struct ClippedTree
{
    ClippedTree()
    {
        window->rootLayout()->setSize(200, 200);
        clip->setFrame(Rectangle(10, 10, 100, 50));
        item->setFrame(Rectangle(0, 30, 40, 40));
        // Starts at y 60, beyond the clip's height of 50, so no part of it can show.
        outside->setFrame(Rectangle(0, 60, 10, 10));
        clip->addItem(item.get());
        clip->addItem(outside.get());
        window->rootLayout()->addItem(clip.get());
    }

    // The references are initialized before the constructor's body runs, which then only sizes and
    // links them. They also keep the parts alive for the pointers that the cases pass around.
    qo::Reference<TpPane> window{new TpPane()};
    qo::Reference<WindowLayout> clip{new WindowLayout("clip", WindowLayout::kVertical)};
    qo::Reference<WindowLayoutItem> item{new WindowLayoutItem("item")};
    qo::Reference<WindowLayoutItem> outside{new WindowLayoutItem("outside")};
};

TEST_F(PaneManagerTest, TheVisibleRegionOfAnItemIsThePartItsClipShows)
{
    ClippedTree tree;
    Rectangle itemRect, visible;
    ASSERT_TRUE(TpPaneUtil::itemVisibleRegion(tree.window.get(), tree.clip.get(), tree.item.get(), itemRect, visible));
    // The item's (0, 30) is added to the clip's (10, 10). In the window the item spans y 40 to 80
    // and the clip 10 to 60, so 20 of its 40 rows remain, counted from the item's own bottom edge.
    EXPECT_EQ(itemRect, Rectangle(10, 40, 40, 40));
    EXPECT_EQ(visible, Rectangle(0, 0, 40, 20)) << "the lower half, in the item's space";

    EXPECT_FALSE(
        TpPaneUtil::itemVisibleRegion(tree.window.get(), tree.clip.get(), tree.outside.get(), itemRect, visible))
        << "above the clip";
    qo::Reference<WindowLayoutItem> stranger(new WindowLayoutItem("stranger"));
    stranger->setFrame(Rectangle(0, 0, 5, 5));
    EXPECT_FALSE(TpPaneUtil::itemVisibleRegion(tree.window.get(), tree.clip.get(), stranger.get(), itemRect, visible))
        << "not in the tree";

    Rectangle region;
    EXPECT_EQ(TpPaneUtil::itemRegion(tree.window.get(), qoString::CString("item"), region), tree.item.get());
    // The region found by name is the item's full rectangle in the window, not cut by the clip.
    EXPECT_EQ(region, Rectangle(10, 40, 40, 40));
    EXPECT_EQ(TpPaneUtil::itemRegion(tree.window.get(), qoString::CString("nothing"), region), nullptr);
}

TEST_F(PaneManagerTest, UninitPosAndSizeLeavesTheItemsOfAKeptLayoutAlone)
{
    ClippedTree tree;
    qo::Reference<WindowLayout> other(new WindowLayout("other", WindowLayout::kHorizontal));
    qo::Reference<WindowLayoutItem> loose(new WindowLayoutItem("loose"));
    other->setFrame(Rectangle(120, 10, 50, 50));
    loose->setFrame(Rectangle(0, 0, 5, 5));
    other->addItem(loose.get());
    tree.window->rootLayout()->addItem(other.get());

    // Layouts to keep are listed by pointer. The cases below cover a kept layout and its contents,
    // and another layout and its contents, which are each treated differently.
    qo::vector<WindowLayout*> keep;
    keep.append(tree.clip.get());
    TpPaneUtil::uninitPosAndSize(*tree.window->rootLayout(), keep);
    EXPECT_FALSE(tree.clip->isPosSet()) << "a kept layout: its position";
    EXPECT_TRUE(tree.clip->isSizeSet()) << "but not its size";
    EXPECT_TRUE(tree.item->isPosSet() && tree.item->isSizeSet()) << "inside a kept layout";
    EXPECT_TRUE(tree.outside->isPosSet());
    EXPECT_FALSE(other->isPosSet() || other->isSizeSet()) << "another layout: both";
    EXPECT_FALSE(loose->isPosSet()) << "an item elsewhere: its position";
    EXPECT_TRUE(loose->isSizeSet()) << "an item keeps its size";
}

// Counts the calls and still passes each on to the base class, so the rep is reset as usual.
class CountingRep : public qoUI::WindowLayoutItemRep
{
public:
    CountingRep() : WindowLayoutItemRep("counting") {}
    void reset() override
    {
        ++resets;
        WindowLayoutItemRep::reset();
    }
    int resets = 0;
};

TEST_F(PaneManagerTest, ResetLayoutRepResetsEveryRepOnce)
{
    ClippedTree tree;
    qo::Reference<CountingRep> shared(new CountingRep()), own(new CountingRep());
    // Two items share one rep, so a walk that reset it once for each item would count 2. The clip
    // has a rep of its own to show that layouts are visited as well as items.
    tree.item->setItemRep(shared.get());
    tree.outside->setItemRep(shared.get());
    tree.clip->setItemRep(own.get());
    tree.item->setVisible(false); // a hidden item's images go too
    TpPaneUtil::resetLayoutRep(*tree.window->rootLayout());
    EXPECT_EQ(shared->resets, 1);
    EXPECT_EQ(own->resets, 1);
}

} // namespace
