#pragma once

#include <memory>
#include <vector>

#include "Resource.h"
#include "ilSmartImage.h"
#include "ilTile.h"
#include "ilVQMemoryImg.h"
#include "ilXY.h"
#include "qoReference.h"
#include "qoVector.h"

class LayerStackTransform;

// The rank an overlay is to take among those named together.
struct TpOverlayOrder
{
    void* m_handle = nullptr;
    int m_rank = 0;
};

// The base of every layer stack's viewer: the manipulation overlays that
// tools, pucks and on-canvas controls lay over the canvas, and the part of the
// canvas the view shows.  An overlay is an image with an offset in view
// pixels, an opacity, a z position (drawn lowest first) and optional bounds
// to damage instead of its own.  Counted through Resource; main thread only.
class TpLSVBase : public Resource
{
public:
    using Offset = ilXYobj<ilXYstruct<int>, int>;
    using Size = ilXYobj<ilXYstruct<int>, int>;

    // A box of floats.
    struct FloatTile
    {
        float x = 0, y = 0, width = 0, height = 0;
    };

    struct OverlayInfo
    {
        // Opacities below this are kept but not drawn.
        static constexpr float kLeastDrawnOpacity = 30.0f / 255.0f;

        qo::Reference<ilVQMemoryImg> m_image;
        // The image with the opacity applied: the image itself above 0.996,
        // none below kLeastDrawnOpacity.  Dropped when the image is swapped.
        qo::Reference<ilVQMemoryImg> m_fadedImage;
        Offset m_offset;
        float m_opacity = 1;
        int m_z = 0;
        // Used instead of the image's bounds while its width and height are
        // positive.
        ilTile m_overrideBounds;

        // The override bounds when set, else the image's moved by the offset
        // (an empty tile at the offset without an image).
        ilTile bounds() const;
        // What a frame draws: null below kLeastDrawnOpacity, else the faded
        // image, or the image at full strength when there is no faded one.
        ilVQMemoryImg* drawnImage() const;
        // Makes the faded image for the opacity.
        void fade();
    };

    ~TpLSVBase() override;
    TpLSVBase(const TpLSVBase&) = delete;
    TpLSVBase& operator=(const TpLSVBase&) = delete;

    // ---- what each viewer does ----------------------------------------------
    virtual void ForceUpdate() = 0;
    virtual void ForceSelMaskUpdate(bool flag) = 0;
    // Calls ForceUpdate every interval on an engine timer until ended.
    virtual void BeginTimerBasedUpdate(int milliseconds) = 0;
    virtual void EndTimerBasedUpdate() = 0;
    // Fires the due engine timers; true.
    virtual bool TimeToUpdate() = 0;
    virtual void setUIOverlay(ilVQMemoryImg* image, const Offset& position) = 0;
    virtual void SetPuckImg(ilVQMemoryImg* image) = 0;
    virtual void SetPuckOutlineImg(ilVQMemoryImg* image) = 0;
    virtual void SetBrushResizePadImage(ilVQMemoryImg* image) = 0;
    virtual void SetColorPadImage(ilVQMemoryImg* image) = 0;
    virtual void SetPuckPosition(int x, int y) = 0;
    virtual void blockRedraw(bool block) = 0;
    virtual bool isRedrawBlocked() const = 0;
    // The canvas image the engine composites into.
    virtual ilVQMemoryImg* viewerImage() = 0;
    // (0, 0, width, height) of the view in backing pixels.
    virtual ilTile viewerScreenBounds() = 0;
    // Asks for the tile to be redrawn when now is set; nothing otherwise.
    virtual void invalidateTile(const ilTile& tile, bool now) = 0;
    // While a document is saved or its stack filled anew: the canvas image
    // moves into a paged image and back, or is dropped.
    virtual qo::Reference<ilSmartImage> CacheCanvasImage() = 0;
    virtual void RestoreCanvasImage() = 0;
    virtual void ShrinkCanvasImage() = 0;
    // Width and height of the virtual frame buffer's image; 0, 0 without one.
    virtual Size GetVFBSize() = 0;

