/*
 * Forwards the shell's canvas calls to whichever view controller is current, found anew at each
 * call, so that no pointer is held across a change of controller. With no controller, viewer or
 * ring, the queries about them answer false and the commands to them do nothing. The tablet and
 * touch calls go to program-wide managers instead and do not depend on a current controller.
 */
#include "TpProgramCanvasViewAdapter.h"

#include "TpCocoaTabletManager.h"
#include "TpDevuroZavedu.h"
#include "TpGestureInterpreter.h"
#include "TpLSVBase.h"
#include "TpMacRazereVivaController.h"
#include "TpMultiTouchMgr.h"
#include "TpOnCanvasRing.h"
#include "TpQtTouchDevice.h"

namespace {

TpRazereVivaController* controller() { return TpRazereVivaController::currentRazereVivaController(); }

TpLSVBase* viewer()
{
    TpRazereVivaController* current = controller();
    // The cast is unchecked: it relies on the current controller's viewer being a TpLSVBase. A
    // null viewer stays null through it, which is what hasViewer tests.
    return current ? static_cast<TpLSVBase*>(current->getLayerStackViewer()) : nullptr;
}

// The ring of the current view.
TpDevuroZavedu* ring() { return controller() ? TpOnCanvasRing::ring() : nullptr; }

} // namespace

void TpProgramCanvasViewAdapter::tabletStartup() { TpCocoaTabletManager::startup(); }
void TpProgramCanvasViewAdapter::tabletShutdown() { TpCocoaTabletManager::shutdown(); }

bool TpProgramCanvasViewAdapter::hasViewer() { return viewer() != nullptr; }

bool TpProgramCanvasViewAdapter::isCoordsOverlayShown()
{
    TpLSVBase* current = viewer();
    return current && current->isCoordsOverlayShown();
}

void TpProgramCanvasViewAdapter::showCoordsOverlay(bool show)
{
    if (TpLSVBase* current = viewer())
        current->showCoordsOverlay(show);
}

// Also false without a current controller, since the helper asks TpOnCanvasRing only when there is
// one.
bool TpProgramCanvasViewAdapter::hasZavedu() { return ring() != nullptr; }

bool TpProgramCanvasViewAdapter::isNub()
{
    TpDevuroZavedu* current = ring();
    return current && current->isNub();
}

bool TpProgramCanvasViewAdapter::isLeftHanded()
{
    TpDevuroZavedu* current = ring();
    return current && current->isLeftHanded();
}

bool TpProgramCanvasViewAdapter::isHotspotOverlayShown()
{
    TpDevuroZavedu* current = ring();
    return current && current->isHotspotOverlayShown();
}

void TpProgramCanvasViewAdapter::showHotspotOverlay(bool show)
{
    if (TpDevuroZavedu* current = ring())
        current->showHotspotOverlay(show);
}

void TpProgramCanvasViewAdapter::setNubMode(bool collapsed)
{
    if (TpDevuroZavedu* current = ring())
        current->setNubMode(collapsed);
}

bool TpProgramCanvasViewAdapter::handleKeyEvent(QKeyEvent& event)
{
    // A checked cast, unlike the viewer's: with no controller, or one of another kind, the event
    // is reported as not handled.
    auto* current = dynamic_cast<TpMacRazereVivaController*>(controller());
    return current && current->handleKeyEvent(&event);
}

void TpProgramCanvasViewAdapter::connectTouchDevices() { TpQtTouchDevice::connect(); }
void TpProgramCanvasViewAdapter::disconnectTouchDevices() { TpMultiTouchMgr::theOne().disconnectDevices(); }
void TpProgramCanvasViewAdapter::suspendGestures() { TpMultiTouchMgr::theOne().getGestureInterpreter()->suspend(); }
void TpProgramCanvasViewAdapter::resumeGestures() { TpMultiTouchMgr::theOne().getGestureInterpreter()->resume(); }
