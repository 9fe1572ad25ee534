#pragma once

#include "SelectionToolsPort.h"

// The shell's calls into the selection tool (29): its shape, the polyline
// in progress, the menu's selection commands, and forgetting the selection
// for a new or opened document; and whether a classic selection tool (2, 6)
// is dragging; the fill tool's (28) type, its options' refresh and its
// cancel; the crop tool's (31) cancel, and the warp tool's (23) mode and
// cancel.  The options bar's refresh keeps the port's answer.
class TpSelectionToolsPortAdapter : public SelectionToolsPort
{
public:
    int getShapeType() override;
    void setShapeType(int type) override;
    // Only while the active tool is the mask-based selection tool.
    void setOperationMode(int mode) override;
    void cancelSelection() override;
    bool deletePolylinePoint() override;
    bool isRegionSelected() override;
    bool isInProgressOfPolyline() override;
    void onSelectAll() override;
    void onDeselect() override;
    void onInvertSelection() override;
    void onCrop() override;
    void forgetMaskSelection() override;
    bool isSelectDragging() override;
    int getCurrentFillToolType() override;
    void setCurrentFillToolType(int type) override;
    void updateFillUI() override;
    void cancelFill(bool deferred) override;
    void cancelCrop() override;
    void setWarpOperationMode(int mode) override;
    void cancelWarp() override;
};
