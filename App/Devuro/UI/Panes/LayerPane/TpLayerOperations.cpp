/*
 * Carries out layer commands on the paint engine, each given as a command id with layer indices, a
 * stack and a text. performLayerOperation() is the way in: it bakes down pending drawing, checks
 * the request, makes the named stack current and hands over to performValidOperation(), which
 * takes the blend mode, colour label or single command path. Layer indices count from 1, and a
 * stack of -2 stands for the current one. Reordering goes its own way through
 * performReorderLayers(), where dropPlace() turns a drop target into a group and a position.
 */
#include "TpLayerPaneController.h"

#include <algorithm>
#include <cmath>

#include "LayerStackTransform.h"
#include "LayerTextObj.h"
#include "LayerTypes.h"
#include "PSDBlendMode.h"
#include "PaintManager.h"
#include "PaintUndoRecords.h"
#include "TpCanvasViewLink.h"
#include "TpDialogsLink.h"
#include "TpDocumentManager.h"
#include "TpGroupCollapsedCommand.h"
#include "TpHideLayerCommand.h"
#include "TpLayerCommandSupport.h"
#include "TpLockLayerCommand.h"
#include "TpPaintCoreCommand.h"
#include "TpPreserveTransparencyCommand.h"
#include "TpSelectToolLink.h"
#include "TpSetLayerBlendModeCommand.h"
#include "TpSetLayerColorLableCommand.h"
#include "TpTextRenderLink.h"
#include "TpToolsLink.h"
#include "qoBusyCursor.h"
#include "qoLog.h"
#include "qoRTBSignal.h"
#include "qoUndoManager.h"

namespace {

const char* const kLogCategory = "layers";

// The ids the layer menus and marking menus send, among them some that no
// operation performs (editing text, the group entries the requests map).
bool isMenuCommand(int command)
{
    // The ranges also cover ids that are performed, such as the blend modes 613 to 616.
    // performLayerOperation() therefore asks isKnownCommand() first, and only what is left over
    // counts as a mere menu id.
    return (command >= 590 && command <= 603) || (command >= 613 && command <= 616) || command == 621 ||
           (command >= 639 && command <= 654) || (command >= 692 && command <= 715) ||
           (command >= 736 && command <= 748);
}

struct BlendCommand
{
    int command;
    int mode;
};

// The modes do not follow the order of the ids (614 is mode 2, 615 is mode 1, 705 is mode 21), so
// they have to be looked up and cannot be computed from the command.
const BlendCommand kBlendCommands[] = {
    {613, 0},  {615, 1},  {614, 2},  {616, 3},  {696, 4},  {697, 5},  {698, 6},
    {699, 8},  {700, 9},  {701, 10}, {702, 11}, {704, 13}, {706, 14}, {707, 15},
    {708, 16}, {705, 21}, {714, 22}, {715, 23}, {713, TpSetLayerBlendModeCommand::kPassThrough},
};

// Where a span of the size starts when centred on the extent from origin, in
// whole pixels; a size that is no number or beyond the int range starts at
// the origin.
int centredStart(int origin, int extent, float size)
{
    // Worked out in double, so that large extents lose nothing before the range check. Extent 1000
    // and size 300.5 leave 699.5, cut to 699.
    const double free = double(extent) - double(size);
    const int whole = std::isfinite(free) && std::fabs(free) < 2147483647.0 ? int(free) : 0;
    // The shift halves and rounds down: 699 gives 349, and a size larger than the extent gives a
    // start before the origin, -101 becoming -51.
    return (whole >> 1) + origin;
}

} // namespace

// Returns -1 for a command that sets no blend mode. Mode 0 is a real one (command 613), so callers
// must test for >= 0, not for non-zero.
int TpLayerPaneController::blendModeOf(int command)
{
    for (const BlendCommand& entry : kBlendCommands)
        if (entry.command == command)
            return entry.mode;
    return -1;
}

