/*
 * Holds the one tool ring in a function-local static reference that make() fills, release()
 * empties and ring() reads. Callers fetch the pointer anew for each call and test it, since it is
 * null outside that span.
 */
#include "TpOnCanvasRing.h"

#include "TpApplication.h"
#include "TpDevuroZavedu.h"
#include "TpMM.h"
#include "TpRazereVivaController.h"
#include "TpZaveduLink.h"
#include "qoReference.h"

namespace {

qo::Reference<TpDevuroZavedu>& held()
{
    static qo::Reference<TpDevuroZavedu> ring;
    return ring;
}

class RingLink : public TpZaveduLink
{
public:
    void updateUndoConnection() override
    {
        if (TpDevuroZavedu* ring = TpOnCanvasRing::ring())
            ring->updateUndoConnection();
    }
};

} // namespace

TpDevuroZavedu* TpOnCanvasRing::ring() { return held().get(); }

bool TpOnCanvasRing::make()
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    if (!controller)
        return false;
    // The new ring is built, with whatever menus() gives at that moment, before the assignment
    // drops the reference to the earlier one.
    held() = qo::Reference<TpDevuroZavedu>(new TpDevuroZavedu(controller, menus()));
    return true;
}

void TpOnCanvasRing::release() { held() = qo::Reference<TpDevuroZavedu>(); }

TpMM* TpOnCanvasRing::menus()
{
    TpApplication* application = TpApplication::theOne();
    // Also null when the application's marking menus are of another class than TpMM.
    return application ? dynamic_cast<TpMM*>(application->markingMenus()) : nullptr;
}

TpZaveduLink& TpOnCanvasRing::link()
{
    static RingLink link;
    return link;
}
