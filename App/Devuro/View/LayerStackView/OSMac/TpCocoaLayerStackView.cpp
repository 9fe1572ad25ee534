/*
 * Ties a layer stack to its native canvas view and to the paint engine. Redraw requests, whether
 * from a caller or from the update timer, end as damaged regions on the native view, and the size
 * queries answer zero when there is none. The viewer parameters hold the canvas image; caching,
 * restoring and shrinking swap that image through replaceCanvasImage, which also tells the engine.
 */
#include "TpCocoaLayerStackView.h"

#include "PaintManager.h"
#include "PntHost.h"
#include "TpEngineTimers.h"
#include "TpNativeCanvasView.h"
#include "ilPixel.h"

namespace {

qo::Reference<ilVQMemoryImg> canvasImageOf(int width, int height)
{
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
}

} // namespace

TpCocoaLayerStackView::TpCocoaLayerStackView(int stack, const ViewerParms& parms)
    : TpLayerStackView(stack), m_parms(parms)
{
    m_parms.m_viewer = static_cast<void*>(this);
}

TpCocoaLayerStackView::~TpCocoaLayerStackView()
{
    // Both timers must stop before the object goes, as they would otherwise fire with a pointer to
    // a destroyed view.
    EndTimerBasedUpdate();
    // The ants' timer carries this view as its data.
    if (selectionAntsTimerId() > 0)
        ZUZ_TP_StopTimer(selectionAntsTimerId());
}

TpNativeCanvasView* TpCocoaLayerStackView::nativeView() const
{
    return static_cast<TpNativeCanvasView*>(m_parms.m_nativeView);
}

void TpCocoaLayerStackView::ForceUpdate()
{
    if (TpNativeCanvasView* view = nativeView())
        view->damageRegion(ilTile(100, 100, 0, 1, 1, 1), !isRedrawBlocked());
}

// Static because the timer hands back a plain pointer, the same one that BeginTimerBasedUpdate
// passed as its data.
void TpCocoaLayerStackView::timerFired(void* view)
{
    static_cast<TpCocoaLayerStackView*>(view)->ForceUpdate();
}

// Through the engine's copy of the host table, as every timer of the
// application is started.
void TpCocoaLayerStackView::BeginTimerBasedUpdate(int milliseconds)
{
    // One id is kept, so a running timer is stopped before its id is overwritten and can no longer
    // be reached.
    EndTimerBasedUpdate();
    const int id = PntHost::StartTimer(milliseconds, &TpCocoaLayerStackView::timerFired, this);
    // A failed start is stored as 0, the value EndTimerBasedUpdate takes as no timer.
    m_timerId = id > 0 ? id : 0;
}

void TpCocoaLayerStackView::EndTimerBasedUpdate()
{
    if (m_timerId == 0)
        return;
    PntHost::StopTimer(m_timerId);
    m_timerId = 0;
}

bool TpCocoaLayerStackView::TimeToUpdate()
{
    ZUZ_Timer(TpEngineTimers::theOne().now());
    return true;
}

ilVQMemoryImg* TpCocoaLayerStackView::viewerImage()
{
    return m_parms.m_canvasImage.get();
}

ilTile TpCocoaLayerStackView::viewerScreenBounds()
{
    const TpNativeCanvasView* view = nativeView();
    if (!view)
        return ilTile(0, 0, 0, 0, 0, 1);
    return ilTile(0, 0, 0, view->widthInPixel(), view->heightInPixel(), 1);
}

void TpCocoaLayerStackView::invalidateTile(const ilTile& tile, bool now)
{
    // A request that is not for now is not remembered here, so nothing is damaged for it later.
    if (!now)
        return;
    if (TpNativeCanvasView* view = nativeView())
        view->damageRegion(tile, !isRedrawBlocked());
}

void TpCocoaLayerStackView::replaceCanvasImage(qo::Reference<ilVQMemoryImg> image, bool resizeOnly)
{
    // This reference keeps the outgoing image alive until the engine has been notified; otherwise
    // the assignment below could free it while the engine still refers to it.
    const qo::Reference<ilVQMemoryImg> old = m_parms.m_canvasImage;
    m_parms.m_canvasImage = std::move(image);
    // For a mere resize the engine gets the notice alone; otherwise it is given the new parameters
    // first, so that they are in place when the notice arrives.
    if (resizeOnly) {
        PaintCore.NotifyImagePlaneResize(-2, true);
        return;
    }
    PaintCore.SetViewerParms(m_parms, -2);
    PaintCore.NotifyImagePlaneResize(-2, false);
}

qo::Reference<ilSmartImage> TpCocoaLayerStackView::CacheCanvasImage()
{
    ilVQMemoryImg* canvas = m_parms.m_canvasImage.get();
    if (!canvas)
        return m_cachedCanvasImage;
    const int width = canvas->getWidth(), height = canvas->getHeight();
    qo::Reference<ilSmartImage> cache(new ilSmartImage(ilPixel(ilUChar, 4)));
    cache->setSize(width, height);
    // The pixels are copied before the canvas is swapped for a 1 by 1 image, since the swap gives
    // up this view's hold on them.
    cache->copyTile3D(0, 0, 0, width, height, 1, canvas, 0, 0, 0, nullptr, 1);
    m_cachedCanvasImage = cache;
    replaceCanvasImage(canvasImageOf(1, 1), false);
    return m_cachedCanvasImage;
}

void TpCocoaLayerStackView::RestoreCanvasImage()
{
    if (!m_cachedCanvasImage)
        return;
    const int width = m_cachedCanvasImage->getWidth(), height = m_cachedCanvasImage->getHeight();
    qo::Reference<ilVQMemoryImg> canvas = canvasImageOf(width, height);
    canvas->copyTile3D(0, 0, 0, width, height, 1, m_cachedCanvasImage.get(), 0, 0, 0, nullptr, 1);
    // With the cache let go, a further call returns at once and cannot overwrite newer canvas
    // content with old pixels.
    m_cachedCanvasImage.reset();
    replaceCanvasImage(canvas, false);
}

void TpCocoaLayerStackView::ShrinkCanvasImage()
{
    // Dropping the cache means RestoreCanvasImage has nothing to bring back. The canvas becomes 1
    // by 1 and not null, so viewerImage still returns an image.
    m_cachedCanvasImage.reset();
    if (m_parms.m_canvasImage)
        replaceCanvasImage(canvasImageOf(1, 1), true);
}

TpLSVBase::Size TpCocoaLayerStackView::GetVFBSize()
{
    ilVQMemoryImg* image = m_parms.m_vfbParms.m_image.get();
    return image ? Size(image->getWidth(), image->getHeight()) : Size(0, 0);
}

int TpCocoaLayerStackView::viewHeight()
{
    const TpNativeCanvasView* view = nativeView();
    return view ? view->heightInPixel() : 0;
}

void TpCocoaLayerStackView::SetViewerParms(const ViewerParms& parms)
{
    // Changes only this view's copy; unlike replaceCanvasImage, it does not notify the engine.
    m_parms = parms;
}
