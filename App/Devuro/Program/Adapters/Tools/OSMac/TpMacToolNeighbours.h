#pragma once

#include "TpToolNeighbours.h"

// The tools' neighbours in the program: the tool manager's synthetic pen
// reaches the Qt canvas widget's controller, which takes it as a real press
// and release, the brush puck answers for itself once it is made, and the
// layer pane's questions go to the shell's panes.  The rest answers as the
// defaults do until the tool ring, the colour pad and the brush windows come
// up.
class TpMacToolNeighbours : public TpToolNeighbours
{
public:
    void fakePenDown(const TpPenEvent& event) override;
    void fakePenUp(const TpPenEvent& event) override;
    bool brushPadHandleEvent(const TpPenEvent& event) override;
    bool brushPadPenMoveInAir(const TpPenEvent& event) override;
    float brushPadOpacity() override;
    void setBrushPadOpacity(float opacity) override;
    void enableBrushPad(bool enabled) override;
    bool brushPadActivatingTool() override;
    void magnifierShown() override;
    // The shell's panes port: the tool bar's button of the tool.
    void activeToolPaletteIcon(int toolKind, bool active) override;
    // Where the selection tool's copy of these pixels came from.
    bool copiedImageOffset(ilVQMemoryImg* image, int& x, int& y) override;
    // The layer pane's selection and its transform question, through the
    // shell's panes while they have the layer pane; else the defaults.
    int multiSelectedLayerCount() override;
    bool anySelectedLayerLocked() override;
    void selectedLayers(qo::vector<int>& layers) override;
    bool canUseTransformTool() override;
    void removeTextLayerAndMergeBelow() override;
    // The brush editor follows the brush tool and its texture capture.
    void notifyBrushChanged(int flags) override;
    void beforeCaptureWarning() override;
    void captureEmptyWarning() override;
    void notifyCaptureChanged() override;
    // Through the main window's controller.
    void showMainWindow() override;
};
