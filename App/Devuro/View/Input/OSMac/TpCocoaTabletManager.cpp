/*
 * Turns the application's Qt tablet events into one shared pen state: filtered pressure, whether
 * the pen is near, and whether its eraser end is. startup installs the single object as an event
 * filter on the application; eventFilter passes events to handleEvent, which sorts them into
 * pointer and proximity handling. Both store the new state before they send their signal. The
 * static questions about pressure and pointer have fixed answers while no object exists.
 */
#include "TpCocoaTabletManager.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QtMath>

#include "qoUserPreferenceTypes.h"

TpCocoaTabletManager* TpCocoaTabletManager::sm_theOne = nullptr;

namespace {

bool isTabletPoint(QEvent::Type type)
{
    return type == QEvent::TabletPress || type == QEvent::TabletMove || type == QEvent::TabletRelease;
}

} // namespace

TpCocoaTabletManager::TpCocoaTabletManager() = default;
TpCocoaTabletManager::~TpCocoaTabletManager() = default;

void TpCocoaTabletManager::startup()
{
    if (sm_theOne)
        return;
    sm_theOne = new TpCocoaTabletManager;
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(sm_theOne);
    // Comes after sm_theOne is set, since resetPressureRange does nothing without it.
    resetPressureRange();
}

void TpCocoaTabletManager::shutdown()
{
    // Qt drops a deleted object from the application's event filters, so nothing has to be removed
    // first.
    delete sm_theOne;
    sm_theOne = nullptr;
}

TpCocoaTabletManager* TpCocoaTabletManager::theOne() { return sm_theOne; }

bool TpCocoaTabletManager::eventFilter(QObject*, QEvent* event)
{
    handleEvent(event);
    // The manager only watches; returning true would keep the event from its receiver.
    return false;
}

bool TpCocoaTabletManager::handleEvent(QEvent* event)
{
    if (!sm_theOne || !event)
        return false;
    const QEvent::Type type = event->type();
    if (isTabletPoint(type)) {
        const auto* tablet = static_cast<const QTabletEvent*>(event);
        // Scales 0 to 1 up to 0 to 65535: 0.5 gives 32767.5, rounded to 32768.
        sm_theOne->handlePointerEvent(tablet, qRound(tablet->pressure() * 65535));
        return true;
    }
    if (type == QEvent::TabletEnterProximity || type == QEvent::TabletLeaveProximity) {
        const auto* tablet = static_cast<const QTabletEvent*>(event);
        sm_theOne->handleProximityEvent(type == QEvent::TabletEnterProximity,
                                        tablet->pointerType() == QTabletEvent::Eraser);
        return true;
    }
    return false;
}

void TpCocoaTabletManager::handlePointerEvent(const QInputEvent* event, int rawPressure)
{
    const float pressure =
        m_pressureFilter ? m_pressureFilter->getFilteredValue(rawPressure) : rawPressure / 65535.0f;
    if (pressure == m_scaledPressure)
        return;
    m_scaledPressure = pressure;
    pressureChanged.send(event);
}

void TpCocoaTabletManager::handleProximityEvent(bool entering, bool eraser)
{
    bool changed = false;
    if (entering != m_pointerIsInUse) {
        m_pointerIsInUse = entering;
        changed = true;
    }
    // A pen that leaves is no longer an eraser, whichever end it left with.
    const bool nowEraser = eraser && entering;
    if (nowEraser != m_pointerIsEraser) {
        m_pointerIsEraser = nowEraser;
        changed = true;
    }
    if (changed)
        pointerChanged.send();
}

// For tablet events this returns the stored pressure, not the event's own, so the event must have
// passed handleEvent first. A mouse counts as full pressure while a button is down.
float TpCocoaTabletManager::filteredPressureOfEvent(const QInputEvent* event)
{
    if (!event)
        return 0;
    if (!isTabletPoint(event->type())) {
        if (const auto* mouse = dynamic_cast<const QMouseEvent*>(event))
            return mouse->buttons() != Qt::NoButton ? 1.0f : 0.0f;
        return 0;
    }
    if (!sm_theOne)
        return static_cast<float>(static_cast<const QTabletEvent*>(event)->pressure());
    return sm_theOne->m_scaledPressure;
}

float TpCocoaTabletManager::pressure() { return sm_theOne ? sm_theOne->m_scaledPressure : 1.0f; }
bool TpCocoaTabletManager::isPointerInUse() { return sm_theOne && sm_theOne->m_pointerIsInUse; }
bool TpCocoaTabletManager::isPointerEraser() { return sm_theOne && sm_theOne->m_pointerIsEraser; }

float TpCocoaTabletManager::rotation(const QInputEvent* event)
{
    if (event && isTabletPoint(event->type()))
        return static_cast<float>(static_cast<const QTabletEvent*>(event)->rotation());
    return 0;
}

unsigned short TpCocoaTabletManager::highestRawPressure(float multiplier)
{
    // Written as a negation so that NaN also becomes 1. With at least 1 the quotient fits an
    // unsigned short; a multiplier of 2 gives 32767.
    if (!(multiplier >= 1))
        multiplier = 1;
    return static_cast<unsigned short>(65535.0f / multiplier);
}

void TpCocoaTabletManager::resetPressureRange()
{
    if (!sm_theOne)
        return;
    const float multiplier = *qoUserPreferenceFloat::sCreate(L"Pen Pressure Multiplier", 1.0f);
    sm_theOne->m_pressureFilter = std::make_unique<TpressureFilter>(0, highestRawPressure(multiplier));
}
