// The can-do questions of the menus, the marking menus and the tools: each
// asks the engine (its test modes among them) and changes nothing.

#include "TpLayerPaneController.h"

#include <algorithm>

#include "LayerTypes.h"
#include "MaskImage.h"
#include "MaskImageManager.h"
#include "PaintManager.h"
#include "ilSmartImage.h"
#include "qoImageFileIO.h"

namespace {

// 1 while the current stack holds the engine's temporary layer.
int tempLayers() { return PaintCore.GetTempLayerIndex(PaintCore.GetCurrentLayerStack()) > 0 ? 1 : 0; }

bool isGroupLayer(int layer, int stack) { return PaintCore.IsLayerGroup(PaintCore.GetLayerHandle(layer, stack, true), stack); }

bool selectionMaskExists()
{
    MaskImage* mask = MaskImageManager::instance()->paintCoreSelectionMaskImage();
    // A mask object may exist with nothing selected, so either an empty tile or an empty mask
    // counts as no selection.
    return mask && !mask->imageTile().isEmpty() && !mask->isEmpty();
}

} // namespace

bool TpLayerPaneController::canAddLayer() { return !m_animation; }

bool TpLayerPaneController::canAddLayerGroup()
{
    const int top = getTopSelectedLayer();
    // The index is tested before the depth is asked for, so the engine is not queried for layer 0.
    // The comparison is strict: a top layer already at the greatest depth leaves no level for
    // another group.
    return !m_animation && top > 0 &&
           PaintCore.GetLayerDepth(top, shownStack(), true) < qoImageFileIO::MAX_LAYER_GROUP_DEPTH;
}

bool TpLayerPaneController::canAddTextLayer()
{
    if (!m_animation)
        return true;
    // With m_animation set, the answer hangs on the current layer of the current stack being
    // active.
    const int stack = PaintCore.GetCurrentLayerStack();
    return PaintCore.isLayerActive(PaintCore.GetCurrentLayer(stack), stack, nullptr);
}

bool TpLayerPaneController::canDeleteLayer()
{
    if (m_animation)
        return false;
    const int stack = shownStack();
    const int t = tempLayers();
    const qo::vector<int> selected = getMultiSelectedLayer();
    // The temporary layer is discounted twice: the lock is read from the layer below it, and the
    // count must exceed 1 + t. One real layer plus a temporary one makes 2 > 2, which is false, so
    // the last real layer stays. The engine's own trial run comes last, with a selection known not
    // to be empty.
    return !PaintCore.isLayerLocked(PaintCore.GetCurrentLayer(stack) - t, stack) &&
           PaintCore.GetLayerCount(PaintCore.GetCurrentLayerStack(), true) > 1 + t && !selected.empty() &&
           PaintCore.DeleteLayers(selected, stack, true, true);
}

bool TpLayerPaneController::canDeleteInvisible() { return PaintCore.DeleteInvisibleLayers(true, shownStack(), true); }

bool TpLayerPaneController::canDuplicateLayers() { return !getMultiSelectedLayer().empty(); }

bool TpLayerPaneController::canMergeLayerWithBelow()
{
    if (m_animation)
        return false;
    const int stack = PaintCore.GetCurrentLayerStack();
    const int current = PaintCore.GetCurrentLayer(stack);
    const int t = tempLayers();
    // Index of the real layer under the temporary one. With current = 5 and a temporary layer, b
    // is 4 and its neighbour below is 3; without one, b is the current layer itself.
    const int b = current - t;
    void* handle = PaintCore.GetLayerHandle(current, stack, true);
    const int inParent = PaintCore.GetLayerIndexInGroup(handle, stack, PaintCore.GetGroup(handle, stack), false);
    // Being at least second within its own group means the layer has a sibling below it, so the
    // merge does not cross a group's border. Neither of the two layers may be locked, and the
    // lower one may not be a text layer.
    return inParent >= 2 && !PaintCore.isLayerLocked(b, stack) && PaintCore.GetLayerCount(stack, true) > 1 + t &&
           !PaintCore.isLayerLocked(b - 1, stack) && !PaintCore.isTextLayer(b - 1, stack) && current >= 2 &&
           !isGroupLayer(current - 1, stack);
}

