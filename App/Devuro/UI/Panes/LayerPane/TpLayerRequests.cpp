// The request side of the layer commands: each collects the layers it
// applies to and records one action, after a warning where a merge would
// lose hidden or locked content.

#include "TpLayerPaneController.h"

#include <algorithm>

#include "LayerTextObj.h"
#include "PaintManager.h"
#include "ToolsPort.h"
#include "TpCanvasViewLink.h"
#include "TpDevuroDocument.h"
#include "TpDialogsLink.h"
#include "TpDocumentManager.h"
#include "TpEditTextLayerAction.h"
#include "TpLayerActions.h"
#include "TpLayerPaneActions.h"
#include "TpLayerPaneView.h"
#include "TpServiceRegistry.h"
#include "TpTextRenderLink.h"
#include "ilVQMemoryImg.h"
#include "qoAlertMessage.h"
#include "qoImageFileIO.h"
#include "qoUserPreferenceTypes.h"

// The stack is passed explicitly because hideSelected may name the current layer of the engine's
// current stack, not of the shown one. The last argument of the action is left empty here;
// performAddTextLayer builds its action directly because it has text to put there.
void TpLayerPaneController::recordOperation(int command, const qo::vector<int>& layers, int stack)
{
    record(new TpLayersEditorOperationAction(command, layers, stack, qoString::IString()));
}

void TpLayerPaneController::recordOperation(int command, const qo::vector<int>& layers)
{
    recordOperation(command, layers, shownStack());
}

// A temp layer is taken as standing for the layer directly beneath it. With layer 5 selected alone
// and 5 being the temp layer, the result is {4}. A temp layer at index 1 has nothing beneath it
// and stays, and a selection of several layers is returned unchanged.
qo::vector<int> TpLayerPaneController::selectionWithoutTempLayer()
{
    qo::vector<int> selected = getMultiSelectedLayer();
    const int stack = shownStack();
    if (selected.size() == 1 && PaintCore.IsTempLayer(selected.front(), stack) && selected.front() > 1)
        selected.front() -= 1;
    return selected;
}

// Returns true for a command it knows, even when the handler found nothing to do or the user
// declined a warning, and false for any other command. The place given by atBottom matters to
// kAddLayer alone.
bool TpLayerPaneController::handleMenuSelection(int command, bool atBottom)
{
    assertGuiThread();
    switch (command) {
    case kAddLayer: addLayer(atBottom); break;
    case kRenameLayer:
    case kRenameGroup: renameLayer(); break;
    case kAddTextLayer:
        // The tools leave these modes before the dialog opens, so they stay ended even when the
        // user cancels it.
        tpPort<ToolsPort>().exitProblemModes(true);
        performAddTextLayer();
        break;
    case kEditTextLayer:
        tpPort<ToolsPort>().exitProblemModes(true);
        performEditTextLayer();
        break;
    case kDeleteLayers:
    // Group and layer variants share one handler, and what gets recorded is the layer command:
    // kDeleteGroup goes into the action as kDeleteLayers, kLockGroup as kLockLayers and
    // kDuplicateGroup as kDuplicateLayers.
    case kDeleteGroup: performDeleteLayer(); break;
    case kMergeWithBelow: mergeLayerWithBelow(); break;
    case kMergeAll: mergeAllLayers(); break;
    case kLockLayers:
    case kLockGroup: lockLayer(); break;
    case kUnlockLayers:
    case kUnlockGroup: unLockLayer(); break;
    case kHideLayers: hideLayer(); break;
    case kShowLayers: showLayer(); break;
    case kDuplicateCurrentLayer:
    case kDuplicateGroup: duplicateLayers(); break;
    case kPreserveTransparency: preserveTransparencyON(getMultiSelectedLayer()); break;
    case kStopPreservingTransparency: preserveTransparencyOFF(getMultiSelectedLayer()); break;
    case kBlendNormal:
    case kBlendAdd:
    case kBlendMultiply:
    case kBlendScreen:
    // The command itself is passed on, since setBlendMode both checks it through blendModeOf and
    // records it.
    case kBlendMoreFirst: setBlendMode(command); break;
    case kUngroup: unGroupLayers(); break;
    case kMergeGroup: mergeGroup(); break;
    case kAddGroup: addLayerGroup(); break;
    case kRasterizeTextLayer:
        // Performed at once and not recorded; the transforming tool is not
        // started again on the plain layer.
        beforeCommand();
        m_restoreTool = false;
        performRasterizeTextLayer();
        afterCommand();
        updateLayerPane(false);
        break;
    default: return false;
    }
    // Every handled command gets here, also one whose handler returned early; an unknown command
    // leaves the brush preview alone.
    PaintCore.ClearBrushPreview(true, false);
    return true;
}

