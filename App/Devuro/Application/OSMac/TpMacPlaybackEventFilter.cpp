#include "TpMacPlaybackEventFilter.h"

#include <QKeyEvent>

#include "PanesPort.h"

namespace {

bool stopsPlayback(const QEvent& event)
{
    if (event.type() == QEvent::MouseButtonRelease)
        return true;
    if (event.type() != QEvent::KeyRelease)
        return false;
    switch (static_cast<const QKeyEvent&>(event).key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_T: // "T" and "t" alike
        return false;
    default:
        return true;
    }
}

} // namespace

bool TpMacPlaybackEventFilter::ignoreEvent(CocoaEvent* event)
{
    if (!event)
        return false;
    if (event->kind == CocoaEvent::kAction) {
        tpPort<PanesPort>().stopTimelinePlayback();
        return true;
    }
    if (!event->event)
        return false;
    switch (event->event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        return true;
    default:
        break;
    }
    if (stopsPlayback(*event->event)) {
        tpPort<PanesPort>().stopTimelinePlayback();
        return true;
    }
    return false;
}
