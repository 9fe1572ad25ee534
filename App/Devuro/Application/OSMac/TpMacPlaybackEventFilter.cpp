#include "TpMacPlaybackEventFilter.h"

#include <QKeyEvent>
#include <QString>

#include "PanesPort.h"

namespace {

enum class Verdict { kPass, kDrop, kStop };

// A key goes on when it is Tab, Return or "T" in either case, so that Return
// reaches the play command, which stops the playback itself.  A key without
// text (a modifier alone, a dead key) goes on and leaves the playback alone.
// Any other key stops the playback when it is let go, as the mouse does: its
// press and shortcut are dropped, since stopping on them would let the rest
// of the key, once the filter is gone, run its own command.
Verdict keyVerdict(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Verdict::kPass;
    default:
        break;
    }
    const QString text = key.text();
    if (text.isEmpty())
        return Verdict::kPass;
    const QChar first = text.at(0);
    if (first == QChar('\t') || first == QChar('\r') || first == QChar('T') || first == QChar('t'))
        return Verdict::kPass;
    return key.type() == QEvent::KeyRelease ? Verdict::kStop : Verdict::kDrop;
}

Verdict verdictOn(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
        return Verdict::kDrop;
    case QEvent::MouseButtonRelease:
    case QEvent::TabletRelease:
    case QEvent::TouchEnd:
        return Verdict::kStop;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return keyVerdict(static_cast<const QKeyEvent&>(event));
    default:
        return Verdict::kPass;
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
    switch (verdictOn(*event->event)) {
    case Verdict::kPass:
        return false;
    case Verdict::kDrop:
        return true;
    case Verdict::kStop:
        // The playback stops at once but is deleted only after this filter,
        // which it owns, has returned.
        tpPort<PanesPort>().stopTimelinePlayback();
        return true;
    }
    return false;
}
