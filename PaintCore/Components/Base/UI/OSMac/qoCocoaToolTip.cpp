/*
 * Moves a borderless label window through hidden, waiting, shown and fading states with a single
 * QTimer. The calls without an argument mostly schedule a step; timerFired then reads
 * m_timerTarget and passes the timeout to the overload that takes a timer, which places, hides or
 * dims the window and sets m_state. As there is one timer, scheduling a step drops whichever step
 * was pending. With the default times, a tool tip left alone starts its hide delay after 2
 * seconds, starts to fade 0.5 seconds later and is gone after nine fade steps.
 */
#include "qoCocoaToolTip.h"

#include <cmath>

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QToolTip>

namespace {

constexpr int kMouseGap = 16;    // between the mouse and the window's near edge
constexpr int kScreenMargin = 4; // kept free at the screen's sides and bottom
constexpr double kFadeStep = 0.1;
constexpr double kFadeInterval = 1.0 / 30.0;
constexpr double kAlphaRest = 1e-9;
constexpr int kExtraTextWidth = 5;

// QTimer takes whole milliseconds, so the fade interval of 1/30 second becomes 33.
int milliseconds(double seconds)
{
    return int(std::lround(seconds * 1000.0));
}

} // namespace

std::unique_ptr<qoCocoaToolTip> qoCocoaToolTip::toolTipWithString(const QString& text)
{
    auto toolTip = std::make_unique<qoCocoaToolTip>();
    toolTip->setString(text);
    return toolTip;
}

std::unique_ptr<qoCocoaToolTip> qoCocoaToolTip::toolTipWithString(const QString& text, const QFont& attributes)
{
    auto toolTip = std::make_unique<qoCocoaToolTip>();
    toolTip->setString(text, attributes);
    return toolTip;
}

std::unique_ptr<qoCocoaToolTip> qoCocoaToolTip::toolTipWithAttributedString(const QString& richText)
{
    auto toolTip = std::make_unique<qoCocoaToolTip>();
    toolTip->setAttributedString(richText);
    return toolTip;
}

QFont qoCocoaToolTip::defaultStringAttributes()
{
    return QToolTip::font();
}

qoCocoaToolTip::qoCocoaToolTip()
    : m_window(std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                                      Qt::WindowDoesNotAcceptFocus |
                                                      Qt::WindowTransparentForInput)),
      m_showDelay(defaultShowDelay()),
      m_hideDelay(defaultHideDelay()),
      m_idleTimeout(defaultIdleTimeout()),
      m_alpha(defaultAlphaValue())
{
    // Showing the tip must not activate its window, or the window the user is working in would
    // lose the keyboard.
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    m_window->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_window->setMargin(0);
    m_window->setIndent(0);
    m_window->setAutoFillBackground(true);
    m_window->setWindowOpacity(m_alpha);
    setBackgroundColor(defaultBackgroundColor());
    m_window->resize(0, 0);

    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { timerFired(); });
    // Out of sight while another application is in front.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, m_window.get(),
                     [this](Qt::ApplicationState state) {
                         // m_state stays as it is when the window is hidden here, so on return to
                         // the application a shown or fading tip can be put back. The window is
                         // the connection's context object, which ends the connection when the
                         // window is destroyed.
                         if (state != Qt::ApplicationActive)
                             m_window->hide();
                         else if (m_state == kShown || m_state == kFading)
                             m_window->show();
                     });
}

qoCocoaToolTip::~qoCocoaToolTip()
{
    stopTimer();
    closeWindow();
}

void qoCocoaToolTip::setString(const QString& text)
{
    setString(text, defaultStringAttributes());
}

void qoCocoaToolTip::setString(const QString& text, const QFont& attributes)
{
    m_window->setFont(attributes);
    m_window->setTextFormat(Qt::PlainText);
    m_window->setText(text);
    sizeToText();
}

void qoCocoaToolTip::setAttributedString(const QString& richText)
{
    m_window->setTextFormat(Qt::RichText);
    m_window->setText(richText);
    sizeToText();
}

void qoCocoaToolTip::setBackgroundColor(const QColor& colour)
{
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, colour);
    m_window->setPalette(palette);
}

void qoCocoaToolTip::sizeToText()
{
    const QSize text = m_window->sizeHint();
    const QSize size(text.width() + kExtraTextWidth, text.height());
    // A visible window is moved as it is resized, to hold its right edge: at x 100 and 80 wide, a
    // new width of 50 gives x 130, and the edge stays at 180.
    if (m_window->isVisible()) {
        const QRect old = m_window->geometry();
        m_window->setGeometry(old.x() + old.width() - size.width(), old.y(), size.width(), size.height());
        m_window->repaint();
    } else {
        m_window->resize(size);
    }
}

