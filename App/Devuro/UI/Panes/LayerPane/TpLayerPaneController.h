#pragma once

#include <array>
#include <memory>

#include "TpPaneController.h"
#include "TpPaneShowWait.h"
#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoRTBSignalBase.h"
#include "qoVector.h"

struct PaintColor;
class TpDevuroDocument;
class TpLayerPaneView;
class TpMarkingMenu;
class ilImage;
class qoAction;

// The one controller of the layer pane.  Every layer command, from the
// pane's rows, a menu, a hot key or a marking menu, becomes here one
// recorded action ("LayersEditorOperation", "ReorderLayers", …) that the
// playback manager performs, undoes and replays as one step; performing it
// carries the command out on the engine through the layer undo commands.
// It also answers the can-do questions of the menus and tools, keeps the
// multi-selection by layer handle across refreshes, follows the current
// document and a flipbook's active frame, and holds the pane's refreshes
// while compound operations run.  Without a pane on screen the selection is
// the current layer alone.  It also shows, hides and places the pane
// window, as "Layers Editor Visible" says.  Main thread only.
class TpLayerPaneController : public TpPaneController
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
        kRenameLayer = 591,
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
        kEditTextLayer = 603,
        kBlendNormal = 613,
        kBlendAdd = 614,
        kBlendMultiply = 615,
        kBlendScreen = 616,
        kRasterizeTextLayer = 621,
        kColourLabelFirst = 639,
        kColourLabelLast = 646,
        kDeleteGroup = 692,
        kRenameGroup = 693,
        kUngroup = 694,
        kMergeGroup = 695,
        kBlendMoreFirst = 696,
        kAddGroup = 736,
        kGroupLayers = 737,
        kDuplicateLayers = 738,
        kMergeVisible = 739,
        kMergeLayers = 740,
        kDeleteHiddenLayers = 741,
        kLockGroup = 744,
        kUnlockGroup = 745,
        kDuplicateGroup = 746,
        kCollapseGroup = 747,
        kExpandGroup = 748,
    };

    // Made on first use; the application's shutdown deletes it, and a later
    // call makes a new one.
    static TpLayerPaneController* instance();
    // The controller when one exists; makes none.
    static TpLayerPaneController* existingInstance();
    // The shutdown signal's slot: the one controller goes, and the pane
    // forgets it.
    void OnAppShutdown();

    // ---- the pane -----------------------------------------------------------
    // Borrowed while set; null: no pane on screen.
    void setLayerPane(TpLayerPaneView* pane);
    TpLayerPaneView* layerPane() const { return m_pane; }

    // ---- the pane window ------------------------------------------------------
    // The number of the layer pane in the "DisplayEditors" action.
    static constexpr int kDisplayEditor = 1;
    // The pane manager's layer pane, made on first use; null without its
    // creator.
    TpPane* pane() override;
    // Showing relays the rows out; both keep "Layers Editor Visible".
    void show() override;
    // Asking and hiding make no pane.
    void hide() override;
    bool isVisible() override;
    // The close button: records the "DisplayEditors" action that hides it.
    void onClose() override;
    // Keeps where the user put the pane, but not the places of a layout reset.
    void storeFrameInfo() override;
    // A layout reset puts the pane back at its default place, shown or
    // hidden as stored.
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;
    void positionPane();

    // ---- refreshes ------------------------------------------------------------
    // A counted hold on the pane's refreshes (never below 0); the release
    // that reaches 0 with refresh relays the pane out once.
    void setUpdatesBlocked(bool block, bool refresh);
    int updateBlockCount() const { return m_blockCount; }
    // Asked by the pane before a relayout: skip it while held; a hidden pane
    // only keeps its list's layout.
    bool ignoreUpdate();
    void updateLayerPane(bool force);
    // The engine's thumbnails changed; from another thread the refresh is
    // posted to the main thread.
    void updateThumbnail();
    void updateBackgroundLayer();
    // The current layer shown changed (the change-layer undo step).
    void onActiveLayerChanged(int layer);
    void onActiveLayerChanged(int stack, int layer);

    // ---- the document and the flipbook's frames -------------------------------
    // The shown stack becomes the document's; a flipbook's frames are
    // followed from then on.  Null: no document.
    void onDocCreated(TpDevuroDocument* document);
    void onDocClosed(TpDevuroDocument* document);
    void onActiveFrameChanged(unsigned frame);
    void onCurrentLayerChanged(int stack, int layer);
    void onFrameContentChanged(unsigned frame, qo::vector<unsigned> frames);
    void onStopPlaying(bool stopped);
    bool isAnimationMode() const { return m_animation; }

    // ---- selection ---------------------------------------------------------
    // The selected layers of the shown stack; the current layer alone
    // without a pane or while the engine holds a temporary layer.
    qo::vector<int> getMultiSelectedLayer();
    // The topmost selected layer; -1 for none.
    int getTopSelectedLayer();
    bool isMultiLayerSelected();
    // The selection remembered by handle, so that it survives moves.
    void storeSelectedLayerHandle();
    int getSelectedLayerCount() const { return int(m_storedSelection.size()); }
    bool isSelectedIndex(int layer) const;
    void needClearMultiSelectedStatus(bool clear) { m_clearSelection = clear; }
    bool isNeedClearMultiSelectedStatus() const { return m_clearSelection; }
    bool isDuplicatingLayers() const { return m_duplicating; }
    bool isTextSelected();
    // Record the pane's range selection and toggling of one row.
    void selectMultiLayer(int layer);
    void toggleSelected(int layer, int stack);

    // ---- current layer -------------------------------------------------------
    // Records the change of the current layer (nothing when it is current
    // already); the refresh hold is left as it is.
    void changeDisplayedCurrentLayer(int layer);
    void changeDisplayedCurrentAnimLayer(int stack, int layer);
    void selectUpperLayer();
    void selectLowerLayer();
    // The stack the pane shows: a flipbook's active frame's, else the
    // engine's current one.
    int getLayerStack() const;
    int getCurrentLayerStack() const;
    // A flipbook's frames list its foreground stack (the current key
    // frame's) over its background stack: the stack, -1 without a
    // flipbook, and the layer counts with children, 0 without one.
    int getForegroundLayerStack() const;
    int getForegroundLayerNum() const;
    int getBackgroundLayerNum() const;
    // A flipbook's frames list no text layers.
    bool isTextLayerHidden() const { return m_animation; }

    // ---- the background row ------------------------------------------------------
    // The current document's background colour and its switch (on, and no
    // colour, without a document).
    bool isBackgroundColorOn() const;
    PaintColor getBackgroundColor() const;
    // Each records one change of the colour or of the switch alone; nothing
    // without a document.
    void setBackgroundColor(const PaintColor& colour);
    void setBackgroundColorOn(bool on);

    // ---- opacity drag --------------------------------------------------------
    // Refused on a locked or hidden current layer; otherwise the listed
    // layers' opacities are kept for the one recorded change at the end.
    bool startChangeTransparency(const qo::vector<int>& layers);
    // Live while dragging (unrecorded); with commit one "LayerTransparency".
    void doChangeTransparency(float opacity, bool commit);
    void stopChangeTransparency();
    bool isChangingTransparency() const { return m_opacityDrag; }
    // "Opacity: 50%" for the current layer at 0.5.
    qoString::IString layerOpacityText() const;

    // ---- requests: each records one action ------------------------------------
    // Runs a layer command of the menus, hot keys and marking menus; false
    // for an id it does not know.
    bool handleMenuSelection(int command, bool atBottom);
    void addLayer(bool atBottom);
    void addLayerGroup();
    void lockLayer();
    void unLockLayer();
    void setLayerLocked(bool lock, const qo::vector<int>& layers);
    void hideLayer();
    void showLayer();
    void setLayerHidden(bool hide, const qo::vector<int>& layers, int stack);
    void preserveTransparencyON(const qo::vector<int>& layers);
    void preserveTransparencyOFF(const qo::vector<int>& layers);
    void setBlendMode(int command);
    void performDeleteLayer();
    void duplicateLayers();
    void groupLayers();
    void unGroupLayers();
    void deleteInvisible();
    void setGroupCollapsed(int group, bool collapse);
    void forwardMenuSelection(int command, int layer);
    // Clears the current layer's pixels (the selected ones while a selection
    // stands), recorded as one "Clear".
    void clearLayer();
    // The application's add-image command, the quick transform put down
    // first; then the rows follow the new layer.
    void addImage();
    // The current text layer becomes a plain one through the application's
    // command, the transforming tool left as it was.
    void rasterizeTextLayer();
    // The merges warn first where hidden or locked content would go.
    void mergeLayers();
    void mergeGroup();
    void mergeVisible();
    void mergeAllLayers();
    void mergeLayerWithBelow();
    // A flipbook keeps no text layer: the current one merges down.
    void removeTextLayerAndMergeBelow();
    // The current layer's name, its show switches and drawn name through the
    // layer-name dialog beside its row; one recorded step when confirmed.
    void renameLayer();
    // A new text layer from the text editor, above the topmost selected
    // layer, and an edit of the current text layer's text; one recorded step
    // each when confirmed.  The transform-layer tool is started on it.
    void performAddTextLayer();
    void performEditTextLayer();
    // Whether a drop may go there: the group nesting limit, then the engine.
    bool canReorderLayers(const qo::vector<int>& layers, int target, MOVE_LAYER_STATUS status);
    // Records the drop when the nesting limit allows it.
    void reorderLayers(const qo::vector<int>& layers, int target, MOVE_LAYER_STATUS status);

    // ---- can-do questions (on the engine, changing nothing) -------------------
    bool canAddLayer();
    bool canAddLayerGroup();
    bool canAddTextLayer();
    bool canDeleteLayer();
    bool canDeleteInvisible();
    bool canDuplicateLayers();
    bool canMergeLayerWithBelow();
    bool canMergeAll();
    bool canMergeLayers();
    bool canMergeGroup();
    bool canMergeVisible();
    bool canGroupLayers();
    bool canUngroup();
    bool canLockOrUnLockLayers();
    bool isSelectedLayerAllLocked();
    bool canEditTextLayer();
    bool canRasterizeTextLayer();
    bool canUseTransformTool();
    bool canUseDistortTool();
    bool canUseQuickTransformTool();
    bool isCurrentLayerIsGroup();
    bool isSelectedLayersHaveGroup();
    // Whether any selected layer, or a layer inside a selected group, is
    // locked (hidden).
    bool selectedLayersHaveLockLayer();
    bool selectedLayersHaveInvisibleLayer();

    // ---- marking menus -----------------------------------------------------------
    // Runs the menu of a layer row (the text-layer menu when the current
    // layer is a text layer) or of the background row (layer 0) around
    // (x, y), global coordinates, with its items fitted to the current layer,
    // and carries the choice out; a new layer from the background row goes to
    // the bottom.  The command chosen, -1 for none (and always in a flipbook's
    // background row).
    int startMM(int layer, float x, float y, bool preview, bool);
    // Runs the colour-label menu of the layer's row; the chosen label is
    // recorded for that layer alone.  The command chosen, -1 for none.
    int startColorLabelMM(int layer, float x, float y, bool preview, bool);
    // Fit the menus' items to the layers before a showing: lock or unlock,
    // hide or show, the group forms, and what cannot run disabled.
    void modifyMM();
    void ModifyTextLayerMM(int layer);
    // The label the layer carries is marked, the other seven plain.
    void ModifyColorLabelMM(int layer);
    // A hot key changed the command's label: the menus' tooltips follow.
    void onCommandLabelChanged(unsigned command);
    // The menus for the current mode, made on first use; the background
    // menu is null in a flipbook.
    TpMarkingMenu* layerMM();
    TpMarkingMenu* textLayerMM();
    TpMarkingMenu* backgroundMM();
    TpMarkingMenu* colorLabelMM();

    // ---- the rows' pictures ------------------------------------------------------
    using Image = qo::Reference<ilVQMemoryImg>;
    // The pane's scale went to another whole factor: every cached picture is
    // loaded anew at it.  The rows ask before they draw.
    void updateViewScale();
    int scaleFactor() const { return m_scale; }
    // The rows' width in points; 0 or less: the default, 172.
    void setRowWidth(int width) { m_rowWidth = width; }
    // A resource picture at the pane's scale: at 2 its "@2x" form, else the
    // plain one.  Null when neither exists.
    Image loadImg(const char* name) const;
    // The cached pictures, loaded on first use; null while the resource is
    // missing (the next call tries again).
    Image getLayerTileBkg();
    Image getLeftShadow();
    Image getGroupMark();
    Image getLayerReorderBk();
    Image getLayerMarkingMenuImg();
    // The lock mark of a row: locked (dimmed inside a locked group),
    // transparency locked, or both; null for none.
    Image getLockImg(bool locked, bool transparencyLocked, bool parentLocked);
    // The localised name of a blend mode; "Normal" for a mode without its own.
    static qoString::IString getBlendText(int mode);
    // A new picture of the image scaled by the factor with the filter
    // (0 nearest, 1 bilinear, 2 bicubic), which the image keeps.
    static Image scaleThumbnail(ilVQMemoryImg* image, float scale, int filter);
    // The picture a plain layer shows without its thumbnail: a word and its
    // number ("Layer 7"), a special layer's word alone.  A layer still named
    // with the engine's default takes the next free name first.  Nothing for
    // a group or without a stack.  Part of the recorded step that makes the
    // layer, so that files and replays do not depend on the pane.
    void createDefaultAuxImage(int layer);
    // A row's name as black text fitted to the room the row leaves it ("..."
    // where cut); null when there is no room.
    Image getTextNameImage(int stack, int layer, const qoString::IString& name);
    // A text fitted to width pixels; null below 1.
    Image getTextImage(int width, const qoString::IString& text);
    // Up to three stacked strips behind dragged rows, one per further
    // selected layer; null without a selection.
    Image getReorderPreviewBackground();
    int areaLeftBorderX() const { return 23 * m_scale; }
    // The current flipbook's background stack, else -1.
    int getBackgroundLayerStack() const;
    // Two or more layers still wait for their thumbnails.
    bool showBusyCursor() const;
    // A layer row's picture: background and indentation, thumbnail or drawn
    // name, overlays and lock, name, blend mode, current-row marks, dimmed
    // when hidden, selection frame and drop mark; or the dragged rows'
    // preview.  Null for a layer without a handle.  Reads only.
    // lockToggleShown: the row shows its lock toggle where the lock badge
    // goes, which then stays out of the picture.
    Image updateLayerItemImage(int stack, int layer, bool, bool, MOVE_LAYER_STATUS moving, bool preview,
                               bool selected, bool multiSelected, bool lockToggleShown = false);

    // ---- command bracketing ---------------------------------------------------
    // Around every layer command: the tools leave their problem modes first;
    // a transforming tool active before is started anew on the changed
    // layers after (unless the command asked not to restore it).
    void beforeCommand();
    void afterCommand();
    void setRestoreTool(bool restore) { m_restoreTool = restore; }

    // ---- performing ------------------------------------------------------------
    // Carries out the command on the listed layers (indices counted with
    // children) of the recorded stack (-2: the current one), which stays the
    // engine's current stack throughout; text: the RTF text of a new text
    // layer.  The drawing tools commit what they have pending first.  False,
    // with a logged reason, for a stack that does not exist, a layer index
    // outside the stack or a command the controller does not know.
    bool performLayerOperation(int command, const qo::vector<int>& layers, int stack, const qoString::IString& text);
    // Moves the dragged layers to the drop place the target and the status
    // give.  An empty list does nothing.
    void performReorderLayers(const qo::vector<int>& layers, int target, MOVE_LAYER_STATUS status);

    // The pane's multi-selection (false without a pane).
    bool onSelectMultiLayer(int index);
    bool onToggleSelected(int index, int stack);

    // The blend mode a blend-mode command sets; -1 for another command.
    static int blendModeOf(int command);
    // "Layer" or "Group" followed by the first number whose name the stack
    // does not use yet, the counter moving past it.  Both counters start at
    // 1 with each document, so a replay names as the recording did.
    qoString::IString getNewUniqueName(bool layer);
    void resetLayerCounter();
    // A layer just made in the shown stack gets its name by that rule, and
    // its drawn name; the same for every way a layer comes (the layer
    // command, a text layer, a kept paste or added image, a new document's
    // first layer).
    void nameNewLayer(int layer);

