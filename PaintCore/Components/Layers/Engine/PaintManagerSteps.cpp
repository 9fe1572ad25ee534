/*
 * Switches the blur and sharpen brushes off around changes to the canvas, and runs the one-shot
 * refresh of thumbnails once painting has paused. Suspend returns which brush was on, and the
 * caller hands that to Resume after its change. The timer ID is shared by the whole process.
 */
#include "PaintManagerState.h"
#include "PntHost.h"
#include "ilSmartImage.h"

namespace {

// The host timer after which thumbnails are refreshed; -1 when none runs.
int thumbnailTimerID = -1;

} // namespace

// The processed copy of the old layer goes; resuming builds one of the layer
// that is current then.
PaintManager::BlurSharpenState PaintManager::SuspendBlurSharpen()
{
    BlurSharpenState was;
    // Both flags are cleared together, so the sharpen branch below is skipped after this one and
    // at most one of was.blur and was.sharpen is set.
    if (m_blurBrush) {
        m_blurBrush = m_sharpenBrush = false;
        if (LayerStack* current = stackAt(m_currentStackIndex))
            current->SetProcessedLayerImage(nullptr);
        CreateProcessedLayerImage();
        was.blur = true;
    }
    if (m_sharpenBrush) {
        m_blurBrush = m_sharpenBrush = false;
        if (LayerStack* current = stackAt(m_currentStackIndex))
            current->SetProcessedLayerImage(nullptr);
        CreateProcessedLayerImage();
        was.sharpen = true;
    }
    return was;
}

void PaintManager::ResumeBlurSharpen(BlurSharpenState was)
{
    SetSharpenBrush(was.sharpen, true);
    SetBlurBrush(was.blur, true);
}

void PaintManager::StartThumbnailUpdateTimer()
{
    LayerStack* current = stackAt(m_currentStackIndex);
    if (current)
        current->setLayerThumbnailDirty(current->GetLayerIndex(kCurrentLayerHandle, true, nullptr));
    // A running timer is replaced, so each call starts the full wait of 2030 ms again.
    if (thumbnailTimerID != -1) {
        PntHost::StopTimer(thumbnailTimerID);
        thumbnailTimerID = -1;
    }
    // EndBrushStroke clears m_inBrushStroke before it calls this; otherwise no timer would start
    // after a stroke.
    if (m_inBrushStroke || (current && current->InProxy()))
        return;
    thumbnailTimerID = PntHost::StartTimer(2030, &PaintManagerEndStrokeIdleHandler, nullptr);
}

void PaintManager::PostponeThumbnailUpdate()
{
    // Only a pending refresh is put off; this never schedules a first one.
    if (thumbnailTimerID == -1)
        return;
    PntHost::StopTimer(thumbnailTimerID);
    thumbnailTimerID = m_inBrushStroke ? -1 : PntHost::StartTimer(1030, &PaintManagerEndStrokeIdleHandler, nullptr);
}

void PaintManager::StopTimers()
{
    if (thumbnailTimerID != -1) {
        PntHost::StopTimer(thumbnailTimerID);
        thumbnailTimerID = -1;
    }
}

void PaintManagerEndStrokeIdleHandler(void*)
{
    // While the host is busy the timer and its ID are left as they are.
    if (PntHost::IsBusy())
        return;
    PaintCore.StopTimers();
    if (PaintCore.InBrushStroke())
        return;
    PntHost::DelayedNotifyImagePlaneChanged();
    if (LayerStack* current = PaintCore.GetLayerStack(-2))
        current->GenerateMiscImages();
}