bool TpLayerPaneController::canMergeAll()
{
    // The temporary layer does not count as something to merge: one real layer with a temporary
    // one gives 2 > 2 and answers no.
    return !m_animation && PaintCore.GetLayerCount(PaintCore.GetCurrentLayerStack(), true) > 1 + tempLayers();
}

bool TpLayerPaneController::canMergeLayers()
{
    const qo::vector<int> selected = getMultiSelectedLayer();
    return !selected.empty() && PaintCore.MergeLayers(selected, true, -1, shownStack(), true);
}

bool TpLayerPaneController::canMergeGroup()
{
    const qo::vector<int> selected = getMultiSelectedLayer();
    // The size test must come first, since front() needs an element.
    return !m_animation && selected.size() == 1 && PaintCore.MergeGroup(selected.front(), true, -1, -2, true);
}

bool TpLayerPaneController::canMergeVisible() { return PaintCore.MergeVisibleLayers(true, shownStack(), -2, true); }

bool TpLayerPaneController::canGroupLayers()
{
    const qo::vector<int> selected = getMultiSelectedLayer();
    if (selected.empty())
        return false;
    const int stack = shownStack();
    const int top = *std::max_element(selected.begin(), selected.end());
    // Adds the levels the new grouping brings to the depth of the topmost selected layer, plus one
    // if that layer is itself a group. An added depth of 1 over a group at depth 2 gives 1 + 2 + 1
    // = 4. Reaching the limit exactly is still allowed.
    return addedGroupDepth(selected) + PaintCore.GetLayerDepth(top, stack, true) + (isGroupLayer(top, stack) ? 1 : 0) <=
           qoImageFileIO::MAX_LAYER_GROUP_DEPTH;
}

bool TpLayerPaneController::canUngroup() { return !m_animation && isSelectedLayersHaveGroup(); }

bool TpLayerPaneController::canLockOrUnLockLayers()
{
    if (m_animation)
        return false;
    const int stack = shownStack();
    qo::vector<int> outermost;
    // Only the outermost layers are judged, as PurgeLayers hands them back. An empty result has to
    // be refused here, because none_of is true for an empty range.
    PaintCore.PurgeLayers(getMultiSelectedLayer(), outermost, stack);
    if (outermost.empty())
        return false;
    // A layer's own lock does not matter, or it could not be unlocked; only a lock on a group
    // around it refuses.
    return std::none_of(outermost.begin(), outermost.end(), [stack](int layer) { return isInLockedGroup(layer, stack); });
}

bool TpLayerPaneController::isInLockedGroup(int layer, int stack)
{
    // Starts at the group around the layer, not at the layer, and climbs outward until the engine
    // returns null or kNoLayerHandle. A lock at any level on the way is enough.
    for (void* group = PaintCore.GetGroup(PaintCore.GetLayerHandle(layer, stack, true), stack);
         group && group != kNoLayerHandle; group = PaintCore.GetGroup(group, stack))
        if (PaintCore.isLayerLocked(group, stack))
            return true;
    return false;
}

bool TpLayerPaneController::isSelectedLayerAllLocked()
{
    const int stack = shownStack();
    const qo::vector<int> selected = getMultiSelectedLayer();
    // all_of is true for an empty range, so without the first test an empty selection would count
    // as all locked.
    return !selected.empty() &&
           std::all_of(selected.begin(), selected.end(), [stack](int l) { return PaintCore.isLayerLocked(l, stack); });
}

bool TpLayerPaneController::canEditTextLayer()
{
    if (m_animation)
        return false;
    const int stack = shownStack();
    const int current = PaintCore.GetCurrentLayer(stack);
    const std::uint32_t flags = PaintCore.GetLayerFlags(PaintCore.GetLayerHandle(current, stack, true), stack);
    // Judges the current layer alone; the rest of the selection plays no part. The text flag is
    // not enough by itself: the layer must also be active and unlocked.
    return (flags & LayerFlag::kText) && PaintCore.isLayerActive(current, stack, nullptr) &&
           !PaintCore.isLayerLocked(current, stack) && PaintCore.GetChannelLock(current, stack) != 1;
}

