/*
 * Swallows user input while a replay runs and turns an Escape press into a stop request. The
 * application-wide event filter sees the events that pumping dispatches; during a replay it drops
 * those isUserInput names and notes Escape in m_stopAsked. The next pumpMessages hands that flag
 * to its caller and clears it.
 */
#include "TpCanvasMessagePump.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "qoPlaybackManager.h"

TpCanvasMessagePump::TpCanvasMessagePump(std::function<bool()> replaying) : m_replaying(std::move(replaying))
{
    if (!m_replaying)
        m_replaying = [] { return qoPlaybackManager::instance()->isPlaying(); };
    // The application object has to exist by now; without one no filter is set, and Escape goes
    // unnoticed.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    qoMessagePump::install(this);
}

TpCanvasMessagePump::~TpCanvasMessagePump()
{
    // A pump installed after this one stays in place.
    if (qoMessagePump::instance() == this)
        qoMessagePump::install(nullptr);
}

bool TpCanvasMessagePump::pumpMessages()
{
    QCoreApplication::processEvents();
    // Read after the events have run, so an Escape dispatched by this call is reported by this
    // call; clearing it makes one press give one stop.
    const bool stop = m_stopAsked;
    m_stopAsked = false;
    return stop;
}

bool TpCanvasMessagePump::isUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool TpCanvasMessagePump::eventFilter(QObject* watched, QEvent* event)
{
    // The event kind is tested first, so the replay question is asked for input events alone.
    if (!isUserInput(*event) || !m_replaying())
        return QObject::eventFilter(watched, event);
    // A key event reaches the filter once for each widget it travels
    // through; a press counts once however often it is seen.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        m_stopAsked = true;
    return true;
}
