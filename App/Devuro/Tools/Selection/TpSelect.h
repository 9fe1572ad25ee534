#pragma once

#include <memory>

#include "TpResumableTool.h"
#include "TpSelectState.h"
#include "TpSelectToolLink.h"
#include "TpTool.h"
#include "TpXFormMatrix.h"
#include "ilSmartImage.h"
#include "ilTile.h"
#include "qoIString.h"
#include "qoReference.h"

class TpPenEvent;
class TpPuck;
class TpSelectActionBase;
class TpSelectionPuck;
class TpTransformPuck;
class TpXFormSelection;
class ilVQMemoryImg;

namespace qoUndo {
class Group;
}

// The base of the classic selection tools (the rectangle, 2, and the lasso,
// 6), kept for old recordings and tool commands.  The subclass builds the
// outline point by point; this class keeps the outline, its region and the
// state, lifts the selected pixels of the current layer into a temporary
// layer above it (a floating selection) previewed through the engine's
// proxy transform, offers a puck beside the selection whose drags move,
// scale, turn or resize it, and commits the floating pixels back into the
// layer.  Every gesture is one named undo group ending with the selection's
// own step.  Pen positions are view pixels, y upwards; the outline, region
// and pivot are layer-stack pixels; the matrices act on layer-stack pixels
// plus the stack's offset.  Main thread only.
class TpSelect : public TpTool, public TpSelectToolLink, public TpResumableTool
{
public:
    // 0 nothing, 1 drawing, 2 marquee, 3 marquee gesture, 4 floating,
    // 5 floating gesture.
    enum State : int { kNone = 0, kDrawing = 1, kMarquee = 2, kMarqueeGesture = 3, kFloating = 4, kFloatingGesture = 5 };
    static constexpr int kMaxPoints = 16384;

    explicit TpSelect(TpDevuroToolManager* manager);
    ~TpSelect() override;

    bool init() override;
    void initForPlayback() override {}
    bool exit() override;
    void pause() override;
    void resume() override;
    void DoCursor(float x, float y) override;
    void BakeDown(bool commit) override;
    void onHandleDeferPenDown(const TpPenEvent& event) override;
    void onHandleDeferPenDrag(const TpPenEvent& event) override;
    void onHandleDeferPenUp(const TpPenEvent& event) override;

    // The link: the action's steps and commands.
    bool hasSelectTool() override { return true; }
    void onStart() override;
    void onEnd() override;
    void onDown(float x, float y) override;
    void onDrag(float x, float y) override;
    void onUp(float x, float y) override;
    void newUndoOp(const char* name) override;
    void finishUndoOp() override;
    // Whether the action's bake-down commits: floating pixels are committed
    // whatever the lift mode (which a Select All or a Paste does not follow).
    bool isTransformMode() override { return m_state == kFloating || m_state == kFloatingGesture; }
    // Commits the floating pixels into the layer they came from.
    void performBakeDown() override;
    // Drops a marquee.
    void performEndUpdation() override;
    // Places the tool's own canvas overlays (the crop tool's button); the
    // others have none.
    virtual void updateOverlayPosition() {}
    // A pen down on the tool's button: with no selection it toggles the lift
    // mode; a marquee is lifted, floating pixels are committed and stay
    // selected as a marquee.  One "changeMode" step.
    void changeMode(float x, float y);
    void setSelMaskImg(ilSmartImage* image) override { m_maskImage = image; }
    void setOrigLayerImg(ilSmartImage* image) override { m_origLayerImage = image; }
    std::unique_ptr<TpSelectState> getSelectState() override;
    void setSelectState(const TpSelectState& state) override;
    void setXForm(const TpXFormMatrix& current, const TpXFormMatrix& inverse) override;
    void updateProxyImage(const TpXFormMatrix& matrix) override;

    // The edit commands.  Paste, Select All and Crop are recorded through
    // the action (nothing while a recording plays); each command is one
    // undo step, and a selection it finds is committed (floating) or
    // dropped (a marquee) first.
    void onPaste();
    void onSelectAll();
    void onCrop();
    void performPaste() override { performPaste(nullptr); }
    // The image (null: the clipboard's) floats in the middle of the part of
    // the canvas the view shows.  None, or one not of four channels or
    // beyond 30000 pixels a side or 67,108,864 pixels, is refused with an
    // alert before anything is allocated.
    void performPaste(ilVQMemoryImg* image);
    void performSelectAll() override;
    // Crops the canvas to the selection's region.
    void performCrop() override;
    // The selection's pixels of the current layer (floating: as they are
    // shown) to the clipboard; false with the message to show.
    bool copySelectionShallow(qoString::IString& message);
    // The canvas's flattened layers over the region, cut to the canvas.
    bool copySelectionDeep(const ilTile& region);
    void onCopy() override;
    void onDeepCopy() override;
    // Copies, and clears only what reached the clipboard.
    void onCut() override;
    // The selection's pixels cleared, or the whole layer without a selection.
    void onClear() override;

    bool isReadyToXform() const override { return m_state == kFloating; }
    void refreshProxyImage() override { updateProxyImage(m_xform); }