void TpLayerPaneController::addLayer(bool atBottom)
{
    if (m_animation)
        return;
    // Layers count from 1, so index 0 names the place under all of them; otherwise the topmost
    // selected layer is the reference.
    recordOperation(kAddLayer, {atBottom ? 0 : getTopSelectedLayer()});
}

void TpLayerPaneController::addLayerGroup()
{
    // A negative index means there is no layer to put the group at. The depth test refuses once
    // that layer already sits at the limit: if the limit were 5, a layer at depth 4 would pass and
    // one at depth 5 would not.
    const int top = getTopSelectedLayer();
    if (m_animation || top < 0 ||
        PaintCore.GetLayerDepth(top, shownStack(), true) >= qoImageFileIO::MAX_LAYER_GROUP_DEPTH)
        return;
    recordOperation(kAddGroup, {top});
}

void TpLayerPaneController::lockLayer() { setLayerLocked(true, selectionWithoutTempLayer()); }

// Unlocking takes the selection as it stands, while locking first steps from a temp layer to the
// one beneath.
void TpLayerPaneController::unLockLayer() { setLayerLocked(false, getMultiSelectedLayer()); }

// Takes a list from the caller, so it makes the temp layer step itself. After lockLayer has
// already turned a temp layer 5 into 4, the test finds an ordinary layer and changes nothing more.
void TpLayerPaneController::setLayerLocked(bool lock, const qo::vector<int>& layers)
{
    qo::vector<int> listed = layers;
    const int stack = shownStack();
    if (lock && listed.size() == 1 && PaintCore.IsTempLayer(listed.front(), stack) && listed.front() > 1)
        listed.front() -= 1;
    // Checked after front() is read above, which is possible because that read is guarded by the
    // size being exactly 1.
    if (listed.empty())
        return;
    recordOperation(lock ? kLockLayers : kUnlockLayers, listed);
    if (m_pane)
        m_pane->updateSelectedLayer();
}

void TpLayerPaneController::hideLayer() { hideSelected(true); }

void TpLayerPaneController::showLayer() { hideSelected(false); }

void TpLayerPaneController::hideSelected(bool hide)
{
    // A flipbook's frame hides or shows its current layer alone.
    if (m_animation) {
        // The stack is read once and used both to find the layer and to record the action, so the
        // index and its stack belong together.
        const int stack = PaintCore.GetCurrentLayerStack();
        setLayerHidden(hide, {PaintCore.GetCurrentLayer(stack)}, stack);
    } else {
        setLayerHidden(hide, getMultiSelectedLayer(), shownStack());
    }
}

// The layer indices must belong to the given stack. An empty list records nothing, so no action
// without effect is left behind.
void TpLayerPaneController::setLayerHidden(bool hide, const qo::vector<int>& layers, int stack)
{
    if (layers.empty())
        return;
    recordOperation(hide ? kHideLayers : kShowLayers, layers, stack);
    if (m_pane)
        m_pane->updateSelectedLayer();
}

void TpLayerPaneController::preserveTransparencyON(const qo::vector<int>& layers)
{
    if (!layers.empty())
        recordOperation(kPreserveTransparency, layers);
}

