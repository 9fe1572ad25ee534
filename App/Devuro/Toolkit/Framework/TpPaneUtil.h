#pragma once

#include "qoCString.h"
#include "qoUIRectangle.h"
#include "qoVector.h"

namespace qoUI {
class IWindowCustomVisitContext;
class Window;
class WindowLayout;
class WindowLayoutItem;
} // namespace qoUI

// Small operations on the layout trees of panes.  Rectangles are in the
// window's local space unless said otherwise; an item or layout that is not
// in the window's tree gives false or null.
namespace TpPaneUtil {

// The item's rectangle; false for the root itself.
bool itemRegion(qoUI::Window* window, qoUI::WindowLayoutItem* item, qoUI::Rectangle& out);
// The first item of that name, when it has a rectangle.
qoUI::WindowLayoutItem* itemRegion(qoUI::Window* window, const qoString::CString& name, qoUI::Rectangle& out);
// The part of the item that its clipping layout shows: itemRect gets the
// item's rectangle, visible the shown part in the item's own space; false
// when nothing of it shows.
bool itemVisibleRegion(qoUI::Window* window, qoUI::WindowLayout* clip, qoUI::WindowLayoutItem* item,
                       qoUI::Rectangle& itemRect, qoUI::Rectangle& visible);
// Every rep of the tree, once each, drops its images, to make them again at
// the next update.
void resetLayoutRep(qoUI::WindowLayout& layout);
// The walk of resetLayoutRep, for items whose own walk would do more.
bool isItemRepResetContext(qoUI::IWindowCustomVisitContext* ctx);
// Marks positions and sizes for the next layout pass to compute again: a
// kept layout only its position, items inside a kept layout nothing, every
// other item its position, and a layout its size too.
void uninitPosAndSize(qoUI::WindowLayout& layout, qo::vector<qoUI::WindowLayout*>& keep);

} // namespace TpPaneUtil
