#pragma once

#include <Qt>

#include "TpHotkeyHandler.h"

// The platform's hotkey handler: the key code of a key event, for the hotkey
// editor and the canvas view.
class TpMacHotkeyHandler : public TpHotkeyHandler
{
public:
    // The event's key with its modifiers, less the keypad bit; a modifier key
    // carries no bit of its own (Shift alone is 0x01000020).  Ctrl is the
    // Ctrl key, Meta the Super key.
    static int translateKey(int key, Qt::KeyboardModifiers modifiers);
};
