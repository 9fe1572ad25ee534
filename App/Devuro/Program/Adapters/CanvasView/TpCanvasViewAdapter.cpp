/*
 * Passes canvas calls from the shell and from documents on to whichever canvas view controller is
 * current when the call arrives. No controller pointer is kept between calls, so a view may come
 * or go at any time; without one, commands do nothing and queries fall back to false, zero or a
 * null image. The only state held here is the stack of earlier busy marks, which needs a begin for
 * each end. Registration gives the registry its own adapter and hands static objects to the link
 * and to both neighbour interfaces.
 */
#include "TpCanvasViewAdapter.h"

#include "TpControllerViewNeighbours.h"
#include "TpHotkeyHandler.h"
#include "TpRazereVivaController.h"
#include "TpShellCanvasNeighbours.h"
#include "ilVQMemoryImg.h"

namespace {

TpRazereVivaController* current() { return TpRazereVivaController::currentRazereVivaController(); }

} // namespace

bool TpCanvasViewAdapter::hasCanvasView() { return current() != nullptr; }

QImage TpCanvasViewAdapter::canvasImageForPrint()
{
    ilVQMemoryImg* image = current() ? current()->getCanvasImage() : nullptr;
    if (!image)
        return QImage();
    const ilSize size = image->getSize();
    QImage bottomUp(size.x, size.y, QImage::Format_RGBA8888_Premultiplied);
    // The copy below is given no row stride, so the rows must lie packed. At four bytes a pixel a
    // row 3 pixels wide takes 12 bytes and needs no padding. A null image here means an empty size
    // or a failed allocation.
    if (bottomUp.isNull() || bottomUp.bytesPerLine() != size.x * 4)
        return QImage();
    image->getSubTile3D(0, 0, 0, size.x, size.y, 1, bottomUp.bits(), 0, 0, 0, size.x, size.y, 1, nullptr);
    // Canvas rows run bottom up.
    return bottomUp.mirrored(false, true);
}

void TpCanvasViewAdapter::beginLayerStackBusy()
{
    TpRazereVivaController* controller = current();
    // The push happens even without a controller, so that the matching end has an entry to take.
    // From an idle stack, an outer begin stores false and an inner one true; the inner end then
    // puts back true and the outer one false.
    m_previousBusy.push_back(controller ? controller->setLayerStackBusy(true, true) : false);
}

void TpCanvasViewAdapter::endLayerStackBusy()
{
    if (m_previousBusy.empty())
        return;
    const bool previous = m_previousBusy.back();
    // Popped before the controller is looked up, so the nesting stays balanced even if the view
    // has gone since the begin.
    m_previousBusy.pop_back();
    if (TpRazereVivaController* controller = current())
        controller->setLayerStackBusy(previous, true);
}

bool TpCanvasViewAdapter::isLayerStackBusy() { return current() && current()->isLayerStackBusy(); }

void TpCanvasViewAdapter::onFitToView()
{
    if (TpRazereVivaController* controller = current())
        controller->onFitToView();
}

bool TpCanvasViewAdapter::isRedrawBlocked() { return current() && current()->isRedrawBlocked(); }

void TpCanvasViewAdapter::redrawAll()
{
    if (TpRazereVivaController* controller = current())
        controller->redrawAll();
}

void TpCanvasViewAdapter::canvasRotate(bool add, float angle)
{
    if (TpRazereVivaController* controller = current())
        controller->canvasRotate(add, angle);
}

void TpCanvasViewAdapter::setMMIndex(int index)
{
    if (TpRazereVivaController* controller = current())
        controller->setMMIndex(index);
}

void TpCanvasViewAdapter::setShowMMOnDown(bool show)
{
    if (TpRazereVivaController* controller = current())
        controller->setShowMMOnDown(show);
}

bool TpCanvasViewLinkAdapter::hasController() { return current() != nullptr; }
bool TpCanvasViewLinkAdapter::isLayerStackBusy() { return current() && current()->isLayerStackBusy(); }

bool TpCanvasViewLinkAdapter::isInputHeld()
{
    // Reads the handler without making one, as a mere question needs none. A held key counts even
    // when there is no controller.
    const TpHotkeyHandler* hotkeys = TpHotkeyHandler::_theOne;
    return (current() && current()->isPenDown()) || (hotkeys && hotkeys->isHolding());
}

void TpCanvasViewLinkAdapter::setDocumentIsDirty(bool dirty)
{
    if (TpRazereVivaController* controller = current())
        controller->setDocumentIsDirty(dirty);
}

bool TpCanvasViewLinkAdapter::isRedrawBlocked() { return current() && current()->isRedrawBlocked(); }

void TpCanvasViewLinkAdapter::blockRedraw(bool block)
{
    if (TpRazereVivaController* controller = current())
        controller->blockRedraw(block);
}

void TpCanvasViewLinkAdapter::redrawAll()
{
    if (TpRazereVivaController* controller = current())
        controller->redrawAll();
}

bool TpCanvasViewLinkAdapter::usingInk() { return current() && current()->usingInk(); }

int TpCanvasViewLinkAdapter::viewHeight() { return current() ? current()->height() : 0; }

void TpCanvasViewLinkAdapter::requestRenewCanvasTextures()
{
    if (TpRazereVivaController* controller = current())
        controller->requestRenewCanvasTextures();
}

void TpCanvasViewLinkAdapter::onCanvasResized()
{
    if (TpRazereVivaController* controller = current())
        controller->onCanvasResized();
}

void TpCanvasViewLinkAdapter::onActualSize(bool alignTop)
{
    if (TpRazereVivaController* controller = current())
        controller->onActualSize(alignTop);
}

void TpCanvasViewLinkAdapter::onFitToView()
{
    if (TpRazereVivaController* controller = current())
        controller->onFitToView();
}

void registerCanvasViewAdapters(TpServiceRegistry& registry)
{
    registry.install<CanvasViewPort>(std::make_unique<TpCanvasViewAdapter>());
    // The link and the neighbours are installed as bare pointers, so the objects are static and
    // outlive this call. A repeated registration installs the same objects again, while the port
    // gets a new adapter with no open guards.
    static TpCanvasViewLinkAdapter sLink;
    TpCanvasViewLink::install(&sLink);
    static TpShellCanvasNeighbours sNeighbours;
    TpCanvasNeighbours::install(&sNeighbours);
    static TpControllerViewNeighbours sViewNeighbours;
    TpViewNeighbours::install(&sViewNeighbours);
}
