#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "EventCompressHelper.h"
#include "TpCropToolLink.h"
#include "TpResumableTool.h"
#include "TpTool.h"
#include "TpToolStateKeyHandler.h"
#include "TpToolUndoHandler.h"
#include "ilTile.h"

class CropManipViewer;
class TpCropActionNew;
class TpCropController;
class TpCropEngine;
class WarpCommandState;
class WarpManip;
class qoTimer;

// Tool 31: the crop tool.  The user draws a rectangular frame over the
// canvas, moves it, resizes it by its corners and edges, nudges it with the
// arrow keys or types its size; Ok (or Return) crops the canvas to it,
// Cancel leaves the canvas as it was.  The frame is the warp manipulator's
// in crop mode over the crop engine, which records each change as a preview
// step and the crop as one "CropCommand" step.  Gestures run through the
// recorded "CropNew" action, which calls back the link's operations (points
// in screen coordinates), live and in replay.  The canvas view draws the
// frame from the tool's answers.  Main thread only.
class TpRectCropNew : public TpTool,
                      public ITpToolStateKeyHandler,
                      public ITpToolUndoHandler,
                      public TpCropToolLink,
                      public TpResumableTool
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
    bool exit() override;
    void pause() override;
    void resume() override;
    void DoCursor(float x, float y) override;
    unsigned getToolName() override { return kToolId; }
    const char* getToolNameString() const override { return "CropToolNew"; }
    void BakeDown(bool apply) override;
    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;
    // A frame that can be cropped to.
    bool isPending() override { return isCropRegionSelected(); }
    void commit() override;

    bool onStateKeyDown(int command) override;
    bool onStateKeyUp(int command) override;

    // The link: the action's steps, and the frame's undo steps.
    bool hasCropTool() override { return true; }
    void onStart(TpCropActionNew& action) override;
    void onFinish() override;
    void onDown(float x, float y) override;
    void onDrag(float x, float y) override;
    void onUp(float x, float y) override;
    void performResizeRegion(int width, int height) override;
    void onRedo(const TpCropCommandNew& command) override;
    void onUndo(const TpCropCommandNew& command) override;

    // The manager's undo hook (the undo has run): an undo past the frame's
    // first step ends the tool.
    void onUndo() override;
    // Escape and the commands: ends the crop without cropping.
    void cancel();
    bool isReady() const;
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

    // Ends the crop, cropping when apply; deferred to the event loop's next
    // turn, or now.
    void terminateTool(bool apply, bool deferred);
    // The deferred termination's timer, while one is set.  Tests only.
    qoTimer* terminationTimer() const { return m_timer.get(); }
    TpCropController& optionsController() { return *m_options; }

private:
    void connectSignals(bool connect);
    void onPenDown(const TpPenEvent& event);
    void onPenDrag(const TpPenEvent& event);
    void onPenUp(const TpPenEvent& event);
    void onPenMoveInAir(const TpPenEvent& event);
    void onPenMoveOverZavedu(const TpPenEvent& event);
    void hover(const TpPenEvent& event);
    void doStart();
    void doExit(bool apply);
    void doTerminate();
    void doTxnUpdate(WarpCommandState* state);
    void updateOptionPanel();
    // The frame's tile as the crop would make it; empty without a frame.
    ilTile frameTile() const;
    bool frameIsValidCrop() const;
    bool manipulating() const;
    void redrawView() const;
    static void onTimer(qoTimer* timer, void* tool);

    std::unique_ptr<CropManipViewer> m_view;
    std::unique_ptr<WarpManip> m_manip;
    std::unique_ptr<TpCropActionNew> m_action;
    std::unique_ptr<TpCropController> m_options;
    std::unique_ptr<qoTimer> m_timer;
    EventCompressHelper m_compressor;
    bool m_proportional = false;
    bool m_applyOnFinish = true;
    bool m_undoSeen = false;
    bool m_dragging = false;
    bool m_nudging = false;
    bool m_overToolRing = false;
    bool m_exited = true;
    bool m_newFrame = false;
    bool m_penDown = false;
    float m_startX = 0, m_startY = 0;
    float m_dragX = 0, m_dragY = 0;
    // The last pen position of a drag, so that an exit mid-drag ends it there.
    TpPenEvent m_lastPen;
};