// Turns the index of an add request into the layer to add at. Zero and up is taken as it is; a
// negative one means the topmost layer, where a temporary layer in the stack is not counted: of 5
// layers with a temporary one, the reference is 4.
int TpLayerPaneController::referenceLayer(int recorded) const
{
    if (recorded >= 0)
        return recorded;
    const int stack = shownStack();
    return PaintCore.GetLayerCount(stack, true) - (PaintCore.GetTempLayerIndex(stack) > 0 ? 1 : 0);
}

// Adds an empty layer at the reference: at position 0 outside any group when there is none, into
// the reference when that is an expanded group, and otherwise at the reference's own place within
// its parent. The new layer is expected to be the current one afterwards, since it is named
// through GetCurrentLayer().
void TpLayerPaneController::performAddLayer(int recorded)
{
    const int stack = shownStack();
    if (stack < 0)
        return;
    const int reference = referenceLayer(recorded);
    if (reference < 1) {
        PaintCore.AddChildLayer(nullptr, nullptr, true, stack, 0, nullptr, 0, 0, true);
    } else {
        void* handle = PaintCore.GetLayerHandle(reference, stack, true);
        void* parent = PaintCore.GetGroup(handle, stack);
        // A collapsed group is treated like an ordinary layer, so the new one lands beside it and
        // not hidden within.
        if (PaintCore.IsLayerGroup(handle, stack) && !PaintCore.IsGroupCollapsed(handle, stack)) {
            PaintCore.AddChildLayer(handle, nullptr, true, stack, -1, nullptr, 0, 0, true);
        } else {
            const int position = PaintCore.GetLayerIndexInGroup(handle, stack, parent, true);
            PaintCore.AddChildLayer(parent, nullptr, true, stack, position, nullptr, 0, 0, true);
        }
    }
    // Named and its name drawn here, as part of the recorded step, so that a
    // replay names alike whether or not a pane draws the row.
    nameNewLayer(PaintCore.GetCurrentLayer(stack));
    PaintCore.SetLayerEdited(false, -2, -2);
}

// Unlike a new layer, a new group never goes inside an expanded reference group; it takes the
// reference's place in the parent. Without a reference the parent is null and the position 0.
void TpLayerPaneController::performAddGroup(int recorded)
{
    const int stack = shownStack();
    const int reference = stack < 0 ? 0 : referenceLayer(recorded);
    void* handle = reference > 0 ? PaintCore.GetLayerHandle(reference, stack, true) : nullptr;
    void* parent = handle ? PaintCore.GetGroup(handle, stack) : nullptr;
    const int position = handle ? PaintCore.GetLayerIndexInGroup(handle, stack, parent, true) : 0;
    PaintCore.AddLayerGroup(getNewUniqueName(false), true, stack, parent, position, true);
    PaintCore.SetLayerEdited(false, -2, -2);
}

// Collects the present modes first, because the command needs them to go back. Entry i of old
// belongs to entry i of layers, so both lists must keep the same order and length.
void TpLayerPaneController::changeBlendMode(int mode, const qo::vector<int>& layers)
{
    qo::vector<PSDBlendMode> old;
    for (int layer : layers)
        old.push_back(PaintCore.GetLayerBlendMode(PaintCore.GetLayerHandle(layer, -2, true), -2));
    TpSetLayerBlendModeCommand::performCommand(static_cast<PSDBlendMode>(mode), old, layers);
}

// Works like changeBlendMode(): the old labels are gathered in the order of the layers before the
// command sets the new one.
void TpLayerPaneController::changeColourLabel(int label, const qo::vector<int>& layers)
{
    qo::vector<LayerColorLabel> old;
    for (int layer : layers)
        old.push_back(PaintCore.GetLayerColorLabel(layer, -2));
    TpSetLayerColorLableCommand::performCommand(LayerColorLabel(label), old, layers);
}

