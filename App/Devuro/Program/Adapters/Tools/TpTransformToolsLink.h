#pragma once

#include "TpToolsLink.h"

// How the layer actions and undo steps reach the layer transform tool: the
// tool manager's tool 4, and the quick transform tool (32) that drives it.
// Main thread only.
class TpTransformToolsLink : public TpToolsLink
{
public:
    bool hasTransformTool() override;
    bool isQuickTransformActive() override;
    void onQuickTransformClear() override;
    void onRedo(const TpTransformLayerCommand& command) override;
    void onUndo(const TpTransformLayerCommand& command) override;
    // The current layer (stack -2) placed where its text object says.
    void updateTextLayerOffset(int stack) override;
    bool performPaste(ilVQMemoryImg* image) override;
    void performInit() override;
    void onStart(TpTransformLayerAction& action) override;
    void onFinish() override;
    void onDown(float x, float y) override;
    void onDrag(float x, float y) override;
    void onUp(float x, float y) override;
    void bakeDownDrawingTools(bool commit) override;
};
