/*
 * Passes each overlay request to the viewer of the current canvas view, or drops it when there is
 * none. The viewer is looked up on every call and not kept, so a change of view takes effect at
 * once. It also means that remove() or move() reaches the viewer current at that moment, not the
 * one that add() used.
 */
#include "TpToolOverlays.h"

#include "TpLSVBase.h"
#include "TpRazereVivaController.h"

namespace {

TpToolOverlays* sInstalled = nullptr;

// The viewer of the canvas the current canvas view shows.
TpLSVBase* viewer()
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    // The cast is unchecked: the controller's viewer has to be a TpLSVBase. A null viewer stays
    // null and is caught by the callers' tests.
    return controller ? static_cast<TpLSVBase*>(controller->getLayerStackViewer()) : nullptr;
}

} // namespace

TpToolOverlays::~TpToolOverlays() = default;

TpToolOverlays& TpToolOverlays::theOne()
{
    static TpToolOverlays sViewer;
    return sInstalled ? *sInstalled : sViewer;
}

void TpToolOverlays::install(TpToolOverlays* overlays)
{
    sInstalled = overlays;
}

bool TpToolOverlays::isOverlay(ilVQMemoryImg* image)
{
    TpLSVBase* v = viewer();
    return v && v->isAManipOverlay(image);
}

void TpToolOverlays::add(ilVQMemoryImg* image, int x, int y)
{
    if (TpLSVBase* v = viewer())
        v->addManipOverlay(image, TpLSVBase::Offset(x, y), true, 1.0f, true);
}

void TpToolOverlays::move(ilVQMemoryImg* image, int x, int y, bool redraw)
{
    if (TpLSVBase* v = viewer())
        v->setManipOverlayOffset(image, TpLSVBase::Offset(x, y), redraw);
}

void TpToolOverlays::remove(ilVQMemoryImg* image)
{
    if (TpLSVBase* v = viewer())
        v->removeManipOverlay(image, true, true);
}

void TpToolOverlays::swap(ilVQMemoryImg* old, ilVQMemoryImg* image)
{
    if (TpLSVBase* v = viewer())
        v->swapManipOverlayImages(old, image, false);
}

void TpToolOverlays::setOpacity(ilVQMemoryImg* image, float opacity)
{
    if (TpLSVBase* v = viewer())
        v->setManipOverlayOpacity(image, opacity, true);
}
