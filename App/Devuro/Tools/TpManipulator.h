#pragma once

#include "ilXY.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

class TpLSVBase;
class TpPenEvent;
class ilVQMemoryImg;

// A small handle over the canvas that a tool's user hovers, presses, drags
// and double-clicks with the pen: an overlay of the current canvas view that
// shows one of three state pictures, keeps itself inside the window and can
// turn its pictures with the object it belongs to.  A handle never changes
// its object; it reports what the pen does through signals, and the owning
// tool moves, turns or scales the object and places the handle again.
//
// The owner feeds the pen events: in the air updateState(hitTest ? over :
// normal) on every handle; at pen down, on the first handle hit, either
// doubleClick() or beginDrag and updateState(pressed); doDrag while
// dragging; at pen up updateState(hitTest ? over : normal), then endDrag.
//
// Positions and sizes are device pixels of the canvas view: a pen event's
// position times its view scale, y upward.  Main thread only.
class TpManipulator
{
public:
    using Point = ilXYobj<ilXYstruct<int>, int>;
    using Size = ilXYobj<ilXYstruct<int>, int>;

    enum EState { kNormal = 0, kOver = 1, kPressed = 2 };
    static constexpr int kStateCount = 3;

    qoRTB::SignalArg<const TpPenEvent&> sigDragBegin;
    // Only for steps that reached another device pixel.
    qoRTB::SignalArg<const TpPenEvent&> sigDragMove;
    qoRTB::SignalArg<const TpPenEvent&> sigDragEnd;

    explicit TpManipulator(bool turnsWithOwner);
    virtual ~TpManipulator();
    TpManipulator(const TpManipulator&) = delete;
    TpManipulator& operator=(const TpManipulator&) = delete;

    // Loads the pictures and shows the handle, once; without a canvas view
    // the pictures are loaded and nothing is shown.
    void create();

    // The handle's centre; the overlay follows when there is one.
    virtual void setPosition(const Point& centre);
    Point position() const { return m_position; }
    // Degrees; a handle that turns with its owner renders turned pictures
    // once the angle has moved by the rotation step since the last render.
    virtual void setRotation(float degrees);
    float rotation() const { return m_rotation; }
    virtual void updateState(EState state);
    EState state() const { return m_state; }
    // Whether the pen is on the handle's picture, edges included; never for
    // a handle that is hidden or not shown.
    virtual bool hitTest(const TpPenEvent& event);
    virtual void beginDrag(const TpPenEvent& event);
    virtual void doDrag(const TpPenEvent& event);
    virtual void endDrag(const TpPenEvent& event);
    virtual void doubleClick();

    // The size of the first picture that loaded; (0, 0) before.
    Size getSize() const { return Size(m_width, m_height); }
    // Extra distance kept from the window's edge.
    void setMargin(int margin) { m_margin = margin; }
    // Whether the handle is kept inside the window.
    void setAdjustOffset(bool adjust) { m_adjustOffset = adjust; }
    void show();
    void hide();
    void setVisibility(bool visible);
    bool isVisible() const { return m_visible; }

    // The pen's device pixel, kept inside the window as the centre is.
    Point getEventPosition(const TpPenEvent& event) const;
    // The lower-left corner of the picture for the centre, which is first
    // kept inside the window.
    virtual Point calculateOffset();

protected:
    virtual void onCreate();
    virtual void onDestroy();
    // The resource name of a state's picture; empty for none.
    virtual qoString::IString getIconName(EState state) const = 0;
    virtual void notifyDragBegin(const TpPenEvent& event);
    virtual void notifyDragMove(const TpPenEvent& event);
    virtual void notifyDragEnd(const TpPenEvent& event);

    // Loads the state pictures again (their names changed) and shows the
    // current state's.
    void reloadImages();
    // The event's position in device pixels, rounded.
    static Point roundedPosition(const TpPenEvent& event);
    Point dragStart() const { return m_dragStart; }

private:
    void loadImages();
    // The picture the overlay is to show for the state.
    ilVQMemoryImg* shownImage(EState state) const;
    void renderRotatedImages();
    void setOverlayOpacity(float opacity);
    // Brings one coordinate inside [size + margin, extent - size - margin].
    int clamped(int value, int size, int extent) const;
    void releaseImages();

    qo::Reference<TpLSVBase> m_viewer;
    void* m_overlay = nullptr;
    qo::Reference<ilVQMemoryImg> m_images[kStateCount];
    qo::Reference<ilVQMemoryImg> m_rotatedImages[kStateCount];
    EState m_state = kNormal;
    bool m_visible = true;
    int m_width = 0, m_height = 0;
    int m_margin = 1;
    bool m_adjustOffset = true;
    Point m_position;
    float m_rotation = 0;
    Point m_dragStart;
    Point m_lastDragPosition;
    const bool m_turnsWithOwner;
    float m_rotationStep = 2.0f;
    float m_renderedRotation = 0;
};

// A handle that measures about a transform centre, which the owner sets when
// a drag begins.
class TpTransformManipulator : public TpManipulator
{
public:
    using FloatPoint = ilXYobj<ilXYstruct<float>, float>;

    explicit TpTransformManipulator(bool turnsWithOwner);

    FloatPoint getTransformCenter() const { return m_center; }
    void setTransformCenter(const FloatPoint& centre) { m_center = centre; }

private:
    FloatPoint m_center;
};
