/*
 * Registers the event type and posts it down an object tree.
 */
#include "TpQScaleFactorChangedEvent.h"

#include <QCoreApplication>
#include <QObject>

TpQScaleFactorChangedEvent::TpQScaleFactorChangedEvent() : QEvent(type())
{
}

QEvent::Type TpQScaleFactorChangedEvent::type()
{
    // Being static, it registers once; -1 lets Qt pick a free number.
    static const QEvent::Type registered = QEvent::Type(QEvent::registerEventType(-1));
    return registered;
}

void TpQScaleFactorChangedEvent::postEventTo(QObject* object)
{
    if (!object)
        return;
    // The event queue owns the event and deletes it.
    QCoreApplication::postEvent(object, new TpQScaleFactorChangedEvent(), Qt::NormalEventPriority);
    for (QObject* child : object->children())
        postEventTo(child);
}
