/*
 * Holds the steps around a brush stroke: switching blur or sharpen off and on again, and delaying
 * the thumbnail refresh by a host timer. The timer's ID is shared by the functions that start,
 * stop and answer it, so at most one is tracked at a time.
 */
#include "PaintManagerState.h"
#include "PntHost.h"

namespace {

// The host timer after which thumbnails are refreshed; -1 when none runs.
int thumbnailTimerID = -1;

} // namespace

PaintManager::BlurSharpenState PaintManager::SuspendBlurSharpen()
{
    BlurSharpenState was;
    if (m_blurBrush) {
        m_blurBrush = m_sharpenBrush = false;
        CreateProcessedLayerImage();
        was.blur = true;
    }
    // Not reached with the flag set after the branch above, which clears both, so at most one of
    // the two is recorded.
    if (m_sharpenBrush) {
        m_blurBrush = m_sharpenBrush = false;
        CreateProcessedLayerImage();
        was.sharpen = true;
    }
    return was;
}

// Expects the state that SuspendBlurSharpen returned; with neither flag set it does nothing.
void PaintManager::ResumeBlurSharpen(BlurSharpenState was)
{
    if (was.sharpen) {
        m_sharpenBrush = true;
        CreateProcessedLayerImage();
    }
    if (was.blur) {
        m_blurBrush = true;
        m_sharpenBrush = false;
        CreateProcessedLayerImage();
    }
}

void PaintManager::CreateProcessedLayerImage()
{
}

void PaintManager::StartThumbnailUpdateTimer()
{
    // The thumbnail is marked before the early return below, so a change during a stroke is still
    // noted.
    LayerStack* current = stackAt(m_currentStackIndex);
    if (current)
        current->setLayerThumbnailDirty(current->GetLayerIndex(kCurrentLayerHandle, true, nullptr));
    // Stopping the running timer restarts the delay with each call.
    if (thumbnailTimerID != -1) {
        PntHost::StopTimer(thumbnailTimerID);
        thumbnailTimerID = -1;
    }
    if (m_inBrushStroke || (current && current->InProxy()))
        return;
    thumbnailTimerID = PntHost::StartTimer(2030, &PaintManagerEndStrokeIdleHandler, nullptr);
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
    // While the host is busy the timer is not stopped and its ID is kept.
    if (PntHost::IsBusy())
        return;
    PaintCore.StopTimers();
    if (PaintCore.InBrushStroke())
        return;
    PntHost::DelayedNotifyImagePlaneChanged();
    if (LayerStack* current = PaintCore.GetLayerStack(-2))
        current->GenerateMiscImages();
}
