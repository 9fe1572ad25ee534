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
#include "qoRTBSignal.h"
#include "qoUndoManager.h"

namespace {

struct BlendCommand
{
    int command;
    int mode;
};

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
    const double free = double(extent) - double(size);
    const int whole = std::isfinite(free) && std::fabs(free) < 2147483647.0 ? int(free) : 0;
    return (whole >> 1) + origin;
}

} // namespace

TpLayerPaneController::TpLayerPaneController()
{
    // Until the main window controller tells of documents created and
    // closed, the document manager does.
    TpDocumentManager* documents = TpDocumentManager::theOne();
    documents->sigDocumentShown.addCallback(new qoRTB::FunctionArgMember<TpDevuroDocument*, TpLayerPaneController>(
                                                this, &TpLayerPaneController::onDocumentChanged),
                                            m_documents);
    documents->sigDocumentReleased.addCallback(
        new qoRTB::FunctionArgMember<TpDevuroDocument*, TpLayerPaneController>(
            this, &TpLayerPaneController::onDocumentChanged),
        m_documents);
}

void TpLayerPaneController::onDocumentChanged(TpDevuroDocument*) { resetLayerCounter(); }

TpLayerPaneController* TpLayerPaneController::instance()
{
    static TpLayerPaneController sOne;
    return &sOne;
}

int TpLayerPaneController::shownStack() const { return PaintCore.GetCurrentLayerStack(); }

int TpLayerPaneController::blendModeOf(int command)
{
    for (const BlendCommand& entry : kBlendCommands)
        if (entry.command == command)
            return entry.mode;
    return -1;
}

qoString::IString TpLayerPaneController::getNewUniqueName(bool layer)
{
    int& counter = layer ? m_layerCounter : m_groupCounter;
    const wchar_t* base = layer ? L"Layer" : L"Group";
    for (;;) {
        const qoString::IString name(
            (std::wstring(base) + std::to_wstring(counter++)).c_str());
        if (!PaintCore.IsLayerNameUsed(name, shownStack()))
            return name;
    }
}

void TpLayerPaneController::resetLayerCounter() { m_layerCounter = m_groupCounter = 1; }

bool TpLayerPaneController::onSelectMultiLayer(int) { return false; }

bool TpLayerPaneController::onToggleSelected(int, int) { return false; }

void TpLayerPaneController::updateBackgroundLayer() {}

void TpLayerPaneController::updateLayerPane(bool) {}

int TpLayerPaneController::referenceLayer(int recorded) const
{
    if (recorded >= 0)
        return recorded;
    const int stack = shownStack();
    return PaintCore.GetLayerCount(stack, true) - (PaintCore.GetTempLayerIndex(stack) > 0 ? 1 : 0);
}

void TpLayerPaneController::addLayer(int recorded)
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
        if (PaintCore.IsLayerGroup(handle, stack) && !PaintCore.IsGroupCollapsed(handle, stack)) {
            PaintCore.AddChildLayer(handle, nullptr, true, stack, -1, nullptr, 0, 0, true);
        } else {
            const int position = PaintCore.GetLayerIndexInGroup(handle, stack, parent, true);
            PaintCore.AddChildLayer(parent, nullptr, true, stack, position, nullptr, 0, 0, true);
        }
    }
    PaintCore.SetLayerEdited(false, -2, -2);
}

void TpLayerPaneController::addGroup(int recorded)
{
    const int stack = shownStack();
    const int reference = stack < 0 ? 0 : referenceLayer(recorded);
    void* handle = reference > 0 ? PaintCore.GetLayerHandle(reference, stack, true) : nullptr;
    void* parent = handle ? PaintCore.GetGroup(handle, stack) : nullptr;
    const int position = handle ? PaintCore.GetLayerIndexInGroup(handle, stack, parent, true) : 0;
    PaintCore.AddLayerGroup(getNewUniqueName(false), true, stack, parent, position, true);
    PaintCore.SetLayerEdited(false, -2, -2);
}

void TpLayerPaneController::changeBlendMode(int mode, const qo::vector<int>& layers)
{
    qo::vector<PSDBlendMode> old;
    for (int layer : layers)
        old.push_back(PaintCore.GetLayerBlendMode(PaintCore.GetLayerHandle(layer, -2, true), -2));
    TpSetLayerBlendModeCommand::performCommand(static_cast<PSDBlendMode>(mode), old, layers);
}

