#pragma once

#include "BlendMode.h"
#include "ProxyParameters.h"
#include "LayerTypes.h"
#include "PaintColor.h"
#include "PntCallBackTable.h"
#include "qoReference.h"

struct BrushParameters;
class FillContext;
class GenericFunction;
class Layer;
class LayerStack;
class LayerTextObj;
class PaintOps;
class Stamp;
class Symmetry;
class LayerStackTransform;
class PaintManagerState;
// Selection, crop, canvas flips and turns, colour adjustment and pickups.
class ColorAdjustParm;
class ImageAnalysisData;
class PntUndoLayerStack;
struct StrokeParameters;
struct ViewerParms;
class ilImage;
class ilPageTileManager;
class ilSmartImage;
class ilVQMemoryImg;
struct ilTile;
template <class T>
struct ilXYstruct;
template <class S, class T>
struct ilXYobj;
class ilZUZImage;
enum PSDBlendMode : int;

namespace qo {
template <class T>
class vector;
}

namespace qoUtil {
class AsyncTaskProgress;
}

namespace qoString {
class IString;
}

namespace npc {
struct DrawStampParams;
class StampRenderer;
}

namespace qoRTB {
template <class A>
class SignalArg;
}

// What the paint manager answers to the code below the layer model (the image
// store, the kernels and the vector shapes), which holds PaintCore without
// linking the layer model.  The layer model makes the one implementation,
// PaintManagerState, on first use.
class PaintManagerQueries
{
public:
    virtual ~PaintManagerQueries() = default;
    // The background colour of a stack (-2: the current one), or null.
    virtual const PaintColor* BackgroundColor(int stack) const = 0;
    // The 16-bit decision on the current brush.
    virtual bool Use16BitBrush() const = 0;
    // A screen position of a stack, in place, in the pixels of one of its layers.
    virtual void ScreenToCurrentLayerCoords(float& x, float& y, int layer, int stack) const = 0;
    // See PaintManager::GetLayerStackBoundsInLayer.
    virtual void LayerStackBoundsInLayer(void* handle, int& x, int& y, int& width, int& height) const = 0;
    // The falloff of the current brush's stamp, or null.
    virtual GenericFunction* BrushFalloff() const = 0;
};

// One recorded pen point of a stroke file: screen coordinates of the current
// stack and the pen pressure, taken as 0 to 1.
struct StrokePointData
{
    float x = 0;
    float y = 0;
    float pressure = 0;
};

// The engine facade through which the application does every canvas
// operation; the one instance is PaintCore.  Canvases (layer stacks) live in
// numbered slots and are named by their slot index, -2 meaning the current
// stack; layers are named by an index within their stack (1-based from the
// bottom, -2 the current layer) or by their handle (the layer's unique id,
// -2 the current layer of the current stack, -1 none).  Calls about one layer
// take the layer first, then the stack.  An index or handle that names
// nothing makes a call do nothing and return its empty result.
//
// PaintCore is constant-initialised, so the image store may read the host
// table from its static initialisers, and never destroyed: everything it holds
// lives until the process ends, so nothing of the engine runs during static
// destruction.  The slot table and the objects that all canvases share are
// made on the first call that needs them.
//
// The calls about stacks and layers are defined in the layer model's engine
// library (LayersEngine); code that makes them links it.
class PaintManager
{
public:
    // How strokes are applied: 0 into the current layer's colour image, 3 and
    // 4 into its stencil.
    enum ApplicationMethod : int {
        kPaintColor = 0,
        kPaintStencil = 3,
        kPaintStencilErase = 4,
    };

    constexpr PaintManager() = default;
    PaintManager(const PaintManager&) = delete;

    // All slots null until PntCallBackInitialize has run.
    const PntCallBackTable& HostCallBacks() const { return m_hostCallBacks; }

    // ---- life --------------------------------------------------------------
    // The one-time start-up settings; later calls do nothing.
    void InitPaintManager();
    // Releases every stack and what the canvases share; afterwards the slot
    // table is empty and no stack can be added.
    void ShutdownPaintManager();
    // Test-only: PaintCore as at start-up (every stack released, the slot
    // table made anew on next use, the thumbnail timer stopped), keeping the
    // host table.  Layer ids and the undo switch read from the environment
    // are process-wide and stay as they are.
    void ResetForTests();

    // ---- slots and the current stack ---------------------------------------
    int GetCurrentLayerStack() const { return m_currentStackIndex; }
    // Does nothing for a negative index (-2 included), an empty slot or the
    // stack that is already current.
    void SetCurrentLayerStack(int index);
    // The stack of a slot, not counted; null when none.
    LayerStack* GetLayerStack(int index);
    // As GetLayerStack; -2 is replaced in the caller's variable by the
    // current stack index.
    LayerStack* LayerStackFromHandle(int& index) const;
    // The lowest empty slot; a full table grows by half first.
    int findNewLayerStackIndex();
    // A new stack for the viewer parameters, made current; -1 when no slot
    // can be had (after ShutdownPaintManager).
    int AddLayerStack(const ViewerParms& parms);
    // Releases the stack of a slot (-2: the current one; deleting the current
    // stack leaves none current, and leaves a whole-stack undo record of it).
    void DeleteLayerStack(int index);
    // Puts stack into slot index (-2 is not resolved); the new stack takes
    // over the old one's viewer parameters and view transform.  Nothing for a null stack or an
    // index outside the table.
    void ReplaceLayerStack(LayerStack* stack, int index);
    // Moves the stack object of a slot to a new slot, marked as a snapshot,
    // and leaves in its place a copy whose layers keep their handles; returns
    // the snapshot's slot, or -1.  Handle lookups never look into snapshots.
    int MakeLayerStackSnapshot(int index);
    // Puts a snapshot's stack back into slot index (-2: the current one) in
    // place of the copy, and frees the snapshot's slot: for a change given up
    // unrecorded, so that the records made before it find the stack they were
    // made on.  False, changing nothing, unless snapshot is a snapshot's slot
    // and index names a stack.
    bool RestoreLayerStackSnapshot(int snapshot, int index);
    // Gives the destination stack copies of the source's layers with fresh
    // handles; nothing unless both indices name stacks.
    void ReplicateLayerStack(int destination, int source);
    // Stacks made less stacks deleted, and the length of the slot table.
    int GetLayerStackCount() const { return m_stackCount; }
    int GetLayerStackSlotCount() const { return m_slotCount; }
    // Emitted with the flag of every stack-changed notice, right after the
    // host's notice.
    qoRTB::SignalArg<bool>& LayerStackChangedSignal();

