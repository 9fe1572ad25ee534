#pragma once

#include "qoMarkMenuRun.h"

#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <memory>

class qoMarkMenu;

// The window that shows one run of a menu: a transparent window of its own
// above the window of the press, so that a menu opened near that window's
// edge is not cut there, holding the menu's 640-point square around the
// press, moved inside the screen.  It takes no input: the window of the
// press keeps the pointer.  It turns pointer positions into the run's frame
// (y up, from its lower-left corner) and paints what the run says.
class qoCocoaMarkMenuView : public QWidget
{
public:
    // globalPress is where the pointer went down, in global coordinates.
    qoCocoaMarkMenuView(QWidget* host, qoMarkMenu& menu, const QPoint& globalPress, bool shouldPreview,
                        const qoMarkRunSettings& settings, double now);

    qoMarkMenuRun& run() { return *m_run; }
    // A global pointer position in the run's frame.
    QPointF runPoint(const QPointF& global) const;
    // Repaints when the run asks for it.
    void refresh();
    // The square around a press shifted inside the screen (both global), so
    // that the menu's centre stays under the press; cut only where the
    // screen is smaller than the square.
    static QRect squareOnScreen(const QRect& screen, const QPoint& press);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qoMarkMenu& m_menu;
    QPoint m_globalPress;
    std::unique_ptr<qoMarkMenuRun> m_run;
    qoMarkFrame m_lastFrame;
    // What the screen showed under the window, drawn first where windows
    // cannot be see-through (an X server without a compositing manager).
    QPixmap m_under;
};
