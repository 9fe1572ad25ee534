#pragma once

#include "ilTile.h"
#include "qoUndoCommand.h"

// A change of the canvas's size and origin, without scaling: the view
// transform and the stack's offset follow, so that the picture stays where
// it was on screen, and the canvas image takes the new size.  The cut of the
// layers to the new canvas is the engine's records in the same step.  The
// other canvas-wide commands share its static operations.
class TpCropCommand : public qoUndo::Command
{
public:
    // A "CropCommand" step (or one in the given group) from the old canvas
    // to the new; allowGrow false keeps the new canvas inside the old.  The
    // answer of the change; false, changing nothing, without an undo manager.
    static bool performCommand(const ilTile& oldTile, const ilTile& newTile, bool allowGrow, qoUndo::Group* group);

    bool commandDoIt() override;
    bool commandUndoIt() override;

    const ilTile& oldTile() const { return m_oldTile; }
    const ilTile& newTile() const { return m_newTile; }

    // Cuts every layer of the stack (-2: the current one) to its canvas, each
    // as an engine record of the open undo group, so that a canvas-wide
    // change moves only what shows; the current layer stays current.
    static void cropLayersToCanvas(int stack);
    // Moves the current stack's offset back by (dx, dy).
    static void updateImageOffset(int dx, int dy);
    // Gives the current stack a new canvas image of that size, which sets
    // the canvas's size; the view follows.
    static void resizeCanvasImage(int width, int height);
    // The current stack's canvas image's size; false without one.
    static bool canvasImageSize(int& width, int& height);
    // The canvas tile of the current stack.
    static ilTile canvasTile();

protected:
    // A size the engine refuses becomes at most 8192 a side; without
    // allowGrow the new canvas is cut to the old one.
    TpCropCommand(qoUndo::Group* group, const char* name, const ilTile& oldTile, const ilTile& newTile,
                  bool allowGrow);

    // From one canvas to the other: offsets, transform, canvas image.
    static bool move(const ilTile& from, const ilTile& to);

    ilTile m_oldTile;
    ilTile m_newTile;
};
