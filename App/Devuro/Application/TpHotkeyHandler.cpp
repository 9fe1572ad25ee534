/*
 * Maps keys to commands and carries out key presses, and writes hotkeys into labels. m_commandMap
 * holds the keys of each command and is what gets edited; m_keyMap is the reverse table used for
 * presses, and is rebuilt from it by syncHotkeyCommandMap. A press goes through onInstantaneous or
 * onMomentaryDown, a release through onMomentaryUp; m_holding and m_heldCommand link the press
 * with its release. State keys are offered to the snap guide or the tool before they count as
 * commands.
 */
#include "TpHotkeyHandler.h"

#include <QKeySequence>

#include "CanvasViewPort.h"
#include "DocumentsPort.h"
#include "EnginePort.h"
#include "GuideToolsPort.h"
#include "SelectionToolsPort.h"
#include "ToolsPort.h"
#include "TpApplication.h"
#include "TpCommandManager.h"
#include "qoNSString.h"
#include "qoResourceManager.h"

TpHotkeyHandler* TpHotkeyHandler::_theOne = nullptr;

namespace {

// Null while there is no application object; callers test the result before use.
TpCommandManager* applicationCommandManager()
{
    TpApplication* application = TpApplication::theOne();
    return application ? application->commandManager() : nullptr;
}

// Tool ids the key handling looks at.
constexpr int kBrushTool = 0;
constexpr int kRectSelectTool = 2;
constexpr int kTransformLayerTool = 4;
constexpr int kPanZoomTool = 5;
constexpr int kLassoTool = 6;
constexpr int kCropTool = 14;
constexpr int kFillTool = 28;

// A key is a Qt key code with the modifier bits added: Ctrl 0x04000000 and S 0x53 make 0x04000053.
// An unused second slot is 0 and is skipped when the map is built.
struct Binding
{
    int command;
    int keys[2];
};

// The built-in bindings, in the order they are built.
const Binding kDefaults[] = {
    {9000, {0x01000023}}, // Alt
    {9001, {0x01000020}}, // Shift
    {9005, {0x01000012}}, // Left
    {9006, {0x01000014}}, // Right
    {9007, {0x01000013}}, // Up
    {9008, {0x01000015}}, // Down
    {9004, {0x01000004, 0x01000005}}, // Return, Enter
    {9003, {0x01000000}}, // Escape
    {9009, {0x01000016}}, // PageUp
    {9010, {0x01000017}}, // PageDown
    {541, {0x0400004E}},  // Ctrl+N
    {542, {0x0400004F}},  // Ctrl+O
    {543, {0x04000053}},  // Ctrl+S
    {2000, {0x06000053}}, // Ctrl+Shift+S
    {2002, {0x06000050}}, // Ctrl+Shift+P
    {2003, {0x04000050}}, // Ctrl+P
    {2004, {0x04000051}}, // Ctrl+Q
    {2010, {0x0400002C}}, // Ctrl+,
    {532, {0x0400005A}},  // Ctrl+Z
    {533, {0x0600005A}},  // Ctrl+Shift+Z
    {538, {0x04000058}},  // Ctrl+X
    {535, {0x04000043}},  // Ctrl+C
    {536, {0x06000043}},  // Ctrl+Shift+C
    {537, {0x04000056}},  // Ctrl+V
    {534, {0x01000003}},  // Backspace
    {507, {0x04000041}},  // Ctrl+A
    {508, {0x04000044}},  // Ctrl+D
    {502, {0x00000020}},  // Space
    {2040, {0x00000049}}, // I
    {689, {0x0000004C}},  // L
    {688, {0x0000004D}},  // M
    {2022, {0x00000057}}, // W
    {2023, {0x06000049}}, // Ctrl+Shift+I
    {589, {0x00000056}},  // V
    {540, {0x00000043}},  // C
    {604, {0x00000052}},  // R
    {605, {0x00000045}},  // E
    {637, {0x00000046}},  // F
    {606, {0x00000058}},  // X
    {607, {0x00000059}},  // Y
    {690, {0x00000050}},  // P
    {590, {0x0400004C}},  // Ctrl+L
    {736, {0x04000047}},  // Ctrl+G
    {593, {0x04000045}},  // Ctrl+E
    {2070, {0x0800005B}}, // Alt+[
    {2071, {0x0800005D}}, // Alt+]
    {505, {0x00000053}},  // S
    {2080, {0x0000005B}}, // [
    {2081, {0x0000005D}}, // ]
    {2082, {0x00000042}}, // B
    {2083, {0x0000004F}}, // O
    {2084, {0x0000002F}}, // /
    {2100, {0x00000044}}, // D
    {2101, {0x0000004E}}, // N
    {501, {0x04000030}},  // Ctrl+0
    {500, {0x0C000030}},  // Ctrl+Alt+0
    {2155, {0x00000030}}, // 0
    {2156, {0x00000039}}, // 9
    {2157, {0x0900003D}}, // Alt+F14
    {2158, {0x0900003C}}, // Alt+F13
    {2502, {0x00000054, 0x01000001}}, // T, Tab
    {2500, {0x0400004A}}, // Ctrl+J
    {2501, {0x0C00004A}}, // Ctrl+Alt+J
    {2110, {0x0000002C}}, // ,
    {2111, {0x0000002E}}, // .
    {2115, {0x0800002E}}, // Alt+.
    {2120, {0x0200002C}}, // Shift+,
    {2121, {0x0200002E}}, // Shift+.
    {2550, {0x00000031}}, // 1
    {2551, {0x00000032}}, // 2
    {2552, {0x00000033}}, // 3
    {2553, {0x00000034}}, // 4
    {2554, {0x00000035}}, // 5
    {2555, {0x00000036}}, // 6
};

// Shown for Play/Stop while it has no binding of its own.
const int kPlayStopDisplayKeys[] = {0x01000005, 0x01000004}; // Enter, Return

// Keys that cannot be bound: the unknown key, Escape, Tab, Return and keys
// the system or the keyboard keeps for itself.
const int kRefusedKeys[] = {
    0x01FFFFFF, 0x01000000, 0x01000001, 0x01000004, 0x01000008, 0x01000009, 0x0100000B, 0x01000024,
    0x01000025, 0x01000026, 0x01000055, 0x01000058, 0x01000061, 0x01000062, 0x01000063, 0x01000064,
    0x01000070, 0x01000071, 0x01000072, 0x01000080, 0x01000081, 0x01000082, 0x01000083, 0x01000090,
    0x01000091, 0x01000092, 0x010000A0, 0x010000A1, 0x010000A2, 0x010000A3, 0x0100112B, 0x0100112C,
    0x0100117E, 0x01010000, 0x01020001, 0x01020002, 0x01020003, 0x01020004, 0x01020005, 0x01020006,
};

// The range test needs the arrow ids to stay consecutive; the default table has Left, Right, Up
// and Down as 9005 to 9008.
bool isStateKey(TpCommandID command)
{
    return command == kCmdAltKey || command == kCmdShiftKey || (command >= kCmdArrowLeft && command <= kCmdArrowDown);
}

bool isHoldMenuKey(TpCommandID command)
{
    return command >= kCmdHoldMenuFirst && command <= kCmdHoldMenuLast;
}

bool isBrushPadKey(TpCommandID command)
{
    return command >= kCmdChangeBrushProperties && command <= kCmdAdjustBrushSlant;
}

// Alt over the brush or the fill tool picks colours.
TpCommandID withColorPicker(TpCommandID command)
{
    // The answer depends on the tool that is current at the moment of the call, so a press and its
    // release can get different ones.
    const int tool = tpPort<ToolsPort>().currentTool();
    return command == kCmdAltKey && (tool == kBrushTool || tool == kFillTool) ? kCmdColorPicker : command;
}

// Key handling cannot act without a canvas view, or while its stack is busy.
bool viewIsUnavailable()
{
    CanvasViewPort& view = tpPort<CanvasViewPort>();
    return !view.hasCanvasView() || view.isLayerStackBusy();
}

} // namespace

