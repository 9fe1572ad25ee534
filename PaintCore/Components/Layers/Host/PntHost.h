#pragma once

#include <cstdint>

#include "PaintManager.h"

struct ViewerParms;

// The layer model's calls to the host, through PaintCore's copy of the
// callback table.  A slot the host left null does nothing and answers empty
// (no viewer, no image, no timer, not busy), so the engine also runs with a
// partial host, as the lower layers' tests install.
namespace PntHost {

inline const PntCallBackTable& table() { return PaintCore.HostCallBacks(); }

// Opaque white without a host function.
inline std::uint32_t GetBackgroundColor()
{
    return table().m_getBackgroundColor ? table().m_getBackgroundColor() : 0xffffffffu;
}

inline void RedrawAll()
{
    if (table().m_redrawAll)
        table().m_redrawAll();
}

inline void GetImageSize(void* image, int& width, int& height)
{
    width = height = 0;
    if (table().m_getImageSize)
        table().m_getImageSize(image, width, height);
}

inline void* GetImageData(void* image)
{
    return table().m_getImageData ? table().m_getImageData(image) : nullptr;
}

inline int StartTimer(int milliseconds, PntHostTimerCallback callback, void* data)
{
    return table().m_startTimer ? table().m_startTimer(milliseconds, callback, data) : -1;
}

inline void StopTimer(int id)
{
    if (table().m_stopTimer)
        table().m_stopTimer(id);
}

inline void GetDisplaySize(int& width, int& height)
{
    width = height = 0;
    if (table().m_getDisplaySize)
        table().m_getDisplaySize(width, height);
}

inline ViewerParms* GetViewerParms(void* viewer)
{
    return table().m_getViewerParms ? table().m_getViewerParms(viewer) : nullptr;
}

inline void* AllocateViewer(int slot, const ViewerParms& parms)
{
    return table().m_allocateViewer ? table().m_allocateViewer(slot, parms) : nullptr;
}

inline void ReferenceViewer(void* viewer)
{
    if (table().m_referenceViewer)
        table().m_referenceViewer(viewer);
}

inline void UnReferenceViewer(void* viewer)
{
    if (table().m_unReferenceViewer)
        table().m_unReferenceViewer(viewer);
}

inline void SetViewerParms(void* viewer, const ViewerParms& parms)
{
    if (table().m_setViewerParms)
        table().m_setViewerParms(viewer, parms);
}

inline void* GetViewerImage(void* viewer)
{
    return table().m_getViewerImage ? table().m_getViewerImage(viewer) : nullptr;
}

inline int CellDebug()
{
    return table().m_cellDebug ? table().m_cellDebug() : 0;
}

inline void NotifyLayerStackChanged(bool flag)
{
    if (table().m_notifyLayerStackChanged)
        table().m_notifyLayerStackChanged(flag);
}

inline void NotifyCurrentLayerChanged()
{
    if (table().m_notifyCurrentLayerChanged)
        table().m_notifyCurrentLayerChanged();
}

inline void DelayedNotifyImagePlaneChanged()
{
    if (table().m_delayedNotifyImagePlaneChanged)
        table().m_delayedNotifyImagePlaneChanged();
}

// False without a host function: no canvas is confirmed as shown.
inline bool VerifyLSH(int stack)
{
    return table().m_verifyLSH && table().m_verifyLSH(stack);
}

inline bool IsBusy()
{
    return table().m_isBusy && table().m_isBusy();
}

inline void BusyCursor(bool on)
{
    if (table().m_busyCursor)
        table().m_busyCursor(on);
}

// ---- the screen update ------------------------------------------------------

inline void ForceUpdate(void* viewer)
{
    if (table().m_forceUpdate)
        table().m_forceUpdate(viewer);
}

inline void BeginTimerBasedUpdate(void* viewer, int milliseconds)
{
    if (table().m_beginTimerBasedUpdate)
        table().m_beginTimerBasedUpdate(viewer, milliseconds);
}

inline void EndTimerBasedUpdate(void* viewer)
{
    if (table().m_endTimerBasedUpdate)
        table().m_endTimerBasedUpdate(viewer);
}

inline bool TimeToUpdate(void* viewer)
{
    return table().m_timeToUpdate && table().m_timeToUpdate(viewer);
}

// The identity (scales 1, offsets 0) without a host function.
inline void GetImageRGBScaleAndOffset(void* image, float (&scale)[4], float (&offset)[4])
{
    for (int i = 0; i < 4; ++i) {
        scale[i] = 1;
        offset[i] = 0;
    }
    if (table().m_getImageRGBScaleAndOffset)
        table().m_getImageRGBScaleAndOffset(image, scale[0], scale[1], scale[2], scale[3], offset[0], offset[1],
                                            offset[2], offset[3]);
}

inline void NotifyImagePlaneChanged(void* image)
{
    if (table().m_notifyImagePlaneChanged)
        table().m_notifyImagePlaneChanged(image);
}

inline void PrintStatus(const char* text)
{
    if (table().m_printStatus)
        table().m_printStatus(text);
}

// The warp shape's feature pairs, owned by the caller from here on (free both
// lists with delete[]); no points and null lists without a host function.
inline void GetWarpFeatures(ag_curve* strokeCurve, ag_curve* warpCurve, TessPt*& first, TessPt*& second,
                            int& count)
{
    first = second = nullptr;
    count = 0;
    if (table().m_getWarpFeatures)
        table().m_getWarpFeatures(strokeCurve, warpCurve, first, second, count);
}

// Lets the host install its texture generators; false when it has no hook.
inline bool CustomizeImageGenerator()
{
    if (!table().m_customizeImageGenerator)
        return false;
    table().m_customizeImageGenerator();
    return true;
}

// The host's diagnostic code that switches the engine's debug lines on.
constexpr int kCellDebugCode = 0x2016;

} // namespace PntHost