    // ---- layers by index and handle ----------------------------------------
    // The current layer's index (counted with children) in a stack; -1.
    int GetCurrentLayer(int stack) const;
    // The handle of a layer (layer index first, then stack); -1.
    void* GetLayerHandle(int layer, int stack, bool withChildren) const;
    // The layer index (counted with children) and the stack of a handle: -2
    // is the current layer of the current stack; any other handle is looked
    // for in the current stack first, then in the other stacks from slot 0
    // up, never in a snapshot.  Both are -1 when no stack knows the handle.
    void GetLayerFromHandle(void* handle, int& layer, int& stack) const;

    // ---- canvas limits -----------------------------------------------------
    void SetCanvasLimits(int maxSide, int maxPixels);
    // Both sides positive and within the side limit, and their product (in
    // 64 bits) within the pixel limit.
    bool isValidSize(int width, int height) const;
    // Whether the current canvas, grown to reach the point (layer-stack
    // coordinates, truncated toward zero), is still a valid size; false for
    // a point that is not finite or lies beyond the int range.
    bool isValidPoint(float x, float y) const;

    // ---- operation bracket and undo ----------------------------------------
    // A flag, not a counter: nested brackets end at the first EndOperation.
    void BeginOperation() { m_inOperation = true; }
    void EndOperation(bool) { m_inOperation = false; }
    bool InOperation() const { return m_inOperation; }
    // Returns the previous state, for the caller to put back.
    bool SuspendUndo(bool suspend);
    // A whole-stack undo record of the stack (its current layer named), made
    // before a change to it and handed to the undo list when add is set and
    // the undo test passes; null when the index names no stack.
    qo::Reference<PntUndoLayerStack> AddUndoLayerStack(int index, bool add);
    // Whether an operation may record undo: the environment variable
    // "ZUZ_UNDO_DISABLE" was not "1" when first asked (read once per run) and
    // undo is not suspended.
    bool UndoEnable() const;

    // ---- timers ------------------------------------------------------------
    // Marks the current layer's thumbnail stale and restarts the 2030 ms host
    // timer after which thumbnails are refreshed; during a stroke or a proxy
    // transform only stops a running one.
    void StartThumbnailUpdateTimer();
    void StopTimers();

    // ---- settings shared by all canvases -----------------------------------
    void SetPaintApplication(ApplicationMethod method) { m_paintApplication = method; }
    ApplicationMethod GetPaintApplication() const { return m_paintApplication; }
    void OverrideDisplayFilter(bool overridden);
    bool IsDisplayFilterOverridden() const { return m_displayFilterOverridden; }
    // The filter modes of the scaled screen image: when the view enlarges and
    // when it reduces (0 nearest, 1 bilinear, 2 bicubic, shown bilinear).
    void SetDisplayFilters(int magnify, int minify)
    {
        m_displayMagnifyFilter = magnify;
        m_displayMinifyFilter = minify;
    }
    int GetDisplayMagnifyFilter() const { return m_displayMagnifyFilter; }
    int GetDisplayMinifyFilter() const { return m_displayMinifyFilter; }
    // Set by the application while the user pans, zooms or turns the view:
    // the screen update then only rescales.
    void SetViewInteraction(bool on) { m_viewInteraction = on; }
    bool IsViewInteraction() const { return m_viewInteraction; }
    int GetSelectionMaskDrawStyle() const { return m_selectionMaskDrawStyle; }
    PaintColor GetWarpDefaultDisplayColor() const;
    float GetWarpDefaultDisplayOpacity() const { return 0.5f; }
    const BrushParameters& GetBrushParameters() const;
    const StrokeParameters& GetStrokeParameters() const;
    // The falloff function of the current brush: null until a brush was set.
    GenericFunction* GetBrushFalloff() const;
    bool InBrushStroke() const { return m_inBrushStroke; }
    // While a brush preview point is drawn; composites are not rebuilt then.
    bool InBrushPreview() const { return m_inBrushPreview; }

    // ---- composites of a stack (-2: the current one) ---------------------
    // Suspensions nest; the last resume rebuilds the stack's composites and
    // damages its whole canvas.
    void SuspendLayerStackComposites(int stack);
    void ResumeLayerStackComposites(int stack);

    // The blur or sharpen brush's processed copy of the layer is out of date.
    void MarkProcessedImageStale() { m_processedImageStale = true; }