TpHotkeyHandler::TpHotkeyHandler()
{
    resetHotkeysToDefault();
}

TpHotkeyHandler::~TpHotkeyHandler() = default;

const TpHotkeyHandler::CommandMap& TpHotkeyHandler::defaultHotkeys()
{
    // Built once, at the first call. The order within a binding is kept, and the first key is the
    // one that single-key queries report: T for 2502, which has T and Tab.
    static const CommandMap sDefaults = [] {
        CommandMap defaults;
        for (const Binding& binding : kDefaults)
            for (int key : binding.keys)
                if (key)
                    defaults[TpCommandID(binding.command)].push_back(key);
        return defaults;
    }();
    return sDefaults;
}

void TpHotkeyHandler::resetHotkeysToDefault()
{
    // Copies the defaults, so later edits leave them untouched.
    m_commandMap = defaultHotkeys();
    syncHotkeyCommandMap();
}

bool TpHotkeyHandler::updateHotkey(TpCommandID id, int key, bool quiet)
{
    if (id < 1)
        return false;
    // Creates the entry when the command has none. Only the first key is replaced: giving 2502 (T,
    // Tab) the key G leaves G and Tab.
    KeyList& keys = m_commandMap[id];
    if (keys.empty())
        keys.push_back(key);
    else
        keys.front() = key;
    // A quiet update leaves m_keyMap as it was, so the new key takes effect only after the next
    // syncHotkeyCommandMap; this spares a rebuild for each key when many are set.
    if (!quiet)
        syncHotkeyCommandMap();
    return true;
}

