/*
 * Each gesture callback is packed into a closure and posted to the application's event loop. The
 * current controller is looked up when the closure runs, not when the gesture is reported, so a
 * result goes to whichever controller is current by then, or to none.
 */
#include "TpMacGestureNotificationCenter.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "TpCanvasNeighbours.h"
#include "TpRazereVivaController.h"

namespace {

template <class Step>
void onMainThread(Step step)
{
    // Without an application object the step is dropped.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, step, Qt::QueuedConnection);
}

} // namespace

TpMacGestureNotificationCenter& TpMacGestureNotificationCenter::theOne()
{
    static auto* centre = new TpMacGestureNotificationCenter;
    return *centre;
}

void TpMacGestureNotificationCenter::onFreeXformBegin()
{
    onMainThread([] {
        if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController())
            controller->onFreeTransformStart();
    });
}

void TpMacGestureNotificationCenter::onFreeXformUpdate(const Transform& transform)
{
    // Copied because the closure outlives this call, and with it perhaps the caller's transform.
    const Transform t = transform;
    onMainThread([this, t] {
        if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController()) {
            float scale = t.scale;
            TpCanvasNeighbours::theOne().clampScale(scale);
            controller->onFreeTransform(scale, t.offsetX, t.offsetY, t.rotation, t.centreX, t.centreY);
        }
        // Called even when no controller took the update, so each delivered closure reports back.
        updateDelivered();
    });
}

void TpMacGestureNotificationCenter::onFreeXformEnd(bool)
{
    onMainThread([] {
        if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController())
            controller->onFreeTransformEnd(true);
    });
}

void TpMacGestureNotificationCenter::onDoubleTap()
{
    onMainThread([] {
        if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController())
            controller->onFitToView();
    });
}