    bool isRegionSelected() const;
    // The marching ants' engine timer (every 60 ms while a selection is
    // shown); 0 while it does not run.
    int antsTimer() const { return m_antsTimer; }
    bool isReadyToUpdate() const { return m_state == kMarquee; }
    bool isDragging() const { return m_state == kDrawing || m_state == kMarqueeGesture || m_state == kFloatingGesture; }
    int state() const { return m_state; }
    bool getRegion(ilTile& region) const;
    const ilTile& region() const { return m_region; }
    const LassoPt* points(int& count) const;
    void getXForm(TpXFormMatrix& current, TpXFormMatrix& inverse) const;
    bool liftMode() const { return m_liftMode; }
    void setLiftMode(bool lift) { m_liftMode = lift; }
    // The outline in view pixels, y upwards (x, y pairs); empty with fewer
    // than two points.
    std::vector<float> screenSelectPoints() const;
    // The puck of the state (the floating one in 4, the marquee's in 2).
    TpSelectionPuck& selectionPuck() { return *m_selectionPuck; }
    TpTransformPuck& transformPuck() { return *m_transformPuck; }
    TpXFormSelection* gesture() const { return m_gesture.get(); }

    // The stored pivot of the scale and turn gestures.
    bool pivot(float& x, float& y) const;
    void setPivot(float x, float y);
    // Moves the outline, origin and stored pivot.
    void OffsetSelectionPoints(float dx, float dy);
    // Whether a layer-stack point is inside the selection, and whether it is
    // in or near it (64 view pixels along the axes, 46 diagonally).
    bool pointInSelection(float x, float y);
    bool inSelection(float x, float y);
    void reset();

    // Limits a layer-stack point to the canvas, its far edges included.
    static void clipCoords(float& x, float& y);

protected:
    virtual TpSelectActionBase* createAction() = 0;
    // Adds a pen position (view pixels) to the outline.
    virtual void AddPoint(float screenX, float screenY) = 0;
    // The selected pixels of the current layer and where they lie, with the
    // engine's selection mask and the layer's image saved first.
    virtual void getMoveSelectionImage(qo::Reference<ilSmartImage>& image, int& x, int& y) = 0;
    // The tool ring's picture of the tool.
    virtual const wchar_t* indicatorName() const = 0;
    virtual int plainCursor() const = 0;
    // Whether the current layer takes pen input (visible, unlocked, not text).
    bool acceptPoint() const;
    // Whether a view point is on the tool's button.
    virtual bool pointInButton(float, float) { return false; }

    // The engine's selection mask made the outline (kept as the tool's).
    void initSelMaskImg();
    // The current layer's image saved as it was before the lift.
    void initOrigLayerImg();
    // Makes the layer below the current one current; the former index.
    int setCurrentLayerToBelow();
    // Clears the lifted pixels out of the layer below the temporary layer.
    void clearLayerBelow();

    ilTile m_region{0, 0, 0, 0, 0, 1};
    float m_originX = 0, m_originY = 0;
    int m_count = 0;
    LassoPt m_points[kMaxPoints];
    qoUndo::Group* m_undoGroup = nullptr;

private:
    void connectSignals(bool connect);
    void onPenDown(const TpPenEvent& event);
    void onPenUp(const TpPenEvent& event);
    void onPenDrag(const TpPenEvent& event);
    void onPenMoveInAir(const TpPenEvent& event);
    void onPenOverZavedu(const TpPenEvent& event);

    void beginSelection(float lx, float ly, float x, float y);
    bool selectionIsTooSmall() const;
    // Lifts the selection into a floating one; the puck pops up at (x, y)
    // when the layer-stack point (testX, testY) lies outside it.
    void readyXFormSelection(float x, float y, float testX, float testY, bool popPuck);
    void insertImage(ilSmartImage* image, int x, int y);
    // The end of every bake-down: the engine's mask and the tool's images go.
    void finishBakeDown();
    void commitXForm();
    // The preview ended (a step of the group).
    void endProxy();
    // The preview ended and the temporary layer deleted.
    void deleteFloatingLayer();
    // The step that puts the matrices back when the commit is undone.
    void addCommitStep();
    void dragPuck(float x, float y);
    // The gesture a pen down on the marquee's or the floating pixels' puck
    // area starts.
    std::unique_ptr<TpXFormSelection> marqueeGesture(int area);
    std::unique_ptr<TpXFormSelection> floatingGesture(int area);
    // The puck of the state: the floating pixels' in 4 and 5, else the marquee's.
    TpPuck& statePuck();
    // The outline made the given box, as Select All and Paste make it.
    void setBoxOutline(int x, int y, int w, int h);
    // A selection found by an edit command: floating pixels are committed,
    // a marquee dropped.
    void endSelectionForEdit();
    bool copyWithAlert();
    void endGesture(float x, float y);
    void setToolIndicator();
    void redrawAll();
    void startAnts();
    void stopAnts();
    // A step of the ants: the outline's box redrawn with the dashes moved
    // on, while a classic selection tool is the active tool.
    static void antsTick(void* tool);

    int m_state = kNone;
    int m_antsTimer = 0;
    bool m_overToolRing = false;
    bool m_transformed = false;
    bool m_lastWasResize = false;
    bool m_pivotSet = false;
    bool m_liftMode = true;
    bool m_keepSelection = false;
    float m_pivotX = 0, m_pivotY = 0;
    float m_lastDragX = 0, m_lastDragY = 0;
    std::unique_ptr<TpSelectState> m_savedState;
    TpXFormMatrix m_xform, m_xformInverse;
    std::unique_ptr<TpXFormSelection> m_gesture;
    std::unique_ptr<TpSelectActionBase> m_action;
    std::unique_ptr<TpTransformPuck> m_transformPuck;
    std::unique_ptr<TpSelectionPuck> m_selectionPuck;
    qo::Reference<ilSmartImage> m_maskImage;
    qo::Reference<ilSmartImage> m_origLayerImage;
};
