#pragma once

#include "TpQVerticalWindow.h"
#include "TpQWindowController.h"

// An empty developer panel that stands just right of the brush palette, at
// the palette's stored size; vertically resizable only.  Hidden at first.
class TpTestQWindow : public TpQVerticalWindow
{
    Q_OBJECT
public:
    explicit TpTestQWindow(QWidget* parent = nullptr);
    ~TpTestQWindow() override;

    // The stored frame of a panel, with a stored size kept only when the
    // window can take it (never placed, or below its minimum, it is not).
    static QRect storedFrame(const QPoint& position, const QSize& size, const QWidget& window);
};

// The controller of the window manager's test panel.
class TpTestQWindowController : public TpQWindowController
{
public:
    // Made on first use, when it becomes the test panel's controller.
    static TpTestQWindowController* instance();

    TpQWindow* window() override;

private:
    TpTestQWindowController() = default;
};
