// The command table: its labelled commands, the tooltips that show each
// command's current hotkey, and the signal that a hotkey text changed.

#include <gtest/gtest.h>

#include <vector>

#include "ShellTestSupport.h"
#include "TpCommandControls.h"
#include "TpHotkeyHandler.h"
#include "qoRTBFunction.h"

namespace {

TpCommandControls& table()
{
    return TpCommandControls::theOne();
}

// The bindings and the table are separate objects, so a test that changes a binding here then
// calls updateHotkeys on the table before it reads a tooltip.
TpHotkeyHandler& bindings()
{
    return *TpHotkeyHandler::makeMeTheOne();
}

std::string tooltip(int id)
{
    return toStd(table().getCommandTooltip(TpCommandID(id)));
}

// Keeps the ids the table signals.
class Changes
{
public:
    // m_client is declared after ids and is therefore destroyed before the vector that note()
    // writes to.
    Changes() { table().addCallback(new qoRTB::FunctionArgMember<int, Changes>(this, &Changes::note), m_client); }
    std::vector<int> ids;

private:
    void note(int id) { ids.push_back(id); }
    qoRTB::SignalClient m_client;
};

class ShellCommandTable : public ShellFolders
{
protected:
    // Both objects are shared by all tests, so keys bound by one test would still be there in the
    // next. The defaults go back first, then the table takes them over; the other order would
    // leave it with the old texts.
    void SetUp() override
    {
        ShellFolders::SetUp();
        bindings().resetHotkeysToDefault();
        table().updateHotkeys(true);
    }
};

TEST_F(ShellCommandTable, LabelledCommandsAndTheQuitLabel)
{
    int labelled = 0;
    // A non-empty label counts as 1. Starting at -1 takes in a negative id as well.
    for (int id = -1; id <= 20000; ++id)
        labelled += !table().getCommandEnLabel(TpCommandID(id)).isEmpty();
    EXPECT_EQ(labelled, 84);
    EXPECT_EQ(toStd(table().getCommandEnLabel(kCmdQuit)), "Quit (Inkmoor)") << "with the product's name";
    EXPECT_EQ(toStd(table().getCommandLabel(TpCommandID(503))), "Lasso Select") << "no translation: the English";
    EXPECT_EQ(toStd(table().getCommandEnLabel(TpCommandID(2115))), "Add keyframe (on next frame)");

    for (int id : {-1, 539, 9004, 9011, 10000, 2005}) {
        EXPECT_TRUE(table().getCommandEnLabel(TpCommandID(id)).isEmpty()) << id;
        EXPECT_TRUE(table().getCommandLabel(TpCommandID(id)).isEmpty()) << id;
        EXPECT_EQ(tooltip(id), "") << id;
        EXPECT_FALSE(table().updateHotkey(TpCommandID(id), 0x41, false)) << id;
    }
}

TEST_F(ShellCommandTable, TooltipsShowTheCurrentHotkey)
{
    EXPECT_EQ(tooltip(2022), "Magic Wand (W)");
    EXPECT_EQ(tooltip(533), "Redo (Ctrl+Shift+Z)");
    EXPECT_EQ(tooltip(2115), "Add keyframe (on next frame) (Alt+.)");
    EXPECT_EQ(tooltip(504), "Layers") << "no key";

    bindings().updateHotkey(TpCommandID(2022), 0, false);
    table().updateHotkeys(false);
    EXPECT_EQ(tooltip(2022), "Magic Wand") << "a cleared key leaves the label alone";
    // The low byte 0x57 is the letter W and the high byte holds the modifiers. 0x04000059 further
    // down reads Ctrl+Y, which leaves 0x02000000 for Shift here.
    bindings().updateHotkey(TpCommandID(2022), 0x06000057, false);
    table().updateHotkeys(false);
    EXPECT_EQ(tooltip(2022), "Magic Wand (Ctrl+Shift+W)") << "a new key makes a new tooltip";
}

TEST_F(ShellCommandTable, ColourPickerShowsAltUntilTheEditorGivesItAKey)
{
    bindings().updateHotkey(TpCommandID(2040), 0x4B, false);
    table().updateHotkeys(false);
    EXPECT_EQ(tooltip(2040), "Color Picker (Alt)") << "whatever key is bound";
    // Setting the key directly on the table gets past the fixed Alt text, but only until the next
    // updateHotkeys.
    ASSERT_TRUE(table().updateHotkey(TpCommandID(2040), 0x4B, false));
    EXPECT_EQ(tooltip(2040), "Color Picker (K)") << "the editor's key";
    table().updateHotkeys(false);
    EXPECT_EQ(tooltip(2040), "Color Picker (Alt)");
}

TEST_F(ShellCommandTable, OnlyChangedTextsAreSignalled)
{
    Changes changes;
    bindings().updateHotkey(TpCommandID(532), 0x04000059, false);
    // A quiet run still stores the new text, so the later run that may signal compares Ctrl+Y with
    // Ctrl+Y and stays silent.
    table().updateHotkeys(true);
    EXPECT_TRUE(changes.ids.empty()) << "quiet";
    EXPECT_EQ(tooltip(532), "Undo (Ctrl+Y)") << "but changed";
    table().updateHotkeys(false);
    EXPECT_TRUE(changes.ids.empty()) << "nothing changed since";

    bindings().updateHotkey(TpCommandID(532), 0x0400005A, false);
    table().updateHotkeys(false);
    EXPECT_EQ(changes.ids, std::vector<int>{532}) << "one binding changed, one signal";

    changes.ids.clear();
    // The result is true though W was already shown, so it does not tell whether the text changed.
    EXPECT_TRUE(table().updateHotkey(TpCommandID(2022), 0x57, false));
    EXPECT_TRUE(changes.ids.empty()) << "the same text";
    EXPECT_TRUE(table().updateHotkey(TpCommandID(2022), 0x58, true));
    EXPECT_TRUE(changes.ids.empty()) << "quiet";
    // Y is used because X was already stored quietly; X again would signal nothing.
    EXPECT_TRUE(table().updateHotkey(TpCommandID(2022), 0x59, false));
    EXPECT_EQ(changes.ids, std::vector<int>{2022});
}

} // namespace
