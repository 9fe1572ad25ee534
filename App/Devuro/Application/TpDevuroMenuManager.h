#pragma once

#include "qoIString.h"

// The platform-neutral handler behind every menu item, also reached by
// command dispatch: handlers (on…) carry an item out, mostly by handing an
// action to the playback manager; enabling tests (can…) and state tests
// (is…, the check marks) answer the menu bar.  A handler whose document,
// tool, controller or view is missing does nothing, and one refused by its
// own test does nothing either, so that a stale menu or a hotkey cannot start
// an operation in the wrong state.  The application makes one after the
// hotkeys are loaded.  Main thread only.
class TpDevuroMenuManager
{
public:
    TpDevuroMenuManager();
    virtual ~TpDevuroMenuManager();

    // ---- file ---------------------------------------------------------------
    // With skipClosePrompt the open document is not asked about.
    void onFileNew(bool skipClosePrompt);
    void onFileNewFlipBook();
    void onFileNewFlipBookFromImageSequence();
    void onFileOpen();
    // The main window's Close: after the save question the document gives way
    // to a new empty one (the program has no state without a window).
    void onFileClose();
    void onFileSave();
    void onFileSaveAs();
    void onFileSaveCopyAs();
    // Opens the document's own file again, after asking.
    void onFileRevert();
    void onFileAddImage();
    void onFileAddImagesAsFrames();
    void onFilePageSetup();
    void onFilePrint();
    void onFileSendMail();
    // Quits through the window controller's save prompts.
    void onFileExit();
    void onFileExportAllFrames();
    void onFileExportAsAnimation();
    void onFileExportCurrentFrame();
    void onFileExportFlipBook();
    void onLoadBrushPresets();
    void onExportBrushPresets();
    void onShowGodUI();
    // A layered TIFF copy of the current document in the exchange folder of
    // the design program, its own name and dirty state unchanged; the copy's
    // path, empty without a document or an exchange folder, or when the copy
    // failed.
    qoString::IString saveAsTmpTiffFile();

    // The menu bar's items wait while the engine is in a brush stroke: here
    // they can be reached with the pen button still held, and an undo in
    // the middle of a stroke would leave the engine in it.
    bool isMenuBarBlocked() const;

    // ---- edit ---------------------------------------------------------------
    void onEditUndo();
    void onEditRedo();
    void onEditCut();
    void onEditCopy();
    void onEditCopyMerged();
    void onEditPaste();
    void onEditClear();
    void onEditSelectAll();
    void onEditDeselect();
    // Inverting a full selection deselects.
    void onEditInvertSelection();
    void onEditPenPressureRange();
    void onPreferences();

    // ---- image and layer ----------------------------------------------------
    void onImageSize();
    void onCanvasSize();
    // Crops the canvas to the selection.
    void onImageCrop();
    // Toggles the crop tool.
    void onImageTransformCrop();
    void onImageRotateLeft();
    void onImageRotateRight();
    void onImageFlip();
    void onImageMirror();
    void onLayerFlip();
    void onLayerMirror();
    void onImageColorBC();
    void onImageColorHS();
    void onImageColorBalance();
    void onImageColorGrayscale();
    void onImageColorInvert();
    // With the symmetry tool on, flips the axis; otherwise starts the tool
    // with this axis alone.
    void onToggleXSymmetry();
    void onToggleYSymmetry();
    void onToggleRadialSymmetry();

    // ---- window: each toggles one panel, pad or window ------------------------
    void onWindowToolBar();
    void onWindowZavedu();
    void onWindowColorPuck();
    void onWindowBrushPuck();
    void onWindowLayerEditor();
    void onWindowColorEditor();
    void onWindowBrushPalette();
    void onWindowBrushLibrary();
    void onWindowTavixLibrary();
    void onWindowAnimationTimeline();
    // Panes and windows back to their default layout.
    void onWindowDefaultLayout();

    // ---- help ---------------------------------------------------------------
    void onHelpContents();
    void onHelpQuickTour();
    void onHelpBannerNews();
    void onHelpIndex();
    void onHelpKeyboardShortcuts();
    void onHelpWhatsNew();
    void onHelpSupportCenter();
    void onHelpWebHome();
    void onHelpNews();
    void onHelpAskQuestions();
    void onHelpAboutTavix();
    void onHelpReportBug();
    void onHelpBetaCommunity();
    void onHelpArea();
    void onHelpDesignCommunity();
    void onHelpAbout();
    void onHelpCheckForUpdates();
    void onHelpUpdates();

