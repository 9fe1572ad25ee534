#pragma once

#include <cstdint>
#include <memory>

#include "BlendMode.h"
#include "LayerDisplayContext.h"
#include "LayerMipmapImages.h"
#include "ProxyParameters.h"
#include "LayerStackTransform.h"
#include "LayerTextObj.h"
#include "LayerTypes.h"
#include "PSDBlendMode.h"
#include "PaintColor.h"
#include "Rect8f.h"
#include "Resource.h"
#include "ilSmartImage.h"
#include "ilTile.h"
#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"

class LayerGroup;
namespace npc {
class GenericBlender;
}
class PaintOps;
class ilImage;
class ilPageTileManager;
class ilSmartImage;

// One layer of a canvas: its colour image (a four-channel paged image, one
// channel for masks), its one-channel stencil, its properties and its links
// into the layer tree.  Three kinds are chosen at construction: paint layers,
// mask layers (a stack's selection is one) and stencil layers, which sit
// directly above the layer they stencil.  LayerGroup and ShapeLayer derive
// from it; a text layer is a plain layer holding a LayerTextObj.
//
// Layers live in sibling lists running from the bottom up: each layer owns the
// one above it (next sibling) and points at the one below and at its parent
// group, which owns the list's bottom layer (the stack owns the top-level
// list).  The application names a layer by its handle, the unique id.
//
// Copies: the copy constructor and Clone keep the unique id (a copied stack
// holds the same handles); Replicate makes a new layer with a fresh id.  Both
// share pixels copy-on-write.  None of the property setters checks the lock.
class Layer : public Resource
{
public:
    // The next unique id; ids are never reused and never 0.
    static std::uint64_t LayerIDCounter;
    // Drawn for default names, which count 0, 1, 2... across all kinds.
    static std::uint32_t LayerNameCounter;

    // Colour and stencil images may be null (a blank stencil is made then);
    // the flags are the LayerFlag bits.
    Layer(ilImage* colour, ilImage* stencil, bool isMask, bool isStencil, std::uint32_t flags, int offsetX,
          int offsetY);
    // A copy that keeps source's unique id and uses no name number.
    explicit Layer(Layer* source);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    ~Layer() override;

    // Makes this layer an unlinked copy of source (its id included); nothing
    // for a null source.  The metadata, the dirty mark and the change count
    // are not copied.
    void CopyFrom(Layer* source);
    // A new unlinked copy with a fresh unique id; it uses a name number but
    // keeps the source's name.
    virtual qo::Reference<Layer> Replicate();
    // A new unlinked copy of the object's own class that keeps the id.
    virtual qo::Reference<Layer> Clone();
    virtual bool IsGroup() const { return false; }
    // Prints the layer when the host's diagnostic code asks for it.
    virtual void debug();

    // ---- identity ----------------------------------------------------------
    std::uint64_t GetUniqueID() const { return m_uniqueID; }
    void* GetHandle() const { return LayerHandleOf(m_uniqueID); }
    const qoString::IString& GetLayerName() const { return m_name; }
    void SetLayerName(const qoString::IString& name) { m_name = name; }
    // Free text kept with the layer (null when none); the setter stores a copy.
    const char* GetMetadata() const { return m_metadata.get(); }
    void SetMetadata(const char* text);

    // ---- the tree ----------------------------------------------------------
    Layer* GetNext() const { return m_next.get(); }
    Layer* GetPrevious() const { return m_previous; }
    LayerGroup* GetParent() const { return m_parent; }
    // The top-most group enclosing the layer; null at top level.
    Layer* GetRoot() const;

    // ---- flags and kinds ---------------------------------------------------
    std::uint32_t GetLayerFlags() const { return m_layerFlags; }
    void SetLayerFlags(std::uint32_t flags) { m_layerFlags = flags; }
    // Sets or clears the given bits.
    void SetLayerFlag(std::uint32_t bits, bool on);
    bool IsMaskLayer() const { return m_isMask; }
    bool IsStencilLayer() const { return m_isStencil; }

