#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Layer.h"
#include "LayerDisplayContext.h"
#include "LayerScreenBlenders.h"
#include "ProxyParameters.h"
#include "LayersBlendCache.h"
#include "LayerStackTransform.h"
#include "PSDBlendMode.h"
#include "PaintColor.h"
#include "Resource.h"
#include "ShapeType.h"
#include "StrokeParameters.h"
#include "ilPageTileManager.h"
#include "ilTile.h"
#include "ilXY.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoVector.h"

class DevuroFloodFillOperation;
class FillContext;
class ImageBlender;
class LayerGroup;
struct LayerGroupCompositeContext;
class MaskingPaintOps;
class LayerScreenBuffer;
class PaintOps;
class ilImage;
class ilSmartImage;
class ilVQMemoryImg;
class ilZUZImage;
struct ViewerParms;
// Crop, layer images, colour adjustment and pickups.
class ColorAdjustParm;
class ImageAnalysisData;
class ImagePaintObj;
struct ilSize;

// One canvas of the paint engine: the tree of layers and groups, the current
// layer that strokes and fills go to, the selection-mask layer, the
// background colour, and the image plane, the host viewer's pixels into which
// the canvas is composited.  The paint manager keeps stacks in numbered slots;
// each stack is bound to one host viewer.
//
// Layers are named by index or by handle.  An index is 1-based from the
// bottom; counted without children it runs over the top-level layers, counted
// with children over the whole tree, a group's descendants before the group.
// N + 1 (N counted the same way) names the selection-mask layer, which is not
// in the tree; -2 names the current layer; -1 answers "not found".  Inside a
// group (a group handle argument) the children are numbered from 1 and there
// is no N + 1.  A handle is a layer's unique id (-2 the current layer, a null
// group handle the top level).  Per-layer accessors count with children.  An
// index or handle that names nothing makes a setter do nothing and a getter
// answer empty.
//
// The copy constructor keeps the layers' handles (a copy for undo or a
// snapshot); Replicate gives them fresh ones.
class LayerStack : public Resource
{
public:
    // A new, empty canvas for slot: a new host viewer, its image plane and
    // the selection-mask layer.
    LayerStack(const ViewerParms& parms, int slot);
    // An independent copy sharing source's viewer and, copy-on-write, its
    // pixels; its layers keep their handles.
    explicit LayerStack(LayerStack* source);
    LayerStack(const LayerStack&) = delete;
    LayerStack& operator=(const LayerStack&) = delete;
    ~LayerStack() override;

    // Replaces this stack's layers and settings with copies of source's that
    // have fresh handles; the viewer and image plane stay.
    void Replicate(LayerStack* source);

    // ---- viewer and canvas -------------------------------------------------
    void* GetViewer() const { return m_viewer; }
    ViewerParms* GetViewerParms() const;
    // Hands the parameters to the host viewer and wraps its image anew.
    void SetViewerParms(const ViewerParms& parms);
    ilVQMemoryImg* GetImagePlane() const { return m_imagePlane.get(); }
    // The canvas tile is the image plane's bounds less the stack offset; the
    // arguments leave no trace.
    void SetSize(const ilTile& tile, bool flag);
    ilTile* GetSize() { return &m_canvasTile; }
    ilTile* GetCanvasBounds();
    void GetLayerStackOffset(int& x, int& y) const { x = m_stackOffsetX; y = m_stackOffsetY; }

    // ---- background, metadata, dirtiness ---------------------------------
    const PaintColor* GetBackgroundColor() const { return &m_backgroundColor; }
    void SetBackgroundColor(const PaintColor& colour, bool on, bool redraw);
    void SetBackgroundColorOn(bool on, bool redraw);
    bool IsBackgroundColorOn() const { return !m_backgroundOff; }
    const char* GetLayerStackMetadata() const { return m_metadata.get(); }
    void SetLayerStackMetadata(const char* text);
    // Raised by every change of a layer's content or properties and of the
    // background.
    int GetDirtyCount() const { return m_dirtyCount; }
    void ClearDirty() { m_dirtyCount = 0; }
    // The change notices for a layer whose pixels changed from outside.
    void NotifyLayerImageChanged(qo::Reference<Layer> layer, bool flag);
    void NotifyLayerImageChanging(qo::Reference<Layer> layer);
    void CollapseImages();
    // The stack-changed notice: the host's, then the paint manager's signal.
    void Notify(bool flag);

    // ---- addressing ----------------------------------------------------------
    int GetLayerCount(bool includeChildren) const;
    Layer* GetLayerFromIndex(int index, bool includeChildren, void* group = nullptr) const;
    int GetIndexFromLayer(const Layer* layer, bool includeChildren, void* group = nullptr) const;
    int GetLayerIndex(void* handle, bool includeChildren, void* group = nullptr) const;
    void* GetLayerHandle(int index, bool includeChildren, void* group = nullptr) const;
    Layer* GetLayerFromHandle(void* handle) const;
    // The number of groups around the layer; 0 at top level and when missing.
    int GetLayerDepth(int index, bool includeChildren) const;
    // The lowest visible top-level layer that is neither mask nor stencil.
    Layer* GetNextActiveLayerFromBottom() const;
    Layer* GetFirstLayer() const { return m_firstLayer.get(); }
    Layer* GetLastLayer() const { return m_lastLayer.get(); }
    Layer* GetSelectionMaskLayer() const { return m_selectionMaskLayer.get(); }
    Layer* GetCurrentLayerObject() const { return m_currentLayer.get(); }

    // ---- the current layer -------------------------------------------------
    // Counted with children: -1 without a current layer, N + 1 for the
    // selection-mask layer.
    int GetCurrentLayer() const;
    // Always selects a layer: indices below 1 select layer 1, indices past the
    // end the selection-mask layer.
    void SetCurrentLayer(int index, bool redraw, bool force, bool includeChildren);
    // Painting goes to the current layer's stencil instead of its colour.
    void TargetStencil(bool on);
    bool IsTargetStencil() const { return m_targetStencil; }
    // Keeps the marker-position bits of the top-level layers' flags.
    void updateLayerFlags();

