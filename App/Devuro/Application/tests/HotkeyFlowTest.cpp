// Key handling over the fakes, in the order the canvas view calls the
// handler: held keys and the next press, Alt over the brush, the selection
// tool and the layer transform, presses while the canvas is busy, ending a
// held key, and auto-repeats.

#include <gtest/gtest.h>

#include <functional>

#include "CommandTestSupport.h"
#include "TpHotkeyHandler.h"

namespace {

using Calls = std::vector<std::string>;

// Key codes are written as plain numbers that match ASCII: 0x20 is Space, 0x31 the digit 1, 0x52
// the letter R and 0x42 the letter B. Other tests pass such codes inline, for example 0x56 for V.
constexpr int kSpace = 0x20;
constexpr int kOne = 0x31;
constexpr int kR = 0x52;
constexpr int kB = 0x42;
constexpr int kLeftBracket = 0x5B;

// Drives the handler the way a view would and checks the fakes' call log. The handler is a member
// of the fixture, so fresh() does not replace it. A key left held in one table row would still be
// held in the next, which is why the table loops end any hold themselves.
class ShellHotkeyFlow : public CommandTest
{
protected:
    // A key press as the canvas view hands it over: false when the key is
    // not the handler's.
    bool press(int key, bool autoRepeat = false)
    {
        // The order of the checks is part of what is tested. A key that is not enabled returns
        // false before anything changes, so it cannot end a key that is already held.
        if (!m_keys.isEnabled(key))
            return false;
        // A repeat that is not allowed still counts as handled. It returns true without running a
        // command, so the key does not go on to someone else.
        if (autoRepeat && !m_keys.allowRepeat(key))
            return true;
        // Only a first press ends a held key. An auto-repeat skips this step, because the repeats
        // of the held key itself would otherwise end its own hold. When stopHotkey() answers true
        // the press is used up, so the new key's command does not run.
        if (!autoRepeat && m_keys.stopHotkey())
            return true;
        if (m_keys.isMomentaryCommand(key))
            m_keys.onMomentaryDown(key);
        else
            m_keys.onInstantaneous(key);
        return true;
    }
    void release(int key)
    {
        // A release reaches the handler only when it says it wants one. Keys whose command ran at
        // once on the press need nothing here.
        if (m_keys.isUpEnabled(key))
            m_keys.onMomentaryUp(key);
    }
    // The Alt and Shift modifiers as they change.
    void modifierDown(int key)
    {
        // The answer is ignored on purpose of the flow: a modifier ends the held key but is never
        // swallowed by doing so, unlike a normal key in press().
        m_keys.stopHotkey();
        m_keys.onMomentaryDown(key);
    }
    void modifierUp(int key) { m_keys.onMomentaryUp(key); }