    // ---- action recording, prototype and debug --------------------------------
    void onActionStartRecording();
    // Stops a playback, else the recording; ends a looped playback.
    void onActionStop();
    // Plays the recording the loop count of times, at the playback speed.
    void onActionPlayback();
    void onActionSaveRecording();
    void onActionLoadRecording();
    void onActionLoopParameters();
    void onPrototypeNewFromTemplate();
    void onPrototypeToggleCoords();
    void onPrototypeToggleHotspots();
    void onPrototypeTogglePresentationMode();
    void onDebugDumpMemory();
    void onDebugPaintCoreInfo();
    void onDebugTracePersistentDataIO();

    // ---- enabling tests -------------------------------------------------------
    // There is a document.
    bool canPreferences() const;
    bool canFileSaveAs() const;
    bool canFileSaveCopyAs() const;
    bool canDoSymmetry() const;
    bool canShowZavedu() const;
    bool canShowToolbar() const;
    bool canShowBrushPalette() const;
    bool canShowLayerEditor() const;
    bool canShowColorPuck() const;
    bool canShowBrushPuck() const;
    bool canShowTavixLibrary() const;
    bool canShowColorEditor() const;
    bool canResetLayout() const;
    // Dirty, or never saved.
    bool canFileSave() const;
    // Dirty and saved before.
    bool canFileRevert() const;
    bool canFileAddImage() const;
    bool canFileAddImagesAsFrames() const;
    // A document that is not a flipbook.
    bool canPageSetup() const;
    bool canPrint() const;
    bool canImageCrop() const;
    bool canImageSize() const;
    bool canCanvasSize() const;
    bool canImageRotateLeft() const;
    bool canImageRotateRight() const;
    bool canImageVerticalFlip() const;
    bool canImageMirror() const;
    bool canFileSendMail() const;
    // A flipbook.
    bool canExport() const;
    bool isAnimationTimelineEnable() const;
    bool shouldShowFileExportMenuItem() const;
    bool shouldShowAnimationTimelineMenuItem() const;
    bool canEditUndo() const;
    bool canEditRedo() const;
    // A selection to copy; unless allowMultipleLayers, one layer selected.
    bool canEditCopy(bool allowMultipleLayers) const;
    bool canEditCut() const;
    bool canEditDeselect() const;
    bool canEditInvertSelection() const;
    bool canEditCopyMerged() const;
    bool canImageCropToSelection() const;
    bool canEditPaste() const;
    bool canEditSelectAll() const;
    bool canEditClear() const;
    bool canImageColorAdjust() const;
    bool canDeleteLayer() const;
    bool canMergeLayerWithBelow() const;
    bool canMergeAll() const;
    bool canEditTextLayer() const;
    bool canActionStartRecording() const;
    bool canActionLoadRecording() const;
    bool canActionStop() const;
    bool canActionPlayback() const;
    bool canActionSaveRecording() const;
    // The pen pressure dialog and the about box, once the dialogs are up.
    bool canEditPenPressureRange() const;
    bool canHelpAbout() const;
    // Help items that open a topic of the help book, a web link, or the
    // update check: off while there is nothing to open or check.
    bool canHelpTopic() const;
    bool canHelpWebLink(const wchar_t* key) const;
    bool canHelpCheckForUpdates() const;

    // ---- state tests ----------------------------------------------------------
    bool isXSymmetryON() const;
    bool isYSymmetryON() const;
    bool isRadialSymmetryON() const;
    bool isWindowToolBarToggle() const;
    bool isWindowLayerEditorToggle() const;
    bool isWindowBrushPaletteToggle() const;
    bool isWindowBrushLibraryToggle() const;
    bool isAnimationTimelineOpen() const;
    bool isWindowZaveduToggle() const;
    bool isWindowColorPuckToggle() const;
    bool isWindowBrushPuckToggle() const;
    bool isWindowColorEditorToggle() const;
    bool isWindowTavixLibraryToggle() const;
    bool isPrototypeToggleCoords() const;
    bool isPrototypeToggleHotspots() const;
    bool isPrototypeTogglePresentationMode() const;
    bool isDebugTracePersistentDataIO() const;

private:
    // The current layer is active, not locked and not a text layer.
    bool currentLayerTakesPixels() const;
    // The export options of the whole flipbook, as the export items start.
    void exportFrames(int type, bool currentFrameOnly);
};