void TpLayerPaneController::changeColourLabel(int label, const qo::vector<int>& layers)
{
    qo::vector<LayerColorLabel> old;
    for (int layer : layers)
        old.push_back(PaintCore.GetLayerColorLabel(layer, -2));
    TpSetLayerColorLableCommand::performCommand(LayerColorLabel(label), old, layers);
}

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
    PaintCore.SuspendUndo(suspended);

    // The text is shown at the size it had in the dialog.
    float scale = 1;
    const LayerStackTransform* view = PaintCore.GetLayerStackTransform(-2);
    if (TpCanvasViewLink::theOne().hasController() && view)
        scale = view->m_scaleX;
    float dialogX = 0, dialogY = 0;
    TpDialogsLink::theOne().getDialogPosition(dialogX, dialogY);
    const int x = int(dialogX), y = int(dialogY);

    void* reference = recorded > 0 ? PaintCore.GetLayerHandle(recorded, stack, true) : nullptr;
    void* added = nullptr;
    if (reference && reference != kNoLayerHandle && PaintCore.IsLayerGroup(reference, stack) &&
        !PaintCore.IsGroupCollapsed(reference, stack))
        added = PaintCore.AddChildLayer(reference, nullptr, true, stack, -1, text.get(), x, y, true);
    else
        added = PaintCore.AddTextLayer(text.get(), x, y, stack);
    if (!added || added == kNoLayerHandle)
        return;

    PaintCore.SetLayerTextObject(text.get(), added, -2);
    float width = 0, height = 0;
    TpTextRenderLink::theOne().GetTextSize(text.get(), width, height);
    text->setSize(width, height);
    int x0 = 0, y0 = 0, canvasWidth = 0, canvasHeight = 0;
    PaintCore.GetCanvasBounds(x0, y0, canvasWidth, canvasHeight, -2);
    text->setPivot(LayerTextObj::Point(float(x0) + float(canvasWidth) * 0.5f, float(y0) + float(canvasHeight) * 0.5f));
    text->setScales(scale, scale);
    const int left = centredStart(x0, canvasWidth, width * scale);
    const int top = centredStart(y0, canvasHeight, height * scale);
    PaintCore.SetCurrentLayerOffset(LayerStackTransform(), left, top, -2, -2, true, false);
    TpTextRenderLink::theOne().RenderText(PaintCore.GetLayerHandle(-2, -2, true));
}

void TpLayerPaneController::rasterizeTextLayer()
{
    const int stack = shownStack();
    if (!PaintCore.isTextLayer(PaintCore.GetCurrentLayer(stack), stack))
        return;
    if (PaintCore.UndoEnable())
        PaintCore.AddUndoLayerStack(stack, true);
    // The pixels already rendered stay; the text no longer draws them.
    PaintCore.SetLayerFlags(LayerFlag::kNewLayer, PaintCore.GetLayerHandle(-2, stack, true), stack);
    PaintCore.updateLayerFlags(-2);
}

void TpLayerPaneController::mergeWithBelow()
{
    qoUndo::Group* group = TpLayerCommandSupport::newGroup("Merge Layers");
    TpPaintCoreCommand::setUndoGroup(group);
    // Hidden pixels do not reach the merged layer.
    const int stack = shownStack();
    const int current = PaintCore.GetCurrentLayer(stack);
    if (!PaintCore.isLayerActive(current, stack, nullptr))
        PaintCore.ClearCurrentLayer(stack);
    if (current > 1 && !PaintCore.isLayerActive(current - 1, stack, nullptr)) {
        PaintCore.SetCurrentLayer(current - 1, stack, false, false, true);
        PaintCore.ClearCurrentLayer(stack);
        PaintCore.SetCurrentLayer(current, stack, false, false, true);
    }
    PaintCore.MergeLayerWithBelow(kCurrentLayerHandle);
    // Merged into a text layer, the pixels would be drawn over by its text.
    rasterizeTextLayer();
    TpPaintCoreCommand::setUndoGroup(nullptr);
    TpCanvasViewLink::theOne().redrawAll();
}

void TpLayerPaneController::mergeAll()
{
    qoUndo::Group* group = TpLayerCommandSupport::newGroup("Merge Layers");
    TpPaintCoreCommand::setUndoGroup(group);
    const int stack = shownStack();
    for (int index = PaintCore.GetLayerCount(stack, true); index >= 1; --index) {
        if (PaintCore.isLayerActive(index, stack, nullptr))
            continue;
        PaintCore.SetCurrentLayer(index, stack, false, false, true);
        PaintCore.DeleteCurrentLayer(stack);
    }
    PaintCore.MergeAllLayers(stack);
    PaintCore.ReplaceLayerAuxImage(nullptr, kCurrentLayerHandle, stack);
    PaintCore.SetLayerActive(true, -2, stack, kLayerActiveUser);
    PaintCore.SetLayerLocked(false, -2, stack);
    resetLayerCounter();
    rasterizeTextLayer();
    TpPaintCoreCommand::setUndoGroup(nullptr);
    TpCanvasViewLink::theOne().redrawAll();
}

