#pragma once

#include "qoReferenceCount.h"
#include "qoUIRectangle.h"

namespace qoUI {

class FakeMainWindow;
class Window;

// One dock: the window on the other side, whether the docked window lies
// inside or outside it, where (a set of positions in a dock style, exactly
// one in a recorded dock), and the offset the docked window keeps from the
// anchor of that position while it follows.
class DockAttribute : public qo::ReferenceCount
{
public:
    enum EDockKind : int {
        kInside = 0,  // against the target's edges or corners, within it
        kOutside = 1, // on top of the target or hanging below it
        kBoth = 2,
    };
    // "Top" is the larger y.  The anchor kept while following is the target's
    // corner named after the position: its top-left for kTop and kLeft, its
    // bottom-left for kBottom, its top-right for kRight.
    enum EDockPos : int {
        kTop = 1,
        kBottom = 2,
        kLeft = 4,
        kRight = 8,
        kTopLeft = 16,
        kBottomLeft = 32,
        kTopRight = 64,
        kBottomRight = 128,
    };
    enum ETargetType : int { kMainWindow = 0, kScreen = 1, kOtherWindow = 2 };

    // The target type follows from the window: the factory's fake main
    // window, its fake screen, or any other.
    DockAttribute(Window* window, EDockKind kind, int position);

    Window* window() const { return m_window; }
    EDockKind kind() const { return m_kind; }
    void setKind(EDockKind kind) { m_kind = kind; }
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }
    ETargetType targetType() const { return m_targetType; }
    bool isMainWindow() const { return m_targetType == kMainWindow; }
    double dx() const { return m_dx; }
    double dy() const { return m_dy; }
    void setOffset(double dx, double dy)
    {
        m_dx = dx;
        m_dy = dy;
    }

    // The installed factory's, or null.
    static FakeMainWindow* fakeMainWindow();
    static Window* fakeScreenWindow();

    // The mask and the position share a bit, or are equal.
    static bool evalPos(int mask, EDockPos p);
    // The kind is the wanted one, or both.
    static bool evalKind(EDockKind kind, EDockKind wanted);

    // Moves the window rectangle, keeping its size, so that its corner that
    // matches the position's anchor sits at the offset from the target's
    // anchor; a position that is not a single one leaves it alone.
    void updateRegion(const Rectangle& target, Rectangle& window) const;
    // The inverse: measures the offset between the same corners.
    void updateSpace(const Rectangle& window, const Rectangle& target);

private:
    Window* m_window;
    EDockKind m_kind;
    int m_position;
    ETargetType m_targetType;
    double m_dx = 0;
    double m_dy = 0;
};

} // namespace qoUI
