#pragma once

#include <vector>

#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#include "ItemTipVisitContext.h"
#include "qoReference.h"
#include "qoUIImage.h"
#include "qoUIRectangle.h"
#include "qoVector.h"

namespace qoUI {
class CocoaPanelWindow;
class Window;
} // namespace qoUI

// The one view of a pane's panel: it owns the pane's image, in which the
// toolkit's update pass draws the items, keeps the rectangles marked dirty,
// and shows the image at the pane's opacity inside its rounded corners.  The
// update pass runs from a posted call that every mark schedules, never while
// painting, as a pane may lay itself out and resize its window during the
// pass; painting only copies the image.  Rectangles of the toolkit are in the
// view's local space, y up, in points.
class CocoaPaneView : public QWidget
{
public:
    CocoaPaneView(const qoUI::Rectangle& frame, qoUI::Window* window, QWidget* panel);
    ~CocoaPaneView() override;

    // Sizes the image and the view; an equal size in pixels and in points
    // keeps both.
    void updateFrame(const qoUI::Rectangle& frame);
    // A rectangle under 1 point either way stands for the whole view, which
    // then takes no partial marks until the pass; an equal rectangle is
    // listed once.  The background flag is not used.
    void markUpdateWithRect(const qoUI::Rectangle& rect, bool background);
    // The pending update pass: the dirty parts of the image are cleared to
    // the root's background colour, then the window's items are brought up to
    // date and drawn into it.
    void updateItems();
    void setOpacity(float opacity) { m_opacity = opacity; }
    // Whether the opacity and the transparent corners can reach the screen
    // (a compositing manager runs).
    void setTranslucent(bool translucent) { m_translucent = translucent; }
    void setTips(std::vector<ItemTipVisitContext::Tip> tips) { m_tips = std::move(tips); }
    // A resizable panel is resized by its left, right and bottom edges.
    void setResizable(bool resizable) { m_resizable = resizable; }
    // The toolkit window is gone: nothing is drawn or routed any more.
    void forgetWindow();

    qoUI::Image* image() const { return m_image.get(); }
    const qo::vector<qoUI::Rectangle>& dirtyRects() const { return m_dirtyRects; }
    bool updatePending() const { return m_updateNeed; }
    // Inside one of its own event handlers, where it must not be deleted.
    bool isDispatching() const { return m_dispatching > 0; }

    // The rounded outline of a rectangle of the view (Qt coordinates), with
    // radii for its left-top, left-bottom, right-top and right-bottom corners.
    static QPainterPath roundRectPath(const QRectF& rect, int lt, int lb, int rt, int rb);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // A rectangle of the toolkit's local space in the view's coordinates.
    QRect toView(const qoUI::Rectangle& rect) const;
    void schedulePass();
    void runPass();
    // Clears r and fills the rounded shape over it with the root's
    // background; the radii apply only to corners of the view that r reaches.
    // The shape, empty without a background colour.
    QPainterPath drawBackground(QPainter& painter, const QRect& r, bool& rounded) const;
    void drawOutline(QPainter& painter) const;
    void forwardPress(QMouseEvent* event, int clickCount);
    // A press by a resizable panel's left, right or bottom edge resizes it:
    // by the window manager, or here by drags where there is none.
    bool startEdgeResize(QMouseEvent* event);
    void endEdgeResize();
    bool isModalPanel() const;
    bool showTip(QEvent* event);

    qoUI::Window* m_window;
    qo::Reference<qoUI::Image> m_image;
    qo::vector<qoUI::Rectangle> m_dirtyRects;
    QRegion m_pendingRegion; // what the pass shows again
    bool m_pendingWhole = false;
    bool m_updateNeed = true;
    bool m_passScheduled = false;
    bool m_inDraw = false;
    float m_opacity = 1.0f;
    bool m_translucent = false;
    bool m_resizable = false;
    int m_pressClickCount = 0; // a release carries its press's click count
    int m_dispatching = 0;
    Qt::Edges m_resizeEdges;   // of a resize by drags
    QPoint m_resizeStart;      // where its press was, on the screen
    QRect m_resizeStartFrame;  // the panel's frame then
    std::vector<ItemTipVisitContext::Tip> m_tips;
};