    // ---- properties --------------------------------------------------------
    PSDBlendMode GetLayerBlendMode() const { return m_blendMode; }
    // Pass-through is for groups: a plain layer stores Normal instead.
    virtual void SetLayerBlendMode(PSDBlendMode mode);
    LayerColorLabel GetLayerColorLabel() const { return m_colorLabel; }
    // Labels above 7 are ignored.
    virtual void SetLayerColorLabel(LayerColorLabel label);
    float GetOpacity() const { return m_opacity; }
    // The same value again changes and notifies nothing.
    virtual void SetOpacity(float opacity);

    bool IsActive() const { return m_active; }
    LayerActiveMethod GetActiveMethod() const { return m_activeMethod; }
    virtual void SetActive(bool active, LayerActiveMethod method);
    // The own visibility; parentsActive tells whether the enclosing groups (only
    // the pass-through ones, with passThroughOnly) are all visible.
    bool isActive(bool& parentsActive, bool passThroughOnly) const;
    // Visible as composited: itself and the pass-through groups around it.
    bool isCompositeActive() const;
    // The nearest visible layer above in the same list (not a mask with
    // skipMasks); null.
    Layer* GetNextActive(bool skipMasks) const;

    bool IsLocked() const { return m_locked; }
    // A layer inside a locked group follows only a forced change.
    virtual void SetLocked(bool locked, bool force);
    bool allowedToChangeLockStatu(bool locked, bool force) const;

    bool IsMaskActive() const { return m_maskActive; }
    void SetMaskActive(bool active) { m_maskActive = active; }
    const PaintColor& GetMaskDisplayColor() const { return m_maskDisplayColor; }
    void SetMaskDisplayColor(const PaintColor& colour) { m_maskDisplayColor = colour; }
    float GetMaskDisplayOpacity() const { return m_maskDisplayOpacity; }
    void SetMaskDisplayOpacity(float opacity) { m_maskDisplayOpacity = opacity; }