    // ---- overlays -----------------------------------------------------------
    // Operations on an unknown handle or image, or a null image, change
    // nothing and answer false.  redraw is passed on to invalidateTile.
    //
    // Appends an overlay one above the highest z (the smallest int in an
    // empty list) and returns its handle; null for a null image.  With damage
    // its bounds are invalidated.
    void* addManipOverlay(ilVQMemoryImg* image, const Offset& offset, bool redraw, float opacity, bool damage);
    // The handle form clears the caller's handle.  With damage the overlay's
    // last bounds are invalidated.
    bool removeManipOverlay(void*& handle, bool redraw, bool damage);
    bool removeManipOverlay(ilVQMemoryImg* image, bool redraw, bool damage);
    // Damages both places, grown by 2 pixels, turned with the current
    // document's canvas.  Without redraw an unchanged offset does nothing.
    bool setManipOverlayOffset(void* handle, const Offset& offset, bool redraw);
    bool setManipOverlayOffset(ilVQMemoryImg* image, const Offset& offset, bool redraw);
    // Without redraw an unchanged opacity does nothing.
    bool setManipOverlayOpacity(void* handle, float opacity, bool redraw);
    bool setManipOverlayOpacity(ilVQMemoryImg* image, float opacity, bool redraw);
    // False for an unchanged z.
    bool setManipOverlayZPosition(void* handle, int z, bool redraw);
    bool setManipOverlayOverrideBounds(void* handle, const ilTile& bounds, bool redraw);
    // The new image is drawn at full strength until the opacity is set again;
    // refused for a null image and for an overlay without one.
    bool swapManipOverlayImages(void* handle, ilVQMemoryImg* image, bool redraw);
    bool swapManipOverlayImages(ilVQMemoryImg* old, ilVQMemoryImg* image, bool redraw);
    // The named overlays keep their z values among themselves, handed out in
    // the order of their ranks; what changed is redrawn at once.
    void adjustOverlayZOrders(const qo::vector<TpOverlayOrder>& order);
    // The overlay at a position of the list (lowest z first); false past the end.
    bool getManipOverlay(int index, ilVQMemoryImg*& image, Offset& offset, ilTile& bounds, float& opacity, int& z);
    bool getManipOverlayInformation(ilVQMemoryImg* image, Offset& offset, ilTile& bounds, float& opacity, int& z);
    bool getManipOverlayInformation(void* handle, ilVQMemoryImg** image, Offset& offset, ilTile& bounds,
                                    float& opacity, int& z);
    // The record behind a handle, for the frame that draws it; null.
    const OverlayInfo* overlayInfo(void* handle) const;
    int overlayCount() const { return int(m_overlays.size()); }
    // The record at a position of the list (lowest z first); null past the end.
    const OverlayInfo* overlayAt(int index) const;
    bool isAManipOverlay(ilVQMemoryImg* image) const;
    // Gives every overlay, with its handle, to another viewer, in z order
    // among that viewer's own.
    void moveManipOverlaysTo(TpLSVBase& viewer);
    // A change redraws the whole view at once.
    void showCoordsOverlay(bool show);
    bool isCoordsOverlayShown() const { return m_showCoordsOverlay; }

    // ---- geometry -------------------------------------------------------------
    // The bounding box of the tile turned about the transform's centre, by
    // minus its angle when inverse, else by plus it.
    static void getEnclosingTile(ilTile& tile, const LayerStackTransform& transform, bool inverse);
    // The part of the stack's canvas a view of viewSize pixels shows:
    // canvasTile receives it in layer-stack coordinates (empty when nothing
    // shows); the result is that box with the stack's offset, scaled by its
    // transform without the turn (all zeros when nothing shows).
    static FloatTile getVFBTile(const Size& viewSize, int stack, ilTile& canvasTile);

protected:
    TpLSVBase() = default;

private:
    // Sorted by ascending z; the list owns the records.
    std::vector<std::unique_ptr<OverlayInfo>> m_overlays;
    bool m_showCoordsOverlay = false;

    OverlayInfo* find(void* handle) const;
    OverlayInfo* find(ilVQMemoryImg* image) const;
    void sortByZ();
    bool remove(OverlayInfo* overlay, bool redraw, bool damage);
    bool moveTo(OverlayInfo* overlay, const Offset& offset, bool redraw);
    bool setOpacity(OverlayInfo* overlay, float opacity, bool redraw);
    bool swapImage(OverlayInfo* overlay, ilVQMemoryImg* image, bool redraw);
};