bool TpLayerPaneController::canRasterizeTextLayer()
{
    const int stack = shownStack();
    const int current = PaintCore.GetCurrentLayer(stack);
    // The type and the lock are read from the current layer, while the selection is only counted,
    // so several selected rows refuse even if the current one is a text layer.
    return PaintCore.isTextLayer(current, stack) && getMultiSelectedLayer().size() == 1 &&
           !PaintCore.isLayerLocked(current, stack);
}

bool TpLayerPaneController::canUseTransformTool()
{
    const int stack = PaintCore.GetCurrentLayerStack();
    const qo::vector<int> selected = getMultiSelectedLayer();
    if (selected.empty())
        return false;
    // One inactive or locked layer rules out the whole selection. The empty case was returned
    // above because all_of would accept it.
    const bool usable = std::all_of(selected.begin(), selected.end(), [stack](int layer) {
        return PaintCore.isLayerActive(layer, stack, nullptr) && !PaintCore.isLayerLocked(layer, stack);
    });
    if (!usable)
        return false;
    // With a selection mask in place, only a single layer that is not a group can be transformed;
    // without a mask, several layers and groups are fine.
    return !selectionMaskExists() || (selected.size() == 1 && !isGroupLayer(selected.front(), stack));
}

bool TpLayerPaneController::canUseDistortTool()
{
    const int stack = PaintCore.GetCurrentLayerStack();
    const qo::vector<int> selected = getMultiSelectedLayer();
    // Takes over all the conditions of the transform tool, including the refusal of an empty
    // selection, which none_of would let through.
    return canUseTransformTool() &&
           std::none_of(selected.begin(), selected.end(), [stack](int l) { return PaintCore.isTextLayer(l, stack); });
}

bool TpLayerPaneController::canUseQuickTransformTool()
{
    const int stack = shownStack();
    const int current = PaintCore.GetCurrentLayer(stack);
    // Stricter than canUseTransformTool about the layer, since groups and text layers are refused,
    // but it does not look at the selection mask.
    return getMultiSelectedLayer().size() == 1 && PaintCore.isLayerActive(current, stack, nullptr) &&
           !PaintCore.isLayerLocked(current, stack) && !PaintCore.isTextLayer(current, stack) &&
           !isGroupLayer(current, stack);
}

bool TpLayerPaneController::isCurrentLayerIsGroup()
{
    const int stack = shownStack();
    return isGroupLayer(PaintCore.GetCurrentLayer(stack), stack);
}

bool TpLayerPaneController::isSelectedLayersHaveGroup()
{
    const int stack = shownStack();
    const qo::vector<int> selected = getMultiSelectedLayer();
    // One group among the selected layers is enough; an empty selection answers no.
    return std::any_of(selected.begin(), selected.end(), [stack](int l) { return isGroupLayer(l, stack); });
}

bool TpLayerPaneController::selectedLayersHaveLockLayer()
{
    const int stack = shownStack();
    qo::vector<int> outermost;
    PaintCore.PurgeLayers(getMultiSelectedLayer(), outermost, stack);
    return std::any_of(outermost.begin(), outermost.end(), [stack](int layer) {
        // Asking for locked children as well covers whatever lies inside a selected group, so
        // looking at the outermost layers is enough.
        return PaintCore.isLayerLocked(layer, stack) || PaintCore.hasLockedChildLayer(layer, stack, true);
    });
}

bool TpLayerPaneController::selectedLayersHaveInvisibleLayer()
{
    const int stack = shownStack();
    qo::vector<int> outermost;
    PaintCore.PurgeLayers(getMultiSelectedLayer(), outermost, stack);
    return std::any_of(outermost.begin(), outermost.end(), [stack](int layer) {
        // Built like selectedLayersHaveLockLayer: a layer counts when it is inactive itself or has
        // an invisible child.
        return !PaintCore.isLayerActive(layer, stack, nullptr) || PaintCore.hasInvisibleChildLayer(layer, stack, true);
    });
}
