#pragma once

#include "SelectionToolsPort.h"

// The shell's calls into the selection tool (29): its shape, the polyline
// in progress, the menu's selection commands, and forgetting the selection
// for a new or opened document; and whether a classic selection tool (2, 6)
// is dragging; the crop tool's (31) cancel, and the warp tool's (23) mode
// and cancel.  The fill calls and the options bar's refresh keep the port's
// answers until those are built.
class TpSelectionToolsPortAdapter : public SelectionToolsPort
{
public:
    int getShapeType() override;
    void setShapeType(int type) override;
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
    void cancelCrop() override;
    void setWarpOperationMode(int mode) override;
    void cancelWarp() override;
};
