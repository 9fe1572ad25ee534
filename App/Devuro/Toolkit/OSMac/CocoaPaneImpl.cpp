/*
 * Holds a pane's native window and keeps its scale factor, geometry, mask and tooltips in step
 * with the toolkit window. A frame change goes from updateFrame through updateScaleFactor to
 * updateViewFrame, then asks the view for a whole repaint; a change of screen does the same
 * without moving the panel. The factor must be set before the view is sized, since the view takes
 * its pixel size from the window. After forgetWindow the panel can outlive its toolkit window, and
 * the methods that read it return early.
 */
#include "CocoaPaneImpl.h"

#include <cmath>
#include <cstdlib>

#include <QEvent>
#include <QScreen>
#include <QString>
#include <QWindow>
#include <QX11Info>

#include "CocoaPaneDelegate.h"
#include "CocoaPaneView.h"
#include "ItemTipVisitContext.h"
#include "MainWindowNotificationCenter.h"
#include "qoUICocoaFakeMainWindow.h"
#include "qoUICocoaUtil.h"
#include "qoUIWindow.h"

namespace {

bool compositorRunning()
{
    return QX11Info::isPlatformX11() && QX11Info::isCompositingManagerRunning();
}

// The same warning once, not at every frame change of every pane.
void warnOnce(const QString& text)
{
    static QString last;
    // Only the latest text is remembered: A, A, B, A prints A, B and A again.
    if (text == last)
        return;
    last = text;
    qWarning("%s", qPrintable(text));
}

} // namespace

CocoaPaneImpl::CocoaPaneImpl(QWidget* parent, const qoUI::Rectangle& frame, qoUI::Window& window,
                             qoUI::CocoaPanelWindow& cocoaWindow, bool resizable)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_window(&window),
      m_cocoaWindow(cocoaWindow),
      m_translucent(compositorRunning())
{
    // Qt needs this attribute before the native window is created, which createWinId does further
    // down.
    if (m_translucent)
        setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(qoUICocoaUtil::toQtRect(frame));
    updateScaleFactor();
    m_delegate = new CocoaPaneDelegate(*this, cocoaWindow);
    m_paneView = new CocoaPaneView(qoUI::Rectangle(0, 0, frame.width(), frame.height()), m_window, this);
    m_paneView->setTranslucent(m_translucent);
    m_paneView->setResizable(resizable);
    m_paneView->setFocus();
    // The platform window exists from now on, hidden: it knows its screen and
    // the window it stays above.
    createWinId();
    if (QWindow* handle = windowHandle())
        connect(handle, &QWindow::screenChanged, this, [this] {
            // With the same factor on the new screen the view's image still fits, and nothing is
            // rebuilt.
            if (updateScaleFactor()) {
                const qoUI::Rectangle f = toolkitFrame();
                updateViewFrame(f);
                updateWithRect(qoUI::Rectangle(0, 0, 0, 0), true);
            }
        });
    setupNotifications();
    initData();
    updateMask();
}

CocoaPaneImpl::~CocoaPaneImpl()
{
    // The window system's last events (its deactivation among them) come
    // while the widget goes, when the panel's own part is gone already.
    removeEventFilter(m_delegate);
}

qoUI::Rectangle CocoaPaneImpl::toolkitFrame() const
{
    return qoUICocoaUtil::fromQtRect(geometry());
}

bool CocoaPaneImpl::readScaleOverride(const char* text, float& factor)
{
    char* end = nullptr;
    const double read = text ? std::strtod(text, &end) : 0;
    // The whole text must be a number: "2x" stops at the x, an empty text leaves end at its start,
    // and "inf" or "nan" fails the finite test.
    if (!text || end == text || *end != '\0' || !std::isfinite(read) || read <= 0) {
        warnOnce(QStringLiteral("IKZ_HD_FACTOR \"%1\" is not a positive number: ignored").arg(text ? text : ""));
        return false;
    }
    // Images are placed at whole multiples of the factor and colours at the
    // factor itself: only whole factors keep them on the same pixels.
    const double whole = std::floor(read + 0.5);
    // 1.4 gives 1, 1.5 gives 2, 0.3 rounds to 0 and is raised to 1, and 3 is lowered to 2.
    factor = whole < 1 ? 1.0f : whole > 2 ? 2.0f : float(whole);
    if (factor != read)
        warnOnce(QStringLiteral("IKZ_HD_FACTOR %1 is taken as %2").arg(text).arg(double(factor)));
    return true;
}