void TpHotkeyHandler::syncHotkeyCommandMap()
{
    // Rebuilt from nothing, so that replaced keys stop working. A key of 0 stands for no key and
    // gets no entry. emplace does not overwrite, so when two commands share a key, the one visited
    // later does not displace the earlier.
    m_keyMap.clear();
    for (const auto& entry : m_commandMap)
        for (int key : entry.second)
            if (key != 0)
                m_keyMap.emplace(key, entry.first);
}

int TpHotkeyHandler::getCommandHotkey(TpCommandID id) const
{
    const KeyList keys = getCommandHotkeys(id);
    return keys.empty() ? 0 : keys.front();
}

TpHotkeyHandler::KeyList TpHotkeyHandler::getCommandHotkeys(TpCommandID id) const
{
    const auto found = m_commandMap.find(id);
    if (found != m_commandMap.end())
        return found->second;
    // For display only: these keys are not in m_keyMap, so pressing them does not lead to
    // Play/Stop. Once the command has an entry of its own, the lookup above returns that instead.
    if (id == kCmdPlayStop)
        return KeyList(std::begin(kPlayStopDisplayKeys), std::end(kPlayStopDisplayKeys));
    return KeyList();
}

int TpHotkeyHandler::getDefaultCommandHotkey(TpCommandID id) const
{
    const CommandMap& defaults = defaultHotkeys();
    const auto found = defaults.find(id);
    return found == defaults.end() || found->second.empty() ? 0 : found->second.front();
}

TpCommandID TpHotkeyHandler::commandOf(int key) const
{
    // An unbound key gives kCmdNone, so callers need no separate check.
    const auto found = m_keyMap.find(key);
    return found == m_keyMap.end() ? kCmdNone : found->second;
}

bool TpHotkeyHandler::isEnabled(int key) const
{
    return m_keyMap.count(key) != 0;
}

bool TpHotkeyHandler::isUpEnabled(int key) const
{
    // Releases matter to momentary commands, which end then, and to state keys, whose release is
    // offered to the guide or tool.
    const TpCommandID command = commandOf(key);
    return TpCommandManager::isMomentaryCommand(command) || isStateKey(command);
}

bool TpHotkeyHandler::isMomentaryCommand(int key) const
{
    return TpCommandManager::isMomentaryCommand(commandOf(key));
}

