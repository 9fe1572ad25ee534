/*
 * Gives frameless tool panels their own moving, resizing, docking and masking. Mouse events
 * filtered from the registered grips drive it: a move goes through m_dockProxy, which may refuse
 * or alter it, while a resize works from the geometry saved at the press. The Qt geometry and the
 * proxy's frame describe the same window in two coordinate systems, so code that moves the window
 * has to keep them in step. The first show() builds the content through init(). A controller,
 * where there is one, stores the frame, supplies the scale and handles closing.
 */
#include "TpQWindow.h"

#include <algorithm>
#include <cmath>

#include <QBitmap>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <QX11Info>

#include "TpQDockableObject.h"
#include "TpQScaleFactorChangedEvent.h"
#include "TpQWindowController.h"
#include "TpQtMac.h"
#include "qoLinearTolerance.h"
#include "qoUICocoaFakeMainWindow.h"
#include "qoUICocoaUtil.h"
#include "qoUIDockAttribute.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIWindowDockTargets.h"
#include "qoUIWindowPosDockAlg.h"

namespace {

QPoint roundedScreenPos(const QMouseEvent* event)
{
    return QPoint(qRound(event->screenPos().x()), qRound(event->screenPos().y()));
}

qoUI::FakeMainWindow* toolkitMainWindow()
{
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    return factory ? factory->fakeMainWindow() : nullptr;
}

// Qt reports the second press of a double click as MouseButtonDblClick, so without it a drag begun
// on that press would be missed.
bool isMouseButtonPress(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
}

} // namespace

TpQWindow::TpQWindow(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_AlwaysShowToolTips);
    m_dockProxy = new TpQDockableObject(this);
    m_dockProxy->sigFrameChanged.addCallback(
        new qoRTB::FunctionArgMember<qoUI::Window*, TpQWindow>(this, &TpQWindow::onFrameMoved), m_signalClient);
    m_dockProxy->sigDocked.addCallback(
        new qoRTB::Function2ArgsMember<qoUI::DockAttribute*, bool, TpQWindow>(this, &TpQWindow::onDocked),
        m_signalClient);
    // The panel's window flags are set before the screen signal is connected, because changing
    // them can replace the platform window.
    initializePanelWindow(this);
    connectScreenChanges();
    // Queued, so onWindowShown() runs from the event loop once the show event is over.
    connect(this, &TpQWindow::sigWindowShown, this, &TpQWindow::onWindowShown,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

TpQWindow::~TpQWindow() = default;

void TpQWindow::initializePanelWindow(QWidget* widget)
{
    widget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    widget->setAttribute(Qt::WA_TranslucentBackground);
    QWindow* native = TpQtMac::nativeWindow(widget);
    qoUI::CocoaFakeMainWindow* main = qoUI::CocoaFakeMainWindow::instance();
    QWidget* mainWidget = main ? main->mainWindow() : nullptr;
    // Above the main window, not above other programs.
    if (native && mainWidget && mainWidget != widget)
        native->setTransientParent(TpQtMac::nativeWindow(mainWidget));
}

void TpQWindow::connectScreenChanges()
{
    // The platform window is made anew when its flags change: the signal of
    // the old one is gone.
    QObject::disconnect(m_screenConnection);
    if (QWindow* native = windowHandle())
        m_screenConnection = connect(native, &QWindow::screenChanged, this, &TpQWindow::screenChanged);
}

void TpQWindow::setResizable(bool horizontal, bool vertical)
{
    m_hResizable = horizontal;
    m_vResizable = vertical;
}

// Membership in m_moveGrips or m_resizeGrips decides which handler eventFilter() calls, so a grip
// belongs in just one; a widget in both would only move the window.
void TpQWindow::addGripWidget(QWidget* grip)
{
    grip->installEventFilter(this);
    m_moveGrips.append(grip);
}

void TpQWindow::addVResizeGrip(QWidget* grip)
{
    grip->installEventFilter(this);
    m_resizeGrips.append(grip);
}

bool TpQWindow::isDocked() const
{
    return m_dockProxy->isDocked();
}

qoUI::WindowDockStyle* TpQWindow::dockStyle() const
{
    return m_dockProxy->dockStyle();
}

// The content is built here and not in the constructor, where a virtual call would not reach a
// subclass's init(). m_realized is set before QWidget::show(), so the mask update in showEvent()
// already treats the window as built.
void TpQWindow::show()
{
    if (m_realized) {
        QWidget::show();
    } else {
        init();
        m_realized = true;
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setFocusPolicy(Qt::NoFocus);
        QWidget::show();
        positionWindow();
    }
    forceDockIfNecessary();
}

void TpQWindow::forceDockIfNecessary()
{
    qo::vector<qoUI::Window*> targets;
    qo::vector<qo::Reference<qoUI::DockAttribute>> docks;
    // With several docks only the first one counts, and a position of 0 is not passed on as
    // docked.
    if (m_dockProxy->dockToTargets()->targets(targets, docks) == 0)
        return;
    if (docks[0]->position() != 0)
        handleDocked(docks[0].get(), true);
}

void TpQWindow::init()
{
    // Deletes the old layout together with its widgets, so that a subclass can install its own
    // after calling this.
    removeLayout(layout());
}

bool TpQWindow::positionWindow()
{
    const QRect placed = keptOnScreen(QRect(mapToGlobal(QPoint(0, 0)), size()));
    if (placed != geometry())
        setGeometry(placed);
    // The proxy has to know the corrected frame before the docking below starts from it.
    m_dockProxy->setFrameSilent(dockFrame(placed));
    const int position = getDefaultDockPos();
    // A subclass asks for an initial dock by returning 1 to 255; the default of 0 leaves the
    // window where it is.
    if (position >= 1 && position <= 255) {
        qoUI::WindowPosDockAlg docking;
        docking.forceDockTo(m_dockProxy.get(), getDefaultDockTarget(),
                            qoUI::DockAttribute::EDockKind(getDefaultDockKind()), position);
    }
    return true;
}

int TpQWindow::getDockPos(qoUI::Window* window) const
{
    return m_dockProxy->getDockPos(window);
}

int TpQWindow::getDefaultDockPos() const
{
    return 0;
}

int TpQWindow::getDefaultDockKind() const
{
    return 0;
}

qoUI::Window* TpQWindow::getDefaultDockTarget() const
{
    return toolkitMainWindow();
}

// Returns true only for a dock to the main window; for a null attribute or another target it does
// nothing and returns false.
bool TpQWindow::handleDocked(qoUI::DockAttribute* dock, bool docked)
{
    if (!dock || !dock->isMainWindow())
        return false;
    if (qoUI::CocoaFakeMainWindow* main = qoUI::CocoaFakeMainWindow::instance()) {
        main->followMovingForNonFramework(this, docked, true);
        // Attaches to whichever platform window exists after the call above. The former connection
        // is dropped first, so repeated docking does not pile up connections.
        connectScreenChanges();
    }
    return true;
}

bool TpQWindow::isHLeftResizeGrip(QPoint&)
{
    return false;
}

bool TpQWindow::isHRightResizeGrip(QPoint&)
{
    return false;
}

bool TpQWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && m_moveGrips.contains(widget))
        return moveGripEventFilter(watched, event);
    if (widget && m_resizeGrips.contains(widget))
        return resizeGripEventFilter(watched, event);
    return false;
}

