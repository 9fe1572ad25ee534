/*
 * Sets up an empty resizable pane with one picture set for each of its floating, right-docked and
 * left-docked states. The pictures, heights and starting size are given before the base class
 * initialises, and the layout is calculated after it. Its default position comes from the helper
 * it shares with the other test pane.
 */
#include "TpResizeTestPane.h"

#include "TpTestPane.h"
#include "qoUIWindowRootLayout.h"

namespace {

qoString::IString image(const wchar_t* name)
{
    return qoString::IString(name);
}

} // namespace

TpResizeTestPane::TpResizeTestPane() = default;

TpResizeTestPane::~TpResizeTestPane() = default;

void TpResizeTestPane::onInit()
{
    setResizeable(true);
    // All three picture sets share these numbers, and ys repeats the title height of 20 and the
    // bottom height of 13 set below, so change them together.
    const unsigned xs[2] = {4, 4}, ys[2] = {20, 13};
    setFolatRepParam(image(L"window_floating.png"), image(L"window_floating_over.png"),
                     image(L"window_floating.png"), image(L"window_floating.png"), xs, ys);
    setDockRightRepParam(image(L"window_dock_right.png"), image(L"window_dock_right_over.png"),
                         image(L"window_dock_right.png"), image(L"window_dock_right.png"), xs, ys);
    setDockLeftRepParam(image(L"window_dock_left.png"), image(L"window_dock_left_over.png"),
                        image(L"window_dock_left.png"), image(L"window_dock_left.png"), xs, ys);
    setTitleHeight(20);
    setBottomHeight(13);
    rootLayout()->setSize(200, 300);
    TpVerticalResizablePane::onInit();
    rootLayout()->calcAndUpdateLayoutRect();
}

void TpResizeTestPane::onActive(bool)
{
    setUpdateNeed(true, qoUI::Rectangle());
}

bool TpResizeTestPane::getDefaultPosition(qoLinear::Point2& out) const
{
    centredOnMainWindow(*this, out);
    return true;
}

qoLinear::Tuple2 TpResizeTestPane::getRequestedMinSize() const
{
    return qoLinear::Tuple2(100, 200);
}
