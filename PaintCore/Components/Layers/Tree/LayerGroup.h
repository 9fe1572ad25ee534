#pragma once

#include <cstdint>

#include "Layer.h"
#include "ilPageTileManager.h"
#include "qoVector.h"

// What one group composite is made for: which children count, where a
// pass-through group puts its children, which canvas tiles changed, and the
// stroke in progress that shows on its layer before it is merged.
struct LayerGroupCompositeContext
{
    LayerGroupCompositeContext() = default;

    // A child is composited only when its layer flags share a bit with this.
    std::uint32_t layerFlagMask = 0xffffffffu;
    // The canvas tile being composited; empty where no canvas is at hand
    // (a composite to be made afresh then covers the update tiles alone).
    ilTile tile{0, 0, 0, 0, 0, 1};
    // Where a pass-through group composites its children.
    qo::Reference<ilImage> targetImage;
    // The target lies in layer-stack coordinates plus the stack offset; a
    // pass-through group then takes the update tiles as its dirty tiles.
    bool targetHasStackOffset = false;
    // Canvas tiles changed since the last composite.
    const ilPageTileManager* updateTiles = nullptr;
    // Refresh every composited child's thumbnail.
    bool generateMiscImages = false;
    int stackOffsetX = 0, stackOffsetY = 0;
    float thumbnailScale = 1.0f;
    // The layer carrying a stroke in progress, the painter drawing it, and a
    // painter whose target receives the stroke layer's pixels of the update.
    Layer* strokeLayer = nullptr;
    PaintOps* strokeScratchPainter = nullptr;
    PaintOps* strokePainter = nullptr;
    // Show the stroke layer through its image with the stroke merged rather
    // than through the stroke painter's masked target.
    bool targetStencilMode = false;
};

// A layer that owns an ordered list of child layers; groups nest to any depth,
// so a layer stack is a tree whose top level is the stack's own list.  The
// group's colour image is its composite of the children.  A new group is
// pass-through (blend mode 0xffff): it has no composite of its own and its
// children are composited straight into what lies below it.
//
// Indices are 1-based from the bottom.  Counted with children the subtree is
// numbered depth-first and a group's descendants come before the group: the
// children A, G (holding x below y), B are numbered A 1, x 2, y 3, G 4, B 5.
// The list operations also exist class-wide over any list given its bottom
// layer; the layer stack runs them on its top-level list.
class LayerGroup : public Layer
{
public:
    explicit LayerGroup(const qoString::IString& name);
    // A copy whose whole subtree keeps its unique ids.
    explicit LayerGroup(LayerGroup* source);
    ~LayerGroup() override;

    // The layer as a group; null when it is none (or null).
    static LayerGroup* As_LayerGroup(Layer* layer);
    static const LayerGroup* As_LayerGroup(const Layer* layer);

    bool IsGroup() const override { return true; }
    bool IsPassThrough() const { return m_blendMode == kPSDBlendPassThrough; }
    Layer* GetFirstChild() const { return m_firstChild.get(); }
    Layer* GetLastChild() const { return m_lastChild.get(); }

    // Direct children, or every descendant (nested groups counted as well as
    // their children).
    int GetChildCount(bool includeChildren) const;
    // Null for an index below 1 or past the last child.
    Layer* GetLayerFromIndex(int index, bool includeChildren) const;
    Layer* GetChildAt(int index, bool includeChildren) const { return GetLayerFromIndex(index, includeChildren); }
    // -1 when the layer is not in the subtree.
    int GetIndexFromLayer(void* handle, bool includeChildren) const;
    int GetIndexFromLayer(const Layer* layer, bool includeChildren) const;
    // Searches the whole subtree, each layer before its descendants.
    Layer* GetLayerFromHandle(void* handle) const;

    static Layer* GetLayerFromIndex(int index, Layer* first, bool includeChildren);
    static int GetIndexFromLayer(void* handle, Layer* first, bool includeChildren);
    static int GetIndexFromLayer(const Layer* layer, Layer* first, bool includeChildren);
    static Layer* GetLayerFromHandle(void* handle, Layer* first);

    // Inserts layer directly above the child at index (0: at the bottom; -2:
    // above after, else at the top; an index naming nothing: at the top).
    void AddLayer(Layer* layer, int index, Layer* after, bool includeChildren);
    // Links layer into the list first..last directly above after (at the
    // bottom without after; at the top when after belongs to another list).
    // With skipMasks a four-channel layer goes above the one-channel layers
    // riding on after.  The caller sets the parent.
    static void AddLayerToList(qo::Reference<Layer> layer, qo::Reference<Layer>& first, qo::Reference<Layer>& last,
                               qo::Reference<Layer> after, bool skipMasks);
    // Unlinks a direct child (the caller's reference keeps it); false when the
    // layer is not one.
    bool RemoveLayer(qo::Reference<Layer> layer);

