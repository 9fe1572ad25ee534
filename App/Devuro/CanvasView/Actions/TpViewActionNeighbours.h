#pragma once

#include "PaintColor.h"

class TpPanZoomAction;

// What the view, brush, colour and editor actions ask of the tools, the
// brush windows, the colour editors and the panes, which are built apart from
// them.  The answers of this class are those of a program without them: no
// tool to drive, nothing captured, nothing visible, nothing to notify; the
// paint colour goes to the paint manager.  Each of those parts, as it comes
// up, installs neighbours that answer for it.  Main thread only.
class TpViewActionNeighbours
{
public:
    virtual ~TpViewActionNeighbours();

    static TpViewActionNeighbours& theOne();
    // Borrowed while installed; null puts the defaults back.
    static void install(TpViewActionNeighbours* neighbours);

    // ---- the pan-zoom tool (5), at screen points ---------------------------
    // During playback the tool's puck takes the action's puck offsets.
    virtual void panZoomBegin(TpPanZoomAction& action);
    virtual void panZoomFinish();
    virtual void panZoomDown(float x, float y);
    virtual void panZoomDrag(float x, float y);
    virtual void panZoomUp(float x, float y);
    // ---- the scroll tool (3) --------------------------------------------------
    virtual void performScroll(int orientation, int hitPart, float position);
    // ---- the brush resize tool (9) -----------------------------------------
    virtual void brushResizeStart(float x, float y);
    virtual void brushResizeDown(float x, float y);
    virtual void brushResizeDrag(float x, float y);
    virtual void brushResizeUp(float x, float y);

    // ---- the brush tool (0) ---------------------------------------------------
    virtual bool hasBrushTool();
    // Non-zero while the brush editor captures a stamp.
    virtual int captureMode();
    // The brush editor's capture warning (modal).
    virtual void showCaptureWarning();
    virtual void setAndEnqueueBrush(unsigned int id);
    virtual void toggleBrush();
    virtual void doFlip();
    virtual void doUnflip();
    virtual void setBrushColor(const PaintColor& colour);
    virtual void setLastNonEraser();
    virtual void setBrushColorJitter(float hue, float saturation, float lightness);
    // The brush palette, library and editor follow a brush change.
    virtual void notifyBrushChanged(int flags);
    virtual void resetPenPressureController();
    // Usage analytics of a chosen brush (bit 0 of the flags).
    virtual void reportBrushEvent(unsigned int id);

    // ---- colour ----------------------------------------------------------------
    // The engine's paint colour.
    virtual void setPaintColor(const PaintColor& colour);
    // The colour pad and the tool manager.
    virtual void notifyColorChanged(const PaintColor& colour, void* originator);
    // With a tool ring: the ring, the colour editors, the brush editor and
    // library and the marker-colour library.
    virtual void notifyColorEditors(const PaintColor& colour, void* originator);
    virtual void notifyColorJittersChanged(float hue, float saturation, float lightness, void* originator);
    virtual void setShowRandomSymbol(bool show);

    // ---- editors: 1 layer pane, 2 brush palette, 3 tool pane, 4 colour
    // editor, 5 marker-colour library ------------------------------------------
    virtual bool isEditorVisible(int which);
    virtual void showEditor(int which);
    virtual void hideEditor(int which);

private:
    static TpViewActionNeighbours* sm_installed;
};
