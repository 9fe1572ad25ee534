#pragma once

#include "TpQuickTransformHost.h"
#include "TpTool.h"
#include "TpToolUndoHandler.h"
#include "qoReference.h"

class TpSelectNew;
class TpTransformLayerTool;
class ilImage;

// Tool 32: select and transform in one tool.  It has no pen handling of its
// own; it drives the selection tool (in classic mode, with the shape it
// remembers) until a selection is applied, then the layer transform tool on
// the lifted pixels until that transform ends, and back.  In entire-layer
// mode (the transform command) the whole current layer is transformed
// without a select phase.  The selection and its transform undo as one step.
// Main thread only.
class TpQuickTransformLayerTool : public TpTool, public ITpQuickTransformHost, public ITpToolUndoHandler
{
public:
    static constexpr unsigned kToolId = 32;
    enum EPhase : int { kSelect = 0, kTransform = 1 };

    explicit TpQuickTransformLayerTool(TpDevuroToolManager* manager);
    ~TpQuickTransformLayerTool() override;

    // The tool registered under its id, else null.
    static TpQuickTransformLayerTool* find();

    bool init() override;
    bool exit() override;
    void pause() override;
    void resume() override;
    void DoCursor(float, float) override {}
    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "QuickTransformLayerTool"; }
    void BakeDown(bool) override {}
    bool isPending() override { return false; }
    void commit() override {}

    EPhase phase() const { return m_phase; }
    void setPhase(EPhase phase);
    bool isEntireLayer() const { return m_entireLayer; }
    // Set by the command that starts a lasso quick transform.
    void setQuickShape(int shape) { m_quickShape = shape; }
    void setEntireLayer(bool entire) { m_entireLayer = entire; }
    int quickShape() const { return m_quickShape; }

    void switchToTransform() override;
    void returnToSelectPhase() override;
    // Leaves entire-layer mode for a fresh selection, the options bar kept.
    void switchBackFromTransform();
    // An undo that reaches the work before this tool, or its first step,
    // ends it.
    void onUndo() override;
    // Clear and Cut: the floating pixels are emptied (transform phase only).
    void onClear();
    // Copy: the floating pixels as transformed so far, x and y taking where
    // the image's origin lies on the canvas; null in the select phase.
    qo::Reference<ilImage> getTempLayerImage(int* x = nullptr, int* y = nullptr);
    void clearTempMaskingBoundary();
    void setKeepOptionsPanel(bool keep) { m_keepOptionsPanel = keep; }
    void deactivateOptionsPanel();

private:
    void optionsOn();
    static TpSelectNew& selectTool();
    static TpTransformLayerTool& transformTool();
    static int newestGroupId();

    EPhase m_phase = kSelect;
    int m_quickShape = 2;
    int m_savedSelectShape = 0;
    int m_startGroupId = -1;
    int m_handOverGroupId = -1;
    bool m_entireLayer = false;
    bool m_keepOptionsPanel = false;
};
