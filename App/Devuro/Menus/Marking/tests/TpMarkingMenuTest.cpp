/*
 * Checks how TpMarkingMenu turns eight command ids into items around a compass, and what it shows
 * when a command has no row or its brush is gone. The menu takes its items from the TpMMControls
 * table and shares them with it, while the radial items it draws hold their own tooltip. Brushes
 * and bindings therefore have to be set before the menu is constructed, and a later label change
 * reaches the tooltip only through updateLabel.
 */
#include "MarkingTestSupport.h"

#include "TpMMControls.h"
#include "TpMarkingMenu.h"

#include "BrushPreset.h"
#include "TpBrushManager.h"
#include "TpCommandID.h"
#include "TpHotkeyHandler.h"
#include "qoMarkImageItem.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using L = qoMarkingMenu::eLocation;

class TpMarkingMenuTest : public ::testing::Test
{
protected:
    void SetUp() override { resetMarkingState(); }
    void TearDown() override { resetMarkingState(); }

    // Copies the commands into a std::map keyed by compass number, so that a whole menu can be
    // compared with a literal. East is 0, north 4 and northwest 6, in steps of two.
    static std::map<int, unsigned> cmdsOf(const qoMarkingMenu& menu)
    {
        qo::map<L, unsigned int> cmds;
        menu.getCmds(cmds);
        std::map<int, unsigned> out;
        for (auto it = cmds.begin(); it != cmds.end(); ++it)
            out[it.key()] = it.value();
        return out;
    }
    // "(none)" marks a location without a radial item, as distinct from an item whose tooltip is
    // empty.
    static std::string tooltipAt(const qoMarkingMenu& menu, L location)
    {
        const qoMarkItem* radial = menu.markingMenu()->itemAtCompass(location);
        return radial ? utf8(radial->tooltip()) : "(none)";
    }
    static qo::Reference<BrushPreset> brush(const wchar_t* name)
    {
        qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
        preset->setName(name);
        return preset;
    }

    MarkingResources m_resources;
};

} // namespace

TEST_F(TpMarkingMenuTest, CommandsGoInListOrderAndAreVisitedClockwiseFromNorth)
{
    // The arguments read like the rows of a map: northwest, north, northeast, west, east,
    // southwest, south, southeast. So 500 lands at compass 6, 502 at 4 and 501 at 2.
    TpMarkingMenu menu(nullptr, 500, 502, 501, 607, 604, 606, 504, 605);
    EXPECT_EQ(cmdsOf(menu), (std::map<int, unsigned>{{0, 604}, {2, 501}, {4, 502}, {6, 500}, {8, 607}, {10, 606},
                                                     {12, 504}, {14, 605}}));
    // The radial items went in clockwise from north.
    std::vector<int> compasses;
    for (int i = 0; i < menu.markingMenu()->itemCount(); ++i)
        compasses.push_back(menu.markingMenu()->item(i)->position().compass());
    EXPECT_EQ(compasses, (std::vector<int>{4, 2, 0, 14, 12, 10, 8, 6}));
    EXPECT_EQ(tooltipAt(menu, qoMarkingMenu::kNorth), "Zoom/Rotate/Move Canvas (Spacebar)");
    EXPECT_EQ(tooltipAt(menu, qoMarkingMenu::kNorthWest), "Actual Size (Ctrl+Alt+0)");
    auto* east = dynamic_cast<qoMarkImageItem*>(menu.markingMenu()->itemAtCompass(0));
    ASSERT_NE(east, nullptr);
    EXPECT_EQ(utf8(east->normalImageName()), "tool_ruler.png");
    EXPECT_EQ(east->command(), 604);
}