    // ---- per-layer properties (layer index counted with children) ---------
    qoString::IString GetLayerName(int index) const;
    void SetLayerName(const qoString::IString& name, int index);
    void SetLayerName(const qoString::IString& name, void* handle);
    const char* getLayerMetadataStr(int index) const;
    void setLayerMetadataStr(const char* text, int index);
    std::uint32_t getLayerFlags(int index) const;
    void setLayerFlags(std::uint32_t flags, int index);
    PSDBlendMode getLayerBlendMode(int index) const;
    void setLayerBlendMode(PSDBlendMode mode, int index);
    LayerColorLabel getLayerColorLabel(int index) const;
    void setLayerColorLabel(LayerColorLabel label, int index);
    float GetLayerOpacity(int index) const;
    void SetLayerOpacity(int index, float opacity);
    void SetLayerActive(int index, bool active, LayerActiveMethod method);
    // The own visibility; through ancestorsVisible, whether the enclosing
    // groups let it show.
    bool isLayerActive(int index, bool* ancestorsVisible) const;
    // A marker layer can only be locked.
    void SetLayerLocked(int index, bool locked);
    bool isLayerLocked(int index) const;
    bool isLayerLocked(void* handle) const;
    void SetLayerEdited(int index, bool edited);
    bool isLayerEdited(int index) const;
    void SetLayerDirty(void* handle, bool dirty);
    bool isLayerDirty(void* handle) const;
    void SetChannelLock(int index, std::uint32_t lock);
    std::uint32_t GetChannelLock(int index) const;
    bool isLayerMask(int index) const;
    bool IsTempLayer(int index) const;
    void setLayerThumbnailDirty(int index);
    bool isLayerThumbnailDirty(int index) const;
    LayerTextObj* GetLayerTextObject(int index) const;
    // Replaces the text object only with a different, non-null one.
    void SetLayerTextObject(LayerTextObj* text, int index);
    bool hasLockedChildLayer(int index, bool includeChildren) const;
    bool hasInvisibleChildLayer(int index, bool includeChildren) const;
    bool GetLayerProperties(int index, bool& isGroup, bool& isText, bool& active, bool& locked, bool& channelLocked,
                            PSDBlendMode& blendMode, bool includeChildren) const;

    // ---- groups and the whole tree ----------------------------------------
    bool IsLayerGroup(void* handle) const;
    int GetLayerGroupChildCount(void* handle, bool includeChildren) const;
    void* GetLayerGroupChildAt(int index, void* handle, bool includeChildren) const;
    // The handle of the layer's parent group; -1 at top level or when missing.
    void* GetLayerGroup(void* handle) const;
    // The first temporary layer's index counted with children, or -1.
    int GetTempLayerIndex() const;
    // Whether a layer of the tree (the selection mask aside) has the name.
    bool IsLayerNameUsed(const qoString::IString& name) const;

    // ---- adding and deleting ---------------------------------------------
    // Links layer into the tree above the layer at index (-2: the current
    // one), inside group when one is named.
    void AddLayerToStack(qo::Reference<Layer> layer, bool skipMasks, int index, void* group, bool includeChildren);
    // Adds an existing layer and makes it current; returns its index.
    int AddLayer(Layer* layer, int index, bool makeComposites, void* group, bool includeChildren);
    // Makes a new layer from images and adds it: a one-channel colour image
    // makes a mask layer (a stencil layer when one is asked for).  Returns the
    // new current index, or -1 for a mask or stencil on a shape layer.  The
    // fifth argument has no effect.
    int AddLayer(ilImage* colour, ilImage* stencil, bool isMask, bool isStencil, bool, bool shapeLayer,
                 ShapeType shapeType, int index, bool makeComposites, int offsetX, int offsetY, bool forceAlphaValid,
                 void* group, bool includeChildren);
    // A new empty group, made current; returns its handle.
    void* AddLayerGroup(const qoString::IString& name, void* group, int index, bool includeChildren);
    // Removes a layer from the tree and chooses the next current layer; the
    // only top-level layer is emptied instead.
    void DeleteLayer(qo::Reference<Layer> layer);
    void RemoveLayerFromStack(qo::Reference<Layer> layer);
    // Deletes the layer (-2: the current one) with the masks riding on it.
    void DeleteCurrentLayer(void* handle, bool redraw);
    void DeleteAllLayers();
    // With checkOnly, deletes nothing and answers whether the deletion may
    // happen: no named layer locked, and some non-group layer left.
    bool DeleteLayers(const qo::vector<int>& indices, bool checkOnly, bool redraw);
    bool DeleteLayers(const qo::vector<void*>& handles, bool checkOnly, bool redraw);
    bool DeleteInvisibleLayers(bool checkOnly, bool redraw);

    // ---- layer edits: clear, duplicate, offset, flip, replace, crop -----
    // Empties the current layer's pixels (through the selection when one is
    // shown) without notice, redraw or change of the dirty count.
    void ClearCurrentLayerImage();
    // The same as an edit: the layer is told, and with redraw its former
    // bounds are redrawn.
    void ClearCurrentLayer(bool redraw);
    // A copy of the current layer directly above it, made current, named
    // after it with the first "-n" no top-level layer carries; it holds only
    // what the painting mask lets through, at the whole-pixel offset, and is
    // cut to the brush clipping rectangle.  The argument has no effect.
    void DuplicateCurrentLayer(bool);
    // Moves the layer at index (counted with children: -2 the current one, N
    // + 1 the selection mask).  Unless unclamped, the layer may touch the
    // canvas from outside but lie no farther off.
    void SetCurrentLayerOffset(LayerStackTransform transform, float x, float y, int index, bool update,
                               bool unclamped);
    void SetCurrentLayerOffset(LayerStackTransform transform, int x, int y, int index, bool update, bool unclamped);
    // Leaves x and y as they are when the index names no layer.
    void GetCurrentLayerOffset(int& x, int& y, int index);
    void GetCurrentLayerOffset(float& x, float& y, int index);
    // Mirrors the layer (-2: the current one) about the canvas's centre.
    void FlipImageLayer(bool horizontal, bool vertical, void* handle);
    // Puts the flipped layer's box where the mirror image of its old box lies.
    void AdjustOffsetAfterFlip(Layer* layer, bool horizontal, bool vertical);
    // Replaces the colour pixels of the layer (-2: the current one) by image,
    // plainly or, with throughSelection and a selection in force, only where
    // the selection lets work through.
    void ReplaceLayerImage(ilZUZImage* image, void* handle, bool update, bool throughSelection);
    // Cuts the layer's colour and stencil images (a group's descendants') to
    // the canvas widened by kBrushClippingMargin on every side, and shrinks
    // them.
    void CropLayerToBrushClippingRect(void* handle);
    // Moves the whole-pixel offset into the images, then cuts them to the
    // canvas.
    void CropLayerToCanvasBounds(void* handle);
    static constexpr int kBrushClippingMargin = 256;
    // The name a copy of a layer gets: name, cut to 245 characters, with the
    // first "-n" (n from 1) that no top-level layer carries.
    qoString::IString DuplicateLayerName(const qoString::IString& name) const;