    // ---- display of a stack (-2: the current one) ------------------------------
    // The calls below hand their work to the stack an index names; an index
    // that names none makes them do nothing and answer empty (a null pointer,
    // false, an all-zero tile).
    //
    // The current stack's canvas tile (recomputed from the image plane; the
    // arguments leave no trace); nothing without a current stack.
    void SetLayerStackSize(const ilTile& tile, bool flag);
    // The current stack's canvas tile; an all-zero tile without one.
    ilTile GetLayerStackSize() const;
    // The current stack's viewer parameters; null without one.
    ViewerParms* GetCurrentViewerParms() const;
    // A stack's viewer parameters; null for -2 and for an index naming none.
    ViewerParms* GetViewerParms(int stack) const;
    // The stack's viewer takes the parameters; every stack drawing through
    // that viewer wraps its image anew.
    void SetViewerParms(const ViewerParms& parms, int stack);
    void* GetViewer(int stack) const;
    // Hands the stack a copy whose offset is rounded to whole pixels, halves
    // away from zero.
    void SetLayerStackTransform(const LayerStackTransform& transform, int stack);
    // The stack's own view transform; null.
    LayerStackTransform* GetLayerStackTransform(int stack) const;
    // The image plane in the coordinates of the layer a handle names, in the
    // stack that holds it (-2: the current layer of the current stack).
    ilTile GetLayerStackBndInLayerCoord(void* handle) const;
    // The same box, for the code below the layer model (the shape layers'
    // shapes); all zeros when no stack holds the layer.
    void GetLayerStackBoundsInLayer(void* handle, int& x, int& y, int& width, int& height) const;
    void SetLayerStackOffset(int x, int y, int stack);
    // Leaves x and y as they are when the index names no stack.
    void GetLayerStackOffset(int& x, int& y, int stack) const;
    // The canvas bounds; four zeros when the index names no stack.
    void GetCanvasBounds(int& x, int& y, int& width, int& height, int stack) const;
    ilTile GetCanvasScrnBounds(int stack) const;
    // Converted in place; left as they are when the index names no stack.
    void ScreenToLayerStackCoords(float& x, float& y, int stack) const;
    void LayerStackToVFBCoords(int stack, float& x, float& y) const;

    // Damage in layer-stack coordinates.
    void DamageRegion(const ilTile& region, int stack);
    // Damages the layer-stack box that covers a box of screen pixels: as
    // composited damage when recomposite is set, else as frame-buffer damage.
    void DamageScreenRegion(const ilTile& region, bool recomposite, int stack);
    void DamageVFBRegion(const ilTile& region, int stack);
    // The top-level layers whose flags meet the mask, flattened (see
    // LayerStack::CompositeAll); null.
    qo::Reference<ilSmartImage> CompositeAllLayers(int stack, unsigned int flags);
    // Rebuilds the composites below and above the current item as asked and
    // composites the damage into the image plane; whole redraws everything.
    void UpdateImagePlaneBits(bool below, bool above, int stack, bool whole);
    void MakeMaskComposite(int stack);
    // The current stack's screen update; nothing without a current stack.
    void ForceUpdate();
    void BeginScreenUpdate(int stack);
    // Forgets the stack's damage.
    void EndScreenUpdate(int stack);
    ilTile GetUpdateRegion(int stack) const;
    ilTile GetUpdateVFBRegion(int stack) const;
    const ilPageTileManager* GetUpdateRegions(int stack) const;
    // Brings the screen up to date and returns the frame buffer (frameBuffer
    // set) or the image plane, the image the canvas view draws; null.
    ilVQMemoryImg* GetUpdateImage(int stack, bool frameBuffer);
    void SetDisplayUpdate(int stack, bool deferred, bool resetDamage);
    bool GetDisplayUpdate(int stack) const;
    bool GetResetDamagedTile(int stack) const;
    // After the host gave the stack's viewer another image: the stack wraps
    // it anew (redraw composites everything), and so does every other stack
    // drawing through that viewer.
    void NotifyImagePlaneResize(int stack, bool redraw);
    ilVQMemoryImg* GetLayerStackImagePlane(int stack) const;
    void SetVirtualFrameBuffer(unsigned int* pixels, int width, int height, int stack);
    void SetVirtualFrameBuffer(unsigned int* pixels, const ilXYobj<ilXYstruct<int>, int>& size,
                               const ilXYobj<ilXYstruct<int>, int>& origin,
                               const ilXYobj<ilXYstruct<int>, int>& extent, int stack);
    void SetGenerateMiscImagesDuringBlending(bool on, int stack);

    // ---- background, metadata, dirtiness --------------------------------------
    // The stack's background colour; null when the index names no stack.
    const PaintColor* GetBackgroundColor(int stack) const;
    void SetBackgroundColor(const PaintColor& colour, bool on, int stack, bool redraw);
    void SetBackgroundColorOn(bool on, int stack, bool redraw);
    bool IsBackgroundColorOn(int stack) const;
    // Stores a copy of the text (null stores none).
    void SetLayerStackMetadata(const char* text, int stack);
    // The stack's own text; null.
    const char* GetLayerStackMetadata(int stack) const;
    void ClearDirty(int stack);

    // ---- brush strokes -------------------------------------------------------
    // One stroke on the current layer of the current stack: begin, any number
    // of pen samples in screen coordinates of that stack, end.  The stroke
    // paints straight into the layer, or into a sub-image that merges into it
    // at the end when the stroke needs one (a visible selection, stroke
    // opacities other than 1, opacity jitter, a stroke blend mode), and leaves
    // one stroke undo record.  No stroke starts without a current stack, on a
    // locked or hidden layer, or during another; points and ends outside a
    // stroke are ignored.  Damage is drawn by the host's timed update, checked
    // every 5th point, and forced only when it outgrows the brush.
    void BeginBrushStroke();
    // The two flags are not used.
    void AddStrokePoint(const npc::DrawStampParams& sample, bool, bool);
    void AddStrokePoint(float x, float y, float radius, float flow, float squish, float angle, bool, bool,
                        float opacity);
    // n points as x, y pairs drawn with one set of values; the screen is
    // brought up to date once at the end.
    void AddStrokePoints(const float* points, int n, float radius, float flow, float squish, float angle, bool,
                         bool, float opacity);
    void EndBrushStroke();

