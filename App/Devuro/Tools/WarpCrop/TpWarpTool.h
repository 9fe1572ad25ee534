#pragma once

#include <array>
#include <memory>

#include "TpFrameTool.h"
#include "TpWarpToolLink.h"

class TpWarpController;
class TpWarpManipView;
class WarpCommandState;

// Tool 23: the warp tool.  A frame over the current layer (the layers
// selected together, or only the selected pixels, which are picked up and
// the selection cleared in one "ClearMask" step) whose corners, edges and
// inside are dragged to scale, turn and move it (mode 0, "Scale") or whose
// corners move freely (mode 1, "Distort"); the arrow keys nudge it.  The
// warp manipulator over the paint engine's mesh warp does the work, each
// finished change one step of the engine's preview group; Ok (or Return)
// applies the warp as one step, Cancel puts everything back.  Gestures run
// through the recorded "TpWarpAction", which calls back the link's
// operations (points in screen coordinates), live and in replay.  Main
// thread only.
class TpWarpTool : public TpFrameTool, public TpWarpToolLink
{
public:
    static constexpr unsigned kToolId = 23;
    enum EType : int { kScale = 0, kDistort = 1 };

    explicit TpWarpTool(TpDevuroToolManager* manager);
    ~TpWarpTool() override;

    // The tool registered under its id, else null.
    static TpWarpTool* find();

    bool init() override;
    // Also hides the options bar.
    bool exit() override;
    void DoCursor(float x, float y) override;
    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "WarpTool"; }
    // The frame was changed since the tool started.
    bool isPending() override;
    void commit() override;

    int getOperationMode() const { return m_mode; }
    // Recorded through the running action; stored for the next warp
    // without one.
    void setOperationMode(int mode);

    // The link: the action's steps, and the warp's undo steps.
    bool hasWarpTool() override { return true; }
    void onStart(TpWarpAction& action) override;
    void onFinish() override;
    void onDown(float x, float y) override;
    void onDrag(float x, float y) override;
    void onUp(float x, float y) override;
    void performSetOperationMode(int mode) override;
    void performNudge(float dx, float dy) override { doNudge(dx, dy); }
    void performNudgeEnd() override { doNudgeEnd(); }
    void performCancel() override { m_applyOnFinish = false; }
    void onRedo(const TpWarpCommand& command) override;
    void onUndo(const TpWarpCommand& command) override;
    using TpFrameTool::onUndo;

    // The view's resolution changed: the handles' pictures are loaded anew.
    void onResolutionChanged();
    TpWarpManipView& view() { return *m_view; }
    TpWarpController& optionsController() { return *m_options; }

private:
    void doExit(bool apply) override;
    void onNudged() override;
    void recordNudge(float dx, float dy) override;
    void recordNudgeEnd() override;
    void recordCancel() override;
    void doStart();
    void changed();
    void restore(WarpCommandState* state);
    // The frame's corners, x and y.
    std::array<float, 8> corners();

    std::unique_ptr<TpWarpManipView> m_view;
    std::unique_ptr<TpWarpController> m_options;
    int m_mode = kDistort;
    bool m_changed = false;
    std::array<float, 8> m_pressCorners{};
};
