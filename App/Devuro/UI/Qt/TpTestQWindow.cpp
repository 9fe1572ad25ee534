/*
 * Builds a panel placed by the brush palette's stored layout, and a controller made once and tied
 * to it. The window comes from the window manager, so making the controller also makes the window
 * if its slot is still empty.
 */
#include "TpTestQWindow.h"

#include "TpModelessDialogManager.h"
#include "TpQWindowMgr.h"
#include "TpRazereVivaController.h"

TpTestQWindow::TpTestQWindow(QWidget* parent) : TpQVerticalWindow(parent)
{
    setResizable(false, true);
    const TpModelessDialogManager& layout = TpModelessDialogManager::theOne();
    int x = 0, y = 0, w = 0, h = 0;
    layout.getBrushPaletteSize(w, h);
    layout.getBrushPalettePosition(x, y);
    const QRect palette = storedFrame(QPoint(x, y), QSize(w, h), *this);
    // The default position marks a palette never placed; then only the size is applied.
    if (palette.topLeft() != QPoint(TpModelessDialogManager::kDefaultPosition.x,
                                    TpModelessDialogManager::kDefaultPosition.y)) {
        float fx = float(palette.x()), fy = float(palette.y());
        if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController())
            view->convertViewportToScreenCoord(fx, fy);
        // A palette at screen point (100, 50) and 200 wide puts this panel at (300, 50); fractions
        // are dropped.
        setGeometry(QRect(QPoint(int(fx) + palette.width(), int(fy)), palette.size()));
    } else {
        resize(palette.size());
    }
}

TpTestQWindow::~TpTestQWindow() = default;

QRect TpTestQWindow::storedFrame(const QPoint& position, const QSize& size, const QWidget& window)
{
    const qoPoint never = TpModelessDialogManager::kDefaultPosition;
    // The default position's x and y also mark a size never stored, and both must match.
    const bool unset = size.width() == never.x && size.height() == never.y;
    const bool tooSmall = size.width() < window.minimumWidth() || size.height() < window.minimumHeight();
    return QRect(position, unset || tooSmall ? window.size() : size);
}

TpTestQWindowController* TpTestQWindowController::instance()
{
    static TpTestQWindowController* controller = [] {
        auto* made = new TpTestQWindowController();
        // window() asks the manager and not instance(), so this static's initialisation does not
        // re-enter itself.
        if (TpQWindow* w = made->window())
            w->setController(made);
        return made;
    }();
    return controller;
}

TpQWindow* TpTestQWindowController::window()
{
    return TpQWindowMgr::instance()->testQWindow();
}