    bool IsEdited() const { return m_edited; }
    void SetEdited(bool edited) { m_edited = edited; }
    // Changed since the document cache last wrote the layer.
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }
    std::uint32_t GetChannelLock() const { return m_channelLock; }
    void SetChannelLock(std::uint32_t lock) { m_channelLock = lock; }

    LayerTextObj* GetTextObject() const { return m_textObject.get(); }
    void SetTextObject(LayerTextObj* text) { m_textObject = text; }
    // The small picture the layer pane keeps beside some layers; files carry
    // it unchanged.  Null when the layer has none.
    ilImage* GetAuxImage() const;
    void SetAuxImage(ilImage* image);

    // ---- position ----------------------------------------------------------
    // The integer form truncates toward zero.
    virtual void GetOffset(int& x, int& y);
    virtual void GetOffset(float& x, float& y);
    // Moves the layer images in layer-stack coordinates; only raster, marker,
    // text and special layers move.
    virtual void SetOffset(float x, float y);
    void SetLayerStackOffset(int x, int y);
    void GetLayerStackOffset(int& x, int& y) const { x = m_layerStackOffsetX; y = m_layerStackOffsetY; }
    // The explicit pivot, else the centre of the content, computed afresh.
    LayerPivot GetPivot();
    virtual void SetPivot(LayerPivot pivot);

    // ---- images ------------------------------------------------------------
    virtual ilImage* GetImage();
    // Replaces the colour image; no check and no notice.
    void SetImage(ilImage* image);
    ilImage* GetStencil() const { return m_stencil.get(); }
    // The stencil made blank: fill 255 over what it holds, or a new blank one.
    void MakeBlankStencil();
    void ClearStencil() { MakeBlankStencil(); }
    // The layer's painter, made or retargeted at the colour image on demand
    // and owned by the layer.
    PaintOps* GetPainter();
    // Shrinks the bounds of the colour image and the stencil: exactly, or as
    // an attempt (force passed on).
    void ShrinkBounds(bool exact, bool force);
    // The content's box in the layer's own coordinates.
    virtual ilTile getLayerBounds(bool exact);
    // Takes into the images every page they still share with their seeds.
    virtual void CollapseImages();

    // ---- stencils ----------------------------------------------------------
    // This layer or the nearest below it that is neither mask nor stencil.
    Layer* GetOwnerLayer();
    // Marks the owner's stencil composite (this layer's own, unless it is a
    // stencil layer) for rebuilding.
    void SetStencilCompositeDirty(bool dirty);
    bool IsStencilCompositeDirty() const { return m_stencilCompositeDirty; }

    // ---- stencilled images -----------------------------------------------
    // What the layer shows: the colour image times the opacity (with
    // throughPassThrough, times the opacities of the pass-through groups
    // around it), its stencil and its stencil composite; mask layers in their
    // display colour, stencil layers in yellow.  The colour image itself when
    // none of that changes a pixel.  Each call makes a new image, so what a
    // caller holds stays valid.
    virtual qo::Reference<ilImage> GetStencilledImage(ilTile* tile, bool renderForce, bool renderFlag,
                                                      bool throughPassThrough);
    // The same with another stencil in place of the layer's own; tile required.
    virtual qo::Reference<ilImage> GetStencilledImage(ilTile* tile, ilImage* stencil, bool throughPassThrough);
    // Rebuilds the owner's stencil composite from the stencil layers above it
    // when it is marked dirty: 0 where they cover, 255 elsewhere.
    void MakeStencilComposite(ilTile tile);
    ilSmartImage* GetStencilComposite() const { return m_stencilComposite.get(); }

    // Draws the colour image over the region (the image's bounds without a
    // tile) into the painter's target, times opacity and display opacity and
    // the stencil when one is given; masks in their display colour, stencil
    // layers in yellow at half the opacity.
    void ApplyStencil(ilTile* tile, PaintOps* painter, ilImage* colour, ilImage* stencil, float opacity,
                      bool isMask, bool isStencil, PaintColor displayColour, float displayOpacity);
    // A new image of what the layer shows, made from its own stencil.
    qo::Reference<ilSmartImage> MakeStencilledImage(ilTile* tile, bool throughPassThrough);
    // Multiplies what the painter's target holds by the layer's opacity,
    // stencil and stencil composite.
    void DoStencil(ilTile* tile, PaintOps* painter, bool throughPassThrough);
    // Whether DoStencil over tile would leave every pixel as it is: opaque,
    // and no stencil or stencil composite inside the tile.
    bool DoStencilLeavesPixels(const ilTile& tile, bool throughPassThrough);
    // What composites blend for the layer over a region in layer-stack
    // coordinates (one box, or page tiles): the image with the stroke merged,
    // times the stencil and the stencil composite, the opacity left to the
    // blender; the layer's own image when there is no stroke to merge and no
    // stencil reaches the region, which saves a view of every page per
    // update.  A one-channel mask or stencil layer gives its stencilled
    // image instead, its opacities applied (opacityApplied set).
    qo::Reference<ilImage> GetCompositeSource(const ilTile& region, bool& opacityApplied);
    qo::Reference<ilImage> GetCompositeSource(const ilPageTileManager& tiles, bool& opacityApplied);

    // ---- change notices ----------------------------------------------------
    bool IsThumbnailDirty() const { return m_thumbnailDirty; }
    // Marks the thumbnail stale, the change count and the dirty mark, here and
    // on every group above.
    void SetThumbnailDirty();
    std::uint64_t GetChangeCount() const { return m_changeCount; }
    // Announces a change of the whole layer (or of the tiles): raises its
    // change count and dirty mark and tells the groups whose composites may
    // show it; markAncestors marks those groups changed too.
    void OnChanged(bool markAncestors);
    void OnChanged(const ilPageTileManager& tiles, bool markAncestors);
    // Marks for recomposition every group whose composite may show a change of
    // layer (only the arguments count; see the .cpp).
    static void BroadcastChangedNofication(Layer* layer, bool markAncestors, const ilPageTileManager* tiles,
                                           bool propagateUp, bool siblings, bool children);

    // ---- masks, stencil collapse and opacity -------------------------------
    // This layer unless it is a mask; for a mask the nearest layer below that
    // is neither mask nor stencil (this layer when there is none).
    Layer* MaskOwner();
    // A blank stencil only when the layer has none.
    void StartStencilling();
    // Takes a one-channel stencil (null clears it); an image of other channel
    // counts is refused and the stencil kept.
    void SetStencil(ilImage* stencil);
    // Bakes the stencil into the colour image and makes the stencil blank.
    void CollapseStencil();
    // Bakes the opacity into the colour image and sets it to 1.
    void CollapseOpacity();
    // The opacity times those of the consecutive pass-through groups around
    // the layer.
    float GetCompositeOpacity() const;
    // The one-channel union of the visible mask layers directly above this
    // one (from this one with includeSelf) over tile; null when none shows.
    qo::Reference<ilSmartImage> MakeMaskImage(ilTile tile, bool includeSelf);
    // Mask layers only: every value v becomes 255 - v, the fill included.
    virtual void InvertMask();
    bool isMaskInverted();
    // Generated layers draw their pixels here; a plain layer has none to draw.
    virtual void RenderLayer(bool, bool) {}

    // The layer's stencilled image as the display keeps it; dropped whenever
    // the layer or one of its descendants changes.
    ilSmartImage* GetStencilledImageCache() const { return m_stencilledImageCache.get(); }
    void SetStencilledImageCache(ilSmartImage* image);
    void DropStencilledImageCache();

    // ---- the stroke sub-image ----------------------------------------------
    // The colour and mask images of a stroke in progress (null clears) and
    // where they lie in layer coordinates.  None of these notifies.
    void setSubColorImage(ilZUZImage* image, int x, int y);
    void setSubMaskImage(ilZUZImage* image, int x, int y);
    // A mode without a blender is merged as Normal.
    void setSubImageBlendMode(npc::BlendMode mode) { m_subImageBlendMode = mode; }
    void setSubImageOpacity(float opacity) { m_subImageOpacity = opacity; }
    ilZUZImage* getSubColorImage() const { return m_subColorImage.get(); }
    ilZUZImage* getSubMaskImage() const { return m_subMaskImage.get(); }
    npc::BlendMode getSubImageBlendMode() const { return m_subImageBlendMode; }
    float getSubImageOpacity() const { return m_subImageOpacity; }
    // A copy-on-write view of the layer image with the stroke blended in
    // over tile (layer-stack coordinates); the view alone without a stroke.
    qo::Reference<ilSmartImage> getSubMergedImage(ilTile tile);
    // The same with every image placed in layer-stack coordinates.
    qo::Reference<ilSmartImage> getSubMergedImage(const ilPageTileManager& tiles);
    // Blends the stroke into the colour image for good over the tiles (layer
    // coordinates); the sub-images stay.
    void mergeSubImage(const ilPageTileManager& tiles);

    // ---- flip, rotate, offsets and thumbnails ------------------------------
    // Mirrors the content within its own bounding box, page by page.
    void Flip(bool horizontal, bool vertical);
    // A quarter turn right (clockwise) or left of the content's page box.
    void SimpleRotate(bool right);
    // Moves the pixels of colour and stencil by the offset, which becomes 0.
    void NormalizeLayerOffset();
    // Moves the colour content to the origin and adds the move to the offset.
    virtual void ShrinkAndNormalizeLayerImages();
    // Whether the thumbnail was built for this canvas tile and stack offset.
    bool IsThumbnailReady(const ilTile& tile, int x, int y) const;
    void RebuildThumbnailImage(const ilTile& tile, int x, int y);
    // The thumbnail for a display scale (2: the layer's own image, else a
    // scaled copy); null when none could be made.
    qo::Reference<ilVQMemoryImg> GetThumbnailImage(const ilTile& tile, int x, int y, float scale);
    int GetThumbnailWidth() const { return m_thumbnailWidth; }
    int GetThumbnailHeight() const { return m_thumbnailHeight; }

    // ---- mipmaps -------------------------------------------------------------
    // Rebuilds the halved copies of the display source when it changed.
    virtual void BuildMipmapImages(bool force);
    void ClearMipmapImages();
    const LayerMipmapImages& GetMipmapImages() const { return m_mipmaps; }


    // ---- proxies, preview and final transforms -----------------------------
    using FloatPoint = ilXYobj<ilXYstruct<float>, float>;
    using IntPoint = ilXYobj<ilXYstruct<int>, int>;

    // A live preview: the images are swapped for copy-on-write copies over
    // the saved ones, every preview step redraws from the saved images, and
    // EndProxy puts the saved images back.  A proxy spreads to every group
    // around the layer.
    virtual void BeginProxy(ProxyParameters::ScopeHint scope, ProxyParameters::Images images, bool flag);
    // Discards the preview; unless imagesOnly the display transform goes back
    // to the identity here and on every group around the layer.
    virtual void EndProxy(bool imagesOnly);
    // Back to the saved images, the proxy still running.
    void RevertProxy();
    bool InProxy() const { return m_inProxy; }
    // The preview of a transform about the pivot; with transformOnly only the
    // display transform is stored.  Without working copies (scope 0) the
    // images stay the copies BeginProxy made.
    virtual void ProxyXForm(LayerStackTransform transform, FilterMethod minify, FilterMethod magnify,
                            bool transformOnly);
    // The preview of a mapping onto a quadrilateral; the integer is not used.
    virtual void ProxyDeform(const Rect8f& quad, FilterMethod method, int, double xFactor, double yFactor);
    // Moves a raster, marker, text or special layer; under a proxy the saved
    // offset follows, so that the transform maps it onto the new place.
    virtual void SetOffset(const LayerStackTransform& transform, float x, float y);
    // The transform the display applies to the layer's images, here and on
    // every group around the layer.
    virtual void SetLayerProxyXform(const LayerStackTransform& transform);
    const LayerStackTransform& GetLayerProxyXform() const { return m_layerProxyXform; }
    void GetProxySavedOffset(float& x, float& y) const { x = m_proxySavedOffsetX; y = m_proxySavedOffsetY; }
    // In proxy with the colour and stencil images still untouched
    // copy-on-write copies of the saved ones: the layer shows the saved
    // pixels, and a preview step that only changes the display transform
    // changes none of them.
    bool ShowsSavedPixels();

    // The final transforms resample the real images once: they end a running
    // proxy first, and leave a layer without a smart colour image, or a
    // transform that is not finite or whose result would exceed the canvas
    // limits, unchanged.
    virtual void XForm(LayerStackTransform transform, FilterMethod minify, FilterMethod magnify);
    // The same on the colour image in place, without ending a proxy; prescaled
    // (a mipmap level) stands in for the source when given.
    void XForm(const LayerStackTransform& transform, ilSmartImage* prescaled, FilterMethod minify,
               FilterMethod magnify);
    virtual void Deform(const Rect8f& quad, FilterMethod method, int, double xFactor, double yFactor);
    // The transformed colour pixels (the saved ones while in proxy) without
    // changing the layer; null when there is nothing to transform.  x and y,
    // when given, take where the result's origin lies, as a layer offset.
    qo::Reference<ilImage> GetXformImage(const LayerStackTransform& transform, FilterMethod minify,
                                         FilterMethod magnify, int* x = nullptr, int* y = nullptr) const;
    // This layer, already a replica of source, transformed for a scaled copy
    // of a stack, from source's nearest mipmap when useMipmaps allows; the
    // offset is added afterwards.  False for a null source.
    virtual bool XFormCopy(Layer* source, const LayerPivot& pivot, const LayerStackTransform& transform,
                           const IntPoint& offset, bool useMipmaps);
    // The colour image moved to the origin (grown by margin), the offset
    // following; ends a proxy first, null when it cannot or without a smart
    // colour image.
    qo::Reference<ilSmartImage> getSmartImage(int margin);
    static qo::Reference<ilSmartImage> _getSmartImage(ilSmartImage* source, int margin, FloatPoint& offset);
    // source transformed about the pivot into a new image whose content
    // starts at the origin; offset (in: the source's, out: the result's) and
    // targetOffset follow.  Null when the transform is refused.
    static qo::Reference<ilSmartImage> _getXformedImage(ilSmartImage* source, int margin,
                                                        const LayerStackTransform& transform, FilterMethod minify,
                                                        FilterMethod magnify, FloatPoint& offset,
                                                        IntPoint& targetOffset, const LayerPivot& pivot,
                                                        ilSmartImage* prescaled);
    qo::Reference<ilSmartImage> getDeformedImage(ilSmartImage* source, const Rect8f& quad, FilterMethod method, int,
                                                 double xFactor, double yFactor);
    // Writes image's pixels into the colour image from its origin.
    void postForm(ilSmartImage*, ilSmartImage* image);
    // Scales or squishes nearer 0 than this are taken as this (keeping the
    // sign), so that no transform divides by zero.
    static constexpr float kMinTransformScale = 1.0e-4f;
    // The transform with its scales kept away from 0; false when any of its
    // numbers is not finite.
    static bool SaneTransform(LayerStackTransform& transform);
    // Whether a result of this size stays within the engine's canvas limits.
    static bool WithinCanvasLimits(long long width, long long height);

    // ---- display images ------------------------------------------------------
    // The layer's stencilled pixels resampled under the view and the display
    // transform, clipped to the view; the stored image again while nothing
    // changed.  position receives where it goes in the frame buffer.  target
    // is used by pass-through groups only.  The last frame's display image,
    // when nothing else holds it, lends its pages to the next one.
    virtual qo::Reference<ilZUZImage> GetProxyUpdateImage(const LayerDisplayContext& context, FloatPoint& position,
                                                          ilZUZImage* target);
    static qo::Reference<ilSmartImage> GetLayerXformUpdateImage(
        ilSmartImage* source, const LayerDisplayContext& context, const LayerStackTransform& proxyTransform,
        const FloatPoint& pivot, const FloatPoint& savedOffset, const FloatPoint& offset,
        const FloatPoint& stackOffset, ilSmartImage* level, FloatPoint& position,
        qo::Reference<ilSmartImage> previous = nullptr);
    void DropDisplayImage() { m_displayImageInfo.displayImage.reset(); }