    // The setters of the brush and stroke are ignored during a stroke.  The
    // brush colour is kept straight (the stamp renderer premultiplies it);
    // with the marker flag and scale saturation, and force, its saturation is
    // lowered to 0.85.
    void SetColor(PaintColor colour, bool force);
    void SetBrushParameters(const BrushParameters& parameters, bool force);
    void SetStrokeParameters(const StrokeParameters& parameters);
    // Whether strokes of the current brush accumulate in 16 bits, the low
    // bytes in a second image beside the layer's; never for a smear brush, a
    // layer as stamp source, or the blur and sharpen brushes.
    bool Use16BitBrush() const;
    // The same decision from the stamp blend style, hardness and flows alone.
    static bool Use16BitBrush(const BrushParameters& brush, const StrokeParameters& stroke);
    void ResetStampCache();
    // The symmetry settings strokes follow, read at each stroke start; the
    // application's symmetry tool edits them in place.
    Symmetry* GetSymmetry();
    // The brush stamp: colour, profile, tip, source and opacity.
    const Stamp* GetStamp() const;

    // Positions converted in place between the screen, a stack (-2: the
    // current one) and one of its layers (-2: the current one); nothing for
    // an index that names no stack.
    void LayerStackToScreenCoords(float& x, float& y, int stack) const;
    void ScreenToCurrentLayerCoords(float& x, float& y, int layer, int stack) const;
    void CurrentLayerToScreenCoords(float& x, float& y, int layer, int stack) const;
    // The stack of the current slot; null when the index is outside the table.
    LayerStack* GetCurrentLayerStackPtr_Private_();

    // Builds the blur or sharpen brush's processed copy of the current layer
    // while one of those modes is on.
    void CreateProcessedLayerImage();

    // ---- brush preview, stamp source, blur and sharpen brushes, smoothing ----
    // One stamp of the brush under the hovering pen (a sample in screen
    // coordinates of the current stack), drawn into the current layer's
    // sub-image and shown; the layer's pixels stay as they were.  The
    // sub-images stay, unless clearAfterwards, until the next preview, a
    // stroke or ClearBrushPreview.  A pending thumbnail refresh is postponed.
    // Nothing happens during a stroke.
    void BrushPreviewPoint(const npc::DrawStampParams& sample, bool clearAfterwards);
    // Takes the last preview off the screen (at once with redraw);
    // clearSubImages drops the current layer's sub-images as well.
    void ClearBrushPreview(bool redraw, bool clearSubImages);
    // The image later stamps take their colours from, null for none; the
    // stack index is not used.
    void SetStampSourceImage(qo::Reference<ilImage> image, int stack);
    void CleanStampSourceImage(int stack);
    // The blur and sharpen brushes paint from a blurred or sharpened copy of
    // the current layer; turning one on turns the other off, and with rebuild
    // the copy is made anew.
    void SetBlurBrush(bool on, bool rebuild);
    void SetSharpenBrush(bool on, bool rebuild);
    bool IsBlurBrush() const { return m_blurBrush; }
    bool IsSharpenBrush() const { return m_sharpenBrush; }
    // Whether the brushes make a copy of a stack's layers (-2: the current one).
    void SetBlurEnabled(int stack, bool on);
    void SetSharpenEnabled(int stack, bool on);
    // A new value rebuilds the copy while its brush is on.
    void SetBlurRadius(float radius);
    void SetSharpenRadius(float radius);
    void SetSharpness(float sharpness);
    float GetBlurRadius() const { return m_blurRadius; }
    float GetSharpenRadius() const { return m_sharpenRadius; }
    float GetSharpness() const { return m_sharpness; }
    // The lasso and selection tools' point smoother, made anew.
    void ResetPointSmoother();
    // Clears smoothed, feeds the point to the smoother and appends the points
    // it hands out; returns their count, 0 before the first reset.
    int SmoothPoints(const ilXYobj<ilXYstruct<float>, float>& point,
                     qo::vector<ilXYobj<ilXYstruct<float>, float>>& smoothed);
    // Draws recorded pen points as one stroke of the current brush, each
    // point's pressure choosing its radius and flow between the brush's
    // smallest and largest; nothing without a current stack.
    void drawPaintCorePath(const qo::vector<StrokePointData>& points, float squish, float angle);
    // The stamp renderer that strokes and the preview share.
    const npc::StampRenderer* GetStampRenderer() const;
    // Strokes from here on paint as in a fresh process: the jitter sequence
    // starts again and no stamp made before is reused.  A recording and its
    // replay start here, so that they paint alike whatever came before.
    void RestartStrokeSequence();
    // ---- layer-pane operations -----------------------------------------------
    // Each is one undo step of the stack it names (-2: the current stack):
    // a whole-stack record, or a stroke record of the one layer whose pixels
    // change.  An edit that changes nothing leaves no record.  Lists hold
    // layer indices counted with children; a group handle of -1 means the
    // top level.
    //
    // A new layer (see LayerStack::AddLayer) moved by (x, y); its handle, -1.
    void* AddLayer(ilImage* colour, ilImage* stencil, bool isMask, bool, bool recordUndo, int stack,
                   bool shapeLayer, int x, int y, int layer, bool makeComposites, bool isStencil,
                   bool forceAlphaValid, void* group, bool includeChildren);
    void* AddLayer(void* group, ilImage* colour, ilImage* stencil, bool isMask, bool, bool recordUndo, int stack,
                   bool shapeLayer, int x, int y, int layer, bool makeComposites, bool isStencil,
                   bool forceAlphaValid, bool includeChildren);
    // A new empty group; its handle, null when the index names no stack.
    void* AddLayerGroup(const qoString::IString& name, bool recordUndo, int stack, void* group, int layer,
                        bool includeChildren);
    // A paint layer inside group (-1: at top level), on top for layer -1;
    // with text, a text layer.
    void* AddChildLayer(void* group, ilImage* image, bool recordUndo, int stack, int layer, LayerTextObj* text,
                        int x, int y, bool makeComposites);
    // A text layer in the current stack; the last argument has no effect.
    void* AddTextLayer(LayerTextObj* text, int x, int y, int);
    // The last layer of a stack is cleared, not deleted.
    void DeleteCurrentLayer(int stack);
    // Without undo; the blur and sharpen brushes stay off.
    void DeleteAllLayers(int stack);
    bool DeleteLayers(const qo::vector<int>& layers, int stack, bool checkOnly, bool refresh);
    bool DeleteInvisibleLayers(bool checkOnly, int stack, bool refresh);
    void ClearCurrentLayer(int stack);
    // Without undo, for a canvas the application empties to draw anew.
    void ClearCurrentLayerImage(int stack);
    void DuplicateCurrentLayer(bool, int stack);
    void DuplicateLayers(const qo::vector<int>& layers, qo::vector<int>& copies, int stack);
    void PurgeLayers(const qo::vector<int>& layers, qo::vector<int>& purged, int stack);
    // A stack of one layer answers true and nothing moves.
    bool MoveLayers(const qo::vector<int>& layers, int target, int stack, void* group, bool checkOnly,
                    bool makeFirstCurrent, bool inheritGroupState);
    bool MoveLayers(const qo::vector<void*>& handles, int target, int stack, void* group, bool checkOnly,
                    bool makeFirstCurrent, bool inheritGroupState);
    void* GroupLayers(const qo::vector<int>& layers, int stack, bool makeCurrent);
    bool UngroupLayers(const qo::vector<int>& layers, int stack, bool makeCurrent);
    bool UngroupLayers(const qo::vector<void*>& handles, int stack, bool makeCurrent);
    // Moves each layer handles[i] into the group handles[parents[i] - 1] on
    // top of its children; parent numbers outside 1 to the handle count, and
    // those naming no group, leave the layer where it is.
    void BuildLayerHierarchy(const qo::vector<void*>& handles, const qo::vector<int>& parents, int stack);
    // The plain layers of a selection that may hold groups, each once, in the
    // order found; their number.
    int GetLeafLayers(const qo::vector<int>& layers, qo::vector<int>& leaves, int stack) const;