bool TpHotkeyHandler::allowRepeat(int key) const
{
    // Repeating suits commands that move by a step, such as brush size, frames, canvas rotation
    // and arrows. Other commands, and unbound keys, run once per press.
    switch (commandOf(key)) {
    case kCmdSelectLowerLayer:
    case kCmdSelectUpperLayer:
    case kCmdDecreaseBrushSize:
    case kCmdIncreaseBrushSize:
    case kCmdPreviousFrame:
    case kCmdNextFrame:
    case kCmdAddKeyframe:
    case kCmdPreviousKeyframe:
    case kCmdNextKeyframe:
    case kCmdRotateCanvasRight:
    case kCmdRotateCanvasLeft:
    case kCmdRotateCanvasRightSmall:
    case kCmdRotateCanvasLeftSmall:
    case kCmdArrowLeft:
    case kCmdArrowRight:
    case kCmdArrowUp:
    case kCmdArrowDown:
        return true;
    default:
        return false;
    }
}

// ---- key handling ----------------------------------------------------------

void TpHotkeyHandler::endHeldKey()
{
    // Ends the momentary tool and forgets the key. Callers that still need the held command must
    // copy it beforehand.
    tpPort<ToolsPort>().deactivateMomentaryTool();
    m_holding = false;
    m_heldCommand = kCmdNone;
}

bool TpHotkeyHandler::isBusy() const
{
    if (viewIsUnavailable())
        return true;
    EnginePort& engine = tpPort<EnginePort>();
    if (engine.InOperation() || engine.InBrushStroke())
        return true;
    ToolsPort& tools = tpPort<ToolsPort>();
    const int tool = tools.currentTool();
    // A selection drag is asked about only while one of the three tools that can have one is
    // current.
    if ((tool == kRectSelectTool || tool == kLassoTool || tool == kCropTool) &&
        tpPort<SelectionToolsPort>().isSelectDragging())
        return true;
    return (tool == kTransformLayerTool || tool == kPanZoomTool) && tools.isToolActive(tool);
}

bool TpHotkeyHandler::offerStateKey(TpCommandID command, bool down)
{
    GuideToolsPort& guides = tpPort<GuideToolsPort>();
    // An active snap guide has the sole say: when it declines the key, the tool is not asked.
    if (guides.hasActiveSnapGuide())
        return down ? guides.onSnapGuideStateKeyDown(command) : guides.onSnapGuideStateKeyUp(command);
    ToolsPort& tools = tpPort<ToolsPort>();
    return down ? tools.onStateKeyDown(command) : tools.onStateKeyUp(command);
}

void TpHotkeyHandler::onInstantaneous(int key)
{
    if (key == 0 || viewIsUnavailable())
        return;
    // While a key is held, another press only ends that hold; its own command does not run.
    if (m_holding) {
        endHeldKey();
        return;
    }
    if (isBusy())
        return;
    const TpCommandID command = commandOf(key);
    // A state key that nobody takes goes on as an ordinary command, unless it is a momentary one.
    if (isStateKey(command) && offerStateKey(command, true))
        return;
    // Momentary commands are left to onMomentaryDown and onMomentaryUp, so they do not start
    // twice.
    if (TpCommandManager::isMomentaryCommand(command))
        return;
    if (TpCommandManager* commands = applicationCommandManager())
        commands->onCommand(command);
}

