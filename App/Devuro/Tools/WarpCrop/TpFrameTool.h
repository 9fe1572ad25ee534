#pragma once

#include <memory>

#include "TpPenEvent.h"
#include "TpTool.h"
#include "TpToolStateKeyHandler.h"
#include "TpToolUndoHandler.h"

class TpPersistentLayerStackAction;
class WarpManip;
class qoTimer;

// What the warp and crop tools share: a frame of the warp manipulator over
// the canvas, driven by the tool manager's pen signals through a recorded
// action, nudged by the arrow keys, and ended from the event loop's next
// turn (never from inside the tool's own handlers), applying or cancelling
// the frame's work as the end asks.  Main thread only.
class TpFrameTool : public TpTool, public ITpToolStateKeyHandler, public ITpToolUndoHandler
{
public:
    TpFrameTool(TpDevuroToolManager* manager, bool compress);
    ~TpFrameTool() override;

    // Finishes the action, which ends the frame (applying it unless the end
    // asked otherwise), and hands it to the playback manager.  A drag still
    // under way first ends where the pen last was.
    bool exit() override;
    void pause() override;
    void resume() override;
    // Ends the frame now, applying it when asked, and leaves the tool.
    void BakeDown(bool apply) override;
    // The pen's gesture, to the action; a drag constrained as the tool says.
    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;

    // Shift re-anchors a constrained move; the arrows nudge the frame one
    // pixel (y up), one step per held key.
    bool onStateKeyDown(int command) override;
    bool onStateKeyUp(int command) override;

    // The manager's undo hook (the undo has run): an undo before any step
    // of the frame was undone ends the tool without applying.
    void onUndo() override;
    // Escape and the commands: ends the tool without applying.
    void cancel();
    // The frame is open.
    bool isReady() const;

    // Ends the tool, applying the frame when apply; deferred to the event
    // loop's next turn, or now.
    void terminateTool(bool apply, bool deferred);
    // The deferred end's timer, while one is set.  Tests only.
    qoTimer* terminationTimer() const { return m_timer.get(); }
    // The frame's manipulator.  Tests only.
    WarpManip& manipulator() { return *m_manip; }

protected:
    // Connects the pen signals to the handlers below, or disconnects them.
    void connectSignals(bool connect);
    // The pen's events go to the drag compressor, which hands them back to
    // onHandleDeferPen…; the base tool's compressor unless overridden.
    virtual void compressDown(const TpPenEvent& event) { deferPenDown(event); }
    virtual void compressDrag(const TpPenEvent& event) { deferPenDrag(event); }
    virtual void compressUp(const TpPenEvent& event) { deferPenUp(event); }
    // Whether the drag keeps to the manipulator's constraint: Shift alone.
    virtual bool constrainsDrag(const TpPenEvent& event) const;
    // Ends the manipulator's frame, applying its work when apply.
    virtual void doExit(bool apply) = 0;
    // A nudge moved the frame.
    virtual void onNudged() {}
    // A nudge's step ended.
    virtual void onNudgeEnded() {}
    // Records a nudge, or the end of the nudges' step, through the action,
    // which executes it with doNudge or doNudgeEnd.
    virtual void recordNudge(float dx, float dy) = 0;
    virtual void recordNudgeEnd() = 0;
    // Records that the frame ends without being applied, so that a replay
    // does not apply it.
    virtual void recordCancel() = 0;
    // Moves the frame by (dx, dy) pixels (y up), the first nudge opening
    // the step; and ends the step.
    void doNudge(float dx, float dy);
    void doNudgeEnd();

    // The frame has its handles and is open.
    bool manipulating() const;
    // Redraws the whole current canvas view.
    static void redrawView();
    // The part of the frame under the pen becomes the current one.
    void hover(const TpPenEvent& event);

    std::unique_ptr<WarpManip> m_manip;
    std::unique_ptr<TpPersistentLayerStackAction> m_action;
    bool m_applyOnFinish = true;
    bool m_undoSeen = false;
    bool m_dragging = false;
    bool m_nudging = false;
    bool m_overToolRing = false;
    bool m_exited = true;
    // The last pen position of a drag, so that an exit mid-drag ends it there.
    TpPenEvent m_lastPen;

private:
    void onPenDown(const TpPenEvent& event);
    void onPenDrag(const TpPenEvent& event) { compressDrag(event); }
    void onPenUp(const TpPenEvent& event) { compressUp(event); }
    void onPenMoveInAir(const TpPenEvent& event);
    void onPenMoveOverZavedu(const TpPenEvent& event);
    void cursorAt(const TpPenEvent& event) { DoCursor(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale); }
    void doTerminate();
    static void onTimer(qoTimer* timer, void* tool);

    std::unique_ptr<qoTimer> m_timer;
};