    // ---- tree queries (as the stack's, the stack index added) --------------
    bool IsLayerGroup(void* handle, int stack) const;
    void* GetGroup(void* handle, int stack) const;
    int GetLayerGroupChildCount(void* handle, int stack, bool includeChildren) const;
    void* GetLayerGroupChildAt(int index, void* handle, int stack, bool includeChildren) const;
    int GetLayerIndexInGroup(void* handle, int stack, void* group, bool withChildren) const;
    bool IsGroupCollapsed(void* handle, int stack) const;
    void SetGroupCollapsed(void* handle, bool collapsed, int stack);
    int GetLayerDepth(int layer, int stack, bool includeChildren) const;
    int GetChildLayerGroupMaxDepth(int layer, int stack, bool withChildren) const;
    bool hasLockedChildLayer(int layer, int stack, bool includeChildren);
    bool hasInvisibleChildLayer(int layer, int stack, bool includeChildren);
    int GetLayerCount(int stack, bool includeChildren) const;
    void* GetSelectionMaskHandle(int stack) const;
    bool IsTempLayer(int layer, int stack) const;
    int GetTempLayerIndex(int stack) const;
    bool IsLayerNameUsed(const qoString::IString& name, int stack) const;

    // ---- layer images and the current layer ---------------------------------
    void SetCurrentLayer(int layer, int stack, bool redraw, bool force, bool withChildren);
    // Into the current layer of the current stack, over the image's bounds.
    void CopyImageToLayer(ilZUZImage* image);
    // Replaces the colour pixels plainly; the int has no effect.  Always 0.
    int ReplaceLayerImage(ilZUZImage* image, void* handle, int, bool recordUndo, bool update);
    void ReplaceLayerAuxImage(ilZUZImage* image, void* handle, int stack);
    // The layer's own image, not counted; null.
    ilImage* GetLayerAuxImage(void* handle, int stack) const;
    ilImage* GetCurrentLayerImage(int stack) const;

    // ---- layer images for the image operations -------------------------------
    // The layer's own colour image and its whole-pixel offset, not counted:
    // the handle (-2 the current layer) is looked up in the stack, or with
    // stack -1 in every stack.  Null, x and y untouched, when it names none.
    ilSmartImage* GetRawLayerImage(int& x, int& y, void* handle, int stack) const;