    // ---- the tree: moving, grouping, duplicating, queries -----------------
    // Lists take indices counted with children (-2 the current layer, N + 1
    // the selection-mask layer) or handles.  The edits leave the
    // selection-mask layer where it is, outside the tree.
    //
    // A selection normalised: bottom to top, without repeats and without a
    // layer whose group is in it too; indices naming nothing are dropped.
    void PurgeLayers(const qo::vector<int>& indices, qo::vector<qo::Reference<Layer>>& layers) const;
    // The same as indices (-1 for a layer no longer found).
    void PurgeLayers(const qo::vector<int>& indices, qo::vector<int>& purged) const;
    // False for an empty list and for a target group (-2: the current layer)
    // that is, or lies inside, one of the layers.
    bool CanMoveLayers(const qo::vector<qo::Reference<Layer>>& layers, int index, void* group) const;
    // Puts the layers, in their order, directly above the layer at index
    // (counted without children) of the target level: the group the handle
    // names, else the top level.  An anchor that is itself moved gives way to
    // the nearest unmoved layer below it; without one the layers go to the
    // bottom.  With inheritGroupState layers moved into a group take its
    // hiding, lock and colour label.  With checkOnly only answers.
    bool MoveLayers(const qo::vector<int>& indices, int index, void* group, bool checkOnly, bool makeFirstCurrent,
                    bool inheritGroupState);
    bool MoveLayers(const qo::vector<void*>& handles, int index, void* group, bool checkOnly, bool makeFirstCurrent,
                    bool inheritGroupState);
    bool MoveLayers(const qo::vector<qo::Reference<Layer>>& layers, int index, void* group, bool checkOnly,
                    bool makeFirstCurrent, bool inheritGroupState);
    // Wraps the layers, in their order, into a new group "New Group" where
    // the topmost of them was; its handle, or -1 when none is named.
    void* GroupLayers(const qo::vector<int>& indices, bool makeCurrent);
    // Dissolves the named groups: their children take their place, in order.
    // False when no group is named.
    bool UngroupLayers(const qo::vector<int>& indices, bool makeCurrent);
    bool UngroupLayers(const qo::vector<void*>& handles, bool makeCurrent);
    // A copy of each layer (a group with its subtree) directly above it,
    // named as DuplicateLayerName says; copies receives the copies' indices,
    // groups with their descendants.
    void DuplicateLayers(const qo::vector<int>& indices, qo::vector<int>& copies);
    // The subtree depth first, each group after its children (only with
    // includeGroups); indices counted with children.
    void CollectLayerIndexes(Layer* layer, qo::vector<int>& indices, bool includeGroups) const;
    void CollectLayerObjects(Layer* layer, qo::vector<qo::Reference<Layer>>& layers, bool includeGroups) const;
    // The layer's index among the group's children, or at top level for a
    // null group or one naming nothing; -1 when group names a plain layer.
    int GetLayerIndexInGroup(void* handle, void* group, bool withChildren) const;
    bool IsGroupCollapsed(void* handle) const;
    void SetGroupCollapsed(void* handle, bool collapsed);
    // Some descendant, at any depth, is not a group.
    static bool HasLeafLayer(const LayerGroup* group);
    // How deep groups nest below the group at index: 0 without child groups.
    int GetChildLayerGroupMaxDepth(int index, bool withChildren) const;
    // ---- merging layers ----------------------------------------------------
    // Each merge replaces layers by one layer holding their composite; the
    // blend modes and opacities of what it replaces are baked into its pixels.
    // Merge down: blends the source, as it shows, onto the target below it in
    // the same list, the target's opacity, stencil and stencil layers baked in
    // first; the source goes, and the masks and stencil layers riding on
    // either.  Nothing for layers of different lists or groups; with a shape
    // layer, the selection mask, or a mask and a picture, only the target
    // becomes current (masks merge into masks as the union of the two).  The
    // bool has no effect.
    void MergeLayers(void* source, void* target, bool);
    // The selected layers (indices counted with children) become one layer
    // named after the topmost, at its place or above the layer at target (-1:
    // none given).  False, changing nothing, for fewer than two layers after
    // purging or nothing to composite; checkOnly only answers.
    bool MergeLayers(const qo::vector<int>& indices, bool checkOnly, int target, bool refresh);
    // A group becomes one layer with its name, looking as the group did.
    // checkOnly answers whether the group holds any layer that is not a group.
    bool MergeGroup(int index, bool checkOnly, int target, bool refresh);
    // The visible top-level layers become one layer named after the bottom
    // one; hidden layers inside them move out to top level first.  False for
    // no visible layer, or a single one that is not a group.
    bool MergeVisibleLayers(bool checkOnly, int target, bool refresh);
    // Flattens the stack into its bottom layer (with visibleOnly, its bottom
    // visible one; hidden layers then stay where they are).  Hidden layers are
    // left out of the picture as the display leaves them out; mask layers and
    // marker layers stay.
    void MergeAllLayers(bool visibleOnly);
    // The compositing units of a subtree: pass-through groups are opened, a
    // group holding no layer gives none, anything else is one unit.  Each
    // unit's opacity is its own times those of its ancestors below root (all
    // of them for a null root).
    static void CollectImageLayerObjects(Layer* layer, LayerGroup* root, qo::vector<qo::Reference<Layer>>& layers,
                                         qo::vector<float>& opacities);
    // The units composited bottom to top, each at its collected opacity, over
    // the canvas tile onto a new transparent image in layer-stack coordinates;
    // hidden units, masks, stencil layers and units of opacity 0 give nothing.
    // So the image shows the units as they look inside the root they were
    // collected under, whose own opacity the merged layer then takes on.
    qo::Reference<ilSmartImage> MakeCompositedImage(const qo::vector<qo::Reference<Layer>>& layers,
                                                   const qo::vector<float>& opacities);


    // ---- flipbook frames ---------------------------------------------------
    // The stacks of one flipbook share one selection-mask object: mask takes
    // the place of this stack's own, and copies of this stack (for undo or a
    // snapshot) keep the same object instead of cloning it.
    void SetSharedSelectionMaskLayer(Layer* mask);
    bool SharesSelectionMask() const { return m_sharesSelectionMask; }

