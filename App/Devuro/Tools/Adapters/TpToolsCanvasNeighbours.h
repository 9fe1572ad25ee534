#pragma once

#include "TpShellCanvasNeighbours.h"

// The canvas view's neighbours once the tools are up: the controller's pen
// and view notices go out on the tool manager's signals, and its questions
// about tools are answered by the manager.  The rest is the shell's.
class TpToolsCanvasNeighbours : public TpShellCanvasNeighbours
{
public:
    void emitPenDown(const TpPenEvent& event) override;
    void emitPenDrag(const TpPenEvent& event) override;
    void emitPenUp(const TpPenEvent& event) override;
    void emitPenMoveInAir(const TpPenEvent& event) override;
    void emitPenFlip() override;
    void emitPenUnflip() override;
    void emitViewChange() override;
    void emitScrollBar(const TpScrollBarMessage& message) override;
    void emitUpdateScrollBars() override;
    void emitResize() override;

    bool isToolActive(int id) override;
    bool isToolFlagActive(int id) override;
    bool isMomentaryToolActive(int id) override;
    bool isAnyMomentaryToolActive() override;
    bool lineShapeToolIsActive() override;
    bool isFloodFillActive() override;
    bool overriddedDisplayFilter() override;
    bool isFakePenDown() override;
};

// Installs the tools' canvas neighbours for the rest of the process.  The
// program calls it at start-up, once the tool manager may be made.
void registerToolsAdapters();
