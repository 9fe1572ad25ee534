#pragma once

#include <QEvent>

class QObject;

// The application's own event that tells a widget tree that the display
// scale changed: widgets holding images drop them and build them anew at
// their next paint.  It carries nothing.
class TpQScaleFactorChangedEvent : public QEvent
{
public:
    TpQScaleFactorChangedEvent();

    // One user event type, registered on the first call.
    static QEvent::Type type();
    // Posts one event to the object and then to each of its descendants,
    // depth first, every parent before its children.
    static void postEventTo(QObject* object);
};