void TpLayerPaneController::preserveTransparencyOFF(const qo::vector<int>& layers)
{
    if (!layers.empty())
        recordOperation(kStopPreservingTransparency, layers);
}

void TpLayerPaneController::setBlendMode(int command)
{
    const qo::vector<int> selected = getMultiSelectedLayer();
    // blendModeOf gives a negative value for a command that is no blend mode, and such a command
    // is dropped before it can reach an action.
    if (selected.empty() || blendModeOf(command) < 0)
        return;
    recordOperation(command, selected);
    // The document is marked as changed here in addition to the recording; with no document open
    // this step is skipped.
    if (TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument())
        document->setDirty(true);
    if (m_pane)
        m_pane->updateSelectedLayer();
}

void TpLayerPaneController::performDeleteLayer()
{
    const qo::vector<int> selected = getMultiSelectedLayer();
    if (!selected.empty())
        recordOperation(kDeleteLayers, selected);
}

void TpLayerPaneController::duplicateLayers()
{
    const qo::vector<int> selected = getMultiSelectedLayer();
    if (selected.empty())
        return;
    beforeCommand();
    // The flag is up only while the action is being recorded, so code reached from within record
    // can tell a duplication from other operations. It has to be down again before afterCommand
    // runs.
    m_duplicating = true;
    recordOperation(kDuplicateLayers, selected);
    m_duplicating = false;
    afterCommand();
}

void TpLayerPaneController::groupLayers()
{
    // A lone temp layer is replaced by the layer beneath it, so the group is made around the
    // lasting layer.
    const qo::vector<int> selected = selectionWithoutTempLayer();
    if (!selected.empty() && canGroupLayers())
        recordOperation(kGroupLayers, selected);
}

void TpLayerPaneController::unGroupLayers()
{
    const qo::vector<int> selected = getMultiSelectedLayer();
    if (!selected.empty())
        recordOperation(kUngroup, selected);
}

// The command does not work from the selection, so -1, which is no layer index, fills the list.
// mergeVisible does the same.
void TpLayerPaneController::deleteInvisible() { recordOperation(kDeleteHiddenLayers, {-1}); }

void TpLayerPaneController::setGroupCollapsed(int group, bool collapse)
{
    recordOperation(collapse ? kCollapseGroup : kExpandGroup, {group});
}

// Records the command for the one given layer, whatever is selected. It goes past the handlers
// above and below, so a merge command sent this way gets none of their warnings.
void TpLayerPaneController::forwardMenuSelection(int command, int layer) { recordOperation(command, {layer}); }

// ---- merges -------------------------------------------------------------------

bool TpLayerPaneController::mergeConfirmed(bool hiddenOnly)
{
    // hiddenOnly picks the wording for mergeLayerWithBelow, which tests visibility alone; the
    // other merges also look at locks and use the longer text.
    const qoString::IString title(hiddenOnly ? L"Warning: Merging hidden layer"
                                             : L"Warning: Merging locked/hidden layer");
    const qoString::IString message(
        hiddenOnly ? L"The information on the hidden layer(s) will be lost."
                   : L"One or more layers are hidden and/or locked.\nInformation on hidden layers will be lost.\n"
                     L"Information on locked layers will be flattened into the image.");
    // Only the OK button counts as consent; any other result makes the calling merge return
    // without recording.
    return qoAlertMessage::showMessageDialog(title, message, qoAlertMessage::kWarning, qoAlertMessage::kOKCancel,
                                             qoAlertMessage::kOK, qoString::IString()) == qoAlertMessage::kOK;
}

void TpLayerPaneController::mergeLayers()
{
    const int stack = shownStack();
    const qo::vector<int> selected = getMultiSelectedLayer();
    if (selected.empty())
        return;
    // One locked or hidden layer in the selection is enough to ask. The null third argument means
    // that the visibility of enclosing groups is not requested separately.
    const bool lossy = std::any_of(selected.begin(), selected.end(), [stack](int layer) {
        return PaintCore.isLayerLocked(layer, stack) || !PaintCore.isLayerActive(layer, stack, nullptr);
    });
    if (lossy && !mergeConfirmed(false))
        return;
    recordOperation(kMergeLayers, selected);
}

