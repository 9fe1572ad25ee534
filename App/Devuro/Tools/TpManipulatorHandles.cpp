/*
 * Gives the concrete handles their state pictures and turns the general drag notifications of the
 * base into signals with a meaning: a position, an angle, a factor, a close or a flip. The base
 * drops drag events that stay on one pixel and then calls notifyDragMove() here, where the
 * handle's own signal goes out before the general one. Rotating and scaling measure from the
 * transform centre, so that has to be set before the first move.
 */
#include "TpManipulatorHandles.h"

#include <cmath>

#include "TpPenEvent.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The normal picture, else the hover picture, which also serves pressed.
qoString::IString pictureOf(TpManipulator::EState state, const wchar_t* normal, const wchar_t* over)
{
    switch (state) {
    case TpManipulator::kNormal: return normal;
    case TpManipulator::kOver:
    case TpManipulator::kPressed: return over;
    }
    // Reached only by a value outside the enum; loadImages() skips a state whose name is empty.
    return qoString::IString();
}

} // namespace

// ---- move and centre --------------------------------------------------------------

TpMoveManipulator::TpMoveManipulator() : TpTransformManipulator(false) {}

qoString::IString TpMoveManipulator::getIconName(EState state) const
{
    return pictureOf(state, L"tool_Ellipse_Drag_Handle.png", L"tool_Ellipse_Drag_Handle_over.png");
}

void TpMoveManipulator::doubleClick() { sigResetPosition.send(); }

void TpMoveManipulator::notifyDragBegin(const TpPenEvent& event)
{
    // Cleared at each press, so that sigMoveBegin waits for the first real move. A press and
    // release on one pixel sends neither sigMoveBegin nor sigMoveEnd.
    m_moved = false;
    TpTransformManipulator::notifyDragBegin(event);
}

void TpMoveManipulator::notifyDragMove(const TpPenEvent& event)
{
    // Listeners get the point kept inside the window, while the general drag signal below carries
    // the raw event.
    const Point p = getEventPosition(event);
    if (!m_moved) {
        sigMoveBegin.send();
        m_moved = true;
    }
    sigMove.send(p);
    TpTransformManipulator::notifyDragMove(event);
}

void TpMoveManipulator::notifyDragEnd(const TpPenEvent& event)
{
    if (m_moved) {
        sigMoveEnd.send();
        m_moved = false;
    }
    TpTransformManipulator::notifyDragEnd(event);
}

qoString::IString TpCenterManipulator::getIconName(EState state) const
{
    return pictureOf(state, L"tool_handle.png", L"tool_handle_over.png");
}

// ---- rotate -----------------------------------------------------------------------

TpRotateManipulator::TpRotateManipulator() : TpTransformManipulator(false) {}

qoString::IString TpRotateManipulator::getIconName(EState state) const
{
    if (m_smallIcons)
        return pictureOf(state, L"tool_rotate.png", L"tool_rotate_over.png");
    return pictureOf(state, L"tool_Ellipse_Rotate_Handle.png", L"tool_Ellipse_Rotate_Handle_over.png");
}

void TpRotateManipulator::doubleClick() { sigResetRotation.send(); }

void TpRotateManipulator::notifyDragMove(const TpPenEvent& event)
{
    const FloatPoint c = getTransformCenter();
    const float dx = event.m_x * event.m_viewScale - c.x;
    const float dy = event.m_y * event.m_viewScale - c.y;
    float angle;
    // Handled apart to avoid dividing by zero: straight up gives a quarter turn and straight down
    // three quarters. A pen exactly on the centre counts as up.
    if (dx == 0.0f) {
        angle = float(dy >= 0.0f ? kPi / 2 : 3 * kPi / 2);
    } else {
        // The arctangent covers only the right half plane, so the left half gets half a turn added
        // and a negative result a full one. An offset of (-1, 1) goes from -45 to 135 degrees, and
        // (1, -1) from -45 to 315; the signal carries radians.
        angle = float(std::atan(double(dy) / double(dx)));
        if (dx < 0.0f)
            angle = float(double(angle) + kPi);
        if (angle < 0.0f)
            angle = float(double(angle) + 2 * kPi);
        else if (angle >= float(2 * kPi))
            angle = 0.0f;
    }
    sigRotate.send(angle);
    TpTransformManipulator::notifyDragMove(event);
}

// ---- scale ------------------------------------------------------------------------

TpScaleManipulator::TpScaleManipulator() : TpTransformManipulator(false) {}

qoString::IString TpScaleManipulator::getIconName(EState state) const
{
    return pictureOf(state, L"tool_Ellipse_Handle.png", L"tool_Ellipse_Handle_over.png");
}

void TpScaleManipulator::doubleClick() { sigResetScale.send(); }

void TpScaleManipulator::notifyDragMove(const TpPenEvent& event)
{
    if (sigScale.isConnected()) {
        const FloatPoint c = getTransformCenter();
        const Point start = dragStart();
        const float nx = event.m_x * event.m_viewScale - c.x, ny = event.m_y * event.m_viewScale - c.y;
        const float sx = float(start.x) - c.x, sy = float(start.y) - c.y;
        // Squared distance of the drag's start from the centre; zero would mean dividing by zero,
        // so such a drag sends no factor.
        const float before = sy * sy + sx * sx;
        if (before > 0.0f)
            sigScale.send(std::sqrt((ny * ny + nx * nx) / before));
    }
    TpTransformManipulator::notifyDragMove(event);
}

// ---- close and flip ---------------------------------------------------------------

TpCloseManipulator::TpCloseManipulator() : TpManipulator(false) {}

qoString::IString TpCloseManipulator::getIconName(EState state) const
{
    return pictureOf(state, L"tool_CloseTool.png", L"tool_CloseTool_over.png");
}

void TpCloseManipulator::notifyDragEnd(const TpPenEvent& event)
{
    // Releasing the pen off the handle abandons the close. The base isn't called, so this handle
    // sends no sigDragEnd.
    if (hitTest(event))
        sigClose.send();
}

TpFlipManipulator::TpFlipManipulator() : TpManipulator(true) {}

qoString::IString TpFlipManipulator::getIconName(EState state) const
{
    return pictureOf(state, L"tool_French_Curve_Flip.png", L"tool_French_Curve_Flip_over.png");
}

void TpFlipManipulator::notifyDragEnd(const TpPenEvent& event)
{
    if (hitTest(event))
        sigFlip.send();
    // Runs after the flip listeners and still uses this handle, so a listener of sigFlip must not
    // destroy it.
    TpManipulator::notifyDragEnd(event);
}
