#pragma once

class QMouseEvent;

// The vertical drag that the drag frame and the drag button share.
namespace TpQVerticalDrag {

// The event's screen y, rounded to the nearest whole pixel.
int screenY(const QMouseEvent& event);
// While exactly the left button is down: the move since lastY, which follows
// the pointer; false for any other buttons.
bool step(const QMouseEvent& event, int& lastY, int& delta);

} // namespace TpQVerticalDrag