// Adds a text layer from the recorded RTF and centres it on the canvas. Nothing is added when the
// RTF gives no text object or no stack is shown. The order matters: the layer must exist before it
// gets its text, and the size must be measured before the text can be centred.
void TpLayerPaneController::addTextLayer(int recorded, const qoString::IString& rtf)
{
    const int stack = shownStack();
    qo::Reference<LayerTextObj> text = TpDialogsLink::theOne().GetTextObjectFromRTFString(rtf);
    if (!text || stack < 0)
        return;
    // The selection would clip the new text; emptying it is no step of its
    // own.
    const bool suspended = PaintCore.SuspendUndo(true);
    TpSelectToolLink::forTool(TpSelectToolLink::kSelectNew).clearMaskImg(nullptr);
    // Puts back the earlier state instead of plain false, so that a suspension begun by a caller
    // stays in force.
    PaintCore.SuspendUndo(suspended);

    // The text is shown at the size it had in the dialog.
    float scale = 1;
    const LayerStackTransform* view = PaintCore.GetLayerStackTransform(-2);
    if (TpCanvasViewLink::theOne().hasController() && view)
        scale = view->m_scaleX;
    float dialogX = 0, dialogY = 0;
    TpDialogsLink::theOne().getDialogPosition(dialogX, dialogY);
    const int x = int(dialogX), y = int(dialogY);

    // Only a recorded index above 0 can name an expanded group to add into; in every other case
    // AddTextLayer() picks the place.
    void* reference = recorded > 0 ? PaintCore.GetLayerHandle(recorded, stack, true) : nullptr;
    void* added = nullptr;
    if (reference && reference != kNoLayerHandle && PaintCore.IsLayerGroup(reference, stack) &&
        !PaintCore.IsGroupCollapsed(reference, stack))
        added = PaintCore.AddChildLayer(reference, nullptr, true, stack, -1, text.get(), x, y, true);
    else
        added = PaintCore.AddTextLayer(text.get(), x, y, stack);
    if (!added || added == kNoLayerHandle)
        return;
    nameNewLayer(PaintCore.GetCurrentLayer(stack));

    PaintCore.SetLayerTextObject(text.get(), added, -2);
    float width = 0, height = 0;
    TpTextRenderLink::theOne().GetTextSize(text.get(), width, height);
    text->setSize(width, height);
    int x0 = 0, y0 = 0, canvasWidth = 0, canvasHeight = 0;
    PaintCore.GetCanvasBounds(x0, y0, canvasWidth, canvasHeight, -2);
    // The pivot is the middle of the canvas: bounds at 0, 0 of 1000 by 800 give 500, 400.
    text->setPivot(LayerTextObj::Point(float(x0) + float(canvasWidth) * 0.5f, float(y0) + float(canvasHeight) * 0.5f));
    text->setScales(scale, scale);
    // The scaled size is what gets centred: text 300 wide at scale 2 on a canvas 1000 wide starts
    // at (1000 - 600) / 2 = 200.
    const int left = centredStart(x0, canvasWidth, width * scale);
    const int top = centredStart(y0, canvasHeight, height * scale);
    PaintCore.SetCurrentLayerOffset(LayerStackTransform(), left, top, -2, -2, true, false);
    // Rendered last, when the size, pivot, scales and offset are all in place.
    TpTextRenderLink::theOne().RenderText(PaintCore.GetLayerHandle(-2, -2, true));
}

// Does nothing unless the current layer is a text layer, which lets the merges call it without
// asking first.
void TpLayerPaneController::performRasterizeTextLayer()
{
    const int stack = shownStack();
    if (!PaintCore.isTextLayer(PaintCore.GetCurrentLayer(stack), stack))
        return;
    setUpdatesBlocked(true, true);
    // The undo record has to be taken while the layer still carries its text flag.
    if (PaintCore.UndoEnable())
        PaintCore.AddUndoLayerStack(stack, true);
    // The pixels already rendered stay; the text no longer draws them.
    PaintCore.SetLayerFlags(LayerFlag::kNewLayer, PaintCore.GetLayerHandle(-2, stack, true), stack);
    setUpdatesBlocked(false, true);
    PaintCore.updateLayerFlags(-2);
}

