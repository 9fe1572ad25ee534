/*
 * Packs a Qt key and its modifiers into the one integer by which hotkeys are compared, and unpacks
 * such an integer into a menu shortcut.
 */
#include "TpQCocoaKeyMapper.h"

#include <QKeyEvent>

int TpQCocoaKeyMapper::translateKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Flags outside these four are dropped, so a keypad 7 gives the same code as a plain 7.
    int bits = int(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (key) {
    case Qt::Key_Shift: bits &= ~int(Qt::ShiftModifier); break;
    case Qt::Key_Control: bits &= ~int(Qt::ControlModifier); break;
    case Qt::Key_Alt: bits &= ~int(Qt::AltModifier); break;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: bits &= ~int(Qt::MetaModifier); break;
    default: break;
    }
    if (key == Qt::Key_unknown || key == 0)
        return bits;
    // The mask keeps the key's low 25 bits, so modifier bits come from bits alone.
    return (key & 0x01FFFFFF) | bits;
}

int TpQCocoaKeyMapper::translateKey(const QKeyEvent* event)
{
    return event ? translateKey(event->key(), event->modifiers()) : 0;
}

QKeySequence TpQCocoaKeyMapper::translateToCocoaKey(int key) { return QKeySequence(key); }