    // ---- layer properties (layer index or handle first, then the stack) -----
    // Handles are looked up in the stack named.
    qoString::IString GetLayerName(int layer, int stack) const;
    void SetLayerName(const qoString::IString& name, int layer, int stack);
    void SetLayerName(const qoString::IString& name, void* handle, int stack);
    // -1 when nothing is named.
    float GetLayerOpacity(int layer, int stack) const;
    void SetLayerOpacity(float opacity, int layer, int stack);
    LayerColorLabel GetLayerColorLabel(int layer, int stack) const;
    void SetLayerColorLabel(LayerColorLabel label, int layer, int stack);
    bool isLayerActive(int layer, int stack, bool* ancestorsVisible) const;
    void SetLayerActive(bool active, int layer, int stack, LayerActiveMethod method);
    bool isLayerLocked(int layer, int stack) const;
    bool isLayerLocked(void* handle, int stack) const;
    void SetLayerLocked(bool locked, int layer, int stack);
    bool isLayerEdited(int layer, int stack) const;
    void SetLayerEdited(bool edited, int layer, int stack);
    bool isLayerDirty(void* handle, int stack) const;
    void SetLayerDirty(bool dirty, void* handle, int stack);
    std::uint32_t GetChannelLock(int layer, int stack) const;
    void SetChannelLock(std::uint32_t lock, int layer, int stack);
    LayerTextObj* GetLayerTextObject(void* handle, int stack) const;
    void SetLayerTextObject(LayerTextObj* text, void* handle, int stack);
    bool isTextLayer(int layer, int stack) const;
    bool GetLayerProperties(int layer, bool& isGroup, bool& isText, bool& active, bool& locked,
                            bool& channelLocked, PSDBlendMode& blendMode, int stack, bool includeChildren) const;
    std::uint32_t GetLayerFlags(void* handle, int stack) const;
    // Then the current stack's marker flags are brought up to date.
    void SetLayerFlags(std::uint32_t flags, void* handle, int stack);
    PSDBlendMode GetLayerBlendMode(void* handle, int stack) const;
    void SetLayerBlendMode(PSDBlendMode mode, void* handle, int stack);
    // The layer's own text; null.
    const char* GetLayerMetadata(void* handle, int stack) const;
    void SetLayerMetadata(const char* text, void* handle, int stack);
    void updateLayerFlags(int stack);

    // ---- undo records of layer edits ----------------------------------------
    // A whole-stack record of the current stack naming another stack as the
    // one it concerns; false when none was added.
    bool AddLayerStackUndo(int stack);
    // ---- merging layers -----------------------------------------------------
    // Each merge is one undo step.  Merging down, merging the visible layers
    // into the bottom one and flattening leave a combination of a whole-stack
    // record and a stroke record of the layer merged into; the other merges a
    // whole-stack record.  An active selection is active again afterwards,
    // and after undoing the merge too.  The check-only forms only answer:
    // no record, no timer.
    //
    // Merges the layer (-2: the current one) into the one below it.
    void MergeLayerWithBelow(void* handle);
    // below: the layer that the layer (-2: the current one) merges into, the
    // next mask down for a mask, or -1.
    void GetLayerHandleForMergeBelow(void* handle, void*& below);
    // Into the bottom visible layer, hidden layers kept.
    void MergeVisibleLayers(int stack);
    // Into the bottom layer.
    void MergeAllLayers(int stack);
    bool MergeLayers(const qo::vector<int>& layers, bool checkOnly, int target, int stack, bool refresh);
    bool MergeVisibleLayers(bool checkOnly, int target, int stack, bool refresh);
    bool MergeGroup(int layer, bool checkOnly, int target, int stack, bool refresh);
    // Opens a whole-stack edit: the blur and sharpen brushes are taken away
    // (and remembered for the end of the edit) and, when undo is on, a
    // whole-stack record is added.
    void PrevChangeLayerStack(int stack);

    // ---- transforms of layers (-2: the current stack, the current layer) ---
    // The live preview of a transform: BeginProxy takes the parameters'
    // signals (also when the index names no stack, which deletes them).
    void BeginProxy(ProxyParameters& parameters, int count, int* indices, int stack);
    void ProxyXFormLayers(const LayerStackTransform& transform, FilterMethod minify, FilterMethod magnify, int stack);
    // Ends the preview and discards it: the transform tool commits with
    // XFormImageLayers itself.
    void EndProxy(int stack);
    void RevertProxy(int stack);
    bool InProxy(int stack) const;
    // The final transform of the listed layers (counted with children), one
    // undo step that restores every one of them.
    void XFormImageLayers(const LayerStackTransform& transform, int count, int* indices, FilterMethod minify,
                          FilterMethod magnify, int stack, bool updateScreen);
    // A layer's transformed pixels, the layer unchanged; x and y, when
    // given, take where the result's origin lies, as a layer offset.
    qo::Reference<ilImage> GetLayerXformImage(int layer, const LayerStackTransform& transform, FilterMethod minify,
                                              FilterMethod magnify, int stack, bool, int* x = nullptr,
                                              int* y = nullptr) const;
    // No undo record: the application records layer moves itself.
    void SetCurrentLayerOffset(LayerStackTransform transform, int x, int y, int layer, int stack, bool update,
                               bool unclamped);
    void SetCurrentLayerOffset(LayerStackTransform transform, float x, float y, int layer, int stack, bool update,
                               bool unclamped);
    void GetCurrentLayerOffset(int& x, int& y, int layer, int stack);
    void GetCurrentLayerOffset(float& x, float& y, int layer, int stack);
    void SetCurrentLayerPivot(LayerPivot pivot, int layer, int stack);
    // The corner includes the layer's offset; zeros without a stack.
    void GetLayerBounds(int& x, int& y, int& width, int& height, bool shrink, int layer, int stack, bool exact);
    void GetLayersBounds(int& x, int& y, int& width, int& height, const qo::vector<int>& layers, bool shrink,
                         int stack, bool exact);

