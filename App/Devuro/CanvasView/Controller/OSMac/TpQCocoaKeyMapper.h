#pragma once

#include <QKeySequence>
#include <Qt>

class QKeyEvent;

// Key codes as hotkeys are stored and compared: Qt key codes with Qt's
// modifier bits, so that stored hotkey files of Qt codes keep working.
// Ctrl is the Control role; a modifier key pressed alone carries no bit of
// its own.
class TpQCocoaKeyMapper
{
public:
    // The key plus its modifier bits; an unknown key gives the bits alone.
    static int translateKey(int key, Qt::KeyboardModifiers modifiers);
    static int translateKey(const QKeyEvent* event);
    // The menu item's shortcut for a key code with modifier bits.
    static QKeySequence translateToCocoaKey(int key);
};