// Merges the current layer into the one below as one undo group, which is set before the first
// pixels change and taken off after the last step.
void TpLayerPaneController::performMergeWithBelow()
{
    setUpdatesBlocked(true, true);
    qoUndo::Group* group = TpLayerCommandSupport::newGroup("Merge Layers");
    TpPaintCoreCommand::setUndoGroup(group);
    // Hidden pixels do not reach the merged layer.
    const int stack = shownStack();
    const int current = PaintCore.GetCurrentLayer(stack);
    if (!PaintCore.isLayerActive(current, stack, nullptr))
        PaintCore.ClearCurrentLayer(stack);
    // Looks at the layer below only when there is one, so not for layer 1. ClearCurrentLayer()
    // works on the current layer alone, hence the switch down and back; the merge needs the upper
    // layer to be current again.
    if (current > 1 && !PaintCore.isLayerActive(current - 1, stack, nullptr)) {
        PaintCore.SetCurrentLayer(current - 1, stack, false, false, true);
        PaintCore.ClearCurrentLayer(stack);
        PaintCore.SetCurrentLayer(current, stack, false, false, true);
    }
    PaintCore.MergeLayerWithBelow(kCurrentLayerHandle);
    // Merged into a text layer, the pixels would be drawn over by its text.
    performRasterizeTextLayer();
    TpPaintCoreCommand::setUndoGroup(nullptr);
    setUpdatesBlocked(false, true);
    TpCanvasViewLink::theOne().redrawAll();
}

// Merges the stack into one layer in a single undo group. Hidden layers are deleted first, so that
// their pixels do not reach the result.
void TpLayerPaneController::performMergeAll()
{
    setUpdatesBlocked(true, true);
    qoUndo::Group* group = TpLayerCommandSupport::newGroup("Merge Layers");
    TpPaintCoreCommand::setUndoGroup(group);
    const int stack = shownStack();
    // Runs from the top down, so that a deletion does not renumber what is still to be visited:
    // with layers 2 and 4 of a flat stack of 5 hidden, 4 goes first and 2 keeps its number.
    for (int index = PaintCore.GetLayerCount(stack, true); index >= 1; --index) {
        if (PaintCore.isLayerActive(index, stack, nullptr))
            continue;
        PaintCore.SetCurrentLayer(index, stack, false, false, true);
        PaintCore.DeleteCurrentLayer(stack);
    }
    PaintCore.MergeAllLayers(stack);
    PaintCore.ReplaceLayerAuxImage(nullptr, kCurrentLayerHandle, stack);
    // The remaining layer is made visible and unlocked, whatever state it had before the merge.
    PaintCore.SetLayerActive(true, -2, stack, kLayerActiveUser);
    PaintCore.SetLayerLocked(false, -2, stack);
    resetLayerCounter();
    performRasterizeTextLayer();
    TpPaintCoreCommand::setUndoGroup(nullptr);
    setUpdatesBlocked(false, true);
    TpCanvasViewLink::theOne().redrawAll();
}

// Checks a request before anything is changed: the stack must exist, the command must be known and
// each layer must lie in the stack. The first failure is logged and ends the check.
bool TpLayerPaneController::validOperation(int command, const qo::vector<int>& layers, int stack) const
{
    if (stack != -2 && !PaintCore.GetLayerStack(stack)) {
        qoLog::log(kLogCategory, "layer command %d refused: there is no layer stack %d", command, stack);
        return false;
    }
    if (!isKnownCommand(command)) {
        qoLog::log(kLogCategory, "layer command %d refused: no such command", command);
        return false;
    }
    // Merge all, merge visible and delete hidden name no layer; an add
    // names its reference, 0 the bottom and -1 the topmost.
    if (command == kMergeAll || command == kMergeVisible || command == kDeleteHiddenLayers)
        return true;
    // In a stack of 5, an add accepts -1 to 5 while other commands accept 1 to 5, so deleting
    // layer 0 is refused.
    const int lowest = command == kAddLayer || command == kAddGroup || command == kAddTextLayer ? -1 : 1;
    const int count = PaintCore.GetLayerCount(stack == -2 ? PaintCore.GetCurrentLayerStack() : stack, true);
    for (int layer : layers)
        if (layer < lowest || layer > count) {
            qoLog::log(kLogCategory, "layer command %d refused: layer %d is not in the stack of %d", command, layer,
                       count);
            return false;
        }
    return true;
}