bool CocoaPaneImpl::updateScaleFactor()
{
    if (!m_window)
        return false;
    float factor = float(devicePixelRatioF());
    if (const char* text = std::getenv("IKZ_HD_FACTOR")) {
        float wanted = 1;
        if (readScaleOverride(text, wanted))
            factor = wanted;
    }
    const float before = m_window->scaleFactor();
    m_window->setScaleFactor(factor);
    // The window's own value is compared before and after, so the answer tells what the window
    // took on, not what it was given.
    return std::fabs(m_window->scaleFactor() - before) >= 0.001f;
}

void CocoaPaneImpl::initData()
{
    if (!m_window)
        return;
    m_paneView->setOpacity(m_window->wndStyle()->opacity());
    if (m_translucent)
        setWindowOpacity(m_window->wndStyle()->opacity());
    initTips();
}

void CocoaPaneImpl::removeAllTips()
{
    m_paneView->setTips({});
}

void CocoaPaneImpl::initTips()
{
    // The old tips go first, so a panel without a window is left with none.
    removeAllTips();
    if (!m_window)
        return;
    qo::Reference<ItemTipVisitContext> ctx(new ItemTipVisitContext());
    m_window->rootLayout()->visit(ctx.get());
    m_paneView->setTips(ctx->tips());
}

void CocoaPaneImpl::updateFrame(const qoUI::Rectangle& frame)
{
    const QSize before = size();
    setGeometry(qoUICocoaUtil::toQtRect(frame));
    const bool rescaled = updateScaleFactor();
    // A mere move keeps the view's image valid. A new factor needs a rebuild even at the same
    // size, as the image's pixel size depends on it.
    if (size() == before && !rescaled)
        return;
    updateViewFrame(frame);
    // An empty rectangle stands for the whole view.
    updateWithRect(qoUI::Rectangle(0, 0, 0, 0), true);
}

void CocoaPaneImpl::updateViewFrame(const qoUI::Rectangle& frame)
{
    m_paneView->updateFrame(qoUI::Rectangle(0, 0, frame.width(), frame.height()));
    updateMask();
}

void CocoaPaneImpl::updateWithRect(const qoUI::Rectangle& rect, bool background)
{
    m_paneView->markUpdateWithRect(rect, background);
}

void CocoaPaneImpl::displayImpl()
{
    m_paneView->update();
}

void CocoaPaneImpl::setResizable(bool resizable)
{
    m_paneView->setResizable(resizable);
}

void CocoaPaneImpl::updateMask()
{
    // A translucent panel gets its round corners from what the view paints and needs no mask.
    if (m_translucent || !m_window)
        return;
    const qoUI::WindowStyle& style = *m_window->wndStyle();
    if (!style.leftTopRadius() && !style.leftBottomRadius() && !style.rightTopRadius() && !style.rightBottomRadius()) {
        // Removes a mask left from a time when the style had round corners.
        clearMask();
        return;
    }
    const QPainterPath shape =
        CocoaPaneView::roundRectPath(QRectF(0, 0, width(), height()), style.leftTopRadius(),
                                     style.leftBottomRadius(), style.rightTopRadius(), style.rightBottomRadius());
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void CocoaPaneImpl::setupNotifications()
{
    qoUI::CocoaFakeMainWindow* follower = qoUI::CocoaFakeMainWindow::instance();
    if (!follower)
        return;
    connect(follower->notificationCenter(), &MainWindowNotificationCenter::mainWindowMinimized, this,
            &CocoaPaneImpl::onWindowMinimized);
    follower->setHidesOnDeactivate(this, true);
}

void CocoaPaneImpl::onWindowMinimized(bool minimized)
{
    if (!m_window)
        return;
    if (minimized) {
        // The state is read before hiding. A pane that was hidden already stays hidden at the
        // restore.
        m_cachedVisibleOnMinimized = m_window->isVisible();
        if (m_cachedVisibleOnMinimized)
            m_window->hideWindow();
    } else if (m_cachedVisibleOnMinimized) {
        m_window->raiseWindow();
    }
}

void CocoaPaneImpl::forgetWindow()
{
    m_window = nullptr;
    m_paneView->forgetWindow();
    // The delegate holds a reference to the implementation, so it must hear no more events from
    // here on.
    removeEventFilter(m_delegate);
}

bool CocoaPaneImpl::isDispatching() const
{
    // The view is a child and would be deleted with the panel, so its handlers count as well.
    return m_dispatching > 0 || m_paneView->isDispatching();
}

bool CocoaPaneImpl::event(QEvent* event)
{
    ++m_dispatching;
    const bool handled = QWidget::event(event);
    --m_dispatching;
    return handled;
}
