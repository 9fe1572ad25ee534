#pragma once

#include <map>
#include <vector>

#include <QString>

#include "TpCommandID.h"
#include "qoIString.h"

// Binds keys to commands: the built-in bindings, the user's own (from the
// hotkeys file), and the map from key to command that key handling asks.  A
// key is a key code: a Qt key (low 25 bits) with the Qt modifier bits Shift,
// Ctrl, Alt and Meta; 0 is no key.  The canvas view's key handling calls, for
// a press, isEnabled, allowRepeat, stopHotkey, then onMomentaryDown or
// onInstantaneous; for a release, isUpEnabled, then onMomentaryUp.  Held
// (momentary) commands run while their key is down; the others run once.
// Main thread only.
class TpHotkeyHandler
{
public:
    static constexpr int kShiftBit = 0x02000000;
    static constexpr int kCtrlBit = 0x04000000;
    static constexpr int kAltBit = 0x08000000;
    static constexpr int kMetaBit = 0x10000000;
    // Qt's key of the Alt and Shift modifiers alone, as the modifier changes
    // arrive.
    static constexpr int kAltKey = 0x01000023;
    static constexpr int kShiftKey = 0x01000020;

    using KeyList = std::vector<int>;
    using CommandMap = std::map<TpCommandID, KeyList>;

    // Starts with the built-in bindings.
    TpHotkeyHandler();
    virtual ~TpHotkeyHandler();

    // The platform's handler, made on first call (and kept in _theOne).
    static TpHotkeyHandler* makeMeTheOne();
    static TpHotkeyHandler* _theOne;

    // The built-in bindings, command to keys, the first key the main one.
    static const CommandMap& defaultHotkeys();

    void resetHotkeysToDefault();
    // Binds key as the command's main key: a new list, the first key
    // replaced, or appended to an empty list.  False for an id below 1.
    // Unless quiet the key map is rebuilt.  The key may stay bound to another
    // command too: the lower command id keeps it.
    bool updateHotkey(TpCommandID id, int key, bool quiet);
    // Rebuilds the key map from the bindings.
    void syncHotkeyCommandMap();
    const CommandMap& commandMap() const { return m_commandMap; }

    // The command's main key, 0 when none.
    int getCommandHotkey(TpCommandID id) const;
    // The command's keys; for a command without bindings, only the keys
    // shown for Play/Stop.
    KeyList getCommandHotkeys(TpCommandID id) const;
    int getDefaultCommandHotkey(TpCommandID id) const;
    // The command of a key, kCmdNone when unbound.
    TpCommandID commandOf(int key) const;

    bool isEnabled(int key) const;
    // Bound to a held command or to a state key that tools see released.
    bool isUpEnabled(int key) const;
    bool isMomentaryCommand(int key) const;
    // Auto-repeated presses of every other key are swallowed.
    bool allowRepeat(int key) const;

    // Key handling, as the canvas view calls it.
    virtual void onInstantaneous(int key);
    virtual void onMomentaryDown(int key);
    virtual void onMomentaryUp(int key);
    // Ends a held command (a new press came, the application lost focus);
    // true when the new press is to be swallowed.
    bool stopHotkey();

    // What the brush pad reads while it is dragged: the held command, or
    // kCmdNone.
    TpCommandID heldCommand() const { return m_heldCommand; }
    bool isHolding() const { return m_holding; }

    // Display texts of keys: "Spacebar" (localised) for the space key, else
    // the platform's text of the key sequence ("Ctrl+Z"); empty for 0.
    static qoString::IString getHotkeyString(int key);
    static QString getHotkeyQString(int key);
    // "Alt" for the colour picker; with all every key joined by "/",
    // otherwise the main key's.
    qoString::IString getHotkeyString(TpCommandID id, bool all) const;

    // Puts a hotkey text into a label: after its last tab, or in parentheses
    // at its end.  A trailing " (…)" is replaced only when it already holds a
    // hotkey text, so that a label's own words in parentheses stay.  An empty
    // text takes the hotkey part away.
    static qoString::IString updateHotkeyString(const qoString::IString& label, bool parenthesized,
                                                const qoString::IString& hotkeyText);
    static qoString::IString updateHotkeyString(const qoString::IString& label, bool parenthesized, int key);
    qoString::IString appendHotkeyString(const qoString::IString& label, bool parenthesized, TpCommandID id,
                                         bool all) const;

    static bool hasModifiers(int key);
    // False for 0 and the keys that cannot be bound (Escape, Tab, Return
    // and the system's keys), compared with their modifiers.
    static bool isValidHotkey(int key);

private:
    // Ends the held command, pausing tool back.
    void endHeldKey();
    // Whether key handling must not act now.
    bool isBusy() const;
    // Offers a state key to the active guide, else the current tool.
    static bool offerStateKey(TpCommandID command, bool down);

    bool m_holding = false;
    TpCommandID m_heldCommand = kCmdNone;
    std::map<int, TpCommandID> m_keyMap;
    CommandMap m_commandMap;
};
