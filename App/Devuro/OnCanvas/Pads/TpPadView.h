#pragma once

#include <memory>
#include <vector>

#include "TpViewGroup.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

class EventCompressHelper;
class ilVQMemoryImg;
class TpLSVBase;

// A round control floating over the canvas that the pen drags by its ring:
// a button that hides it, an inner disc that starts the pad's tool, and the
// ring between.  The geometry is fixed in view points (y up, as pen events
// come); only the pictures follow the display density.  Each state's picture
// is a manipulator overlay of the canvas view's viewer, and pen drags reach
// the pad through a 10 ms drag compressor.  Subclasses name the pictures and
// say what the inner disc starts.  A pad made before the canvas view
// controller does not follow its density changes, and without a controller
// a pad is held inside no view and sets no cursor.  Main thread only.
class TpPadView : public TpViewGroup
{
public:
    // Where a local point lies on the pad.
    enum Area { kAreaInner = 0, kAreaRing = 1, kAreaOutside = 2, kAreaButton = 3, kAreaNone = 4 };
    // The size of a pad whose picture is missing.
    static constexpr int kDefaultSize = 95;

    TpPadView(const TpViewPoint& position, unsigned int id);
    ~TpPadView() override;

    bool onHitTest(const TpPenEvent& event) override;
    // Hover: the pad shows the pen over its button and sets the arrow cursor
    // while the pen is over it.
    bool OnPenMoveInAir(const TpPenEvent& event) override;
    // Through the drag compressor; the answer is that of the latest handled
    // event, so a queued drag answers for the one handled before it.
    bool OnPenDrag(const TpPenEvent& event) override;
    bool OnPenDown(const TpPenEvent& event) override;
    bool OnPenUp(const TpPenEvent& event) override;
    // Only while the brush is the active tool.
    void OnHotKeyDown() override;
    void OnHotKeyUp() override;
    // The pictures are dropped and made again at the new density.
    void OnResolutionChanged() override;
    // The size of the picture in view points.
    int getWidth() override;
    int getHeight() override;
    // Shows the current state's picture, moved to the pad's place.
    void onDraw() override;
    void notifyOpacityChanged(float opacity) override;

    // Whether the press belongs to the pad: false while hidden.
    virtual bool HandleEvent(const TpPenEvent& event);
    // view point x, y (rounded) lies on the pad.
    virtual bool hitTest(int x, int y) const;
    virtual void onHandleDeferPenDown(const TpPenEvent& event);
    virtual void onHandleDeferPenDrag(const TpPenEvent& event);
    virtual void onHandleDeferPenUp(const TpPenEvent& event);
    virtual void connectEventCompressHelperSignals(bool on);
    // Shows a hidden pad where fit() puts it, or hides a shown one.
    virtual void toggle();
    virtual void onDragBegin(const TpPenEvent& event);
    virtual void onDrag(const TpPenEvent&) {}
    virtual void onDragEnd(const TpPenEvent& event);
    // The picture now shown, or null once none is.
    virtual void notifyStateImageChanged(ilVQMemoryImg*) {}
    // The ring's picture, and the one shown with the pen over the button.
    virtual std::vector<qoString::IString> outerRingImageName() = 0;
    // A press landed in the inner disc, or any press with the hot key held.
    virtual void _activateTool() {}
    // Before a state's picture is shown.
    virtual void updatePadImage(TpView::ViewState) {}

    // Draws the pictures when a viewer exists.
    void init();
    // True when the pictures were loaded now, false when they were already
    // there or are missing.
    bool loadImage();
    // The place to show the pad: its own, unless it lies more than half out
    // of the view.
    TpViewPoint fit();
    // position held inside the canvas view.
    TpViewPoint polishPadPosition(const TpViewPoint& position);
    // The pad moved into the view and redrawn there.
    TpViewPoint polishPadPosition();
    // The pad put at a stored place, or, for a place off the view (the
    // defaults), where a first start shows it; then redrawn there.
    void placeAt(const TpViewPoint& stored);
    Area xyToArea(int x, int y) const;

    Area areaAtPenDown() const { return m_areaAtPenDown; }
    bool hotKeyFlag() const { return m_hotKey; }
    bool isMoving() const { return m_moving; }
    int drawnState() const { return m_drawnState; }
    ilVQMemoryImg* stateImage(int state) const { return m_stateImages[state].get(); }
    EventCompressHelper& compressor() { return *m_compressor; }

protected:
    void setHandled(bool handled) { m_handled = handled; }
    void setAreaAtPenDown(Area area) { m_areaAtPenDown = area; }
    bool buttonPressed() const { return m_buttonPressed; }
    // The pad's state, its picture and a redraw.
    void showState(int state);
    // In view pixels at the controller's scale.
    TpViewPoint overlayOffset() const;
    static TpLSVBase* viewer();
    static TpViewPoint rounded(const TpPenEvent& event);

    TpViewPoint m_lastPen{-1, -1};

private:
    void releaseImages();

    std::unique_ptr<EventCompressHelper> m_compressor;
    qoRTB::SignalClient m_signalClient;
    qoRTB::SignalClient m_resolutionClient;
    qo::Reference<ilVQMemoryImg> m_ringImage;
    qo::Reference<ilVQMemoryImg> m_secondRingImage;
    Area m_areaAtPenDown = kAreaNone;
    bool m_hotKey = false;
    bool m_buttonPressed = false;
    bool m_handled = false;
    int m_drawnState = kViewHidden;
    qo::Reference<ilVQMemoryImg> m_stateImages[5];
    // The view's density the pictures were loaded at: a pad made before the
    // view's first layout loads them before it knows its density.
    int m_loadedMode = -1;
    bool m_moving = false;
};
