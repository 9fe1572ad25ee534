// The tool bar's item registry over the program's configuration and the
// built-in hot keys: its items, the bar's list, the button images by flags,
// and the tooltips that follow rebound keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "TpHotkeyHandler.h"
#include "TpToolItems.h"
#include "qoRTBFunction.h"

namespace {

std::string text(const qoString::IString& s) { return s.asUTF8(nullptr); }

// The ids the registry signals.
struct TooltipListener
{
    explicit TooltipListener(TpToolItems& items)
    {
        // The callback stores this listener's address, so a listener has to stay where it was
        // built for as long as the registry may signal it.
        items.addCallback(new qoRTB::FunctionArgMember<unsigned int, TooltipListener>(this, &TooltipListener::heard),
                          client);
    }
    void heard(unsigned int id) { ids.push_back(id); }

    std::vector<unsigned int> ids;
    qoRTB::SignalClient client;
};

// The hot key handler and the registry are shared by the whole process, so both are reset before
// and after each test. A rebinding or an added item from one test would otherwise show up in the
// next.
class ToolItems : public ShellFolders
{
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        hotkeys().resetHotkeysToDefault();
        TpToolItems::resetInstance();
    }
    void TearDown() override
    {
        TpToolItems::resetInstance();
        hotkeys().resetHotkeysToDefault();
        ShellFolders::TearDown();
    }
    static TpHotkeyHandler& hotkeys() { return *TpHotkeyHandler::makeMeTheOne(); }
    static TpToolItems& items() { return TpToolItems::theOne(); }
};

TEST_F(ToolItems, RegistersTheBarsItemsAndListsTheBarLeftToRight)
{
    // Each comparison adds 0 or 1, so the sum counts the ids below 40 that have a command.
    int registered = 0;
    for (unsigned int id = 0; id < 40; ++id)
        registered += items().getCmdIdById(id) != kCmdNone;
    EXPECT_EQ(registered, 28);
    EXPECT_EQ(items().getCmdIdById(10), kCmdNone);

    std::vector<int> listed;
    for (int i = 0; i < items().getItemCount(); ++i)
        listed.push_back(int(items().getIdAt(i)));
    // The entries of -2 are separators. The 27 entries hold six of them and 21 buttons, so seven
    // of the 28 items counted above are registered but not on the bar.
    const std::vector<int> bar = {0,  1, -2, 4,  -2, 2,  26, -2, 3,  27, 21, 23, 5, -2,
                                  7,  8, 20, 24, 9,  -2, 22, 25, -2, 16, 17, 18, 19};
    EXPECT_EQ(listed, bar);

    // A separator is a placeholder: no image, no tooltip.
    qoString::IString icon, over, pressed;
    // The functions ending in At take a position on the bar, not an id; position 2 holds the first
    // separator.
    items().getImagesAt(2, icon, over, pressed);
    EXPECT_TRUE(icon.isEmpty() && over.isEmpty() && pressed.isEmpty());
    EXPECT_TRUE(items().getToolTipAt(2).isEmpty());
}

TEST_F(ToolItems, AButtonsPressedImageFollowsItsFlags)
{
    // Flags 11 and 10 differ only in the lowest bit: with it the pressed image is
    // bk_tool_press.png, without it the item's own icon. 72 and 20 share no bit, yet both give the
    // active image.
    struct Case
    {
        unsigned int flags;
        const char* pressed;
    } cases[] = {
        {11, "bk_tool_press.png"},  {32, "bk_tool_press.png"},  {33, "bk_tool_press.png"},
        {72, "bk_tool_active.png"}, {20, "bk_tool_active.png"}, {10, "tool_layerEditor.png"},
    };
    for (const Case& c : cases) {
        qoString::IString icon, over, pressed;
        items().getImages(0, c.flags, qoString::IString(L"tool_layerEditor"), icon, over, pressed);
        EXPECT_EQ(text(icon), "tool_layerEditor.png") << c.flags;
        EXPECT_EQ(text(over), "bk_tool_over.png") << c.flags;
        EXPECT_EQ(text(pressed), c.pressed) << c.flags;
    }
    // The outputs start as "x", so finding them empty proves that an empty image name clears all
    // three, even with flags 32, which gave a pressed image above.
    qoString::IString icon(L"x"), over(L"x"), pressed(L"x");
    items().getImages(0, 32, qoString::IString(), icon, over, pressed);
    EXPECT_TRUE(icon.isEmpty() && over.isEmpty() && pressed.isEmpty());
}