void TpHotkeyHandler::onMomentaryDown(int key)
{
    if (key == 0 || viewIsUnavailable() || !tpPort<DocumentsPort>().currentDevuroDocument())
        return;
    if (m_holding) {
        // Copied first because endHeldKey resets m_heldCommand.
        const TpCommandID held = m_heldCommand;
        endHeldKey();
        // A new press goes on only when the hold was a menu key, Alt or Shift. After Space,
        // pressing R just ends the Space hold. Alt that became the colour picker is held as
        // kCmdColorPicker, so it too swallows the next press.
        if (!isHoldMenuKey(held) && held != kCmdAltKey && held != kCmdShiftKey)
            return;
    }
    if (isBusy())
        return;
    TpCommandID command = commandOf(key);
    // Recorded before the key is handed on, so that the hold is known on the early returns below
    // as well.
    m_holding = true;
    m_heldCommand = command;
    if (isBrushPadKey(command)) {
        tpPort<ToolsPort>().onBrushPadHotKeyDown();
        return;
    }
    if (command == kCmdAltKey || command == kCmdShiftKey) {
        // The guide or tool comes first; Alt turns into the colour picker only when neither wants
        // it.
        if (offerStateKey(command, true))
            return;
        command = withColorPicker(command);
        // The translated command is stored, because the release compares against it.
        m_heldCommand = command;
    }
    if (TpCommandManager::isMomentaryCommand(command))
        if (TpCommandManager* commands = applicationCommandManager())
            commands->onMomentaryKeyDown(command);
}

void TpHotkeyHandler::onMomentaryUp(int key)
{
    if (key == 0 || viewIsUnavailable())
        return;
    // The hold is copied and cleared up front, so none of the returns below can leave it set.
    const bool wasHolding = m_holding;
    const TpCommandID held = m_heldCommand;
    m_holding = false;
    m_heldCommand = kCmdNone;

    TpCommandID command = commandOf(key);
    if (isBrushPadKey(command)) {
        tpPort<ToolsPort>().onBrushPadHotKeyUp();
        return;
    }
    const bool stateKey = isStateKey(command);
    if (stateKey) {
        // Arrow keys come through here too, not just Alt and Shift as on the press.
        if (offerStateKey(command, false))
            return;
        // The eye dropper is the current tool while Alt picks colours, so the
        // press decides what the release ends.
        command = wasHolding && held == kCmdColorPicker && command == kCmdAltKey ? kCmdColorPicker
                                                                                  : withColorPicker(command);
    }
    // State keys pass even when their command is not momentary; other keys have nothing to end.
    if (!stateKey && !TpCommandManager::isMomentaryCommand(command))
        return;
    ToolsPort& tools = tpPort<ToolsPort>();
    TpCommandManager* commands = applicationCommandManager();
    const bool handled = commands && commands->onMomentaryKeyUp(command);
    // The tool is ended here only when the released command is the held one and the command
    // manager has not dealt with it. For Alt over the brush, press and release both come out as
    // kCmdColorPicker, so they match.
    if (command == held && wasHolding && !handled)
        tools.deactivateMomentaryTool();
    if (command == kCmdZoomRotateMoveCanvas || command == kCmdTransformLayer)
        tools.reactivateShapeTools();
    tools.fakeMoveInAirEvent();
}

bool TpHotkeyHandler::stopHotkey()
{
    if (tpPort<CanvasViewPort>().isLayerStackBusy() || !m_holding)
        return false;
    // The hold ends in every case from here on, but the result is true only when it was not a menu
    // key, Alt or Shift.
    const TpCommandID held = m_heldCommand;
    endHeldKey();
    return !isHoldMenuKey(held) && held != kCmdAltKey && held != kCmdShiftKey;
}

// ---- display texts ---------------------------------------------------------

QString TpHotkeyHandler::getHotkeyQString(int key)
{
    if (key == 0)
        return QString();
    // Only Space alone gets the localized word; with a modifier it goes through QKeySequence like
    // the other keys.
    if (key == Qt::Key_Space)
        return qoNSString::stringWithIString(
            qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(L"Spacebar")));
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

qoString::IString TpHotkeyHandler::getHotkeyString(int key)
{
    return qoNSString::IString(getHotkeyQString(key));
}

qoString::IString TpHotkeyHandler::getHotkeyString(TpCommandID id, bool all) const
{
    // The picker is reached through Alt, which is bound to kCmdAltKey, so the text does not come
    // from the binding table.
    if (id == kCmdColorPicker)
        return qoString::IString(L"Alt");
    const KeyList keys = getCommandHotkeys(id);
    if (!all)
        return keys.empty() ? qoString::IString() : getHotkeyString(keys.front());
    QString joined;
    // Puts a slash between the keys, so 2502 reads "T/Tab" with the default keys.
    for (size_t i = 0; i < keys.size(); ++i)
        joined += (i ? QStringLiteral("/") : QString()) + getHotkeyQString(keys[i]);
    return qoNSString::IString(joined);
}

