#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Layer.h"
#include "PSDBlendMode.h"
#include "PaintColor.h"
#include "Resource.h"
#include "ShapeType.h"
#include "ilPageTileManager.h"
#include "ilTile.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoVector.h"

class LayerGroup;
class PaintOps;
class ilImage;
class ilVQMemoryImg;
struct ViewerParms;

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
    // The pixels shared by every stack for frame-buffer work, as large as the
    // host's display.
    static std::vector<std::uint32_t>& ScreenBuffer() { return sm_screenBuffer; }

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

    // ---- selection mask ----------------------------------------------------
    // Empties the selection, making the selection-mask layer when missing.
    void ClearSelectionMask();
    bool IsSelectionVisible() const { return m_selectionVisible; }

    // ---- composites and screen -------------------------------------------
    void MakeBelow(ilTile* tile = nullptr);
    void MakeAbove(ilTile* tile = nullptr);
    void MakeMaskComposite(ilTile* tile = nullptr);
    void ForceUpdate();
    void UpdateImagePlaneBits();
    PaintOps* GetCurrentLayerPainter();
    // Recomputes the canvas tile from the image plane.
    void UpdateBrushClippingRect();
    void GenerateMiscImages();
    void RedrawEntireCanvas(bool below, bool above);
    const ilPageTileManager& GetUpdateRegions() const { return m_updateRegions; }
    bool InProxy() const { return false; }
    void EndProxy() {}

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
    void copyLayersFrom(LayerStack* source, bool keepHandles);
    void copySettingsFrom(const LayerStack& source);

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

    static std::vector<std::uint32_t> sm_screenBuffer;
};
