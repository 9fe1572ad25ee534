#pragma once

// Stand-in: how documents and undo steps reach the layer pane and the tool
// pane, which are not built yet.  Their controllers are installed behind
// this link (or calls them directly and removes it).  Until something
// is installed there is no pane: the questions answer "none" and the calls
// do nothing.  Main thread only.
class TpPanesLink
{
public:
    virtual ~TpPanesLink();

    // Whether the layer pane controller exists.
    virtual bool hasLayerPane();
    // The layer pane's block counter: block adds one, unblock removes one
    // (not below 0); the unblock that reaches 0 with update refreshes the pane.
    virtual void setUpdatesBlocked(bool block, bool update);
    virtual void updateLayerPane(bool refreshAll);
    // The document's background colour or its switch changed.
    virtual void updateBackgroundLayer();
    // The active layer shown: of the current stack, or of a given stack.
    virtual void onActiveLayerChanged(int index);
    virtual void onActiveLayerChanged(int stack, int index);
    // The pane's next update clears its multiple selection.
    virtual void needClearMultiSelectedStatus(bool clear);
    // A layer just made in the shown stack gets the pane's new-layer name
    // ("Layer" and a number); without a pane it keeps the engine's.
    virtual void nameNewLayer(int layer);
    // The tool pane's undo and redo buttons follow the current undo manager.
    virtual void updateToolPaneUndoConnection();

    // The installed panes, else none.
    static TpPanesLink& theOne();
    // Borrowed; null removes them.
    static void install(TpPanesLink* panes);
};