TEST_F(ToolItems, AnIdNotRegisteredHasNoTooltipCommandOrFlags)
{
    // 10 and 29 are gaps inside the range of registered ids, and 1000 lies far beyond it.
    for (unsigned int id : {10u, 29u, unsigned(TpToolIds::kSeparator), 1000u}) {
        EXPECT_TRUE(items().getToolTipById(id).isEmpty()) << id;
        EXPECT_EQ(items().getCmdIdById(id), kCmdNone) << id;
        EXPECT_EQ(items().getFlagsById(id), 0u) << id;
    }
    // Registered ids do answer, so the empty results above come from the missing ids and not from
    // getters that answer nothing.
    EXPECT_EQ(items().getFlagsById(TpToolIds::kRuler), 72u);
    EXPECT_EQ(items().getCmdIdById(TpToolIds::kSelect), kCmdSelectToo);
}

TEST_F(ToolItems, TheStartShowsTheBoundKeysInTheTooltips)
{
    // The key is rebound before this test first calls items(), and SetUp has reset the registry,
    // so the tooltip has to take Ctrl+U from the hot keys instead of keeping its built-in Ctrl+Z.
    hotkeys().updateHotkey(kCmdUndo, TpHotkeyHandler::kCtrlBit | 'U', false);
    EXPECT_EQ(text(items().getToolTipById(TpToolIds::kUndo)), "Undo (Ctrl+U)");
    EXPECT_EQ(text(items().getToolTipById(TpToolIds::kZoomRotateMoveCanvas)), "Zoom/Rotate/Move Canvas (Spacebar)");
    // Its key belongs to another command: the built-in text stays.
    EXPECT_EQ(text(items().getToolTipById(TpToolIds::kLassoSelect)), "Lasso Select (L)");
}

TEST_F(ToolItems, ARebindingRewritesTheLeftmostListedTooltipAndSignalsIt)
{
    TpToolItems& registry = items();
    // A second item of the Undo command at the bar's end.
    registry.createItem(99, 11, kCmdUndo, qoString::IString(L"tool_undo"), qoString::IString(L"Undo (Ctrl+Z)"));
    // Undo now sits at positions 0 and 27, so the cases below can tell the leftmost item from a
    // later one with the same command.
    registry.addItem(99);
    TooltipListener listener(registry);
    // The cases run in order on one registry, each starting from the tooltip the last one left.
    // Key 0 drops the bracketed part and signals id 0; binding Ctrl+Z again restores the text and
    // signals once more. The first case changes no text, so nothing is signalled.
    struct Case
    {
        const char* name;
        TpCommandID command;
        int key;
        const char* undoTip;
        std::vector<unsigned int> signalled;
    } cases[] = {
        {"the same key text", kCmdUndo, TpHotkeyHandler::kCtrlBit | 'Z', "Undo (Ctrl+Z)", {}},
        {"no key", kCmdUndo, 0, "Undo", {0}},
        {"a key again", kCmdUndo, TpHotkeyHandler::kCtrlBit | 'Z', "Undo (Ctrl+Z)", {0}},
        {"a command only an item off the bar runs", kCmdLassoSelect, 'K', "Undo (Ctrl+Z)", {}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that only the signals of that one update are compared.
        listener.ids.clear();
        registry.updateToolTipByCmdId(c.command, c.key);
        EXPECT_EQ(text(registry.getToolTipById(TpToolIds::kUndo)), c.undoTip) << c.name;
        EXPECT_EQ(listener.ids, c.signalled) << c.name;
    }
    // The item is registered but not listed on the bar, so rebinding its command to K left its
    // text alone.
    EXPECT_EQ(text(registry.getToolTipById(TpToolIds::kLassoSelect)), "Lasso Select (L)");
    EXPECT_EQ(text(registry.getToolTipById(99)), "Undo (Ctrl+Z)");
    // The list shows the registry's items themselves.
    registry.updateToolTipByCmdId(kCmdUndo, 0);
    // Position 0 holds the Undo item, so the text rewritten through the command is also what the
    // lookup by position returns.
    EXPECT_EQ(text(registry.getToolTipAt(0)), "Undo");
}

} // namespace