void TpLayerPaneController::mergeGroup()
{
    const qo::vector<int> selected = getMultiSelectedLayer();
    if (selected.empty())
        return;
    // Both tests look at the selected layers, and the dialog appears only if one of them holds; an
    // empty selection has already returned.
    if ((selectedLayersHaveLockLayer() || selectedLayersHaveInvisibleLayer()) && !mergeConfirmed(false))
        return;
    recordOperation(kMergeGroup, selected);
}

void TpLayerPaneController::mergeVisible()
{
    const int stack = PaintCore.GetCurrentLayerStack();
    // Only a layer that is both visible and locked calls for the warning. If layer 2 is hidden and
    // locked and layer 3 is visible and unlocked, nothing is asked; lock layer 3 and the dialog
    // appears.
    bool lossy = false;
    for (int layer = 1; layer <= PaintCore.GetLayerCount(stack, true) && !lossy; ++layer)
        lossy = PaintCore.isLayerActive(layer, stack, nullptr) && PaintCore.isLayerLocked(layer, stack);
    if (lossy && !mergeConfirmed(false))
        return;
    recordOperation(kMergeVisible, {-1});
}

void TpLayerPaneController::mergeAllLayers()
{
    const int stack = PaintCore.GetCurrentLayerStack();
    const int count = PaintCore.GetLayerCount(stack, true);
    bool lossy = false;
    // Unlike in mergeVisible, a hidden layer is enough by itself to ask, and so is a locked one.
    // The loop runs up to and including the count because layers are numbered from 1, and it stops
    // at the first hit.
    for (int layer = 1; layer <= count && !lossy; ++layer)
        lossy = !PaintCore.isLayerActive(layer, stack, nullptr) || PaintCore.isLayerLocked(layer, stack);
    if (lossy && !mergeConfirmed(false))
        return;
    qo::vector<int> all;
    for (int layer = 0; layer < PaintCore.GetLayerCount(shownStack(), true); ++layer)
        all.push_back(layer);
    if (!all.empty())
        recordOperation(kMergeAll, all);
}

void TpLayerPaneController::mergeLayerWithBelow()
{
    const int stack = PaintCore.GetCurrentLayerStack();
    const int current = PaintCore.GetCurrentLayer(stack);
    // Layer 1 has no layer under it, so the merge starts at layer 2.
    if (current < 2)
        return;
    // Either partner being hidden loses content: with layer 3 current, layers 3 and 2 are tested.
    // Locks are not considered here, hence the hidden-only wording.
    const bool hidden =
        !PaintCore.isLayerActive(current, stack, nullptr) || !PaintCore.isLayerActive(current - 1, stack, nullptr);
    if (hidden && !mergeConfirmed(true))
        return;
    recordOperation(kMergeWithBelow, {current});
}

void TpLayerPaneController::removeTextLayerAndMergeBelow()
{
    const int stack = shownStack();
    // Does nothing unless the current layer holds text. It calls performMergeWithBelow directly,
    // so the visibility question of mergeLayerWithBelow is not asked on this path.
    if (PaintCore.isTextLayer(PaintCore.GetCurrentLayer(stack), stack))
        performMergeWithBelow();
}

// ---- reordering -----------------------------------------------------------------

int TpLayerPaneController::addedGroupDepth(const qo::vector<int>& layers) const
{
    // Counts the group levels that the layers bring with them. Plain layers give 0; a group gives
    // one level for itself plus the deepest nesting inside it, so two groups with inner depths 0
    // and 2 give 3. The separate flag is needed to tell a group with inner depth 0 from no group
    // at all.
    const int stack = shownStack();
    int deepest = 0;
    bool anyGroup = false;
    for (int layer : layers) {
        if (!PaintCore.IsLayerGroup(PaintCore.GetLayerHandle(layer, stack, true), stack))
            continue;
        anyGroup = true;
        deepest = std::max(deepest, PaintCore.GetChildLayerGroupMaxDepth(layer, stack, true));
    }
    return anyGroup ? deepest + 1 : 0;
}