    // ---- flipbooks ------------------------------------------------------------
    // The largest frame number a flipbook may have; defined with the flipbook
    // model (LayersAnim).
    void SetAnimFrameMaxCount(unsigned int count);

    // ---- flood fill and fill ----------------------------------------------
    // A stack index that names no stack hands kNoImageLayerMessage to the
    // host's status line.  Fills record a stroke record of the layer they
    // fill, made before it, except while the current stack is in a proxy
    // transform.  See LayerStack for the arguments; second names a second
    // stack whose content counts for the region (-2 the current one).
    static constexpr const char* kNoImageLayerMessage =
        "No image layer present. Please create a new Image Layer before using Floodfill.";
    // The solid flood fill, one undo step.
    void DoSmoothFloodFill(int x, int y, float tolerance, const PaintColor& colour, bool sampleComposite,
                           ilSmartImage* composite, int second, void* handle, int stack);
    // The smooth fill's first stage: the region mask into the context;
    // nothing is recorded.
    void GenerateSmoothFloodFillMask(int x, int y, int tolerance, FillContext* context, bool sampleComposite,
                                     ilSmartImage* composite, int second, void* handle, int stack);
    // The second stage without a record: false when the context holds no
    // region mask.  The mask stays.
    bool DoSmoothFloodFill(FillContext& context, void* handle, int stack);
    // The second stage as one undo step; the context's mask is dropped.
    // False when the context holds no region mask.
    bool SmoothFloodFillDone(FillContext* context, void* handle, int stack);
    // A smooth fill given up: its box redrawn, the context's mask dropped.
    void SmoothFloodFillCancel(FillContext* context, void* handle, int stack);
    // The flood fill's region into mask; nothing is recorded.
    void GetFloodFillMask(int x, int y, int tolerance, ilSmartImage* mask, bool sampleComposite,
                          ilSmartImage* composite, int second, void* handle, int stack);
    bool isPointInCanvas(int x, int y, void* handle, int stack);

    // ---- selection, crop, canvas flips and turns, colour adjustment --------
    // Each edit is one undo step of the stack it names (-2: the current
    // stack): a stroke record of the one layer whose pixels change (the
    // selection-mask layer for the selection edits), or a whole-stack record
    // for the flips and turns of the canvas.  Calls by layer handle look the
    // handle up as GetLayerFromHandle does.
    //
    // Cuts the closed polygon through the screen points (x, y pairs) out of
    // the selection and switches the selection on.
    void LassoSelection(float* points, int count, int stack);
    // Hides the selection and empties it; false, recording nothing, when it
    // was empty already or the index names no stack.
    bool ClearSelectionMask(int stack);
    // Every pixel protected.
    void FillSelectionMask(int stack);
    void SetSelectionMaskActive(int stack, bool active);
    // The mask image while the selection is in force; null.
    ilImage* GetSelMaskImage(int stack) const;
    // Leaves x and y as they are when the index names no stack.
    void GetSelMaskOffset(int& x, int& y, int stack) const;
    void SetSelectionDefaultDisplayOpacity(float opacity, int stack);
    // Clears the layer where the selection lets work through (all of it
    // without a selection).
    void ClearLayerImageBySelMask(void* handle, bool updateScreen);
    // Cuts the layer to tile (layer-stack coordinates); recorded only with
    // recordUndo.
    void CropLayer(const ilTile& tile, void* handle, bool recordUndo);
    // Mirrors the layer about the canvas centre, cut to the canvas first with
    // cropFirst.  Nothing at all for neither direction.
    void FlipImageLayer(bool horizontal, bool vertical, bool cropFirst, void* handle);
    // Mirrors every layer about the canvas centre; nothing at all for neither
    // direction.
    void FlipCanvas(bool horizontal, bool vertical, int stack);
    // Turns every layer a quarter (right: clockwise) about the stack's own
    // canvas centre, so that it lies in the turned canvas, which the caller
    // then sizes.  Progress is reported once per layer, up to 0.98; the caller
    // finishes it.
    void SimpleRotateLayerStack(bool right, int stack, qoUtil::AsyncTaskProgress* progress);
    // Adjusts the layer's colours through the selection; false, with no
    // record, when nothing was adjusted.
    bool ColorAdjust(void* handle, int stack, ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis);
    // Adjusts an image that is no layer (a preview) in place, without a
    // record; false, the image unchanged, for a null or empty image, one not
    // of four 8-bit channels, or when the work image cannot get its memory.
    bool ColorAdjust(ilImage* image, ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis);
    // The layer's thumbnail for its canvas; the first form takes the brush
    // preview off the current stack's screen before a stale thumbnail is
    // rebuilt, so that the preview does not show in it.  Null.
    qo::Reference<ilVQMemoryImg> getLayerThumbnailImage(void* handle, int stack, float factor);
    qo::Reference<ilVQMemoryImg> getLayerCurrentThumbnailImage(void* handle, int stack, float factor);
    // 0 when the index names no stack.
    int GetThumbnailNotReadyLayerCount(int stack) const;
    // The square under a brush footprint on the stack's current layer (see
    // LayerStack::PickupTexture) becomes the brush's texture; false when none
    // was picked up.
    bool PickupTexture(float x, float y, float radius, float rotation, float squish, int stack);
    // The square of size pixels a side; the two floats are not read.
    qo::Reference<ilImage> PickupImage(float x, float y, float size, float, float, int stack);
    // A new stack in a free slot, for the viewer parameters, holding the
    // stack's canvas scaled (see LayerStack::ScaleCopy); a running preview
    // of the source is committed first.  The new stack does not become
    // current.  Its slot, or -1 (and no new stack) when the copy failed.
    int ScaleCopyLayerStack(const ViewerParms& parms, float scale, int stack, bool useMipmaps);

private:
    friend void PntCallBackInitialize(const PntCallBackTable& hostTable);
    friend class PaintManagerState;

