#pragma once

#include "qoIString.h"
#include "qoRTBSignalBase.h"
#include "qoVector.h"

class TpDevuroDocument;

// The layer pane's controller, so far its performing side: the layer
// operations that a recorded "LayersEditorOperation" or "ReorderLayers"
// carries out on the shown layer stack (the current one), each through the
// layer undo commands or an engine operation that records its own undo.
// The pane itself (rows, drawing, the request side, the multi-selection)
// comes with the layer pane; until then the selection questions answer
// false and the refreshes do nothing.  Main thread only.
class TpLayerPaneController
{
public:
    // Where dragged layers are dropped, as the pane's rows report it.
    enum MOVE_LAYER_STATUS : int {
        kMoveNone = 0,
        kMoveOnto = 1,
        kMoveIntoGroup = 2,
        kMoveBelow = 3,
        kMoveToBackground = 4,
    };

    // The layer commands: each is the command id of the menus and buttons.
    enum Command : int {
        kAddLayer = 590,
        kDeleteLayers = 592,
        kMergeWithBelow = 593,
        kMergeAll = 594,
        kLockLayers = 595,
        kUnlockLayers = 596,
        kHideLayers = 597,
        kShowLayers = 598,
        kDuplicateCurrentLayer = 599,
        kPreserveTransparency = 600,
        kStopPreservingTransparency = 601,
        kAddTextLayer = 602,
        kRasterizeTextLayer = 621,
        kColourLabelFirst = 639,
        kColourLabelLast = 646,
        kUngroup = 694,
        kMergeGroup = 695,
        kAddGroup = 736,
        kGroupLayers = 737,
        kDuplicateLayers = 738,
        kMergeVisible = 739,
        kMergeLayers = 740,
        kDeleteHiddenLayers = 741,
        kLockGroup = 744,
        kUnlockGroup = 745,
        kCollapseGroup = 747,
        kExpandGroup = 748,
    };

    static TpLayerPaneController* instance();

    // Carries out the command on the listed layers (indices counted with
    // children; stack: the stack recorded with them, which hiding, showing,
    // collapsing and expanding use; text: the RTF text of a new text
    // layer).  The drawing tools commit what they have pending first; then
    // an empty list, and a command the controller does not know, do nothing.
    void performLayerOperation(int command, const qo::vector<int>& layers, int stack, const qoString::IString& text);
    // Moves the dragged layers to the drop place the target and the status
    // give.  An empty list does nothing.
    void performReorderLayers(const qo::vector<int>& layers, int target, MOVE_LAYER_STATUS status);

    // The pane's multi-selection (false until the pane exists).
    bool onSelectMultiLayer(int index);
    bool onToggleSelected(int index, int stack);
    // The pane's background row follows the stack (nothing until the pane).
    void updateBackgroundLayer();
    // The pane's rows follow the stack (nothing until the pane).
    void updateLayerPane(bool refreshAll);

    // The blend mode a blend-mode command sets; -1 for another command.
    static int blendModeOf(int command);
    // "Layer" or "Group" followed by the first number whose name the stack
    // does not use yet, the counter moving past it.  Both counters start at
    // 1 with each document, so a replay names as the recording did.
    qoString::IString getNewUniqueName(bool layer);
    void resetLayerCounter();

private:
    TpLayerPaneController();
    void onDocumentChanged(TpDevuroDocument* document);

    int shownStack() const;
    void addLayer(int reference);
    void addGroup(int reference);
    void changeBlendMode(int mode, const qo::vector<int>& layers);
    void changeColourLabel(int label, const qo::vector<int>& layers);
    // A text layer of the RTF text, above the reference layer (inside it
    // when it is an expanded group), sized to its text and centred on the
    // canvas.  Nothing for a text that cannot be read.
    void addTextLayer(int recorded, const qoString::IString& rtf);
    // The current layer, when a text layer, keeps its pixels as a plain
    // layer's, as one undo step; another layer is left alone.
    void rasterizeTextLayer();
    void mergeWithBelow();
    void mergeAll();
    // The reference layer of an add: the recorded one, or for a negative one
    // the topmost layer.
    int referenceLayer(int recorded) const;
    // The drop place of a reorder: the group (null: top level) and the
    // position in it.
    void dropPlace(const qo::vector<int>& layers, int target, MOVE_LAYER_STATUS status, void*& group,
                   int& position) const;

    int m_layerCounter = 1;
    int m_groupCounter = 1;
    qoRTB::SignalClient m_documents;
};