    // ---- selection mask ----------------------------------------------------
    // The mask stores protection: 0 lets work through, 255 holds it back (see
    // LayerSelectionCoverage).
    // Empties the selection, making the selection-mask layer when missing.
    void ClearSelectionMask();
    bool IsSelectionVisible() const { return m_selectionVisible; }
    // Every pixel protected, inside and outside the stored content.
    void FillSelectionMask();
    // Switches the selection on and cuts the closed polygon through the screen
    // points (x, y pairs) out of it.
    void LassoSelection(const float* points, int count);
    // Cuts image (coverage, 255 cutting fully) out of the mask, moved by the
    // offsets rounded half away from zero; makes the mask layer when missing.
    void SubtractFromSelection(ilZUZImage* image, float dx, float dy);
    // A selection in force with stored content.
    bool ExistsSelection() const;
    // The mask image while the selection is in force, else null.
    ilImage* GetSelMaskImg() const;
    void SetSelectionMaskActive(bool active);
    void SetMaskActive(bool active, int index);
    bool isMaskActive(int index) const;
    // Kept for selection-mask layers made later; shown at once when the mask
    // layer is visible.
    void SetSelectionDefaultDisplayOpacity(float opacity);
    void ClearInvertedMaskImage();
    // Clears the layer's pixels (-2: the current layer) where the selection
    // lets work through, or all of them without a selection; a layer's
    // stencil is baked in first so that nothing it hid comes to light.
    void ClearLayerImageBySelMask(void* handle, bool updateScreen);

    // ---- crop, layer images, colour adjustment, pickups ---------------------
    // What the paint manager's selection calls set before the composites
    // recompute it.
    void SetSelectionVisible(bool visible) { m_selectionVisible = visible; }
    // Makes the layer transparent outside tile (layer-stack coordinates) and
    // its stencil blank there; a running proxy transform is ended first.
    // Groups and shape layers have no pixels of their own to crop.  The bool
    // has no effect.
    void CropLayer(const ilTile& tile, void* handle, bool);
    // The layer's own image, not counted, and its whole-pixel offset in x and
    // y; null, x and y untouched, when the handle names no layer.
    ilImage* GetRawLayerImage(int& x, int& y, void* handle);
    // A new image of what the layer shows, to be placed at (x, y) in
    // layer-stack coordinates.  throughSelection keeps only what an active
    // selection lets work through; withBackground puts the background colour
    // behind, or with backgroundAsFill (through a selection) makes it the
    // image's fill.  Null when the handle names no layer.
    qo::Reference<ilSmartImage> GetLayerImage(int& x, int& y, void* handle, bool withBackground,
                                              bool throughSelection, bool backgroundAsFill);
    // Adjusts the layer's colours where an active selection lets work through
    // (everywhere without one).  False, the layer unchanged, for a handle
    // naming no layer, a group, a shape layer, a layer that is empty or not of
    // four channels, or when the work image cannot get its memory.
    bool ColorAdjust(void* handle, ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis);
    // A square of the current layer's pixels under a brush footprint centred
    // on a screen point, turned back by the footprint's rotation (snapped to
    // multiples of 3 degrees) and unsquished, as a brush texture; the image
    // form takes size pixels a side, unturned, and reads neither float after
    // it.  Null without a current four-channel layer, for values that are not
    // finite, and for a square beyond the canvas limits.
    qo::Reference<ImagePaintObj> PickupTexture(float x, float y, float radius, float rotation, float squish);
    qo::Reference<ilVQMemoryImg> PickupImage(float x, float y, float size, float, float);
    // The box of source at (x, y) of the size, in a new four-channel memory
    // image, turned by the rotation snapped and negated, then stretched by 1 /
    // squish upright about its middle row (squish kept at least kMinSquish).
    static qo::Reference<ilVQMemoryImg> _UnrotateUnsquish(ilImage* source, int x, int y, const ilSize& size,
                                                          float rotation, float squish);
    static constexpr float kMinSquish = 0.01f;
    // Called on a new, empty stack: it becomes source's layers, selection and
    // background scaled by scale about the canvas centre, the scaled canvas
    // starting at the origin.  False for no source, a scale that is not above
    // 0 or that takes the canvas past the canvas limits, or a layer that could
    // not be copied.
    bool ScaleCopy(LayerStack* source, float scale, bool useMipmaps);
    // The thumbnail of the layer at index (counted with children) for this
    // canvas; null when the layer is missing.
    qo::Reference<ilVQMemoryImg> getLayerThumbnailImage(int index, float scale);
    // The top-level layers shown with a thumbnail (flag 0x20) whose thumbnail
    // is not built for this canvas.
    int GetThumbnailNotReadyLayerCount();

    // ---- composites and screen -------------------------------------------
    void MakeBelow(ilTile* tile = nullptr);
    void MakeAbove(ilTile* tile = nullptr);
    void MakeMaskComposite(ilTile* tile = nullptr);
    void ForceUpdate();
    // The damage composited into the image plane with the stack's own
    // composites; the host is told when the plane changed.
    void UpdateImagePlaneBits();
    PaintOps* GetCurrentLayerPainter();
    // Hands the style to the current-layer painter, when there is one.
    void setStampBlendStyle(StrokeParameters::EStampBlendStyle style);
    // Recomputes the canvas tile from the image plane.
    void UpdateBrushClippingRect();
    void GenerateMiscImages();
    void RedrawEntireCanvas(bool below, bool above);
    const ilPageTileManager& GetUpdateRegions() const { return m_updateRegions; }

    // ---- the composites below and above the current item ------------------
    // The current item is the top-level layer or group holding the current
    // layer.  Below: the visible items under it over the background; above:
    // those over it on transparent, kept only while all of them are Normal.
    void MakeBelow(qo::Reference<ilSmartImage>& below, ilTile* tile);
    void MakeAbove(qo::Reference<ilSmartImage>& above, bool withMasks, ilTile* tile);
    // Composites the damaged page tiles into the target painter's image (in
    // image-plane coordinates): the below composite, the current item with
    // the stroke in progress, then what lies above.  False when nothing was
    // composited (suspended, nothing damaged, no current layer or target).
    bool UpdateImagePlaneBits(qo::Reference<ilSmartImage>& above, qo::Reference<ilSmartImage>& below, bool withMasks,
                              PaintOps* target);
    // Blends a layer or group into the target's image over tile; false when
    // nothing was blended.  With addOffset the target lies in layer-stack
    // coordinates plus offset; originLayer's offset is taken off the
    // position; plainOpacity uses the layer's own opacity rather than its
    // composite opacity, and an opacity of 0 or more replaces both.
    static bool BlendLayerImage(Layer* layer, PaintOps* target, bool addOffset, const ilTile& tile,
                                const ilXYobj<ilXYstruct<int>, int>& offset, bool generateMisc, unsigned int flags,
                                Layer* originLayer, bool plainOpacity, float opacity = -1.0f);
    // The top-level layers whose flags meet flags, flattened over the canvas
    // tile: over the background when flags has 0x8000, else on transparent.
    qo::Reference<ilSmartImage> CompositeAll(unsigned int flags);
    ilSmartImage* GetBelowCompositeImage() const { return m_belowComposite.get(); }
    ilSmartImage* GetAboveCompositeImage() const { return m_aboveComposite.get(); }
    bool IsAboveCompositeUsable() const { return m_aboveCompositeUsable; }
    // The one-channel mask the current layer is painted through, or null.
    ilSmartImage* GetPaintingMaskImage() const { return m_paintingMaskImage.get(); }
    LayersBlendCache& GetBlendCache() { return m_blendCache; }
    // Suspensions nest; while one lasts composites are neither rebuilt nor
    // drawn, and the last resume rebuilds both and damages the whole canvas.
    void SuspendComposites() { ++m_compositeSuspension; }
    void ResumeComposites();
    bool AreCompositesSuspended() const { return m_compositeSuspension > 0; }
    void SetGenerateMiscImages(bool on) { m_generateMiscImages = on; }
    bool GetGenerateMiscImages() const { return m_generateMiscImages; }

