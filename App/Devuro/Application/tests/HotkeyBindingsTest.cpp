// Key bindings: the built-in table, the key map's rule for shared keys, the
// keys that cannot be bound, which keys repeat and which releases count, the
// display texts, labels with a hotkey in them, and key codes of key events.

#include <gtest/gtest.h>

#include <set>

#include "ShellTestSupport.h"
#include "TpCommandManager.h"
#include "TpHotkeyHandler.h"
#include "TpMacHotkeyHandler.h"

namespace {

// A key code is a key with modifier bits or-ed in: Ctrl+Z is 0x04000000 | 0x5A = 0x0400005A. The
// values match Qt's modifier flags, and special keys such as Tab (0x01000001) lie below the lowest
// of them, so the two parts never overlap.
constexpr int kShift = 0x02000000;
constexpr int kCtrl = 0x04000000;
constexpr int kAlt = 0x08000000;

std::string text(const qoString::IString& s)
{
    return toStd(s);
}

using ShellHotkeyBindings = ShellFolders;

TEST_F(ShellHotkeyBindings, BuiltInTable)
{
    const TpHotkeyHandler::CommandMap& defaults = TpHotkeyHandler::defaultHotkeys();
    EXPECT_EQ(defaults.size(), 74u);
    for (const auto& binding : defaults) {
        // The two commands with two keys are the ones checked by name after the loop: Return and
        // Enter for kCmdEnter, T and Tab for kCmdShowHideUI. Order matters, since the first key is
        // the one getCommandHotkey() gives.
        const size_t expected = binding.first == 9004 || binding.first == 2502 ? 2u : 1u;
        EXPECT_EQ(binding.second.size(), expected) << binding.first;
    }
    EXPECT_EQ(defaults.at(kCmdEnter), (TpHotkeyHandler::KeyList{0x01000004, 0x01000005}));
    EXPECT_EQ(defaults.at(kCmdShowHideUI), (TpHotkeyHandler::KeyList{0x54, 0x01000001}));

    TpHotkeyHandler handler;
    EXPECT_EQ(handler.commandOf(kCtrl | 0x5A), kCmdUndo);
    EXPECT_EQ(handler.commandOf(0x01000005), kCmdEnter) << "second keys are bound too";
    EXPECT_EQ(handler.commandOf(0x01000001), kCmdShowHideUI);
    // Nothing bound shows as kCmdNone when asked by key, and as 0 when asked by command, as for
    // 504 below.
    EXPECT_EQ(handler.commandOf(kCtrl | 0x4B), kCmdNone);
    EXPECT_EQ(handler.getCommandHotkey(kCmdEnter), 0x01000004);
    EXPECT_EQ(handler.getDefaultCommandHotkey(kCmdUndo), kCtrl | 0x5A);
    EXPECT_EQ(handler.getDefaultCommandHotkey(TpCommandID(504)), 0);
}

TEST_F(ShellHotkeyBindings, SharedKeysStayWithTheLowerCommand)
{
    TpHotkeyHandler handler;
    // A taken key is not refused. The command's own key list and the map from key to command are
    // separate: both commands list R, while the map names only the lower one.
    ASSERT_TRUE(handler.updateHotkey(TpCommandID(2022), 0x52, false)); // R, the ruler's key
    EXPECT_EQ(handler.commandOf(0x52), TpCommandID(604)) << "604 is lower than 2022";
    EXPECT_EQ(handler.getCommandHotkey(TpCommandID(2022)), 0x52) << "still bound to it";
    // Moving 604 to K must hand R on to the other command that still lists it, not just drop R
    // from the map.
    handler.updateHotkey(TpCommandID(604), 0x4B, false);
    EXPECT_EQ(handler.commandOf(0x52), TpCommandID(2022)) << "once the ruler is rebound";

    // Only the first key is replaced; a second key stays as it was, so {Return, Enter} becomes {J,
    // Enter}.
    handler.updateHotkey(kCmdEnter, 0x4A, false);
    EXPECT_EQ(handler.getCommandHotkeys(kCmdEnter), (TpHotkeyHandler::KeyList{0x4A, 0x01000005}));
    EXPECT_EQ(handler.commandOf(0x01000005), kCmdEnter) << "Enter stays";
    EXPECT_EQ(handler.commandOf(0x01000004), kCmdNone) << "Return is free";

    // With true as the last argument only the command's list changes. Until syncHotkeyCommandMap()
    // runs, L still leads to its former command, so a caller that updates quietly has to sync
    // afterwards.
    handler.updateHotkey(TpCommandID(504), 0x4C, true);
    EXPECT_EQ(handler.commandOf(0x4C), kCmdLasso) << "quiet: the key map waits";
    handler.syncHotkeyCommandMap();
    EXPECT_EQ(handler.commandOf(0x4C), TpCommandID(504));
    EXPECT_FALSE(handler.updateHotkey(TpCommandID(0), 0x4C, false));
    EXPECT_FALSE(handler.updateHotkey(kCmdNone, 0x4C, false));

    // The reset brings the key map back as well, with no sync call needed.
    handler.resetHotkeysToDefault();
    EXPECT_EQ(handler.commandOf(0x4C), kCmdLasso);
    EXPECT_EQ(handler.commandOf(0x01000004), kCmdEnter);
}

TEST_F(ShellHotkeyBindings, KeysThatCannotBeBound)
{
    // The rule judges the whole code, not just the key: Tab is refused but Shift+Tab passes, and
    // Enter passes where Return does not. It does not hold for the built-in table, which binds
    // both Tab and Return.
    const struct { int key; bool valid; const char* name; } cases[] = {
        {0, false, "no key"},
        {0x01000001, false, "Tab"},
        {kShift | 0x01000001, true, "Shift+Tab"},
        {0x01000000, false, "Escape"},
        {0x01000004, false, "Return"},
        {0x01000005, true, "Enter"},
        {0x01FFFFFF, false, "unknown key"},
        {0x01020006, false, "Zoom"},
        {0x01000080, false, "media play"},
        {kCtrl | 0x5A, true, "Ctrl+Z"},
        {0x20, true, "Space"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TpHotkeyHandler::isValidHotkey(c.key), c.valid) << c.name;
    // Only modifier bits count. The Alt key's own code, 0x01000023, has none, while 0x10000041 is
    // the Super bit 0x10000000 with A (0x41).
    EXPECT_FALSE(TpHotkeyHandler::hasModifiers(0x01000023)) << "the Alt key alone";
    EXPECT_TRUE(TpHotkeyHandler::hasModifiers(0x10000041));
}

TEST_F(ShellHotkeyBindings, RepeatsAndReleases)
{
    // Both sets hold command numbers, though the handler is asked by key. A command newly added to
    // the built-in table is expected neither to repeat nor to act on release unless it is listed
    // here.
    const std::set<int> repeating = {2070, 2071, 2080, 2081, 2110, 2111, 2115, 2120,
                                     2121, 2155, 2156, 2157, 2158, 9005, 9006, 9007, 9008};
    const std::set<int> released = {502,  589,  2040, 2082, 2083, 2084, 2100, 2101, 2550, 2551,
                                    2552, 2553, 2554, 2555, 9000, 9001, 9005, 9006, 9007, 9008};
    TpHotkeyHandler handler;
    for (const auto& binding : TpHotkeyHandler::defaultHotkeys()) {
        // The first key stands for the command. This needs first keys that no lower command
        // shares, or the handler would answer for that other command.
        const int key = binding.second.front();
        EXPECT_EQ(handler.allowRepeat(key), repeating.count(binding.first) == 1) << binding.first;
        EXPECT_EQ(handler.isUpEnabled(key), released.count(binding.first) == 1) << binding.first;
        EXPECT_EQ(handler.isMomentaryCommand(key), TpCommandManager::isMomentaryCommand(binding.first))
            << binding.first;
        EXPECT_TRUE(handler.isEnabled(key)) << binding.first;
    }
    // K has no command in the built-in table, so each query has to answer false for it.
    EXPECT_FALSE(handler.isEnabled(0x4B));
    EXPECT_FALSE(handler.isUpEnabled(0x4B));
    EXPECT_FALSE(handler.isMomentaryCommand(0x4B));
    EXPECT_FALSE(handler.allowRepeat(0x4B));
}

TEST_F(ShellHotkeyBindings, DisplayTexts)
{
    EXPECT_EQ(text(TpHotkeyHandler::getHotkeyString(0x20)), "Spacebar");
    EXPECT_EQ(text(TpHotkeyHandler::getHotkeyString(kCtrl | kShift | 0x5A)), "Ctrl+Shift+Z");
    EXPECT_EQ(text(TpHotkeyHandler::getHotkeyString(kAlt | 0x5B)), "Alt+[");
    EXPECT_EQ(text(TpHotkeyHandler::getHotkeyString(0)), "");
    EXPECT_EQ(TpHotkeyHandler::getHotkeyQString(kCtrl | 0x4E), QStringLiteral("Ctrl+N"));

    TpHotkeyHandler handler;
    // True asks for all the keys, joined by a slash, and false for the first alone. kCmdPlayStop
    // has a fixed text to show while it is unbound; once it is bound to P, that text gives way
    // even when all keys are asked for.
    EXPECT_EQ(text(handler.getHotkeyString(kCmdPlayStop, true)), "Enter/Return") << "shown without a binding";
    EXPECT_EQ(text(handler.getHotkeyString(kCmdPlayStop, false)), "Enter");
    EXPECT_EQ(text(handler.getHotkeyString(kCmdShowHideUI, true)), "T/Tab");
    EXPECT_EQ(text(handler.getHotkeyString(kCmdShowHideUI, false)), "T");
    EXPECT_EQ(text(handler.getHotkeyString(kCmdColorPicker, true)), "Alt");
    EXPECT_EQ(text(handler.getHotkeyString(TpCommandID(504), true)), "");
    handler.updateHotkey(kCmdPlayStop, 0x50, false);
    EXPECT_EQ(text(handler.getHotkeyString(kCmdPlayStop, true)), "P") << "its own binding";
}

TEST_F(ShellHotkeyBindings, HotkeyTextsInLabels)
{
    // A closing parenthesis group is replaced only if it reads as a hotkey: "(Alt+.)" and
    // "(Spacebar)" go, "(on next frame)" stays and the hotkey follows it. An unclosed "(soft" is
    // plain label text. An empty hotkey removes the old one together with its space or tab, and
    // "Zoom(Ctrl+0)" gains the missing space. Labels without parentheses carry the hotkey after a
    // tab.
    const struct { const wchar_t* label; bool parenthesized; const wchar_t* hotkey; const char* expected; } cases[] = {
        {L"Undo", true, L"Ctrl+Z", "Undo (Ctrl+Z)"},
        {L"Undo (Ctrl+Z)", true, L"Ctrl+Y", "Undo (Ctrl+Y)"},
        {L"Undo (Ctrl+Z)", true, L"", "Undo"},
        {L"Add keyframe (on next frame)", true, L"Alt+.", "Add keyframe (on next frame) (Alt+.)"},
        {L"Add keyframe (on next frame) (Alt+.)", true, L"Alt+,", "Add keyframe (on next frame) (Alt+,)"},
        {L"Add keyframe (on next frame)", true, L"", "Add keyframe (on next frame)"},
        {L"Pan (Spacebar)", true, L"P", "Pan (P)"},
        {L"Color Picker (Alt)", true, L"I", "Color Picker (I)"},
        {L"Zoom(Ctrl+0)", true, L"Ctrl+1", "Zoom (Ctrl+1)"},
        {L"Brush (soft", true, L"B", "Brush (soft (B)"},
        {L"Undo", false, L"Ctrl+Z", "Undo\tCtrl+Z"},
        {L"Undo\tCtrl+Z", false, L"Ctrl+Y", "Undo\tCtrl+Y"},
        {L"Undo\tCtrl+Z", false, L"", "Undo"},
        {L"Undo", false, L"", "Undo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(TpHotkeyHandler::updateHotkeyString(c.label, c.parenthesized, c.hotkey)), c.expected)
            << text(c.label) << " with " << text(c.hotkey);

    // This overload takes a key code and makes the text itself: Ctrl with 0x30 gives "Ctrl+0".
    // appendHotkeyString() below starts from a command and looks up its keys.
    EXPECT_EQ(text(TpHotkeyHandler::updateHotkeyString(L"Fit to View", true, kCtrl | 0x30)), "Fit to View (Ctrl+0)");
    TpHotkeyHandler handler;
    EXPECT_EQ(text(handler.appendHotkeyString(L"Enter", true, kCmdEnter, true)), "Enter (Return/Enter)");
}

TEST_F(ShellHotkeyBindings, KeyCodesOfKeyEvents)
{
    // A modifier key pressed by itself loses its own bit but keeps the others: Alt with Shift held
    // is 0x02000000 | 0x01000023 = 0x03000023. The keypad flag is dropped, so keypad 0 equals the
    // 0 of the main row, while keypad Enter stays apart from Return through its own key code.
    const struct { int key; Qt::KeyboardModifiers modifiers; int code; const char* name; } cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, kCtrl | 0x5A, "Ctrl+Z"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, kCtrl | kShift | 0x5A, "Ctrl+Shift+Z"},
        {Qt::Key_BracketLeft, Qt::AltModifier, kAlt | 0x5B, "Alt+["},
        {Qt::Key_0, Qt::KeypadModifier, 0x30, "keypad 0"},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x01000005, "keypad Enter"},
        {Qt::Key_Shift, Qt::ShiftModifier, 0x01000020, "the Shift key"},
        {Qt::Key_Alt, Qt::AltModifier, 0x01000023, "the Alt key"},
        {Qt::Key_Alt, Qt::AltModifier | Qt::ShiftModifier, kShift | 0x01000023, "Alt pressed with Shift held"},
        {Qt::Key_Control, Qt::ControlModifier, 0x01000021, "the Ctrl key"},
        {Qt::Key_A, Qt::MetaModifier, 0x10000041, "Super+A"},
        {Qt::Key_Space, Qt::NoModifier, 0x20, "Space"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TpMacHotkeyHandler::translateKey(c.key, c.modifiers), c.code) << c.name;
}

} // namespace
