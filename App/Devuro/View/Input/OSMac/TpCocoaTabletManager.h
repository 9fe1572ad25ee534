#pragma once

#include <memory>

#include <QObject>

#include "TpressureFilter.h"
#include "qoRTBSignal.h"

class QEvent;
class QInputEvent;

// The tablet side of the canvas input: one shared manager that watches every
// tablet event of the application (an event filter on the application
// object), filters each pen sample's pressure once, and follows which end of
// the pen is in proximity.  Its two notices are signals: the pressure changed
// (with the event), and the pointer came, went or was turned to or from its
// eraser end.  Main thread only.
class TpCocoaTabletManager : public QObject
{
public:
    // Makes the shared manager (with a fresh filter) and watches the
    // application's events; nothing when it exists.
    static void startup();
    static void shutdown();
    static TpCocoaTabletManager* theOne();

    // Offers an event: a tablet sample or proximity change is taken in and
    // true returned; the event still goes on to its widget.  False without a
    // shared manager or for any other event.
    static bool handleEvent(QEvent* event);

    // The pen pressure of an input event: for a tablet sample the filtered
    // pressure, which handleEvent already worked out for it (a sample never
    // passes the filter twice); without a manager its unfiltered pressure;
    // for a mouse event its own pressure (1 while a button is down).
    static float filteredPressureOfEvent(const QInputEvent* event);
    // The last filtered pressure, 1 without a manager.
    static float pressure();
    static bool isPointerInUse();
    static bool isPointerEraser();
    // Barrel rotation in degrees; 0 for an event without one.
    static float rotation(const QInputEvent* event);
    // A new filter for the current "Pen Pressure Multiplier"; the smoothing
    // starts again from 0.
    static void resetPressureRange();

    // The highest raw pressure for a multiplier: 65535 / multiplier, with
    // the multiplier held at 1 or more so that the range stays within 16 bits.
    static unsigned short highestRawPressure(float multiplier);

    qoRTB::SignalArg<const QInputEvent*> pressureChanged;
    qoRTB::SignalVoid pointerChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TpCocoaTabletManager();
    ~TpCocoaTabletManager() override;

    void handlePointerEvent(const QInputEvent* event, int rawPressure);
    void handleProximityEvent(bool entering, bool eraser);

    bool m_pointerIsEraser = false;
    bool m_pointerIsInUse = false;
    float m_scaledPressure = 0;
    std::unique_ptr<TpressureFilter> m_pressureFilter;

    static TpCocoaTabletManager* sm_theOne;
};