    // ---- proxy transforms --------------------------------------------------
    // A transform of layers previewed live: the listed layers (indices counted
    // with children, -2 the current one) get proxies, are redrawn under a
    // changing transform and either ended (the preview discarded) or
    // reverted; the final transform is XFormImageLayers.  The stack owns the
    // two signals of the parameters from BeginProxy to EndProxy.
    bool InProxy() const { return m_inProxy; }
    void BeginProxy(ProxyParameters& parameters, int count, const int* indices);
    void ProxyXFormLayers(const LayerStackTransform& transform, FilterMethod minify, FilterMethod magnify);
    void EndProxy();
    void RevertProxy();
    // The last transform ProxyXFormLayers previewed with its filters; false
    // while none differs from the identity.
    bool GetPreviewedTransform(LayerStackTransform& transform, FilterMethod& minify, FilterMethod& magnify) const;
    int GetProxiedLayerCount() const { return int(m_proxiedIndices.size()); }
    const int* GetProxiedLayerIndices() const { return m_proxiedIndices.data(); }
    ProxyParameters::ScopeHint GetProxyScope() const { return m_proxyScope; }
    // The final, resampled transform of the listed layers about the proxy
    // pivot.
    void XFormImageLayers(const LayerStackTransform& transform, int count, const int* indices, FilterMethod minify,
                          FilterMethod magnify, bool updateScreen);
    // The pivot of the transforms, given in image-plane coordinates.
    void SetCurrentLayerPivot(LayerPivot pivot, int index);
    const LayerPivot& GetProxyPivot() const { return m_proxyPivot; }
    void GetLayerBounds(int& x, int& y, int& width, int& height, bool shrink, int index, bool addOffset,
                        bool exact);
    void GetLayersBounds(int& x, int& y, int& width, int& height, const qo::vector<int>& indices, bool shrink,
                         bool addOffset, bool exact);
    qo::Reference<ilImage> GetLayerXformImage(int index, const LayerStackTransform& transform, FilterMethod minify,
                                              FilterMethod magnify, bool includeChildren, int* x = nullptr,
                                              int* y = nullptr) const;
    // Screen-space images of what lies below and above the proxied layers,
    // made once for a proxy transform and reused until the view changes.
    void GenerateScreenAboveAndBelowImages();

    // ---- the blur and sharpen brushes -------------------------------------
    // The current layer blurred or sharpened, which those brushes take their
    // stamps from; null while neither brush is on.
    ilSmartImage* GetProcessedLayerImage() const { return m_processedLayerImage.get(); }
    void SetProcessedLayerImage(qo::Reference<ilSmartImage> image);
    bool IsBlurEnabled() const { return m_blurEnabled; }
    void SetBlurEnabled(bool on) { m_blurEnabled = on; }
    bool IsSharpenEnabled() const { return m_sharpenEnabled; }
    void SetSharpenEnabled(bool on) { m_sharpenEnabled = on; }

    // ---- view transform and coordinates ----------------------------------
    // Layer coordinates + the layer's offset = layer-stack coordinates; + the
    // stack offset = image-plane coordinates; the view transform maps those
    // to the screen; the frame buffer is the unrotated screen less its origin.
    using FloatPoint = ilXYobj<ilXYstruct<float>, float>;
    using IntPair = ilXYobj<ilXYstruct<int>, int>;

    LayerStackTransform* GetTransform() { return &m_transform; }
    void SetTransform(const LayerStackTransform& transform);
    void LayerStackToScreenCoords(float& x, float& y) const;
    void ScreenToLayerStackCoords(float& x, float& y) const;
    // The layer at index (-2 the current one, N + 1 the selection mask,
    // counted with children); a missing layer adds no offset.
    void CurrentLayerToScreenCoords(float& x, float& y, int index) const;
    void ScreenToCurrentLayerCoords(float& x, float& y, int index) const;
    void LayerStackToVFBCoords(float& x, float& y) const;
    // The screen box of a layer-stack box, clipped to the screen.
    ilTile ConvertTileToScreenCoords(ilTile& tile) const;
    ilTile GetCanvasScrnBounds();
    // The unrotated canvas on screen, clipped to the screen; origin receives
    // the unclipped box's corner.
    ilTile GetVisibleTile(FloatPoint& origin);
    // The points' box, each bound rounded by adding 0.5 and truncating; at
    // least one point.
    static ilTile GetBoundingBox(const qo::vector<FloatPoint>& points);
    // The part of the canvas outline that the screen shows, in frame-buffer
    // coordinates without rotation.
    void GetLayerStackClippingBoundary(qo::vector<FloatPoint>& points);
    // For each 128 x 128 tile of the frame buffer, row by row, whether the
    // polygon meets it.
    void GetProxyImageTileVisibilities(const qo::vector<FloatPoint>& polygon, qo::vector<bool>& flags) const;
    // The image plane in the coordinates of the layer a handle names (-2 the
    // current one); the empty box for none.
    ilTile GetLayerStackBndInLayerCoord(void* handle) const;
    void GetSelMaskOffset(int& x, int& y) const;
    // Image-plane coordinates are layer-stack coordinates plus this offset;
    // nothing is redrawn.
    void SetLayerStackOffset(int x, int y)
    {
        m_stackOffsetX = x;
        m_stackOffsetY = y;
    }
    // Moves the stack offset into the layers' offsets; nothing moves on screen.
    void NormalizeLayerStackOffset();