// Adds the levels brought along, the depth of the target and one more when the target is a group
// and the status is not kMoveOnto. Dragging a group with inner depth 1 into a group at depth 1
// gives 2 + 1 + 1 = 4, which may equal the limit but not pass it.
bool TpLayerPaneController::withinNestingLimit(const qo::vector<int>& layers, int target,
                                               MOVE_LAYER_STATUS status) const
{
    const int stack = shownStack();
    // A target of 0 or less is no layer; it counts as depth 0 and never as a group, and the engine
    // is not asked about it.
    const bool targetIsGroup = target > 0 && PaintCore.IsLayerGroup(PaintCore.GetLayerHandle(target, stack, true), stack);
    const int depth = target > 0 ? PaintCore.GetLayerDepth(target, stack, true) : 0;
    return addedGroupDepth(layers) + depth + (status != kMoveOnto && targetIsGroup ? 1 : 0) <= qoImageFileIO::MAX_LAYER_GROUP_DEPTH;
}

bool TpLayerPaneController::canReorderLayers(const qo::vector<int>& layers, int target, MOVE_LAYER_STATUS status)
{
    if (layers.empty() || !withinNestingLimit(layers, target, status))
        return false;
    // The caller's list keeps its order; dropPlace and MoveLayers get an ascending copy.
    qo::vector<int> dragged = layers;
    std::sort(dragged.begin(), dragged.end());
    void* group = nullptr;
    int position = 0;
    // Fills in group and position from the target and status; group stays null when the place is
    // not inside a group.
    dropPlace(dragged, target, status, group, position);
    if (status == kMoveIntoGroup && group)
        position = 0;
    return PaintCore.MoveLayers(dragged, position, shownStack(), group, true, true, true);
}

void TpLayerPaneController::reorderLayers(const qo::vector<int>& layers, int target, MOVE_LAYER_STATUS status)
{
    if (layers.empty() || !withinNestingLimit(layers, target, status))
        return;
    // The nesting limit is tested again above, so a caller that skipped canReorderLayers still
    // cannot record too deep a move. The action gets the list, target and status as given and not
    // the computed position.
    record(new TpReorderLayersAction(layers, target, status));
}

void TpLayerPaneController::renameLayer()
{
    // The dialog's nested run holds the pane's refreshes until it is over.
    ++m_blockCount;
    beforeCommand();
    const int stack = shownStack();
    const int layer = PaintCore.GetCurrentLayer(stack);
    void* handle = PaintCore.GetLayerHandle(layer, stack, true);
    // A layer without a drawn name yet starts from a blank one of the rows'
    // name size.
    ilImage* aux = PaintCore.GetLayerAuxImage(handle, stack);
    qo::Reference<ilVQMemoryImg> image(aux ? new ilVQMemoryImg(aux)
                                           : new ilVQMemoryImg(ilSize(172, 66, 1, 4), ilUChar, ilInterleaved));
    if (!aux)
        image->fillTile3D(0, 0, 0, 172, 66, 1, nullptr, nullptr, nullptr);

    // The dialog stands by the row, or without one centres on the window;
    // it keeps itself inside the row's screen.
    int x = 0, y = 0;
    if (!m_pane || !m_pane->getLayerPosition(layer, x, y))
        x = y = TpDialogsLink::kNoPlace;

    // An edited layer has its own switches in the flag bits 0x20 and 0x80, the same bits its row
    // is drawn from. A layer not yet edited starts from the user's preferences.
    bool showThumbnail = false, showTextName = false;
    if (PaintCore.isLayerEdited(layer, stack)) {
        const std::uint32_t flags = PaintCore.GetLayerFlags(handle, stack);
        showThumbnail = (flags & 0x20) != 0;
        showTextName = (flags & 0x80) != 0;
    } else {
        showThumbnail = *qoUserPreferenceBool::sCreate(L"Display Layer Thumbnail", true, 0);
        showTextName = *qoUserPreferenceBool::sCreate(L"Display Layer Text Name", true, 0);
    }
    // The dialog works on this name and the two switches, and they reach the layer only through
    // the recorded action. Cancelling records nothing, but the cleanup below still runs.
    qoString::IString name = PaintCore.GetLayerName(layer, stack);
    if (TpDialogsLink::theOne().showLayerNameDialog(showTextName, showThumbnail, name, image.get(), x, y))
        record(new TpRenameLayerAction(showTextName, showThumbnail, name, image.get(), layer));

    // Lowered before the redraw and the layout update, so that these are no longer held back. The
    // floor of 0 keeps the count valid if something during the dialog has already lowered it.
    m_blockCount = std::max(0, m_blockCount - 1);
    TpCanvasViewLink::theOne().redrawAll();
    afterCommand();
    if (m_pane)
        m_pane->updateAllLayout(false);
}