    PaintManager& operator=(const PaintManager&) = default;

    // The slot table and the shared objects, made on first use.
    PaintManagerState& state() const;
    // The state when it has been made, else null.
    PaintManagerState* madeState() const;
    // The size test in 64 bits, so that no product of sides overflows.
    bool isValidExtent(long long width, long long height) const;
    // The slot's stack when index names one (-2 resolved), else null.
    LayerStack* stackAt(int index) const;
    // The same, -2 meaning the current stack object while there is one.
    LayerStack* compositeStackAt(int stack) const;
    // A flipbook's stacks share the view's viewer, and each one's image
    // plane borrows that viewer's pixels: after a change through one stack,
    // every other stack in a slot drawing through the viewer wraps them
    // anew, so that none keeps the pixels of an image the viewer let go.
    void renewImagePlanesSharingViewer(const LayerStack& changed);
    // The stack that holds a handle, with its slot and the layer's index
    // there (see GetLayerFromHandle); null when none.
    LayerStack* stackOfHandle(void* handle, int& stack, int& layer) const;
    // Takes the blur or sharpen brush away for an operation that changes the
    // current layer, and gives it back afterwards.
    struct BlurSharpenState { bool blur = false; bool sharpen = false; };
    BlurSharpenState SuspendBlurSharpen();
    void ResumeBlurSharpen(BlurSharpenState was);
    // The frame of the merges into one layer: the selection switched off
    // around the merge, and before it a stroke record of the layer merged
    // into (none for null) and a whole-stack record, handed on as one after
    // it.  merge works on the stack in the slot, resolved after the records.
    template <class Merge>
    void mergeIntoLayer(int stack, Layer* into, Merge merge);

    // The brushes PrevChangeLayerStack put away.
    BlurSharpenState m_savedBlurSharpen;

    // Strokes: the renderer set-up of BeginBrushStroke, the damage of each
    // stamp, and the process-wide counters as at start-up.
    void beginStrokeRenderer(LayerStack& stack, Layer& layer, PaintOps& painter, bool alphaLocked);
    void strokeDamaged(const ilTile& tile);
    static void ResetStrokeCounters();
    // The mode a stroke's or preview's sub-image merges in.
    static npc::BlendMode subImageBlendMode(npc::BlendMode mode);
    // A visible selection masks the layer's sub-image by its coverage.
    void setSelectionSubMask(LayerStack& stack, Layer& layer);
    // The preview stamp's damage callback.
    void previewDamaged(const ilTile& tile);
    // A preview puts a pending thumbnail refresh off to 1030 ms from now.
    void PostponeThumbnailUpdate();

    // The bracket of the layer-pane edits: the blur and sharpen brushes put
    // away, and a whole-stack record made but not yet handed on.
    qo::Reference<PntUndoLayerStack> beginStackEdit(int stack);
    // The record handed to the undo list when the edit changed something,
    // else dropped and the stack it kept put back.
    void keepStackRecord(const qo::Reference<PntUndoLayerStack>& record, bool changed);
    // keepStackRecord, the brushes back, the thumbnail timer restarted.
    void endStackEdit(qo::Reference<PntUndoLayerStack> record, bool changed);
    // Both forms of MoveLayers, over the layers' indices or handles.
    template <class Names>
    bool moveLayers(const qo::vector<Names>& names, int target, int stack, void* group, bool checkOnly,
                    bool makeFirstCurrent, bool inheritGroupState);
    // A stroke record of one layer's pixels, handed to the undo list.
    void addStrokeRecord(int stack, LayerStack* layers, Layer* layer);
    // The current stack's proxy transform, committed.
    void endCurrentProxy();
    // A running transform preview of the stack in the slot committed as its
    // own undo step before an operation that ends the proxy; false when there
    // was none to commit.
    bool commitProxyTransform(int stack);
    // The index (counted with children) a handle has in a stack; -1.
    int layerIndexIn(const LayerStack* layers, void* handle) const;
    PntCallBackTable m_hostCallBacks;
    mutable PaintManagerQueries* m_state = nullptr;

    bool m_blurBrush = false;
    bool m_sharpenBrush = false;
    ApplicationMethod m_paintApplication = kPaintColor;
    bool m_inOperation = false;
    bool m_inBrushStroke = false;
    bool m_inBrushPreview = false;
    int m_currentStackIndex = -1;
    int m_stackCount = 0;
    int m_slotCount = 512;
    bool m_initialised = false;
    int m_displayMagnifyFilter = 0;
    int m_displayMinifyFilter = 0;
    int m_selectionMaskDrawStyle = 0;
    bool m_displayFilterOverridden = false;
    bool m_viewInteraction = false;
    bool m_undoSuspended = false;
    bool m_processedImageStale = false;
    int m_maxCanvasSide = 30000;
    int m_maxCanvasPixels = 40960000;
    float m_sharpness = 5.0f;
    float m_sharpenRadius = 1.5f;
    float m_blurRadius = 3.0f;
};

extern PaintManager PaintCore;

// Run by the thumbnail timer: unless the host is busy it stops the timer and,
// outside a stroke, tells the host that layer images changed and has the
// current stack refresh its thumbnails.
void PaintManagerEndStrokeIdleHandler(void*);