    // ---- screen update and frame buffer ----------------------------------
    // The frame buffer receives the view-scaled image plane.  Pixels the
    // caller supplies are not owned; without them the stack draws into the
    // shared screen buffer.  The same arguments again change nothing.
    void SetVirtualFrameBuffer(unsigned int* pixels, int width, int height);
    void SetVirtualFrameBuffer(unsigned int* pixels, const IntPair& size, const IntPair& origin,
                               const IntPair& extent);
    void GetVirtualFrameBuffer(unsigned int*& pixels, IntPair& size, IntPair& origin, IntPair& extent) const;
    // Wraps the host viewer's pixels anew; redraw composites everything.
    void NotifyImagePlaneResize(bool redraw);
    // Wraps the host viewer's pixels anew and takes their bounds as the
    // canvas, without a redraw: another stack drawing through the same
    // viewer has given it new parameters or a new image.
    void RenewImagePlane();
    // Damage, in layer-stack coordinates, as page tiles.
    void DamageRegion(const ilTile& tile);
    void SetUpdateRegion(ilTile tile) { m_updateRegion = tile; }
    // The stored box, clipped to the canvas while there is an image plane.
    ilTile* GetUpdateRegion();
    void DamageVFBRegion(const ilTile& tile);
    ilTile* GetUpdateVFBRegion() { return &m_updateFrameBufferRegion; }
    // Damages the union of every box given since the last EndUpdate; layer
    // (may be null) says the box is in its coordinates.
    void DamageUnClippedRegionOfLayer(const ilTile& tile, Layer* layer);
    void SetBrushPreviewRegion(const ilTile& tile) { m_brushPreviewRegion = tile; }
    void ResetBrushPreviewRegion() { m_brushPreviewRegion = ilTile(); }
    void DamageBrushPreviewRegion();
    void BeginUpdate() { m_inUpdate = true; }
    // Forgets all damage.
    void EndUpdate();
    bool InUpdate() const { return m_inUpdate; }
    // The two flags the paint manager sets: hand updates to the host instead
    // of compositing, and forget the damage boxes after each update.
    void SetDisplayUpdate(bool deferred, bool resetDamage);
    bool GetDisplayUpdate() const { return m_displayUpdateDeferred; }
    bool GetResetDamagedTile() const { return m_resetDamageAfterUpdate; }
    // Brings the screen up to date: the frame buffer (screen true) or the
    // image plane.
    ilVQMemoryImg* GetUpdateImage(bool screen);
    void BeginTimerBasedUpdate(int milliseconds);
    void EndTimerBasedUpdate();
    bool CheckTimerBasedUpdate();
    // The marching-ants timer's id, 0 for none.
    int GetMarchingAntsTimer() const { return m_marchingAntsTimer; }
    // 0 draws the selection as a tinted overlay, 1 as marching ants; a stack
    // takes the paint manager's style when it is made.
    int GetSelectionMaskDrawStyle() const { return m_selectionMaskDrawStyle; }
    void SetSelectionMaskDrawStyle(int style) { m_selectionMaskDrawStyle = style; }

    // ---- flood fill and fill ---------------------------------------------
    // Layers are named by handle (-2 the current layer); a handle that names
    // no layer, a shape layer, or a layer without a paged image makes the
    // fills do nothing.  With sampleComposite the fill samples the composite
    // given, or the flattened stack over its background, and works in canvas
    // coordinates; otherwise it samples the layer itself.
    //
    // The solid flood fill from a screen point with a tolerance of 0 to 1:
    // the colour (unpremultiplied) is premultiplied and kept as the fill
    // colour; a layer without content is filled whole.
    void DoSmoothFloodFill(int x, int y, float tolerance, const PaintColor& colour, bool sampleComposite,
                           ilSmartImage* composite, LayerStack* second, void* handle);
    // The soft region of a flood fill from a point in layer coordinates into
    // mask (one 8-bit channel), over the canvas; the tolerance is taken
    // within 0 to 255.
    void GetFloodFillMask(int x, int y, ilSmartImage* mask, int tolerance, bool sampleComposite,
                          ilSmartImage* composite, LayerStack* second, void* handle);
    // The first stage of the smooth fill: the region mask (the selection's
    // coverage while a selection is in force, else the flood fill's) handed
    // to the context with its box and points.
    void GenerateSmoothFloodFillMask(int x, int y, int tolerance, FillContext* context, bool sampleComposite,
                                     ilSmartImage* composite, LayerStack* second, void* handle);
    // The second stage: the context's colours laid into the layer through
    // its mask, and its box redrawn.
    void DoSmoothFloodFill(FillContext& context, void* handle);
    // A cancelled smooth fill: its box is redrawn.
    void SmoothFloodFillCancelled(FillContext& context, void* handle);
    // Appends the box (layer-stack coordinates) to the update and brings the
    // image plane and the screen up to date.
    void UpdateFloodFillRegion(const ilTile& tile);
    // Fills the current layer with the fill colour, through the selection
    // when it is shown; a mask layer takes the colour's alpha.
    void FillCurrentLayer();
    // The box of visible content (layer-stack coordinates) of the siblings
    // from layer upward, or of group's children, or of the whole stack, with
    // the second stack's added.
    ilTile getMinimumBounds(Layer* layer, LayerGroup* group, LayerStack* second);
    // Whether a point in the layer's coordinates lies on the canvas, both
    // far edges included.
    bool isPointInCanvas(int x, int y, void* handle);
    const PaintColor& GetFillColor() const { return m_fillColor; }

private:
    // Every reference and setting at its default.
    void Init();
    // Wraps the host viewer's pixels as the image plane.
    void makeImagePlane();
    // The layer a per-layer index names (-2 current, N + 1 the selection mask).
    Layer* resolve(int index, bool includeChildren) const;
    // The layer a handle names (-2 current, the selection mask's own handle).
    Layer* resolveHandle(void* handle) const;
    // A layer's content or properties changed: the layer is told, the dirty
    // count raised.
    void layerChanged(Layer* layer, bool flag);
    // The current-layer notice: stack changed (false), current layer changed.
    void notifyCurrentLayer();
    void appendCanvasToUpdate();
    // Layers and groups given by handle with all their descendants.
    void collectLayerObjects(Layer* layer, std::vector<Layer*>& list) const;
    static void CollectInvisibleLayerObjects(LayerGroup* group, qo::vector<qo::Reference<Layer>>& list,
                                             bool includeGroups);
    static bool HasVisibleLeafLayer(LayerGroup* group);
    // Bakes what a layer shows into its pixels (opacity, stencil and the
    // stencil layers riding on it), so that it shows the same without them.
    static void bakeStencilled(Layer* layer);
    // Takes the hidden layers out of each visible top-level group and puts
    // them at top level directly above that group, in their order.
    void moveHiddenDescendantsToTop();
    void copyLayersFrom(LayerStack* source, bool keepHandles);
    void copySettingsFrom(const LayerStack& source);
    // The view transform, display flags and frame-buffer geometry of a copy.
    void copyScreenFrom(const LayerStack& source);
    // A copy draws through the source's frame buffer; the source's
    // marching-ants timer stops.
    void shareScreenWith(LayerStack& source);
    void replaceFrameBuffer(unsigned int* pixels, const IntPair& size, const IntPair& origin, const IntPair& extent,
                            bool clearGeometry);
    // The frame-buffer image, painter and blender over pixels of size.
    void wrapFrameBuffer(unsigned int* pixels, int width, int height);
    // Wraps the shared screen buffer when the frame buffer still wraps one it
    // replaced (or none yet); false without a frame buffer.
    bool ensureFrameBuffer();
    // The frame-buffer image's size: the supplied size, else the display's.
    IntPair frameBufferImageSize() const;
    // (0, 0) to the frame buffer's extent when supplied, else the display's.
    ilTile screenBox() const;
    // The layer an index names for the coordinate conversions and its offset.
    void layerOffsetOf(int index, int& x, int& y) const;
    // UpdateImagePlaneBits, the damage boxes forgotten, a redraw of all.
    void pushScreen();
    void startMarchingAnts();
    void stopMarchingAnts();
    friend void MarchingAntsTimerFunc(void* stack);

