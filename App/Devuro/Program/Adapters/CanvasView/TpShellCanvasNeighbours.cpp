/*
 * Passes the canvas controller's requests to the shell's services, looking each one up at the call
 * and keeping nothing itself. Key questions and key actions share one hotkey handler, so what a
 * key-down starts is known to the matching key-up and to heldCommand. Dropped files and heads-up
 * text need the documents and windows ports to be registered first.
 */
#include "TpShellCanvasNeighbours.h"

#include "DocumentsPort.h"
#include "WindowsPort.h"
#include "TpGestureInterpreter.h"
#include "TpHotkeyHandler.h"
#include "TpMultiTouchMgr.h"

namespace {

TpHotkeyHandler& hotkeys()
{
    // The handler is made at the first key call if nobody has made it yet. An existing one is used
    // as it is, because it carries the command now held.
    return TpHotkeyHandler::_theOne ? *TpHotkeyHandler::_theOne : *TpHotkeyHandler::makeMeTheOne();
}

} // namespace

bool TpShellCanvasNeighbours::isHotkeyEnabled(int key) { return hotkeys().isEnabled(key); }
bool TpShellCanvasNeighbours::isHotkeyUpEnabled(int key) { return hotkeys().isUpEnabled(key); }
bool TpShellCanvasNeighbours::isMomentaryCommand(int key) { return hotkeys().isMomentaryCommand(key); }
bool TpShellCanvasNeighbours::allowRepeat(int key) { return hotkeys().allowRepeat(key); }
bool TpShellCanvasNeighbours::stopHotkey() { return hotkeys().stopHotkey(); }
void TpShellCanvasNeighbours::onInstantaneous(int key) { hotkeys().onInstantaneous(key); }
void TpShellCanvasNeighbours::onMomentaryDown(int key) { hotkeys().onMomentaryDown(key); }
void TpShellCanvasNeighbours::onMomentaryUp(int key) { hotkeys().onMomentaryUp(key); }
int TpShellCanvasNeighbours::heldCommand() { return hotkeys().heldCommand(); }

void TpShellCanvasNeighbours::suspendGestures()
{
    TpMultiTouchMgr::theOne().getGestureInterpreter()->suspend();
}

void TpShellCanvasNeighbours::resumeGestures()
{
    TpMultiTouchMgr::theOne().getGestureInterpreter()->resume();
}

bool TpShellCanvasNeighbours::onDropFiles(const std::vector<qoString::IString>& paths)
{
    return tpPort<DocumentsPort>().onDropFiles(paths);
}

void TpShellCanvasNeighbours::showHUDText(const qoString::IString& text)
{
    tpPort<WindowsPort>().showHUDText(text);
}

void TpShellCanvasNeighbours::hideHUDText()
{
    tpPort<WindowsPort>().hideHUDText();
}
