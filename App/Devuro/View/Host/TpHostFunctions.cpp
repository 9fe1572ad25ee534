/*
 * Answers the engine's questions about viewers, images and splines and passes its notifications on
 * to the program's views. The viewer functions turn the engine's void pointer back into the view
 * and forward the call. The notifications instead find their target anew at each call, through
 * TpViewNeighbours and the viewer of the current layer stack. Many of the others give a fixed
 * answer or do nothing.
 */
#include "TpHostFunctions.h"

#include "PaintManager.h"
#include "TpCocoaLayerStackView.h"
#include "TpViewNeighbours.h"
#include "ViewerParms.h"
#include "agGeometry.h"
#include "ilVQMemoryImg.h"
#include "qoLog.h"

namespace {

// The cast checks nothing: viewer must have been made a void pointer from a TpCocoaLayerStackView
// pointer, not from one of its base classes, whose address may differ. The functions below use the
// result without a test for null.
TpCocoaLayerStackView* viewerOf(void* viewer)
{
    return static_cast<TpCocoaLayerStackView*>(viewer);
}

// The viewer of the current document's layer stack; null.
TpCocoaLayerStackView* currentViewer()
{
    return viewerOf(PaintCore.GetViewer(TpViewNeighbours::theOne().currentDocumentLayerStack()));
}

} // namespace

std::uint32_t ZUZ_TP_GetBackgroundColor()
{
    // All four bytes are 255, which is opaque white whatever the order of the channels.
    return 0xffffffffu;
}

void ZUZ_TP_RedrawAll() {}

void ZUZ_TP_GetImageOrigin(void*, int& x, int& y, float& xScale, float& yScale)
{
    x = y = 0;
    xScale = yScale = 1.0f;
}

void ZUZ_TP_GetImageSize(void* image, int& width, int& height)
{
    if (!image) {
        // Without an image the answer is a fixed 2048 by 2048, so the caller still gets a size
        // other than zero.
        width = height = 2048;
        return;
    }
    ilVQMemoryImg* flat = static_cast<ilVQMemoryImg*>(image);
    width = flat->getWidth();
    height = flat->getHeight();
}

bool ZUZ_TP_IsImageAboveGeometry(void*)
{
    return false;
}

void* ZUZ_TP_GetImageData(void* image)
{
    return image ? static_cast<ilVQMemoryImg*>(image)->getData() : nullptr;
}

bool ZUZ_TP_IsImageBlank(void*)
{
    return true;
}

void ZUZ_TP_SetImageBlank(void*, bool) {}

void ZUZ_TP_GetDisplaySize(int& width, int& height)
{
    // A fixed size; the real display is not asked.
    width = 1920;
    height = 1280;
}

bool ZUZ_TP_MouseButtonPressed()
{
    return false;
}

void ZUZ_TP_ForceUpdate(void* viewer)
{
    viewerOf(viewer)->ForceUpdate();
}

void ZUZ_TP_ForceSelMaskUpdate(void* viewer, bool flag)
{
    viewerOf(viewer)->ForceSelMaskUpdate(flag);
}

void ZUZ_TP_SendTimerRefreshMsg(void* viewer)
{
    // No message is posted: the update happens within this call, just as ZUZ_TP_ForceSelMaskUpdate
    // does it with false.
    viewerOf(viewer)->ForceSelMaskUpdate(false);
}

void ZUZ_TP_SetupTimerRefreshEventHandler() {}

void ZUZ_TP_BeginTimerBasedUpdate(void* viewer, int milliseconds)
{
    viewerOf(viewer)->BeginTimerBasedUpdate(milliseconds);
}

void ZUZ_TP_EndTimerBasedUpdate(void* viewer)
{
    viewerOf(viewer)->EndTimerBasedUpdate();
}

bool ZUZ_TP_TimeToUpdate(void* viewer)
{
    return viewerOf(viewer)->TimeToUpdate();
}

ViewerParms* ZUZ_TP_GetViewerParms(void* viewer)
{
    // The address of the viewer's own parameters, not of a copy. Changes made through it take
    // effect in the viewer, and it must not be used after the viewer is gone.
    return &viewerOf(viewer)->GetViewerParms();
}

void* ZUZ_TP_AllocateViewer(int stack, const ViewerParms& parms)
{
    // A viewer already named in the parameters is handed back as it is, without another reference
    // and without looking at stack. Only otherwise is a new one made.
    if (parms.m_viewer)
        return parms.m_viewer;
    return static_cast<void*>(new TpCocoaLayerStackView(stack, parms));
}

void ZUZ_TP_ReferenceViewer(void* viewer)
{
    viewerOf(viewer)->ref();
}

