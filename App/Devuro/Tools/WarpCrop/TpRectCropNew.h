#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "EventCompressHelper.h"
#include "TpCropToolLink.h"
#include "TpFrameTool.h"
#include "TpResumableTool.h"
#include "ilTile.h"

class CropManipViewer;
class TpCropController;
class WarpCommandState;

// Tool 31: the crop tool.  The user draws a rectangular frame over the
// canvas, moves it, resizes it by its corners and edges, nudges it with the
// arrow keys or types its size; Ok (or Return) crops the canvas to it,
// Cancel leaves the canvas as it was.  The frame is the warp manipulator's
// in crop mode over the crop engine, which records each change as a preview
// step and the crop as one "CropCommand" step.  Gestures run through the
// recorded "CropNew" action, which calls back the link's operations (points
// in screen coordinates), live and in replay.  The canvas view draws the
// frame from the tool's answers.  Main thread only.
class TpRectCropNew : public TpFrameTool, public TpCropToolLink, public TpResumableTool
{
public:
    static constexpr unsigned kToolId = 31;
    // The canvases a crop may make.
    static constexpr int kMinSide = 16;
    static constexpr int kMaxSide = 30000;
    static constexpr std::int64_t kMaxPixels = 67108864;

    explicit TpRectCropNew(TpDevuroToolManager* manager);
    ~TpRectCropNew() override;

    // The tool registered under its id, else null.
    static TpRectCropNew* find();

    bool init() override;
    // Also hides the options bar.
    bool exit() override;
    void DoCursor(float x, float y) override;
    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "CropToolNew"; }
    // A frame that can be cropped to.
    bool isPending() override { return isCropRegionSelected(); }
    void commit() override;

    // The link: the action's steps, and the frame's undo steps.
    bool hasCropTool() override { return true; }
    void onStart(TpCropActionNew& action) override;
    void onFinish() override;
    void onDown(float x, float y) override;
    void onDrag(float x, float y) override;
    void onUp(float x, float y) override;
    void performResizeRegion(int width, int height) override;
    void performNudge(float dx, float dy) override { doNudge(dx, dy); }
    void performNudgeEnd() override { doNudgeEnd(); }
    void performCancel() override { m_applyOnFinish = false; }
    void onRedo(const TpCropCommandNew& command) override;
    void onUndo(const TpCropCommandNew& command) override;

    using TpFrameTool::onUndo;
    // TpResumableTool: a crop is open.
    bool isReadyToXform() const override { return isReady(); }

    // Records a size typed for the frame; nothing without a running action.
    void resizeRegion(int width, int height);
    bool isProportionalScale() const { return m_proportional; }
    void setProportionalScale(bool on) { m_proportional = on; }
    // The frame's size; the canvas's when there is no frame.
    void getSize(int& width, int& height) const;

    // A new frame is being drawn (its corners differ in x and in y).
    bool isSelecting() const;
    // There is a frame the canvas could be cropped to.
    bool isCropRegionSelected() const;
    // The frame's box on screen, ignoring rotation, grown by margin.
    ilTile getScreenSelectRegion(int margin) const;
    // The frame's outline on screen (x, y pairs, y downwards); the dragged
    // box while drawing, clipped to the canvas's edges.
    std::vector<float> getScreenSelectPts(bool drawing) const;

    TpCropController& optionsController() { return *m_options; }

private:
    // The crop's own compressor, slower than the base tool's.
    void compressDown(const TpPenEvent& event) override { m_compressor.handlePenDown(event); }
    void compressDrag(const TpPenEvent& event) override { m_compressor.handlePenDrag(event); }
    void compressUp(const TpPenEvent& event) override { m_compressor.handlePenUp(event); }
    bool constrainsDrag(const TpPenEvent& event) const override;
    void doExit(bool apply) override;
    void onNudgeEnded() override;
    void recordNudge(float dx, float dy) override;
    void recordNudgeEnd() override;
    void recordCancel() override;
    void doStart();
    void doTxnUpdate(WarpCommandState* state);
    void updateOptionPanel();
    // The frame's tile as the crop would make it; empty without a frame.
    ilTile frameTile() const;
    bool frameIsValidCrop() const;

    std::unique_ptr<CropManipViewer> m_view;
    std::unique_ptr<TpCropController> m_options;
    EventCompressHelper m_compressor;
    bool m_proportional = false;
    bool m_newFrame = false;
    float m_startX = 0, m_startY = 0;
    float m_dragX = 0, m_dragY = 0;
};