    // Layer's copy, then the group fields, then a Replicate of every child of
    // source appended at the top: the whole subtree gets fresh ids.
    void CopyFrom(LayerGroup* source);
    qo::Reference<Layer> Replicate() override;
    qo::Reference<Layer> Clone() override;
    void cleanup() override;

    // A group has no offset of its own.
    void GetOffset(int& x, int& y) override;
    void GetOffset(float& x, float& y) override;
    void SetOffset(float x, float y) override;

    // The composite; an empty one is made the first time it is asked for.
    ilImage* GetImage() override;
    void SetOpacity(float opacity) override;
    void SetActive(bool active, LayerActiveMethod method) override;
    // A refused change leaves the children alone; an allowed one is forced
    // onto the whole subtree.
    void SetLocked(bool locked, bool force) override;
    void SetLayerBlendMode(PSDBlendMode mode) override;
    // The children take the group's label, also when the new one was refused.
    void SetLayerColorLabel(LayerColorLabel label) override;
    void SetPivot(LayerPivot pivot) override;
    void CollapseImages() override;
    // Composites what is dirty, then builds the mipmaps of the composite.
    void BuildMipmapImages(bool force) override;

    // Marks the stencil composites that a change of the group's visibility,
    // opacity or blend mode affects.
    void DiscardStenciledImage();

    bool IsCollapsed() const { return m_collapsed; }
    void SetCollapsed(bool collapsed) { m_collapsed = collapsed; }
    bool IsFullRecomposite() const { return m_fullRecomposite; }
    const ilPageTileManager& DirtyTiles() const { return m_dirtyTiles; }
    // Adds the tiles to what must be recomposited, or all of it without tiles.
    void MarkForRecomposite(const ilPageTileManager* tiles);

    // Brings the group's composite up to date, recompositing only the dirty
    // tiles (all of it when the context's canvas tile is not the one it was
    // made over), and returns it; a pass-through group composites its
    // children into the context's target instead and returns that (null
    // without one).
    qo::Reference<ilImage> CompositeAll(const LayerGroupCompositeContext& context);

    // ---- proxies and transforms -------------------------------------------
    void BeginProxy(ProxyParameters::ScopeHint scope, ProxyParameters::Images images, bool flag) override;
    void EndProxy(bool imagesOnly) override;
    // Before a proxy transform of the listed layers: a normal group whose
    // children are all listed, or none, is shown as one image; a mixed or
    // pass-through group lets its children move one by one.
    void BeginProxyXForm(const qo::vector<void*>& handles);
    void EndProxyXForm();
    bool IsWholeGroupProxy() const { return m_wholeGroupProxy; }
    // A group's pixels are its children's: it is not transformed itself.
    void XForm(LayerStackTransform, FilterMethod, FilterMethod) override {}
    // The children's transformed replicas in place of this group's children;
    // false unless source is a group.
    bool XFormCopy(Layer* source, const LayerPivot& pivot, const LayerStackTransform& transform,
                   const IntPoint& offset, bool useMipmaps) override;
    // Replicas of first and the layers above it, each transformed, linked as
    // the list firstRef..lastRef of parent; false at the first failure, the
    // copies made so far kept.
    static bool XFormCopy(Layer* first, const LayerPivot& pivot, const LayerStackTransform& transform,
                          const IntPoint& offset, qo::Reference<Layer>& firstRef, qo::Reference<Layer>& lastRef,
                          bool useMipmaps, LayerGroup* parent);
    // The children's display images blended tile by tile, or the group's as
    // one image when it is transformed whole.
    qo::Reference<ilZUZImage> GetProxyUpdateImage(const LayerDisplayContext& context, FloatPoint& position,
                                                  ilZUZImage* target) override;
    // image blended at position into the blender's output; with tile flags
    // only the 128 x 128 cells of the region whose flag is set.
    static void BlendProxyImage(std::shared_ptr<npc::GenericBlender> blender, const IntPoint& regionSize,
                                const IntPoint& position, ilZUZImage* image, const qo::vector<bool>* tileVisibilities);

private:
    void InitializeGroup(const qoString::IString& name);
    void CopyGroupFields(const LayerGroup& source);
    // The stroke in progress on child, blended into destination over the
    // update tiles.
    static void compositeStrokeLayer(Layer* child, ilImage* destination, const LayerGroupCompositeContext& context);

    qo::Reference<Layer> m_firstChild;
    qo::Reference<Layer> m_lastChild;
    bool m_collapsed = false;
    std::uint32_t m_lastLayerFlagMask = 0;
    ilPageTileManager m_dirtyTiles;
    bool m_fullRecomposite = true;
    // The canvas tile the composite was last made over: a composite asked
    // for over another canvas is made afresh.
    ilTile m_compositeTile{0, 0, 0, 0, 0, 1};
    bool m_wholeGroupProxy = false;
    int m_proxySelectedCount = 0;
    int m_proxyUnselectedCount = 0;
    qo::Reference<ilSmartImage> m_groupDisplayImage;
};