    TpHotkeyHandler m_keys;
};

TEST_F(ShellHotkeyFlow, HeldSpaceEndsAtTheNextPressWhichIsSwallowed)
{
    // Space is a momentary command: shape tools are closed first, then tool 5 takes over until the
    // hold ends. The fake move afterwards is part of the expected sequence.
    press(kSpace);
    EXPECT_EQ(calls(), (Calls{
                           "TpDevuroToolManager::deactivateShapeTools()",
                           "TpDevuroToolManager::activateMomentaryTool(5)",
                           "TpDevuroToolManager::fakeMoveInAirEvent()",
                       })) << lines(calls());
    EXPECT_EQ(m_keys.heldCommand(), kCmdZoomRotateMoveCanvas);
    m_shell->log.clear();
    // The press reports true although R does nothing. The single call that follows belongs to the
    // end of the Space hold, not to R.
    EXPECT_TRUE(press(kR));
    EXPECT_EQ(calls(), Calls{"TpDevuroToolManager::deactivateMomentaryTool()"}) << "no ruler: " << lines(calls());
    EXPECT_FALSE(m_keys.isHolding());
    EXPECT_EQ(m_shell->tools.currentTool(), 0) << "the brush is back";
}

// The counterpart of the Space test. stopHotkey() ends the marking menu hold but answers false, so
// press() carries on and R runs its own command in the same press.
TEST_F(ShellHotkeyFlow, HeldMarkingMenuKeyLetsTheNextPressThrough)
{
    press(kOne);
    EXPECT_EQ(calls(), (Calls{
                           "TpRazereVivaController::setMMIndex(5)",
                           "TpRazereVivaController::setShowMMOnDown(true)",
                       }));
    m_shell->log.clear();
    press(kR);
    // The first call ends the hold of key 1, and the other four are R starting tool 11. If the
    // hold were ended later, it could undo the tool that R has just started.
    EXPECT_EQ(calls(), (Calls{
                           "TpDevuroToolManager::deactivateMomentaryTool()",
                           "TpDevuroToolManager::bakeDownEditTools(true)",
                           "TpDevuroToolManager::deactivateShapeTools()",
                           "TpDevuroToolManager::activateBrushTool()",
                           "tool 11 init()",
                       })) << lines(calls());
    EXPECT_FALSE(m_keys.isHolding());
    m_shell->log.clear();
    // The hold is already over, yet the late release still has work to do: the menu flag set on
    // the press must be cleared. The momentary tool is not deactivated a second time.
    release(kOne);
    EXPECT_EQ(calls(), (Calls{
                           "TpRazereVivaController::setShowMMOnDown(false)",
                           "TpDevuroToolManager::fakeMoveInAirEvent()",
                       })) << lines(calls());
}

TEST_F(ShellHotkeyFlow, AltKey)
{
    struct Case
    {
        const char* name;
        std::function<void(TpFakeShell&)> setUp;
        Calls down, up;
    };
    // Each row gives a state and the exact calls expected for Alt down and Alt up. An empty list
    // is a check too: it says that the press must leave the tools alone.
    const Case cases[] = {
        {"over the brush it picks colours while held",
         [](TpFakeShell&) {},
         {"TpDevuroToolManager::activateMomentaryTool(7)", "TpEyeDropperTool::resetPickState()",
          "TpEyeDropperTool::pickColor()"},
         {"TpEyeDropperTool::finish()", "TpDevuroToolManager::fakeMoveInAirEvent()"}},
        {"over the fill tool too",
         [](TpFakeShell& s) { s.tools.m_currentTool = 28; },
         {"TpDevuroToolManager::activateMomentaryTool(7)", "TpEyeDropperTool::resetPickState()",
          "TpEyeDropperTool::pickColor()"},
         {"TpEyeDropperTool::finish()", "TpDevuroToolManager::fakeMoveInAirEvent()"}},
        {"over the pan tool it is only held",
         [](TpFakeShell& s) { s.tools.m_currentTool = 5; },
         {},
         {"TpDevuroToolManager::deactivateMomentaryTool()", "TpDevuroToolManager::fakeMoveInAirEvent()"}},
        {"the selection tool takes it first as a state key",
         [](TpFakeShell& s) {
             // Tool 29 is set to answer that it takes the state key. Alt then goes to the tool
             // alone, and neither the press nor the release touches the momentary tool.
             s.tools.m_currentTool = 29;
             s.tools.m_stateKeyHandlers[29] = true;
         },
         {"tool 29 onStateKeyDown(9000)"},
         {"tool 29 onStateKeyUp(9000)"}},
        {"a state-key tool that lets it pass",
         [](TpFakeShell& s) {
             // Here tool 23 is asked but declines. Alt is then held like over the pan tool, so the
             // release first goes to the tool and then also ends the hold.
             s.tools.m_currentTool = 23;
             s.tools.m_stateKeyHandlers[23] = false;
         },
         {"tool 23 onStateKeyDown(9000)"},
         {"tool 23 onStateKeyUp(9000)", "TpDevuroToolManager::deactivateMomentaryTool()",
          "TpDevuroToolManager::fakeMoveInAirEvent()"}},
        {"an active guide before the tool",
         [](TpFakeShell& s) {
             // The brush would take the key as well. Since only the snap guide appears in the log,
             // the row proves that the guide is asked first and that its answer ends the search.
             s.tools.m_stateKeyHandlers[0] = true;
             s.guideTools.m_snapGuide = true;
             s.guideTools.m_snapGuideStateKeys = true;
         },
         {"TpSnapTool::onStateKeyDown(9000)"},
         {"TpSnapTool::onStateKeyUp(9000)"}},
        {"the active layer transform ignores the press",
         [](TpFakeShell& s) {
             // Tool 4 is both current and active. The press starts no hold, which shows on
             // release: there is a fake move but no deactivateMomentaryTool().
             s.tools.m_currentTool = 4;
             s.tools.m_active.insert(4);
         },
         {},
         {"TpDevuroToolManager::fakeMoveInAirEvent()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Ends a hold left by the row before. The log is not cleared between here and the first
        // check, so such a hold would show up as an extra call.
        m_keys.stopHotkey();
        c.setUp(*m_shell);
        modifierDown(TpHotkeyHandler::kAltKey);
        EXPECT_EQ(calls(), c.down) << lines(calls());
        m_shell->log.clear();
        modifierUp(TpHotkeyHandler::kAltKey);
        EXPECT_EQ(calls(), c.up) << lines(calls());
    }
}

TEST_F(ShellHotkeyFlow, BusyCanvasIgnoresPresses)
{
    struct Case
    {
        const char* name;
        std::function<void(TpFakeShell&)> setUp;
    };
    // Each row sets one reason to be busy. The two classic tools need both the current tool and
    // the drag flag, and the pan tool must be current as well as active.
    const Case cases[] = {
        {"busy layer stack", [](TpFakeShell& s) { s.canvasView.m_layerStackBusy = true; }},
        {"engine operation", [](TpFakeShell& s) { s.engine.m_inOperation = true; }},
        {"engine stroke", [](TpFakeShell& s) { s.engine.m_inBrushStroke = true; }},
        {"dragging classic selection",
         [](TpFakeShell& s) {
             s.tools.m_currentTool = 2;
             s.selectionTools.m_dragging = true;
         }},
        {"dragging classic crop",
         [](TpFakeShell& s) {
             s.tools.m_currentTool = 14;
             s.selectionTools.m_dragging = true;
         }},
        {"active pan tool",
         [](TpFakeShell& s) {
             s.tools.m_currentTool = 5;
             s.tools.m_active.insert(5);
         }},
        {"no canvas view", [](TpFakeShell& s) { s.canvasView.m_canvasView = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.setUp(*m_shell);
        // The three keys cover different paths: R runs at once, Space holds a tool and B holds the
        // brush pad. Shift then goes in by the modifier route, which does not pass through
        // isEnabled().
        for (int key : {kR, kSpace, kB})
            press(key);
        modifierDown(TpHotkeyHandler::kShiftKey);
        EXPECT_TRUE(calls().empty()) << lines(calls());
        EXPECT_FALSE(m_keys.isHolding());
    }

    fresh();
    // The drag flag alone must not block keys. It counts only while tool 2 or 14 is current, so R
    // still runs here.
    m_shell->selectionTools.m_dragging = true; // the brush is current: not a classic selection
    press(kR);
    EXPECT_FALSE(calls().empty());
}

TEST_F(ShellHotkeyFlow, StoppingAHeldKey)
{
    struct Case
    {
        const char* name;
        std::function<void()> hold;
        bool swallows;
    };
    // The last value tells whether stopHotkey() uses up the press that ended the hold. Pan, the
    // layer transform and the brush pad do; marking menus, Shift and Alt let the press through.
    const Case cases[] = {
        {"nothing held", [] {}, false},
        {"pan", [this] { press(kSpace); }, true},
        {"layer transform", [this] { press(0x56); }, true},
        {"brush pad", [this] { press(kB); }, true},
        {"marking menu 2", [this] { press(0x33); }, false},
        {"Shift", [this] { modifierDown(TpHotkeyHandler::kShiftKey); }, false},
        {"Alt over the pan tool", [this] {
             m_shell->tools.m_currentTool = 5;
             modifierDown(TpHotkeyHandler::kAltKey);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        m_keys.stopHotkey();
        c.hold();
        m_shell->log.clear();
        EXPECT_EQ(m_keys.stopHotkey(), c.swallows);
        // The condition is read as a whole before the question mark, so every row except "nothing
        // held" expects the momentary tool to be deactivated. Swallowing the press and ending the
        // hold are separate results.
        EXPECT_EQ(calls(), c.swallows || std::string(c.name) != "nothing held"
                               ? Calls{"TpDevuroToolManager::deactivateMomentaryTool()"}
                               : Calls{})
            << lines(calls());
        EXPECT_FALSE(m_keys.isHolding());
        EXPECT_FALSE(m_keys.stopHotkey()) << "once";
    }

    fresh();
    press(kSpace);
    // The stack becomes busy only after the hold has begun. stopHotkey() must then refuse without
    // dropping the held command, so that a later call can still end it.
    m_shell->canvasView.m_layerStackBusy = true;
    EXPECT_FALSE(m_keys.stopHotkey()) << "a busy stack keeps the key held";
    EXPECT_TRUE(m_keys.isHolding());
}

TEST_F(ShellHotkeyFlow, BrushPadKeysAndTheHeldCommand)
{
    press(0x4F); // O: opacity
    EXPECT_EQ(calls(), Calls{"TpBrushResizePad::OnHotKeyDown()"});
    // The command has to stay readable for as long as the key is down, and the release below must
    // set it back to kCmdNone.
    EXPECT_EQ(m_keys.heldCommand(), kCmdChangeBrushOpacity) << "what the brush pad reads";
    m_shell->log.clear();
    release(0x4F);
    EXPECT_EQ(calls(), Calls{"TpBrushResizePad::OnHotKeyUp()"});
    EXPECT_EQ(m_keys.heldCommand(), kCmdNone);

    m_shell->log.clear();
    press(0x44); // D: diagonal lines
    release(0x44);
    EXPECT_EQ(calls(), (Calls{
                           "TpBrush::m_DiagonalConstraint = true",
                           "TpDevuroToolManager::fakeMoveInAirEvent()",
                           "TpBrush::m_DiagonalConstraint = false",
                           "TpDevuroToolManager::fakeMoveInAirEvent()",
                       })) << lines(calls());

    m_shell->log.clear();
    press(0x56); // V: the layer transform while held
    release(0x56);
    // The first five calls belong to the press and the last three to the release. Shape tools
    // closed on the way in are reactivated only after the momentary tool is gone.
    EXPECT_EQ(calls(), (Calls{
                           "TpDevuroToolManager::exitProblemModes(true)",
                           "TpDevuroToolManager::deactivateShapeTools()",
                           "TpDevuroToolManager::exitModalessTools()",
                           "TpDevuroToolManager::activateMomentaryTool(4)",
                           "TpDevuroToolManager::fakeMoveInAirEvent()",
                           "TpDevuroToolManager::deactivateMomentaryTool()",
                           "TpDevuroToolManager::reactivateShapeTools()",
                           "TpDevuroToolManager::fakeMoveInAirEvent()",
                       })) << lines(calls());

    m_shell->documents.m_document.reset();
    m_shell->log.clear();
    press(kSpace);
    EXPECT_TRUE(calls().empty()) << "no held command without a document";
}

TEST_F(ShellHotkeyFlow, AutoRepeats)
{
    // No first press comes before this repeat, so the call can only come from the repeat path.
    EXPECT_TRUE(press(kLeftBracket, true));
    EXPECT_EQ(calls(), Calls{"TpBrushResizeTool::resizeBrush(false)"}) << "brush size repeats";
    m_shell->log.clear();
    EXPECT_TRUE(press(kR, true));
    EXPECT_TRUE(calls().empty()) << "the ruler's key does not";
    EXPECT_TRUE(press(0x01000012, true)); // Left arrow: a state key no tool takes, so a command
    EXPECT_EQ(calls(), (Calls{
                           "TpDevuroToolManager::bakeDownEditTools(true)",
                           "TpLayerPaneController::handleMenuSelection(9005, false)",
                       })) << lines(calls());
    m_shell->log.clear();
    // Now the brush takes state keys. The same arrow goes to tool 0 and the layer command is not
    // run, so a tool comes before the command on repeats too.
    m_shell->tools.m_stateKeyHandlers[0] = true;
    EXPECT_TRUE(press(0x01000012, true));
    EXPECT_EQ(calls(), Calls{"tool 0 onStateKeyDown(9005)"});
    EXPECT_FALSE(press(0x4B, true)) << "an unbound key is not handled";
}

} // namespace