private:
    // A shown document's layers that still carry the engine's default name.
    void nameDefaultNamedLayers();
    TpLayerPaneController();
    ~TpLayerPaneController() override;

    int shownStack() const { return getLayerStack(); }
    // Records and performs the action.
    void record(qoAction* action);
    void recordOperation(int command, const qo::vector<int>& layers, int stack);
    void recordOperation(int command, const qo::vector<int>& layers);
    void hideSelected(bool hide);
    // The selection with a lone temporary layer replaced by the one below.
    qo::vector<int> selectionWithoutTempLayer();
    // OK to a warning of the merges; false when cancelled.
    static bool mergeConfirmed(bool hiddenOnly);
    // The deeper nesting a drop of these layers adds: their deepest child
    // group, plus 1 when any is a group.
    int addedGroupDepth(const qo::vector<int>& layers) const;
    bool withinNestingLimit(const qo::vector<int>& layers, int target, MOVE_LAYER_STATUS status) const;
    bool validOperation(int command, const qo::vector<int>& layers, int stack) const;
    void performValidOperation(int command, const qo::vector<int>& layers, int stack, const qoString::IString& text);
    // The shown stack changed: the pane reads it anew.
    void followShownStack();
    void refreshAfterRequest();
    static bool isKnownCommand(int command);
    void performAddLayer(int reference);
    void performAddGroup(int reference);
    void changeBlendMode(int mode, const qo::vector<int>& layers);
    void changeColourLabel(int label, const qo::vector<int>& layers);
    // A text layer of the RTF text, above the reference layer (inside it
    // when it is an expanded group), sized to its text and centred on the
    // canvas.  Nothing for a text that cannot be read.
    void addTextLayer(int recorded, const qoString::IString& rtf);
    // The current layer, when a text layer, keeps its pixels as a plain
    // layer's, as one undo step; another layer is left alone.
    void performRasterizeTextLayer();
    // Hidden content is cleared or deleted first; one undo step each.
    void performMergeWithBelow();
    void performMergeAll();
    // Whether a group enclosing the layer is locked.
    static bool isInLockedGroup(int layer, int stack);
    // Makes the four menus for the mode, once; forgetting them has them
    // made anew.
    void createMMs();
    void createLayerMM();
    void forgetMMs();
    enum CachedImage : int {
        k3DOverlay, kTextOverlay, kLockOverlay, kLockTransparencyOverlay, kLockAndTransparencyOverlay, kLayerBg,
        kLeftShadow, kGroupMark, kLockOverlayDisabled, kReorderBg, kCurrentRowMark, kCachedImageCount
    };
    Image cached(CachedImage which);
    int rowWidthOrDefault() const { return m_rowWidth > 0 ? m_rowWidth : 172; }
    // The text drawn black into an image of width by the rows' text height,
    // cut with "..." until it fits.
    Image renderFittedText(int width, const qoString::IString& text) const;
    // Debug builds stop where a layer command or a row's drawing comes from
    // off the GUI thread, which the pane and the engine's stacks live on.
    static void assertGuiThread();
    // The menu's choice; 0 and below: none.
    static int runMM(TpMarkingMenu& menu, float x, float y, bool preview);
    // The reference layer of an add: the recorded one, or for a negative one
    // the topmost layer.
    int referenceLayer(int recorded) const;
    // The drop place of a reorder: the group (null: top level) and the
    // position in it.
    void dropPlace(const qo::vector<int>& layers, int target, MOVE_LAYER_STATUS status, void*& group,
                   int& position) const;

    int m_layerCounter = 1;
    int m_groupCounter = 1;
    TpLayerPaneView* m_pane = nullptr;
    int m_blockCount = 0;
    int m_shownStack = -1;
    bool m_animation = false;
    bool m_clearSelection = false;
    bool m_duplicating = false;
    bool m_opacityDrag = false;
    bool m_restoreTool = true;
    int m_rememberedTool = -1;    // the tool active at beforeCommand, -1 outside a command
    bool m_restartRemembered = false;
    qo::vector<void*> m_storedSelection;
    TpPaneShowWait m_showWait;
    qo::vector<float> m_startOpacities;
    std::unique_ptr<TpMarkingMenu> m_layerMM;
    std::unique_ptr<TpMarkingMenu> m_textLayerMM;
    std::unique_ptr<TpMarkingMenu> m_backgroundMM;    // none in a flipbook
    std::unique_ptr<TpMarkingMenu> m_colorLabelMM;
    bool m_menusMade = false;
    int m_scale = 1;
    int m_rowWidth = -1;
    std::array<Image, kCachedImageCount> m_images;
    qoRTB::SignalClient m_documents;
    qoRTB::SignalClient m_labels;
    qoRTB::SignalClient m_shutdown;
    std::unique_ptr<qoRTB::SignalClient> m_flipbook;
};