TEST_F(TpMarkingMenuTest, CommandsTheTableCannotShow)
{
    struct Case { const char* name; bool pencil; unsigned expected; const char* tooltip; };
    // Command 1 has no row. With the pencil present the location takes over the pencil's command
    // 514; without it, a dummy item keeps the command asked for.
    const Case cases[] = {
        {"pencil's item while the pencil exists", true, 514, "Pencil"},
        {"stand-by item without it", false, 1, "Dummy"},
    };
    for (const Case& c : cases) {
        resetMarkingState();
        // Has to follow the reset, which restores the pencil, and precede the menu, whose
        // construction reads the table.
        if (!c.pencil)
            TpBrushManager::theOne().setPresetForTests(TpBrushManager::kPencil, nullptr);
        TpMarkingMenu menu(nullptr, 0, 1, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(cmdsOf(menu)[4], c.expected) << c.name;
        EXPECT_EQ(menu.markingMenu()->cmdAtCompass(4), int(c.expected)) << c.name;
        EXPECT_EQ(tooltipAt(menu, qoMarkingMenu::kNorth), c.tooltip) << c.name;
        EXPECT_EQ(menu.markingMenu()->itemCount(), 1) << c.name << ": 0 makes no item";
        EXPECT_EQ(menu.markingMenu()->cmdAtCompass(6), 0) << c.name;
    }
    // Relies on the last case above having left the table without a pencil; otherwise 77 would
    // show the pencil's item.
    TpMarkingMenu menu(nullptr, 0, 77, 0, 0, 0, 0, 0, 0);
    const qoMMIconItem* dummy = menu.item(qoMarkingMenu::kNorth);
    EXPECT_EQ(utf8(dummy->icon()), "Dummy");
    EXPECT_EQ(utf8(dummy->rolledOverIcon()), "Dummy");
    EXPECT_EQ(utf8(dummy->disabledIcon()), "Dummy");
}

TEST_F(TpMarkingMenuTest, CommandZeroLeavesALocationAsItIs)
{
    TpMarkingMenu menu(nullptr, 0, 532, 0, 0, 0, 0, 0, 0);
    menu.setIcon(qoMarkingMenu::kNorth, 0);
    EXPECT_EQ(cmdsOf(menu)[4], 532u);
    // The last argument is southeast, compass 14. The zero in second place leaves Undo at north,
    // and locations that were never filled are still listed, with command 0.
    menu.setCmds(0, 0, 0, 0, 0, 0, 0, 533);
    EXPECT_EQ(cmdsOf(menu), (std::map<int, unsigned>{{0, 0}, {2, 0}, {4, 532}, {6, 0}, {8, 0}, {10, 0}, {12, 0},
                                                     {14, 533}}));
}

TEST_F(TpMarkingMenuTest, AStockBrushThatIsGoneShowsTheFirstQuickBrush)
{
    struct Case { const char* name; std::vector<unsigned> brushes; unsigned expected; const char* tooltip; };
    // 509 stands for brush 5. When that is gone, the first quick brush steps in: brush 0 goes by
    // its stock command 514, while brush 12 has no stock command and is entered as 12 itself.
    const Case cases[] = {
        // 509 selects built-in brush 5.
        {"its brush is there", {0, 5, 10}, 509, "Brush five"},
        {"gone: the quick brush's stock command", {0, 10}, 514, "Pencil"},
        {"gone: a quick brush without one, by its id", {12, 13}, 12, "Brush twelve"},
    };
    const std::map<unsigned, const wchar_t*> names = {
        {0, L"Pencil"}, {5, L"Brush five"}, {10, L"Hard Eraser"}, {12, L"Brush twelve"}, {13, L"Brush 13"}};
    for (const Case& c : cases) {
        resetMarkingState();
        TpBrushManager& brushes = TpBrushManager::theOne();
        // The reset brings back brushes 0 and 10, so both are removed first and the case's own
        // list alone decides which brushes exist.
        brushes.setPresetForTests(0, nullptr);
        brushes.setPresetForTests(10, nullptr);
        for (unsigned id : c.brushes)
            brushes.setPresetForTests(id, brush(names.at(id)).get());
        TpMarkingMenu menu(nullptr, 509, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(cmdsOf(menu)[6], c.expected) << c.name;
        EXPECT_EQ(tooltipAt(menu, qoMarkingMenu::kNorthWest), c.tooltip) << c.name;
    }
}

TEST_F(TpMarkingMenuTest, ALabelChangeReachesTheTooltipThroughUpdateLabel)
{
    TpMarkingMenu menu(nullptr, 0, 532, 0, 0, 0, 0, 0, 0);
    qoMarkItem* north = menu.markingMenu()->itemAtCompass(4);
    // Cleared so that the dirty flag checked at the end can only come from the calls below.
    north->setDirty(false);
    TpMMControls::updateCommandLabel(kCmdUndo, TpHotkeyHandler::kCtrlBit | 'U');
    EXPECT_EQ(utf8(menu.item(qoMarkingMenu::kNorth)->text()), "Undo (Ctrl+U)") << "the label is shared";
    EXPECT_EQ(tooltipAt(menu, qoMarkingMenu::kNorth), "Undo (Ctrl+Z)") << "the drawn tooltip waits";
    menu.updateLabel(qoMarkingMenu::kNorth, kCmdUndo);
    EXPECT_EQ(tooltipAt(menu, qoMarkingMenu::kNorth), "Undo (Ctrl+U)");
    EXPECT_TRUE(north->isDirty());
    EXPECT_EQ(menu.markingMenu()->itemAtCompass(4), north) << "updated in place";
}

// A row removed while a menu shows its item leaves the item whole.
TEST_F(TpMarkingMenuTest, RowsRemovedUnderAShownItem)
{
    // remove is a plain function pointer, which the lambdas convert to because they capture
    // nothing. undoAfter is the command found at north once the menu is filled again with 532.
    struct Case { const char* name; void (*remove)(); unsigned undoAfter; };
    // Deleting the Undo row leaves the table built without it, so the refill gets the pencil, 514.
    // removeAll leaves the table unbuilt, so the refill builds it again and finds 532.
    const Case cases[] = {
        {"sDelDIY of the built-in row", [] { TpMMControls::sDelDIY(kCmdUndo); }, 514},
        {"sDelDIY of the custom brush", [] { TpMMControls::sDelDIY(10001); }, 532},
        {"removeAll", [] { TpMMControls::removeAll(); }, 532},
    };
    for (const Case& c : cases) {
        resetMarkingState();
        TpBrushManager::theOne().setPresetForTests(10001, brush(L"My ink").get());
        TpMarkingMenu menu(nullptr, 10001, 532, 0, 0, 0, 0, 0, 0);
        c.remove();
        // The menu's items have to keep text and icon after their rows are gone, so they cannot
        // depend on the table still holding them.
        EXPECT_EQ(utf8(menu.item(qoMarkingMenu::kNorth)->text()), "Undo (Ctrl+Z)") << c.name;
        EXPECT_EQ(utf8(menu.item(qoMarkingMenu::kNorth)->icon()), "tool_undo.png") << c.name;
        EXPECT_EQ(utf8(menu.item(qoMarkingMenu::kNorthWest)->text()), "My ink") << c.name;
        EXPECT_EQ(utf8(menu.item(qoMarkingMenu::kNorthWest)->icon()), "db_img") << c.name;
        // In the first case Undo has no row at this point, so both calls also have to cope with a
        // command the table no longer knows.
        TpMMControls::updateCommandLabel(kCmdUndo, TpHotkeyHandler::kCtrlBit | 'U');
        menu.updateLabel(qoMarkingMenu::kNorth, kCmdUndo);
        // Filled again, a removed built-in row falls back to the pencil
        // until the table is built anew.
        menu.setCmds(0, 532, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(cmdsOf(menu)[4], c.undoAfter) << c.name;
    }
}
