#pragma once

#include "qoAction.h"

// The user's undo, registered as "Undo": one step of the current document's
// history back.  Made by the menu, hotkey, marking-menu and tool-ring
// commands and handed to the playback manager like every action, so that a
// recording replays it.
class TpUndoAction : public qoAction
{
public:
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);

    // OnUndo; true.
    bool performAction() override;
    qoString::CString stringName() const override;

    // With the busy cursor, the layer pane still and the canvas kept from
    // redrawing, one step back; then the canvas is rebuilt when the step asks
    // for it and the pane refreshed once.  Nothing without a document or
    // with nothing to undo.
    static void OnUndo();
};

// The user's redo, registered as "Redo"; the counterpart of TpUndoAction.
class TpRedoAction : public qoAction
{
public:
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);

    // OnRedo; true.
    bool performAction() override;
    qoString::CString stringName() const override;

    static void OnRedo();
};