namespace {

// Goes to ToolsPort::activateTool, so it has to match that port's numbering.
constexpr int kTransformLayerTool = 4;

} // namespace

void TpLayerPaneController::performAddTextLayer()
{
    qo::Reference<LayerTextObj> text;
    // A refused dialog and an accepted one without a text object both end here, before the
    // document is touched.
    if (!TpDialogsLink::theOne().showTextLayerDialog(text) || !text)
        return;
    if (TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument())
        document->GetReadyToEdit();
    // The text travels in the action as an RTF string instead of as an object.
    const qoString::IString rtf = TpDialogsLink::theOne().GetRTFStringFromTextObject(text.get());
    record(new TpLayersEditorOperationAction(kAddTextLayer, {getTopSelectedLayer()}, shownStack(), rtf));
    if (m_pane)
        m_pane->updateAllLayout(false);
    // Comes last because the tool is meant for the new layer, which must have been recorded first.
    tpPort<ToolsPort>().activateTool(kTransformLayerTool);
}

void TpLayerPaneController::performEditTextLayer()
{
    const int stack = shownStack();
    void* handle = PaintCore.GetLayerHandle(PaintCore.GetCurrentLayer(stack), stack, true);
    LayerTextObj* current = handle ? PaintCore.GetLayerTextObject(handle, stack) : nullptr;
    // Needs both a text object and the flag 0x4 on the current layer; a layer with only one of
    // them is left alone.
    if (!current || !(PaintCore.GetLayerFlags(handle, stack) & 0x4))
        return;
    // The dialog edits a copy, so cancelling leaves the layer's own text as it was.
    qo::Reference<LayerTextObj> text(new LayerTextObj(*current));
    if (!TpDialogsLink::theOne().showTextLayerDialog(text) || !text)
        return;
    // Measured as set, unscaled and unrotated.
    float scaleX = 1, scaleY = 1;
    // Scale and rotation are put aside, neutralised for the measuring and then restored. A text
    // scaled by 2 and turned by 30 that measures 100 by 20 unscaled is stored with size 100 by 20,
    // scale 2 and rotation 30; measured without the reset, the scale could count twice.
    text->getScales(scaleX, scaleY);
    const float rotation = text->getRotation();
    text->setScales(1, 1);
    text->setRotation(0);
    float width = 0, height = 0;
    TpTextRenderLink::theOne().GetTextSize(text.get(), width, height);
    text->setSize(width, height);
    text->setScales(scaleX, scaleY);
    text->setRotation(rotation);
    tpPort<ToolsPort>().exitProblemModes(true);
    // The layer's text has not been changed by this method, so this copy is the state before the
    // edit, and the action holds both states.
    qo::Reference<LayerTextObj> old(new LayerTextObj(*current));
    record(new TpEditTextLayerAction(old.get(), text.get()));
    tpPort<ToolsPort>().activateTool(kTransformLayerTool);
}
