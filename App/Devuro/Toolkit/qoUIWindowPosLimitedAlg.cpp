/*
 * Works out the dock region from the main window's frame, in coordinates where y points up.
 */
#include "qoUIWindowPosLimitedAlg.h"

#include "qoUIDockAttribute.h"
#include "qoUIFakeMainWindow.h"

namespace qoUI {

namespace {

constexpr double kLowestInsideRegion = 51;

} // namespace

bool WindowPosLimitedAlg::mainWndInsideDockRegion(Rectangle& out)
{
    const FakeMainWindow* main = DockAttribute::fakeMainWindow();
    if (!main)
        return false;
    out = main->getFrame();
    if (out.height() < kLowestInsideRegion)
        return false;
    const int bar = main->barHeight(), ex = main->edgeXSize(), ey = main->edgeYSize();
    // A 200 x 100 frame at (0, 0) with edges of 4 and a bar of 20 gives (4, 4, 192, 77), whose top
    // at 81 reaches one pixel into the bar.
    out.set(out.x() + ex, out.y() + ey, out.width() - 2 * ex, out.height() - bar - ey + 1);
    return true;
}

} // namespace qoUI