void ZUZ_TP_UnReferenceViewer(void* viewer)
{
    viewerOf(viewer)->unref();
}

void ZUZ_TP_SetViewerParms(void* viewer, const ViewerParms& parms)
{
    viewerOf(viewer)->SetViewerParms(parms);
}

void* ZUZ_TP_GetViewerImage(void* viewer)
{
    return static_cast<void*>(viewerOf(viewer)->viewerImage());
}

bool ZUZ_TP_VerifyLSH(int stack)
{
    const TpCocoaLayerStackView* viewer = currentViewer();
    // True only for the stack shown by the current document's viewer; without such a viewer the
    // answer is false for every stack.
    return viewer && viewer->GetLayerStackHandle() == stack;
}

void ZUZ_TP_OutputILimageDebug(void*) {}

bool ZUZ_TP_ConfirmBox(int kind, int a, int b, int*, char* text)
{
    // A null text is logged as an empty string, since printing null through %s is undefined. The
    // int pointer is left untouched.
    qoLog::log("RazereViva", "PaintCore: question %d (%d, %d) \"%s\" answered no without asking", kind, a, b,
               text ? text : "");
    return false;
}

bool ZUZ_TP_SlimVersion()
{
    return false;
}

void ZUZ_TP_BusyCursor(bool) {}

void ZUZ_TP_GetImageRGBScaleAndOffset(void*, float& rScale, float& gScale, float& bScale, float& aScale,
                                      float& rOffset, float& gOffset, float& bOffset, float& aOffset)
{
    // Scale 1 and offset 0 leave every channel value as it is.
    rScale = gScale = bScale = aScale = 1.0f;
    rOffset = gOffset = bOffset = aOffset = 0.0f;
}

void ZUZ_TP_GetImagePivotpoint(void*, float& x, float& y)
{
    x = y = 0.0f;
}

void ZUZ_TP_SetImageDepth(void*, bool) {}

void ZUZ_TP_NotifyLayerStackChanged(bool)
{
    // Only marks the stored parameters as no longer valid; nothing is redrawn from here. Without a
    // current viewer there is nothing to mark.
    if (TpCocoaLayerStackView* viewer = currentViewer())
        viewer->GetViewerParms().m_vfbParms.setValid(false);
}

void ZUZ_TP_NotifyCurrentLayerChanged()
{
    TpViewNeighbours::theOne().onCurrentLayerChanged();
}

void ZUZ_TP_NotifyImagePlaneChanged(void*) {}

// During a transform preview thumbnails would show the preview, so they wait
// for its end, except while a brush preview point is drawn.
void ZUZ_TP_DelayedNotifyImagePlaneChanged()
{
    TpViewNeighbours& neighbours = TpViewNeighbours::theOne();
    // Outside a preview the thumbnails are wanted; inside one only while InBrushPreview holds. A
    // playing flipbook stops the update in either case.
    const bool wanted = !PaintCore.InProxy(-2) || PaintCore.InBrushPreview();
    if (!wanted || neighbours.isPlayingFlipbook())
        return;
    neighbours.updateLayerPaneThumbnail();
    neighbours.updateTimelineThumbnail();
}

void ZUZ_TP_PrintStatus(const char*) {}

void ZUZ_TP_CustomizeImageGenerator() {}

ag_spline* ZUZ_AG_BS_Allocate(ag_spline* spline)
{
    if (!spline)
        return nullptr;
    // The new spline takes over dimension, degree, number of spans, rationality and form, but its
    // type is AG_BS_GENERAL whatever the type of the source. The source is only read from here,
    // and the caller gets a separate object.
    ag_spline* made = ag_bld_bs(spline->dim, nullptr, nullptr, AG_BS_GENERAL, spline->degree, spline->span_count,
                                spline->rat, spline->form);
    // Building can fail; the caller then gets null, as it does for a null spline.
    if (made)
        ag_set_bs_dup_kn(spline, made);
    return made;
}

ag_mmbox* ZUZ_AG_Box(ag_curve*)
{
    // No box is computed, so the engine gets null for every curve.
    return nullptr;
}

void ZUZ_TP_ApplyWatermark(unsigned int*, int, int, int, int, int, int) {}

void ZUZ_TP_ChangeWatermark() {}

void ZUZ_TP_BeginStroke() {}

void ZUZ_TP_EndStroke() {}

void ZUZ_TP_StrokePoints(int, StrokeFeedbackPoint*) {}

bool ZUZ_TP_IsBusy()
{
    // Asked anew at each call; no busy state is kept here.
    return TpViewNeighbours::theOne().isLayerStackBusy();
}
