#pragma once

#include "TpServiceRegistry.h"

// The shell's calls into the selection, fill, warp and crop tools: the fill
// tool (28), the crop tool (31), the classic selection tools, the mask-based
// selection tool (29) and the warp tool (23).  A call on a tool that does not
// exist does nothing; its questions answer false (0 for the types).
class SelectionToolsPort : public TpPort
{
public:
    // TpFloodFillTools: 0 solid, 1 linear, 2 radial.
    virtual int getCurrentFillToolType();
    virtual void setCurrentFillToolType(int type);
    virtual void updateFillUI();
    virtual void cancelFill(bool flag);

    // TpRectCropNew::cancel()
    virtual void cancelCrop();

    // TpSelect::isDragging() of the current tool, when it is a classic
    // selection or crop tool.
    virtual bool isSelectDragging();

    // TpSelectNew: shape types 0 rectangle, 2 lasso, 4 magic wand.
    virtual int getShapeType();
    virtual void setShapeType(int type);
    // The selection mode of the mask-based tool while it is the active
    // tool: 0 replace, 1 add, 2 remove.
    virtual void setOperationMode(int mode);
    virtual void cancelSelection();
    // Takes back the last point of a polyline in progress; whether it did.
    virtual bool deletePolylinePoint();
    virtual bool isRegionSelected();
    virtual bool isInProgressOfPolyline();
    // The menu operations, each recorded by the tool.
    virtual void onSelectAll();
    virtual void onDeselect();
    virtual void onInvertSelection();
    virtual void onCrop();

    // TpWarpTool: 0 scale, 1 distort.
    virtual void setWarpOperationMode(int mode);
    virtual void cancelWarp();
    // A new or opened document: when the mask-based selection tool is in
    // use, its mask is cleared and the record of copied images emptied
    // (TpSelectNew::clearMaskImg(nullptr), TpCopiedImageInfoManager).
    virtual void forgetMaskSelection();
};