void TpLayerPaneController::performLayerOperation(int command, const qo::vector<int>& layers, int stack,
                                                  const qoString::IString& text)
{
    const qoBusyCursor busy;
    // A pending fill lands before the layers change.
    TpToolsLink::theOne().bakeDownDrawingTools(true);
    if (layers.empty())
        return;
    if (command == kRasterizeTextLayer) {
        // The pane is refreshed by whoever asked for it.
        rasterizeTextLayer();
        return;
    }
    const int shown = shownStack();
    const int first = layers.front();
    const int mode = blendModeOf(command);
    if (mode >= 0) {
        changeBlendMode(mode, layers);
    } else if (command >= kColourLabelFirst && command <= kColourLabelLast) {
        changeColourLabel(command - kColourLabelFirst, layers);
    } else {
        switch (command) {
        case kAddLayer: addLayer(first); break;
        case kDeleteLayers: PaintCore.DeleteLayers(layers, shown, false, true); break;
        case kMergeWithBelow: mergeWithBelow(); break;
        case kMergeAll: mergeAll(); break;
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
        case kPreserveTransparency: TpPreserveTransparencyCommand::performCommand(true, layers); break;
        case kStopPreservingTransparency: TpPreserveTransparencyCommand::performCommand(false, layers); break;
        case kUngroup: PaintCore.UngroupLayers(layers, shown, true); break;
        case kMergeGroup: PaintCore.MergeGroup(first, false, -1, -2, true); break;
        case kAddGroup: addGroup(first); break;
        case kGroupLayers:
            if (void* group = PaintCore.GroupLayers(layers, shown, true))
                PaintCore.SetLayerName(getNewUniqueName(false), group, shown);
            break;
        case kDuplicateLayers: {
            qo::vector<int> copies;
            PaintCore.DuplicateLayers(layers, copies, shown);
            TpCanvasViewLink::theOne().redrawAll();
            break;
        }
        case kMergeVisible: PaintCore.MergeVisibleLayers(false, -1, shown, true); break;
        case kMergeLayers: PaintCore.MergeLayers(layers, false, -1, shown, true); break;
        case kDeleteHiddenLayers: PaintCore.DeleteInvisibleLayers(false, shown, true); break;
        case kCollapseGroup: TpGroupCollapsedCommand::performCommand(true, layers, stack); break;
        case kExpandGroup: TpGroupCollapsedCommand::performCommand(false, layers, stack); break;
        default: break;
        }
    }
    updateLayerPane(false);
}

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
            position = fromAbove ? 0 : PaintCore.GetLayerGroupChildCount(handle, stack, false);
        }
        return;
    case kMoveBelow: {
        if (!exists)
            return;
        int reference = -1;
        if (PaintCore.IsLayerGroup(handle, stack) && PaintCore.IsGroupCollapsed(handle, stack)) {
            reference = target - PaintCore.GetLayerGroupChildCount(handle, stack, true) - 1;
        } else {
            void* parent = PaintCore.GetGroup(handle, stack);
            const bool lowest = PaintCore.GetLayerIndexInGroup(handle, stack, parent, false) == 1;
            const bool filledGroup =
                PaintCore.IsLayerGroup(handle, stack) && PaintCore.GetLayerGroupChildCount(handle, stack, false) > 0;
            if (!lowest || filledGroup) {
                reference = target - 1;
            } else {
                group = parent;
                position = 0;
                return;
            }
        }
        void* below = reference > 0 ? PaintCore.GetLayerHandle(reference, stack, true) : nullptr;
        if (!below || below == kNoLayerHandle) {
            position = reference;
            return;
        }
        group = PaintCore.GetGroup(below, stack);
        position = PaintCore.GetLayerIndexInGroup(below, stack, group, false);
        return;
    }
    default:
        if (exists) {
            group = PaintCore.GetGroup(handle, stack);
            position = PaintCore.GetLayerIndexInGroup(handle, stack, group, false);
        }
        return;
    }
}

void TpLayerPaneController::performReorderLayers(const qo::vector<int>& layers, int target, MOVE_LAYER_STATUS status)
{
    if (layers.empty())
        return;
    qo::vector<int> dragged = layers;
    std::sort(dragged.begin(), dragged.end());
    void* group = nullptr;
    int position = 0;
    dropPlace(dragged, target, status, group, position);
    int stack = shownStack();
    PaintCore.MoveLayers(dragged, position, stack, group, false, true, true);
    if (status == kMoveIntoGroup && group) {
        int index = -1;
        PaintCore.GetLayerFromHandle(group, index, stack);
        if (index > 0 && PaintCore.IsGroupCollapsed(group, stack))
            PaintCore.SetCurrentLayer(index, stack, true, false, true);
    }
    PaintCore.updateLayerFlags(-2);
    updateLayerPane(false);
}
