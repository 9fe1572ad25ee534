#pragma once

#include <memory>

class ilSmartImage;
class TpSelectState;
struct TpXFormMatrix;

namespace qoUndo {
class Group;
}

// Stand-in: how the selection actions reach the selection tools (the
// rectangle selection, tool id 2; the lasso, 6; the classic rectangle crop,
// 14; the mask-based selection, 29), which are not built yet.  Each tool
// installs itself behind this link under its id (or the selection tools'
// issue calls the tools directly and removes the link).  Until then no tool
// is there: the question answers "none" and the calls do nothing.  Main
// thread only.
//
// The classic tools answer the first group of operations; the mask-based
// tool answers the pen steps, the undo group and the second group.
class TpSelectToolLink
{
public:
    static constexpr int kRectSelect = 2;
    static constexpr int kLassoSelect = 6;
    static constexpr int kRectCrop = 14;
    static constexpr int kSelectNew = 29;

    virtual ~TpSelectToolLink();

    virtual bool hasSelectTool();

    // A replayed gesture, step by step (points in screen coordinates).
    virtual void onStart();
    virtual void onEnd();
    virtual void onDown(float x, float y);
    virtual void onDrag(float x, float y);
    virtual void onUp(float x, float y);

    // Opens and closes the tool's undo group.
    virtual void newUndoOp(const char* name);
    virtual void finishUndoOp();

    // Classic tools.
    virtual bool isTransformMode();
    virtual void performBakeDown();
    virtual void performEndUpdation();
    // Pastes the clipboard's image (the replay passes none of its own).
    virtual void performPaste();
    virtual void performSelectAll();
    virtual void performCrop();
    // The selection's mask image and the layer's image before the selection
    // was lifted (null: none), as the undo steps put them.
    virtual void setSelMaskImg(ilSmartImage* image);
    virtual void setOrigLayerImg(ilSmartImage* image);
    // A copy of the selection as it is now (none without a tool), and a
    // saved one put back, as the selection's undo step does.
    virtual std::unique_ptr<TpSelectState> getSelectState();
    virtual void setSelectState(const TpSelectState& state);
    // The selection's transform, its current and previous matrices, as the
    // transform's undo step puts them; and the preview of the lifted pixels
    // moved to a matrix.
    virtual void setXForm(const TpXFormMatrix& current, const TpXFormMatrix& previous);
    virtual void updateProxyImage(const TpXFormMatrix& current);

    // The mask-based tool (select all and crop as above).
    virtual void performDeselect();
    virtual void performInvertSelection();
    virtual void performChangeShapeType(int shape);
    virtual void performChangeOperationMode(int mode);
    virtual void performChangeMagicWandUseAllLayers(bool all);
    virtual void performChangeMagicWandTolerance(int tolerance);
    // The selection moved by whole pixels, one step.
    virtual void performMoveSelection(int dx, int dy);
    // The selection's pixels to the clipboard, cut out of the layer,
    // copied (shallow: from the current layer; deep: from all layers
    // merged) or cleared.
    virtual void onCut();
    virtual void onCopy();
    virtual void onDeepCopy();
    virtual void onClear();
    // Closes a polyline in progress; with discard its points go first, as
    // before an undo or redo, whose steps it would otherwise outlive.
    virtual void endPolylineIfNecessary(bool discard);
    // Empties the selection mask, its undo steps in the group (null: none).
    virtual void clearMaskImg(qoUndo::Group* group);

    // The tool installed under the id, else none.
    static TpSelectToolLink& forTool(int toolId);
    // Borrowed; null removes it.
    static void install(int toolId, TpSelectToolLink* tool);
};