// The press and the release go on to the grip, but moves during a drag are consumed. Moves without
// a press seen here are left alone.
bool TpQWindow::moveGripEventFilter(QObject*, QEvent* event)
{
    if (isMouseButtonPress(event)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_movePressPoint = roundedScreenPos(mouse);
        startMove(mouse->windowPos(), m_movePressPoint);
        m_moving = true;
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        if (!m_moving)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        doMove(mouse->windowPos(), roundedScreenPos(mouse));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        m_moving = false;
        if (m_controller)
            m_controller->storeFrameInfo();
    }
    return false;
}

void TpQWindow::startMove(QPointF windowPos, QPointF screenPos)
{
    m_moveAnchor = screenPos;
    m_movePressScreenPos = screenPos;
    m_movePressWindowPos = windowPos;
    // The proxy's frame is brought up to date first, since the dock algorithm judges the coming
    // moves from it.
    m_dockProxy->setFrame(dockFrame(geometry()));
}

void TpQWindow::doMove(QPointF, QPointF screenPos)
{
    // The toolkit measures y upwards: the delta goes to the dock algorithm
    // flipped, and comes back flipped.
    const double dx0 = screenPos.x() - m_moveAnchor.x();
    const double dy0 = -(screenPos.y() - m_moveAnchor.y());
    // allowMove() may change dx and dy, so the requested values stay in dx0 and dy0 for the
    // comparison at the end.
    double dx = dx0, dy = dy0;
    if (!m_dockProxy->allowMove(dx, dy))
        return;
    if (std::fabs(dx) < qoLinear::epsilonTol && std::fabs(dy) < qoLinear::epsilonTol)
        return;
    // A pointer move of 5 right and 3 down gives dx 5 and dy -3; granted unchanged, it moves the
    // window by (5, 3).
    move(pos() + QPoint(int(dx), -int(dy)));
    m_dockProxy->setFrame(dockFrame(geometry()));
    // While the dock algorithm holds the window snapped, the pointer's offset
    // keeps growing against the old anchor until it overcomes the snap.
    if (std::fabs(dx - dx0) < qoLinear::epsilonTol)
        m_moveAnchor.setX(screenPos.x());
    if (std::fabs(dy - dy0) < qoLinear::epsilonTol)
        m_moveAnchor.setY(screenPos.y());
}