// Tells whether performValidOperation() has a case for the command. A new command must be added to
// both; one missing here is refused, or only refreshes if it is a menu id.
bool TpLayerPaneController::isKnownCommand(int command)
{
    if (blendModeOf(command) >= 0 || (command >= kColourLabelFirst && command <= kColourLabelLast))
        return true;
    switch (command) {
    case kAddLayer: case kDeleteLayers: case kMergeWithBelow: case kMergeAll: case kLockLayers: case kUnlockLayers:
    case kHideLayers: case kShowLayers: case kDuplicateCurrentLayer: case kPreserveTransparency:
    case kStopPreservingTransparency: case kAddTextLayer: case kRasterizeTextLayer: case kUngroup: case kMergeGroup:
    case kAddGroup: case kGroupLayers: case kDuplicateLayers: case kMergeVisible: case kMergeLayers:
    case kDeleteHiddenLayers: case kLockGroup: case kUnlockGroup: case kCollapseGroup: case kExpandGroup:
        return true;
    default:
        return false;
    }
}

namespace {

// The recorded stack is the engine's current one while a command runs on
// it, so that the commands that work on the current stack and those that
// name it act on one stack; the stack current before comes back after.
class RecordedStackCurrent
{
public:
    // A negative stack, such as -2 for the current one, changes nothing.
    explicit RecordedStackCurrent(int stack) : m_before(PaintCore.GetCurrentLayerStack())
    {
        if (stack >= 0 && stack != m_before)
            PaintCore.SetCurrentLayerStack(stack);
    }
    // Runs on every way out of the scope, and sets the earlier stack even if the command itself
    // switched stacks.
    ~RecordedStackCurrent() { PaintCore.SetCurrentLayerStack(m_before); }
    RecordedStackCurrent(const RecordedStackCurrent&) = delete;
    RecordedStackCurrent& operator=(const RecordedStackCurrent&) = delete;

private:
    int m_before;
};

} // namespace

// Runs one command and returns whether it was accepted; a true result does not tell whether the
// engine changed anything. Must be called on the GUI thread.
bool TpLayerPaneController::performLayerOperation(int command, const qo::vector<int>& layers, int stack,
                                                  const qoString::IString& text)
{
    assertGuiThread();
    const qoBusyCursor busy;
    // A pending fill lands before the layers change.
    TpToolsLink::theOne().bakeDownDrawingTools(true);
    beforeCommand();
    // The list must hold an entry even for commands that name no layer, such as merge all, because
    // performValidOperation() reads the first one unconditionally.
    if (layers.empty())
        return false;
    // Unknown ids of the menus' table are no fault of a recording; they run
    // only the refresh.
    if (!isKnownCommand(command) && isMenuCommand(command)) {
        refreshAfterRequest();
        return true;
    }
    if (!validOperation(command, layers, stack)) {
        afterCommand();
        return false;
    }
    {
        // The block ends before the refresh, so the earlier stack is current again by the time the
        // pane is brought up to date. The -2 is resolved here, and the callee gets a real stack
        // index.
        const RecordedStackCurrent current(stack);
        performValidOperation(command, layers, stack == -2 ? PaintCore.GetCurrentLayerStack() : stack, text);
    }
    if (command != kRasterizeTextLayer)
        refreshAfterRequest();
    else
        afterCommand();
    return true;
}

