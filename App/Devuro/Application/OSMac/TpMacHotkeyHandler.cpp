/*
 * Supplies the process's one hotkey handler and packs a key with its modifiers into one int.
 */
#include "TpMacHotkeyHandler.h"

TpHotkeyHandler* TpHotkeyHandler::makeMeTheOne()
{
    static TpMacHotkeyHandler sTheOne;
    _theOne = &sTheOne;
    return _theOne;
}

int TpMacHotkeyHandler::translateKey(int key, Qt::KeyboardModifiers modifiers)
{
    int bits = int(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (key) {
    case Qt::Key_Shift:
        bits &= ~int(Qt::ShiftModifier);
        break;
    case Qt::Key_Control:
        bits &= ~int(Qt::ControlModifier);
        break;
    case Qt::Key_Alt:
        bits &= ~int(Qt::AltModifier);
        break;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        bits &= ~int(Qt::MetaModifier);
        break;
    default:
        break;
    }
    // The modifier bits kept start at 0x02000000, above the key mask, so the two cannot overlap:
    // Ctrl+S is 0x53 | 0x04000000 = 0x04000053.
    return (key & 0x01FFFFFF) | bits;
}