    void* m_viewer = nullptr;
    bool m_targetStencil = false;
    qo::Reference<ilVQMemoryImg> m_imagePlane;
    qo::Reference<PaintOps> m_imagePlanePainter;
    ilTile m_canvasTile;
    int m_stackOffsetX = 0, m_stackOffsetY = 0;
    PaintColor m_backgroundColor{1, 1, 1, 1};
    bool m_backgroundOff = false;
    int m_topLevelCount = 0;
    qo::Reference<Layer> m_firstLayer;
    qo::Reference<Layer> m_lastLayer;
    qo::Reference<Layer> m_selectionMaskLayer;
    int m_selectionMaskDrawStyle = 0;
    bool m_selectionVisible = true;
    qo::Reference<Layer> m_currentLayer;
    ilTile m_updateRegion{0, 0, 0, 0, 0, 1};
    ilTile m_updateFrameBufferRegion{0, 0, 0, 0, 0, 1};
    ilPageTileManager m_updateRegions;
    float m_selectionDisplayOpacity = 0.5f;
    float m_defaultMaskDisplayOpacity = 0.5f;
    PaintColor m_selectionDisplayColor{0.7245f, 0.4274f, 0.396f, 1.0f};
    PaintColor m_defaultMaskDisplayColor{1, 0, 0, 1};
    std::unique_ptr<char[]> m_metadata;
    int m_dirtyCount = 0;

    // The layer-changed steps: the layer told, the dirty count raised, its
    // mipmaps dropped, the blend cache told.
    void layerEdited(Layer* layer, bool flag);
    // Erases target (the pixels of layer) by the painting mask: where it
    // protects, or with whereItLets, where it lets work through.
    void eraseThroughPaintingMask(ilImage* target, Layer* layer, bool whereItLets);
    // Cuts one layer's images to keep (layer coordinates), each with its own
    // fill.
    static void cropImagesTo(Layer* layer, const ilTile& keep);

    // A layer of the selection lifted out of its place in the tree.
    void unlinkLayer(Layer* layer);
    // Links an unlinked layer directly above after in parent (null: the top
    // level), or at the bottom without after.
    void linkAbove(Layer* layer, LayerGroup* parent, Layer* after);
    // Makes layer current and redraws everything.
    void makeCurrentAndRefresh(Layer* layer);
    // The end of every tree edit: a current layer in the tree (fallback when
    // the old one left it), the marker flags, a redraw and the notice.
    void treeChanged(Layer* fallback);
    bool inTree(const Layer* layer) const;

    // The current item: the current layer's top-level layer or group.
    Layer* currentItem() const;
    // The background packed for fills; transparent while it is off.
    std::uint32_t backgroundFill() const;
    // Whether a layer shows in composites at all.
    static bool takesPart(const Layer* layer);
    // The box just covering the tiles (empty without tiles); the record's own
    // covering box is whole pages.
    static ilTile coveringBox(const std::vector<ilTile>& tiles);
    // A shape layer's generated pixels count as shown once composited.
    static void clearGeometryChange(Layer* layer);
    // The current layer with the stroke drawn through the painting mask,
    // over the update regions.
    void compositeMaskedStroke(Layer* layer, ilImage* plane);
    // Blends the stroke's preview of local, box of the plane, straight into
    // the plane's rows at out (outStep pixels apart; null when the plane's
    // page could not be had) in mode: Normal through the kernels that mix and
    // blend in one pass (the layer's own rows too where it shows as it is),
    // another mode from the preview's rows in m_maskedRows, as a blend of an
    // image (source) holding them.  False, with nothing blended, where another
    // mode shows the layer as it is (asItIs) or without out or unless local
    // lies in one page of the layer.
    bool blendMaskedRows(PSDBlendMode mode, ilImage* plane, std::uint8_t* out, std::int64_t outStep,
                         const ilTile& box, const ilTile& local, ilImage* source, bool& asItIs);
    // Blends a cached composite into the plane over the update's tiles; its
    // solid pages as their one colour, since a solid page lent for reading is
    // brought into memory and made solid again at every update.
    // The pages of a cached composite found not solid, for the composite of
    // the serial: they are blended from the image without asking again.  An
    // entry gone stale only costs the solid shortcut, never a pixel.
    struct RealPages
    {
        std::int32_t serial = 0;
        std::unordered_set<std::int64_t> origins;
    };
    void blendComposite(LayerScreenBlenders::Loan blender, ilSmartImage* composite, RealPages& real,
                        ilImage* plane);
    // An update small enough for the walk to blend on this thread: its tiles
    // still to walk inside the composite's bounds, and the solid ones as
    // their colour, blended straight between the locked pages as the walk's
    // pieces would be, the same bytes without the walk.  The tiles so blended
    // leave walk and solid.
    void blendSmallUpdate(npc::GenericBlender& blender, ilSmartImage* composite, const ilTile& bounds,
                          ilImage* plane, std::vector<bool>& walk,
                          std::vector<std::pair<std::uint32_t, ilTile>>& solid);
    // Whether a paint operation is open on the current layer through the
    // painting mask (with withMasks asked for).
    bool maskedStrokeInProgress(bool withMasks);
    // The context of a group composite of the current item over the canvas
    // and the update regions, with the stroke in progress when maskedStroke.
    LayerGroupCompositeContext itemGroupContext(bool maskedStroke);