protected:
    friend class LayerGroup;
    friend class LayerStack;

    // Sets every default and takes the images, flags and kind; draws the id
    // and the name number.
    void initializeLayer(ilImage* colour, ilImage* stencil, std::uint32_t flags, bool isMask, bool isStencil);
    // The stroke sub-images (shared) and the thumbnail (a copy) of source.
    void copyPixelState(const Layer& source);
    // The stroke's blender into output: the sub-images at their positions
    // moved by (x, y), the output's pixel (0, 0) at (outX, outY).
    std::shared_ptr<npc::GenericBlender> subImageBlender(ilImage* output, int x, int y, int outX, int outY);

    // Multiplies the painter's target by the stencil composite over the tile
    // (the layer's bounds without one).
    void multiplyByStencilComposite(ilTile* tile, PaintOps* painter);
    // Whether the stencil or the stencil composite reach into box (layer
    // coordinates); the composite is brought up to date first.
    bool stencilTouches(const ilTile& box);
    // Lays the stencil and the stencil composite onto view over box.
    void applyStencils(ilSmartImage* view, const ilTile& box);

    std::uint32_t m_layerFlags = 0;
    std::unique_ptr<char[]> m_metadata;
    qo::Reference<Layer> m_next;
    Layer* m_previous = nullptr;
    LayerGroup* m_parent = nullptr;
    qo::Reference<ilImage> m_image;
    qo::Reference<ilImage> m_stencil;
    bool m_thumbnailDirty = true;
    PSDBlendMode m_blendMode = kPSDBlendNormal;
    LayerColorLabel m_colorLabel = 0;
    float m_opacity = 1.0f;
    float m_maskDisplayOpacity = 0.5f;
    float m_offsetX = 0, m_offsetY = 0;
    int m_layerStackOffsetX = 0, m_layerStackOffsetY = 0;
    LayerPivot m_pivot;
    bool m_active = true;
    bool m_maskActive = true;
    bool m_locked = false;
    LayerActiveMethod m_activeMethod = kLayerActiveUser;
    bool m_isMask = false;
    bool m_isStencil = false;
    PaintColor m_maskDisplayColor{1, 0, 0, 1};
    qoString::IString m_name;
    std::uint64_t m_uniqueID = 0;
    qo::Reference<PaintOps> m_painter;
    bool m_edited = true;
    // A layer nobody has written yet counts as changed.
    bool m_dirty = true;
    std::uint32_t m_channelLock = 0;
    qo::Reference<LayerTextObj> m_textObject;
    qo::Reference<ilImage> m_auxImage;
    bool m_stencilCompositeDirty = true;
    qo::Reference<ilSmartImage> m_stencilComposite;
    std::uint64_t m_changeCount = 0;

    qo::Reference<ilSmartImage> m_stencilledImageCache;
    qo::Reference<ilZUZImage> m_subColorImage;
    qo::Reference<ilZUZImage> m_subMaskImage;
    int m_subColorX = 0, m_subColorY = 0;
    int m_subMaskX = 0, m_subMaskY = 0;
    npc::BlendMode m_subImageBlendMode = npc::eBlendNormal;
    float m_subImageOpacity = 1.0f;
    qo::Reference<ilVQMemoryImg> m_thumbnail;
    int m_thumbnailWidth = 100, m_thumbnailHeight = 80;
    // The canvas tile and stack offset the thumbnail was built for.
    ilTile m_thumbnailKeyTile{0, 0, 0, 0, 0, 1};
    int m_thumbnailKeyX = 0, m_thumbnailKeyY = 0;
    LayerMipmapImages m_mipmaps;

    // Proxies and display images.
    // The display source: the stencilled image cache, made when empty, else
    // the colour image; null when it is no smart image.
    ilSmartImage* displaySource();
    // Marks the layer and every group around it changed.
    void markTransformed();
    void shrinkImages();
    qo::Reference<ilSmartImage> m_proxyWorkingImage;
    qo::Reference<ilSmartImage> m_proxyWorkingStencil;
    qo::Reference<ilImage> m_proxySavedImage;
    qo::Reference<ilImage> m_proxySavedStencil;
    bool m_inProxy = false;
    ProxyParameters::ScopeHint m_proxyScope = ProxyParameters::kScopeTransform;
    ProxyParameters::Images m_proxyImages = ProxyParameters::kImagesColour;
    float m_proxySavedOffsetX = 0, m_proxySavedOffsetY = 0;
    int m_proxyTargetOffsetX = 0, m_proxyTargetOffsetY = 0;
    LayerStackTransform m_layerProxyXform;
    LayerDisplayImageInfo m_displayImageInfo;

private:
    // Whether the mipmaps were made from the saved pixels that source, an
    // untouched copy of the saved colour image, shows: the change count
    // rises with every screen damage during a proxy, these pixels do not.
    bool mipmapsShowSavedPixels(ilSmartImage* source);
    // Remembers which saved pixels the mipmaps now stand for, if any.
    void noteMipmapSource(ilSmartImage* source);
    // The saved colour image (its serial, 0 for none, what had been written
    // into it and its fill) and the chain (its change count and the serial of
    // its smallest level, 0 without levels) at the last note.
    std::int32_t m_mipmapsSavedSerial = 0;
    ilTile m_mipmapsSavedChanges{0, 0, 0, 0, 0, 1};
    ilPixel m_mipmapsSavedFill;
    unsigned long long m_mipmapsChainCount = 0;
    std::int32_t m_mipmapsChainSerial = 0;
};