// Performs a command that validOperation() has accepted. Blend modes and colour labels are
// recognised by table and range and return early; the rest go through the switch. The layers must
// not be empty.
void TpLayerPaneController::performValidOperation(int command, const qo::vector<int>& layers, int stack,
                                                  const qoString::IString& text)
{
    switch (command) {
    case kAddLayer: case kDeleteLayers: case kMergeWithBelow: case kMergeAll: case kDuplicateCurrentLayer:
    case kAddTextLayer: case kAddGroup:
        // The next refresh selects the new current layer alone.
        m_clearSelection = true;
        break;
    default: break;
    }
    // For an add this is the reference layer, and for merging a group it is the group itself; the
    // commands that take the whole list ignore it.
    const int first = layers.front();
    const int mode = blendModeOf(command);
    if (mode >= 0) {
        changeBlendMode(mode, layers);
        return;
    }
    if (command >= kColourLabelFirst && command <= kColourLabelLast) {
        // The label is the distance from the first label command, so that one itself gives label
        // 0.
        changeColourLabel(command - kColourLabelFirst, layers);
        return;
    }
    switch (command) {
    case kAddLayer: performAddLayer(first); break;
    case kDeleteLayers: PaintCore.DeleteLayers(layers, stack, false, true); break;
    case kMergeWithBelow: performMergeWithBelow(); break;
    case kMergeAll: performMergeAll(); break;
    case kLockLayers:
    case kLockGroup: TpLockLayerCommand::performCommand(true, layers); break;
    case kUnlockLayers:
    case kUnlockGroup: TpLockLayerCommand::performCommand(false, layers); break;
    case kHideLayers: TpHideLayerCommand::performCommand(true, layers, stack); break;
    case kShowLayers: TpHideLayerCommand::performCommand(false, layers, stack); break;
    case kDuplicateCurrentLayer:
        PaintCore.DuplicateCurrentLayer(true, -2);
        TpCanvasViewLink::theOne().redrawAll();
        break;
    case kAddTextLayer: addTextLayer(first, text); break;
    case kRasterizeTextLayer: performRasterizeTextLayer(); break;
    case kPreserveTransparency: TpPreserveTransparencyCommand::performCommand(true, layers); break;
    case kStopPreservingTransparency: TpPreserveTransparencyCommand::performCommand(false, layers); break;
    case kUngroup: PaintCore.UngroupLayers(layers, stack, true); break;
    case kMergeGroup: PaintCore.MergeGroup(first, false, -1, -2, true); break;
    case kAddGroup: performAddGroup(first); break;
    case kGroupLayers:
        // A name is given only when grouping made a group; null leaves everything as it was.
        if (void* group = PaintCore.GroupLayers(layers, stack, true))
            PaintCore.SetLayerName(getNewUniqueName(false), group, stack);
        break;
    case kDuplicateLayers: {
        qo::vector<int> copies;
        PaintCore.DuplicateLayers(layers, copies, stack);
        // The copies end up selected.
        m_storedSelection.clear();
        // Stored as handles, not indices, so the selection does not depend on how the layers are
        // numbered later.
        for (int copy : copies)
            m_storedSelection.push_back(PaintCore.GetLayerHandle(copy, stack, true));
        TpCanvasViewLink::theOne().redrawAll();
        break;
    }
    case kMergeVisible: PaintCore.MergeVisibleLayers(false, -1, stack, true); break;
    case kMergeLayers: PaintCore.MergeLayers(layers, false, -1, stack, true); break;
    case kDeleteHiddenLayers: PaintCore.DeleteInvisibleLayers(false, stack, true); break;
    case kCollapseGroup: TpGroupCollapsedCommand::performCommand(true, layers, stack); break;
    case kExpandGroup: TpGroupCollapsedCommand::performCommand(false, layers, stack); break;
    default: break;
    }
}

