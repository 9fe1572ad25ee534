#pragma once

#include "qoMarkMenuRun.h"

#include <QPointF>
#include <QWidget>

#include <memory>

class qoMarkMenu;

// The overlay that shows one run of a menu: a transparent child of the main
// window over the canvas, the menu's 640-point square around the press cut
// to the window.  It turns pointer positions into the run's frame (y up,
// from the overlay's lower-left corner) and paints what the run says.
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
    // The square around a press, cut to the host's rectangle (host coordinates).
    static QRect clipRectByHost(const QRect& host, const QPoint& press);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qoMarkMenu& m_menu;
    QPoint m_globalPress;
    std::unique_ptr<qoMarkMenuRun> m_run;
    qoMarkFrame m_lastFrame;
};