bool TpQWindow::resizeGripEventFilter(QObject*, QEvent* event)
{
    if (isMouseButtonPress(event)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Presses of other buttons are swallowed without starting a resize.
        if (mouse->button() != Qt::LeftButton)
            return true;
        m_resizePressPoint = roundedScreenPos(mouse);
        m_resizing = true;
        m_resizeStartGeometry = geometry();
        // Corners count only when the width may change. Which one was hit is settled at the press
        // and holds until the release, even when the pointer leaves the corner.
        if (m_hResizable) {
            m_leftCorner = isHLeftResizeGrip(m_resizePressPoint);
            m_rightCorner = isHRightResizeGrip(m_resizePressPoint);
        }
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        if (!m_resizing)
            return false;
        doResize(roundedScreenPos(static_cast<QMouseEvent*>(event)));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (m_resizing) {
                m_resizing = false;
                m_leftCorner = m_rightCorner = false;
            }
            if (m_controller)
                m_controller->storeFrameInfo();
        }
        return true;
    }
    return false;
}

// Each step is computed from the press point and the geometry saved then, not from the previous
// step, so clamping leaves no drift and the edge meets the pointer again when it returns.
void TpQWindow::doResize(QPoint p)
{
    const QRect& s = m_resizeStartGeometry;
    const QPoint& press = m_resizePressPoint;
    // Raised to the minimum first, then lowered to the maximum.
    const auto clampWidth = [this](int w) { return std::min(std::max(w, minimumWidth()), maximumWidth()); };
    const int height = std::min(std::max(s.height() + (p.y() - press.y()), minimumHeight()), maximumHeight());
    QRect frame;
    if (m_leftCorner) {
        const int width = clampWidth(s.width() + (press.x() - p.x()));
        // Keeps the right edge still while the left one moves. QRect::right() is left + width - 1,
        // hence the + 1: from x 100 and width 200, right is 299; a drag of 30 to the left gives
        // width 230 and x 70.
        frame = QRect(QPoint(s.right() - width + 1, s.top()), QSize(width, height));
    } else if (m_rightCorner) {
        const int width = clampWidth(s.width() + (p.x() - press.x()));
        frame = QRect(geometry().topLeft(), QSize(width, height));
    } else {
        frame = QRect(geometry().topLeft(), QSize(width(), height));
    }
    setWindowFrame(frame);
}

void TpQWindow::setWindowFrame(const QRect& frame)
{
    // The requested size is adjusted to what the window's layout and size limits accept.
    setGeometry(QRect(frame.topLeft(), QLayout::closestAcceptableSize(this, frame.size())));
}

void TpQWindow::resizeWindow(const QSize& size)
{
    setWindowFrame(QRect(geometry().topLeft(), size));
}

void TpQWindow::onFrameMoved(qoUI::Window* window)
{
    if (window == m_dockProxy.get()) {
        // Only the position is taken over from the proxy; the size stays Qt's own.
        move(qtFrame(m_dockProxy->getFrame()).topLeft());
        // Nothing is stored before the first show has built the window, so the stored frame is not
        // overwritten by an early one.
        if (m_realized && m_controller)
            m_controller->storeFrameInfo();
    }
    m_dockProxy->onMoved(window);
}

// The scale is checked on each paint, so a subclass that paints has to call this. scaleChanged()
// remembers the factor, and later paints do nothing until it differs again.
void TpQWindow::paintEvent(QPaintEvent*)
{
    if (!m_controller)
        return;
    const float factor = m_controller->scaleFactor();
    if (factor != m_lastScaleFactor)
        scaleChanged(factor);
}

void TpQWindow::screenChanged(QScreen*)
{
    if (m_controller)
        scaleChanged(m_controller->scaleFactor());
}

// Uses m_controller unchecked: both callers test it first.
void TpQWindow::scaleChanged(float factor)
{
    m_controller->updateImage();
    TpQScaleFactorChangedEvent::postEventTo(this);
    m_lastScaleFactor = factor;
}

void TpQWindow::closeEvent(QCloseEvent* event)
{
    m_showAfterRestore = false;
    // An accepted close event would make Qt hide the window; ignoring it leaves that to the
    // controller.
    event->ignore();
    if (m_controller)
        m_controller->onClose();
}

void TpQWindow::closeButtonClicked()
{
    if (m_controller)
        m_controller->hide();
}

// The platform window exists by now, which may not have been so in the constructor, so the screen
// signal is connected again.
void TpQWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    connectScreenChanges();
    updateMask();
    emit sigWindowShown();
}

void TpQWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

// On X11 without a compositing manager transparent pixels do not show what lies below, so the
// window is cut to shape with a mask. Elsewhere, and before the window is built or has a size, a
// mask left from earlier is removed.
void TpQWindow::updateMask()
{
    const bool composited = QGuiApplication::platformName() != QLatin1String("xcb") ||
                            QX11Info::isCompositingManagerRunning();
    if (composited || !m_realized || size().isEmpty()) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    QImage own(size(), QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::transparent);
    // Empty flags leave out the child widgets: only what paintEvent() draws lands in the image.
    // The content's rectangle is therefore added to the shape further down.
    render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
    // Only fully painted pixels: a half-covered edge pixel shown opaque
    // would be a dark fringe on what lies below.
    for (int y = 0; y < own.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(own.scanLine(y));
        for (int x = 0; x < own.width(); ++x)
            if (qAlpha(row[x]) != 255)
                row[x] = 0;
    }
    // Only alpha 0 and 255 are left at this point, so the one-bit mask loses nothing.
    QRegion shape(QBitmap::fromImage(own.createAlphaMask()));
    if (m_contentContainer)
        shape += QRect(m_contentContainer->mapTo(this, QPoint(0, 0)), m_contentContainer->size());
    setMask(shape);
}

void TpQWindow::onWindowShown()
{
    // An application-modal run already blocks the panels: nothing to clear.
}

void TpQWindow::hideEvent(QHideEvent* event)
{
    // Any other hiding cancels the return after a restore, so a panel hidden meanwhile does not
    // reappear with the main window.
    m_showAfterRestore = false;
    QWidget::hideEvent(event);
}

void TpQWindow::onMainWindowMinimized(bool minimized)
{
    if (minimized) {
        const bool wasVisible = isVisible();
        if (wasVisible)
            QWidget::hide();
        // Set only after hide(), because hideEvent() runs inside that call and clears the flag.
        m_showAfterRestore = wasVisible;
    } else if (m_showAfterRestore) {
        show();
    }
}

// This and qtFrame() are the crossing points between Qt's geometry, where y grows downwards, and
// the toolkit's, where it grows upwards.
qoUI::Rectangle TpQWindow::dockFrame(const QRect& frame)
{
    return qoUICocoaUtil::fromQtRect(frame);
}

QRect TpQWindow::qtFrame(const qoUI::Rectangle& frame)
{
    return qoUICocoaUtil::toQtRect(frame);
}

// Shrinks the frame to the screen's available area if need be, then shifts it inside. On an area
// from x 0 to 1919, a frame 300 wide at x 1800 moves to 1919 - 300 + 1 = 1620. Without any screen
// the frame comes back unchanged.
QRect TpQWindow::keptOnScreen(const QRect& frame)
{
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) {
        // The nearest screen by the distance of the centres.
        qint64 best = -1;
        for (QScreen* candidate : QGuiApplication::screens()) {
            const QPoint d = candidate->availableGeometry().center() - frame.center();
            // Squared in 64 bits: a distance of 50000 already gives 2500000000, more than an int
            // holds.
            const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
            if (best < 0 || distance < best) {
                best = distance;
                screen = candidate;
            }
        }
    }
    if (!screen)
        return frame;
    const QRect area = screen->availableGeometry();
    // Bounding the size first ensures that the lower and upper limits below do not cross.
    QRect kept(frame.topLeft(), frame.size().boundedTo(area.size()));
    kept.moveLeft(std::min(std::max(kept.left(), area.left()), area.right() - kept.width() + 1));
    kept.moveTop(std::min(std::max(kept.top(), area.top()), area.bottom() - kept.height() + 1));
    return kept;
}

QPoint TpQWindow::getMainWindowTopLeftScreenPos()
{
    qoUI::FakeMainWindow* main = toolkitMainWindow();
    return main ? qtFrame(main->getFrame()).topLeft() : QPoint();
}

void TpQWindow::getPrimaryScreenSize(int& width, int& height)
{
    qoUICocoaUtil::screenSize(width, height);
}

void TpQWindow::clearlayout(QLayout* layout)
{
    if (!layout)
        return;
    // A removed item is the caller's to delete; a widget's item is only its
    // wrapper, so the widget stays.
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
}

// Unlike clearlayout(), this deletes the widgets too, and the layout itself. Nested layouts are
// emptied by recursion; a spacer has no widget, and deleting null does nothing.
void TpQWindow::removeLayout(QLayout* layout)
{
    if (!layout)
        return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* nested = item->layout()) {
            removeLayout(nested); // deletes the nested layout, which is its own item
            continue;
        }
        delete item->widget();
        delete item;
    }
    delete layout;
}
