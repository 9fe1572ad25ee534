#pragma once

#include "ilXY.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

class TpLSVBase;
class TpPenEvent;
class ilVQMemoryImg;

// A point of the perspective guides that the pen drags: a vanishing point,
// or the fish-eye centre or one of its radius handles.  It shows itself as
// an overlay of the current canvas view, lit while the pen hovers over it
// and in its lock picture while the points are locked, and reports hovering
// and dragging through its signals; the mode that owns it moves the point
// and places the handle again.  Positions are screen pixels (a pen event's
// position times its view scale).  Main thread only.
class TpVanishPointManip
{
public:
    using Point = ilXYobj<ilXYstruct<float>, float>;
    enum State : int { kNormal = 0, kHighlighted = 1, kLocked = 2 };

    // Each with the handle's index.
    qoRTB::SignalArg<unsigned int> sigHighlighted;
    qoRTB::SignalArg<unsigned int> sigUnhighlighted;
    qoRTB::SignalArg<unsigned int> sigDragBegin;
    qoRTB::SignalArg<unsigned int> sigDragEnd;
    // The index, the pen's total movement since the press, its modifier bits.
    qoRTB::Signal3Args<unsigned int, Point, unsigned int> sigDragging;

    explicit TpVanishPointManip(unsigned int index);
    ~TpVanishPointManip();
    TpVanishPointManip(const TpVanishPointManip&) = delete;
    TpVanishPointManip& operator=(const TpVanishPointManip&) = delete;

    // Without a canvas view the handle stays hidden and ignores the pen.
    void show();
    void hide();
    bool isShown() const { return m_overlay != nullptr; }

    void setPosition(const Point& position);
    const Point& position() const { return m_position; }
    // Drops a highlight either way.
    void setLocked(bool locked);
    State state() const { return m_state; }

    // Within the picture of the current state, edges included.
    bool hitTest(float x, float y) const;

    // True when the handle takes the event.
    bool onPenMoveInAir(const TpPenEvent& event);
    bool onPenDown(const TpPenEvent& event);
    // A drag begins once the pen has moved a whole pixel from the press.
    bool onPenDrag(const TpPenEvent& event);
    void onPenUp(const TpPenEvent& event);

private:
    // The picture of a state, at the view's resolution; null when missing.
    qo::Reference<ilVQMemoryImg> image(State state) const;
    // Half the picture's size in whole pixels.
    void halfSize(int& halfWidth, int& halfHeight) const;
    void placeOverlay();
    void showState();

    unsigned int m_index;
    qo::Reference<TpLSVBase> m_viewer;
    void* m_overlay = nullptr;
    qoString::IString m_imageNames[3];
    State m_state = kNormal;
    Point m_position;
    float m_opacity = 1;
    bool m_pressed = false;
    bool m_dragging = false;
    Point m_pressPoint;
    Point m_lastDragPoint;
};