namespace {

// One key sequence written as the platform writes it, "Spacebar" or "Alt".
bool isHotkeyText(const QString& text)
{
    if (text.isEmpty())
        return false;
    // These two are accepted as they stand, because the test below is meant for texts that
    // QKeySequence writes itself.
    if (text == TpHotkeyHandler::getHotkeyQString(Qt::Key_Space) || text == QLatin1String("Alt"))
        return true;
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::NativeText);
    // Reading the text and writing it again must give the same text. "Ctrl+S" passes, while a word
    // that names no key, such as "Large", does not and stays part of its label.
    return sequence.count() == 1 && sequence[0] != 0 && sequence[0] != Qt::Key_unknown &&
           sequence.toString(QKeySequence::NativeText) == text;
}

} // namespace

qoString::IString TpHotkeyHandler::updateHotkeyString(const qoString::IString& label, bool parenthesized,
                                                      const qoString::IString& hotkeyText)
{
    const QString text = qoNSString::stringWithIString(label);
    const QString hotkey = qoNSString::stringWithIString(hotkeyText);
    int cut = -1;
    if (!parenthesized) {
        // In the tab form, whatever follows the last tab is taken as the old hotkey, without a
        // check.
        cut = text.lastIndexOf(QLatin1Char('\t'));
    } else if (text.endsWith(QLatin1Char(')'))) {
        int open = text.lastIndexOf(QLatin1String(" ("));
        const int start = open == -1 ? text.lastIndexOf(QLatin1Char('(')) : open;
        const int contentStart = open == -1 ? start + 1 : start + 2;
        // Example: "Save (Ctrl+S)" has 13 characters and " (" at 4, so contentStart is 6 and the 6
        // characters from there are "Ctrl+S"; the label is cut at 4 to "Save". Without the space,
        // "Save(Ctrl+S)" gives start 4 and contentStart 5, with the same result.
        if (start != -1 && isHotkeyText(text.mid(contentStart, text.length() - 1 - contentStart)))
            cut = start;
    }
    QString result = cut == -1 ? text : text.left(cut);
    // With an empty hotkey text the old hotkey is removed and nothing is added.
    if (!hotkey.isEmpty())
        result += parenthesized ? QStringLiteral(" (") + hotkey + QStringLiteral(")") : QStringLiteral("\t") + hotkey;
    return qoNSString::IString(result);
}

qoString::IString TpHotkeyHandler::updateHotkeyString(const qoString::IString& label, bool parenthesized, int key)
{
    // Key 0 has an empty text, so it just strips the label.
    return updateHotkeyString(label, parenthesized, getHotkeyString(key));
}

qoString::IString TpHotkeyHandler::appendHotkeyString(const qoString::IString& label, bool parenthesized,
                                                      TpCommandID id, bool all) const
{
    // Replaces a hotkey already recognized at the label's end, so a label can be refreshed after a
    // binding changes.
    return updateHotkeyString(label, parenthesized, getHotkeyString(id, all));
}

bool TpHotkeyHandler::hasModifiers(int key)
{
    // Tests modifier bits, not modifier keys: Ctrl+S has one, but Alt pressed alone is the key
    // code 0x01000023 and has none.
    return key & (kShiftBit | kCtrlBit | kAltBit | kMetaBit);
}

bool TpHotkeyHandler::isValidHotkey(int key)
{
    if (key == 0)
        return false;
    // The whole value is compared, modifiers included: Tab (0x01000001) is refused, Ctrl+Tab
    // (0x05000001) is not. updateHotkey does not make this check, so callers that take keys from
    // the user ask here first.
    for (int refused : kRefusedKeys)
        if (key == refused)
            return false;
    return true;
}
