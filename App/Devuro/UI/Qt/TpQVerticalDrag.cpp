/*
 * Measures a vertical drag in screen coordinates, which hold still while the widget under the
 * pointer moves; the caller seeds lastY.
 */
#include "TpQVerticalDrag.h"

#include <QMouseEvent>

namespace TpQVerticalDrag {

int screenY(const QMouseEvent& event)
{
    return qRound(event.screenPos().y());
}

bool step(const QMouseEvent& event, int& lastY, int& delta)
{
    if (event.buttons() != Qt::LeftButton)
        return false;
    const int y = screenY(event);
    delta = y - lastY;
    lastY = y;
    return true;
}

} // namespace TpQVerticalDrag