void qoCocoaToolTip::show()
{
    // A second call during the show delay does not restart that delay. A tip that is shown,
    // waiting to hide or fading is placed afresh at the mouse with its opacity restored, and the
    // pending hide or fade is dropped.
    switch (m_state) {
    case kHidden:
        schedule(kShowTarget, m_showDelay, false);
        m_state = kWaitingToShow;
        break;
    case kWaitingToShow:
        break;
    default:
        show(nullptr);
        break;
    }
}

void qoCocoaToolTip::hide()
{
    // A tip still waiting to show has nothing on screen to fade, so it is dropped at once. One
    // that is already waiting to hide or fading carries on undisturbed.
    if (m_state == kShown) {
        schedule(kHideTarget, m_hideDelay, false);
        m_state = kWaitingToHide;
    } else if (m_state == kWaitingToShow) {
        hide(nullptr);
    }
}

void qoCocoaToolTip::fade()
{
    if (m_state == kShown || m_state == kWaitingToShow || m_state == kWaitingToHide)
        startFading();
}

void qoCocoaToolTip::show(const QTimer*)
{
    stopTimer();
    const QPoint mouse = QCursor::pos();
    const QSize size = m_window->size();
    int left = mouse.x();
    int top = mouse.y() + kMouseGap;
    // On a 1920 by 1080 screen at the origin, a 100 by 20 window for a mouse at (1900, 1060) would
    // end at x 2000, past 1916, so it moves left to 1816. Its bottom would be 1096, past 1076, so
    // it goes above the mouse, to 1060 - 16 - 20 = 1024. With no screen under the mouse the
    // position is used unclamped.
    if (QScreen* screen = screenAt(mouse)) {
        const QRect frame = screen->geometry();
        const int right = frame.x() + frame.width();
        const int bottom = frame.y() + frame.height();
        if (left + size.width() > right - kScreenMargin)
            left = right - kScreenMargin - size.width();
        // Tested after the right side, so a window too wide for the screen keeps its left edge in
        // view.
        if (left < frame.x() + kScreenMargin)
            left = frame.x() + kScreenMargin;
        if (top + size.height() > bottom - kScreenMargin)
            top = mouse.y() - kMouseGap - size.height();
    }
    m_window->move(left, top);
    m_alpha = defaultAlphaValue();
    m_window->setWindowOpacity(m_alpha);
    m_window->show();
    m_window->raise();
    m_state = kShown;
    schedule(kIdleTarget, m_idleTimeout, false);
}

void qoCocoaToolTip::idle(const QTimer*)
{
    // Goes on through hide() without an argument, so the hide delay and the fade still follow the
    // idle timeout.
    stopTimer();
    hide();
}

void qoCocoaToolTip::hide(const QTimer* timer)
{
    // Has to be worked out before stopTimer, which resets m_timerTarget. An expired hide delay may
    // lead to a fade; a direct call removes the window at once.
    const bool fromHideTimer = timer && timer == &m_timer && m_timerTarget == kHideTarget;
    if (fromHideTimer && m_state == kWaitingToHide && m_fadesWhenHidden) {
        startFading();
        return;
    }
    stopTimer();
    closeWindow();
    m_state = kHidden;
}

void qoCocoaToolTip::fade(const QTimer* timer)
{
    const bool fromFadeTimer = timer && timer == &m_timer && m_timerTarget == kFadeTarget;
    // A call that is not a tick of the running fade becomes a hide, so fade(nullptr) removes the
    // tip without dimming it.
    if (!fromFadeTimer || m_state != kFading) {
        hide(timer);
        return;
    }
    // From 0.9, the ninth step leaves about 1e-16 instead of 0, which the comparison with
    // kAlphaRest takes as finished.
    m_alpha -= kFadeStep;
    // Repeated tenths leave a rounding rest above 0, not a visible step.
    if (m_alpha <= kAlphaRest) {
        stopTimer();
        closeWindow();
        m_state = kHidden;
        return;
    }
    m_window->setWindowOpacity(m_alpha);
}

void qoCocoaToolTip::startFading()
{
    schedule(kFadeTarget, kFadeInterval, true);
    m_state = kFading;
}

void qoCocoaToolTip::schedule(Target target, double seconds, bool repeats)
{
    stopTimer();
    // Set after stopTimer, which would otherwise clear the new target.
    m_timerTarget = target;
    m_timer.setSingleShot(!repeats);
    m_timer.start(milliseconds(seconds));
}

void qoCocoaToolTip::stopTimer()
{
    m_timer.stop();
    m_timerTarget = kNoTarget;
}

void qoCocoaToolTip::timerFired()
{
    // The handlers receive &m_timer so that they can tell a timeout from a direct call.
    switch (m_timerTarget) {
    case kShowTarget: show(&m_timer); break;
    case kHideTarget: hide(&m_timer); break;
    case kFadeTarget: fade(&m_timer); break;
    case kIdleTarget: idle(&m_timer); break;
    case kNoTarget: break;
    }
}

void qoCocoaToolTip::closeWindow()
{
    m_window->hide();
}

QScreen* qoCocoaToolTip::screenAt(const QPoint& point)
{
    return QGuiApplication::screenAt(point);
}