    int m_compositeSuspension = 0;
    qo::Reference<ilSmartImage> m_belowComposite;
    qo::Reference<ilSmartImage> m_aboveComposite;
    bool m_aboveCompositeUsable = true;
    // The top-level items, by handle, that the stack's own composites were
    // made of: those below the current item, and those above it.  The
    // current item can change without the composites being made (a group
    // added, a layer added into a group): a composite made of other items
    // than now lie below or above the current one is made again before it is
    // drawn, or the items between would drop out of the view.
    std::vector<void*> m_belowMadeOf;
    std::vector<void*> m_aboveMadeOf;
    // The handles of the items from first up to (not including) end.
    static std::vector<void*> itemsFrom(Layer* first, const Layer* end);
    // Whether the items from first up to (not including) end are, in order,
    // those of items; asked at every screen update, so nothing is allocated.
    static bool sameItems(const std::vector<void*>& items, Layer* first, const Layer* end);
    // Makes again each of the stack's own composites made of other items
    // than now lie below or above the current one.
    void remakeCompositesOfOtherItems();
    qo::Reference<ilSmartImage> m_paintingMaskImage;
    qo::Reference<PaintOps> m_currentLayerPainter;
    qo::Reference<PaintOps> m_plainPainter;
    qo::Reference<MaskingPaintOps> m_maskingPainter;
    // The masked stroke's preview of one update tile, kept between tiles.
    std::vector<std::uint32_t> m_maskedRows;
    qo::Reference<ilSmartImage> m_scratchImage;
    qo::Reference<PaintOps> m_scratchPainter;
    LayerScreenBlenders m_screenBlenders;
    RealPages m_realBelowPages;
    RealPages m_realAbovePages;
    bool m_generateMiscImages = false;
    LayersBlendCache m_blendCache;
    LayerStackTransform m_transform;
    bool m_transformChanged = false;
    qo::Reference<ilVQMemoryImg> m_frameBufferImage;
    qo::Reference<PaintOps> m_frameBufferPainter;
    qo::Reference<ImageBlender> m_frameBufferBlender;
    // The shared buffer the frame-buffer image wraps; null over supplied pixels.
    qo::Reference<LayerScreenBuffer> m_frameBufferScreen;
    unsigned int* m_frameBufferPixels = nullptr;
    bool m_frameBufferSupplied = false;
    IntPair m_frameBufferSize, m_frameBufferOrigin, m_frameBufferExtent;
    ilTile m_unclippedDamageRegion{0, 0, 0, 0, 0, 1};
    ilTile m_brushPreviewRegion;
    bool m_inUpdate = false;
    bool m_displayUpdateDeferred = false;
    bool m_resetDamageAfterUpdate = true;
    int m_marchingAntsTimer = 0;
    qo::Reference<ilImage> m_invertedMaskImage;
    qo::Reference<ilSmartImage> m_processedLayerImage;
    bool m_blurEnabled = true;
    bool m_sharpenEnabled = true;

    // Proxy transforms.
    // Points the current-layer painter at the current layer's images anew
    // when it is among the proxied layers.
    void retargetProxyPainter(Layer* layer);
    bool m_inProxy = false;
    ProxyParameters::ScopeHint m_proxyScope = ProxyParameters::kScopeTransform;
    ProxyParameters::Images m_proxyImages = ProxyParameters::kImagesColour;
    std::unique_ptr<qoRTB::SignalBase> m_proxyEndedSignal;
    std::unique_ptr<qoRTB::SignalBase> m_proxyEndQuerySignal;
    std::vector<int> m_proxiedIndices;
    LayerPivot m_proxyPivot;
    qo::Reference<ilSmartImage> m_proxyLowOrderBitImage;
    bool m_proxyPreviewed = false;
    LayerStackTransform m_proxyLastTransform;
    FilterMethod m_proxyLastMinify = 0, m_proxyLastMagnify = 0;
    qo::Reference<Layer> m_proxyScreenLayer;
    qo::Reference<ilSmartImage> m_proxyBelowImage, m_proxyAboveImage;
    float m_proxyBelowX = 0, m_proxyBelowY = 0, m_proxyAboveX = 0, m_proxyAboveY = 0;
    // The bounds of the two screen images in flat memory, blended at every
    // step without locking a page.
    qo::Reference<ilVQMemoryImg> m_proxyBelowPixels, m_proxyAbovePixels;
    int m_proxyScreenFlag = 0;
    // The view the screen images were made for.
    LayerStackTransform m_proxyScreenView;
    // The frame buffer after the last proxy redraw, shown again while
    // nothing changes.
    qo::Reference<ilVQMemoryImg> m_proxyScreenCache;
    // The proxy display of GetUpdateImage: the screen images and the display
    // images of the items between them blended into the frame buffer.
    void drawProxyScreen(ilVQMemoryImg* frameBuffer);
    // The display context of one proxy screen update; d is where the view
    // puts the frame buffer's corner.
    LayerDisplayContext proxyDisplayContext(bool unitScale, Layer::FloatPoint& d);
    // A screen image of a composite in frame-buffer coordinates: the image and
    // where its pixel (0, 0) lies.
    qo::Reference<ilSmartImage> screenImageOf(ilSmartImage* composite, const LayerDisplayContext& context,
                                              const Layer::FloatPoint& d, float& x, float& y);

    // Flipbook frames: the selection-mask object is shared, never cloned.
    bool m_sharesSelectionMask = false;

    // ---- flood fill and fill ---------------------------------------------
    // The colour (premultiplied) the last solid flood fill used.
    PaintColor m_fillColor{0, 0, 0, 1};
    // The last solid flood fill, kept while a proxy transform runs.
    std::shared_ptr<DevuroFloodFillOperation> m_floodFill;
    // Fills the layer whole with the fill colour (see FillCurrentLayer).
    void fillLayer(Layer* layer);
    bool pointInCanvas(int x, int y, Layer* layer);
};

// The marching-ants timer's callback: restarts the 100 ms timer of the stack
// while its selection is drawn as marching ants.
void MarchingAntsTimerFunc(void* stack);
