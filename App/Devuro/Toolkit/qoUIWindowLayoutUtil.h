#pragma once

namespace qoUI {
class MouseEvent;
class WindowLayout;
class WindowLayoutItem;
} // namespace qoUI

namespace qoUIWindowLayoutUtil {

// Offers a mouse event to the visible items under the layout in walk order
// (a layout before its children, children first to last), whether or not the
// point lies inside them, until one takes it; that item, or null.  Each gets
// a copy whose local position is in the space of its own frame, marked valid.
qoUI::WindowLayoutItem* forwardEvent(qoUI::WindowLayout& layout, qoUI::MouseEvent* event);

} // namespace qoUIWindowLayoutUtil