// Works out where dragged layers go: the group (null for the top level) and the position in it.
// Position 0 lies under the lowest child, and position n right above child n, counted from 1 at
// the bottom. If the target is no existing layer, the group stays null and the position is the
// target itself.
void TpLayerPaneController::dropPlace(const qo::vector<int>& layers, int target, MOVE_LAYER_STATUS status,
                                      void*& group, int& position) const
{
    const int stack = shownStack();
    void* handle = target > 0 ? PaintCore.GetLayerHandle(target, stack, true) : nullptr;
    const bool exists = handle && handle != kNoLayerHandle;
    group = nullptr;
    position = target;
    switch (status) {
    case kMoveToBackground: position = 0; return;
    case kMoveIntoGroup:
        if (exists && PaintCore.IsLayerGroup(handle, stack)) {
            group = handle;
            const bool fromAbove = std::all_of(layers.begin(), layers.end(), [&](int l) { return target >= l; });
            // Layers that all have lower indices than the group enter at its bottom, otherwise
            // they enter at its top. For a group at 6, dragging 2 and 3 gives position 0, while
            // dragging 2 and 7 gives the number of its direct children.
            position = fromAbove ? 0 : PaintCore.GetLayerGroupChildCount(handle, stack, false);
        }
        return;
    case kMoveBelow: {
        if (!exists)
            return;
        int reference = -1;
        if (PaintCore.IsLayerGroup(handle, stack) && PaintCore.IsGroupCollapsed(handle, stack)) {
            // Skips everything inside the collapsed group, nested layers too: a group at 8 holding
            // 3 layers gives 8 - 3 - 1 = 4, the layer under it.
            reference = target - PaintCore.GetLayerGroupChildCount(handle, stack, true) - 1;
        } else {
            void* parent = PaintCore.GetGroup(handle, stack);
            const bool lowest = PaintCore.GetLayerIndexInGroup(handle, stack, parent, false) == 1;
            const bool filledGroup =
                PaintCore.IsLayerGroup(handle, stack) && PaintCore.GetLayerGroupChildCount(handle, stack, false) > 0;
            // Below an expanded group with children comes its topmost child, so the drop lands
            // inside that group: for a group at 6 the reference is 5, whose parent is the group.
            if (!lowest || filledGroup) {
                reference = target - 1;
            } else {
                // Nothing lies under the lowest child within its parent, and the layer at target -
                // 1 would belong elsewhere. The drop therefore stays in the parent, at its bottom.
                group = parent;
                position = 0;
                return;
            }
        }
        void* below = reference > 0 ? PaintCore.GetLayerHandle(reference, stack, true) : nullptr;
        // With no layer underneath, as for a collapsed group at 4 holding 3 layers, the reference
        // is 0 and the drop goes to the bottom of the top level.
        if (!below || below == kNoLayerHandle) {
            position = reference;
            return;
        }
        group = PaintCore.GetGroup(below, stack);
        position = PaintCore.GetLayerIndexInGroup(below, stack, group, false);
        return;
    }
    default:
        // Any other status drops above the target, as its next sibling.
        if (exists) {
            group = PaintCore.GetGroup(handle, stack);
            position = PaintCore.GetLayerIndexInGroup(handle, stack, group, false);
        }
        return;
    }
}

// Moves the dragged layers to the place dropPlace() finds, with updates blocked from before the
// move until the selection is settled. An empty list does nothing. Must be called on the GUI
// thread.
void TpLayerPaneController::performReorderLayers(const qo::vector<int>& layers, int target, MOVE_LAYER_STATUS status)
{
    assertGuiThread();
    if (layers.empty())
        return;
    qo::vector<int> dragged = layers;
    // Sorted, so the order in which the rows were selected has no say in the move.
    std::sort(dragged.begin(), dragged.end());
    const qoBusyCursor busy;
    setUpdatesBlocked(true, true);
    void* group = nullptr;
    int position = 0;
    dropPlace(dragged, target, status, group, position);
    int stack = shownStack();
    PaintCore.MoveLayers(dragged, position, stack, group, false, true, true);
    if (status == kMoveIntoGroup && group) {
        int index = -1;
        // The index is asked for again after the move, since a group's number may change: a group
        // at 6 that takes in layer 7 from above becomes 7 itself.
        PaintCore.GetLayerFromHandle(group, index, stack);
        if (index > 0 && PaintCore.IsGroupCollapsed(group, stack)) {
            // The collapsed group becomes the one selection.
            PaintCore.SetCurrentLayer(index, stack, true, false, true);
            m_clearSelection = true;
        }
    }
    setUpdatesBlocked(false, true);
    PaintCore.updateLayerFlags(-2);
    updateLayerPane(false);
}
