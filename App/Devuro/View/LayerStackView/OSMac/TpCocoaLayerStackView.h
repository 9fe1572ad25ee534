#pragma once

#include "TpLayerStackView.h"
#include "ViewerParms.h"

class TpNativeCanvasView;

// The viewer the engine receives for a layer stack (the host's viewer
// allocation makes it; the engine holds it by its count).  It keeps its own
// copy of the viewer parameters, whose viewer is itself and whose native view
// is the TpNativeCanvasView it asks for redraws, and the engine timer of its
// timed screen updates.
class TpCocoaLayerStackView : public TpLayerStackView
{
public:
    TpCocoaLayerStackView(int stack, const ViewerParms& parms);
    ~TpCocoaLayerStackView() override;

    // A one-pixel redraw at (100, 100), at once unless redraw is blocked.
    void ForceUpdate() override;
    void ForceSelMaskUpdate(bool) override {}
    // Ends a running timed update first; a timer the engine refuses leaves
    // none running.
    void BeginTimerBasedUpdate(int milliseconds) override;
    void EndTimerBasedUpdate() override;
    bool TimeToUpdate() override;
    ilVQMemoryImg* viewerImage() override;
    // Empty without a native view.
    ilTile viewerScreenBounds() override;
    // Now: redrawn by the native view, at once unless redraw is blocked.
    void invalidateTile(const ilTile& tile, bool now) override;
    // The engine's current stack (-2) is told of each change of the canvas
    // image.  Caching copies the canvas image into the returned paged image
    // and leaves a 1 x 1 one; restoring makes a canvas image of the cached
    // pixels; shrinking leaves 1 x 1 and drops any cache.
    qo::Reference<ilSmartImage> CacheCanvasImage() override;
    void RestoreCanvasImage() override;
    void ShrinkCanvasImage() override;
    Size GetVFBSize() override;
    // The native view's height in backing pixels; 0 without one.
    virtual int viewHeight();

    ViewerParms& GetViewerParms() { return m_parms; }
    // Copies every field, the viewer included.
    void SetViewerParms(const ViewerParms& parms);
    // The id of the running timed update; 0 for none.
    int timerBasedUpdateId() const { return m_timerId; }
    ilSmartImage* cachedCanvasImage() const { return m_cachedCanvasImage.get(); }

private:
    static void timerFired(void* view);
    TpNativeCanvasView* nativeView() const;
    // A new canvas image replaces the current one and the engine is told;
    // the old one lives until the engine has let go of its pixels.
    void replaceCanvasImage(qo::Reference<ilVQMemoryImg> image, bool resizeOnly);

    ViewerParms m_parms;
    int m_timerId = 0;
    qo::Reference<ilSmartImage> m_cachedCanvasImage;
};
