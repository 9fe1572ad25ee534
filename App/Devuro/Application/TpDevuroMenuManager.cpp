/*
 * Carries out the menu items and answers whether they are enabled or ticked. The on... methods
 * either hand a named action to ActionsPort or call another port directly; the can... methods test
 * the document, layer, tools and windows; the is... methods mostly read a state back from a port.
 * The current document is looked up afresh when needed and may be null. Many commands leave the
 * problem modes before they hand over their action, and some repeat their enabling test first. The
 * playback items share the loop count, speed and stop flag kept at the top.
 */
#include "TpDevuroMenuManager.h"

#include "ActionsPort.h"
#include "BrushWindowsPort.h"
#include "CanvasViewPort.h"
#include "ColourPort.h"
#include "DocumentsPort.h"
#include "EnginePort.h"
#include "GuideToolsPort.h"
#include "IKWUtil.h"
#include "NetworkPort.h"
#include "OnCanvasPort.h"
#include "PanesPort.h"
#include "PreferencesDialogPort.h"
#include "SelectionToolsPort.h"
#include "ToolsPort.h"
#include "TpClipboard.h"
#include "TpMailManager.h"
#include "TpPreferences.h"
#include "TpPrintManager.h"
#include "TpWeb.h"
#include "WindowsPort.h"
#include "qoExportOptions.h"
#include "qoHelp.h"
#include "qoPathText.h"
#include "qoPersistentData.h"
#include "qoUserPreferenceTypes.h"

namespace {

// The Action menu's playback settings, for the whole run.
int m_loopCount = 1;
float m_playbackSpeed = 1.0f;
// Set by onActionStop() and read between passes by onActionPlayback(), so that a stop ends the
// whole loop and not just the current pass.
bool m_stopLoop = false;

constexpr int kBrushTool = 0;
constexpr int kTransformLayerTool = 4;
constexpr int kSymmetryTool = 13;
constexpr int kSelectNewTool = 29;
constexpr int kCropTool = 31;
constexpr int kQuickTransformTool = 32;

// Analytics of the file events: a new file of a devuro or a flipbook.
constexpr int kNewFileEvent = 1;
constexpr int kDevuroFile = 0;
constexpr int kFlipbookFile = 1;

// The reset type of the Window menu's default layout.
constexpr unsigned int kResetWindowLayout = 16;

// Values given in the action's braces have no names, so their order carries the meaning. In
// TpFileNewAction the first is true for a flipbook and the second skips the close prompt; swapping
// them would still compile.
void hand(TpActionDescriptor action)
{
    tpPort<ActionsPort>().addAction(action);
}

// Where a command calls this before its document test, the tool state may change even though the
// command then does nothing. Commands that test first leave the tools alone when they refuse.
void leaveProblemModes()
{
    tpPort<ToolsPort>().exitProblemModes(true);
}

DocumentsPort::Document* document()
{
    // Asks the port on each call instead of keeping a pointer, so that a change of document
    // between two commands is noticed. The result must be tested for null.
    return tpPort<DocumentsPort>().currentDevuroDocument();
}

bool hasDocument()
{
    return document() != nullptr;
}

bool isFlipbook()
{
    // No document also gives false, so !isFlipbook() alone does not prove that there is a
    // document. hasPlainDocument() tests both.
    DocumentsPort::Document* current = document();
    return current && current->isFlipbook();
}

// The panes' windows and the dialogs are up; until then their items are off,
// not silent.
bool hasWindows()
{
    return TpServiceRegistry::theOne().has<WindowsPort>();
}

// A document that is not a flipbook: the whole-image operations.
bool hasPlainDocument()
{
    return hasDocument() && !isFlipbook();
}

void openWebLink(const wchar_t* key)
{
    TpWeb::makeMeTheOne()->openBrowserAt(qoString::IString(key));
}

void showHelpTopic(const wchar_t* topic)
{
    qoHelp::makeMeTheOne()->showHelpTopic(qoString::IString(topic));
}

void togglePane(PanesPort::Pane pane)
{
    // The port's own answer decides, not a flag kept here, so a pane that was closed some other
    // way is shown again by the next toggle.
    PanesPort& panes = tpPort<PanesPort>();
    if (panes.isVisible(pane))
        panes.hide(pane);
    else
        panes.show(pane);
}

void toggleBrushWindow(BrushWindowsPort::Window window)
{
    BrushWindowsPort& windows = tpPort<BrushWindowsPort>();
    if (windows.isVisible(window))
        windows.hide(window);
    else
        windows.show(window);
}

enum class Axis { kX, kY, kRadial };

// With the symmetry tool on, flips the axis; else starts it with that axis
// alone.
void toggleSymmetry(Axis axis)
{
    ToolsPort& tools = tpPort<ToolsPort>();
    GuideToolsPort& symmetry = tpPort<GuideToolsPort>();
    if (!tools.hasTool(kSymmetryTool))
        return;
    leaveProblemModes();
    if (!hasDocument())
        return;
    // Asked only after leaveProblemModes(), which may itself change the active tool.
    if (tools.isToolActive(kSymmetryTool)) {
        // Only the chosen axis changes, so several can be on together. Turning the last one off
        // does not switch the tool off here.
        switch (axis) {
        case Axis::kX:
            symmetry.setXSymmetry(!symmetry.isXSymmetry());
            break;
        case Axis::kY:
            symmetry.setYSymmetry(!symmetry.isYSymmetry());
            break;
        case Axis::kRadial:
            symmetry.setRadialSymmetry(!symmetry.isRadialSymmetry());
            break;
        }
        return;
    }
    // All three are written before initTool(), so that an axis left over from the last use does
    // not come back with the new one. Axis::kY gives false, true, false.
    symmetry.setLastXSymmetry(axis == Axis::kX);
    symmetry.setLastYSymmetry(axis == Axis::kY);
    symmetry.setLastRadialSymmetry(axis == Axis::kRadial);
    tools.initTool(kSymmetryTool);
}

// The symmetry axes follow the canvas once it turned.
void refreshSymmetry()
{
    // Call this after the rotation has been handed over, so that the axes are updated for the
    // turned canvas. With the symmetry tool off there is nothing to update.
    if (tpPort<ToolsPort>().isToolActive(kSymmetryTool))
        tpPort<GuideToolsPort>().updateSymmetry(true);
}

// The export options as a TpFileExportAction carries them.
TpActionDescriptor exportAction(const qoExportOptions& options)
{
    TpActionDescriptor action{"TpFileExportAction", {}};
    action.properties = {
        {"startFrame", options.m_startFrame},
        {"endFrame", options.m_endFrame},
        {"type", int(options.m_type)},
    };
    // Each layer gets its own "layerName" entry, so the name repeats in the list and the order of
    // the layers is kept. With no layer names there is no such entry at all.
    for (int i = 0; i < options.m_layerNames.size(); ++i) {
        // Building a std::string from a null pointer is undefined, so a null name becomes an empty
        // one.
        const char* name = options.m_layerNames[i].asUTF8();
        action.properties.push_back({"layerName", std::string(name ? name : "")});
    }
    action.properties.push_back({"width", options.m_width});
    action.properties.push_back({"height", options.m_height});
    action.properties.push_back({"frameRate", options.m_frameRate});
    action.properties.push_back({"loop", options.m_loop});
    action.properties.push_back({"includeBackgroundColor", options.m_includeBackgroundColor});
    return action;
}

} // namespace

TpDevuroMenuManager::TpDevuroMenuManager() = default;
TpDevuroMenuManager::~TpDevuroMenuManager() = default;

// ---- file -------------------------------------------------------------------

void TpDevuroMenuManager::onFileNew(bool skipClosePrompt)
{
    leaveProblemModes();
    hand({"TpFileNewAction", {false, skipClosePrompt}});
    // hand() gives no result, so this event counts the request and not a file known to have been
    // made.
    tpPort<NetworkPort>().fileEvent(kNewFileEvent, kDevuroFile, 0, 0, 0);
}

void TpDevuroMenuManager::onFileNewFlipBook()
{
    leaveProblemModes();
    hand({"TpFileNewAction", {true, false}});
    tpPort<NetworkPort>().fileEvent(kNewFileEvent, kFlipbookFile, 0, 0, 0);
}

void TpDevuroMenuManager::onFileNewFlipBookFromImageSequence()
{
    leaveProblemModes();
    // True starts a new flipbook from the images; onFileAddImagesAsFrames() hands over the same
    // action with false.
    hand({"TpImportImagesAction", {true}});
    tpPort<NetworkPort>().fileEvent(kNewFileEvent, kFlipbookFile, 0, 0, 0);
}

void TpDevuroMenuManager::onFileClose()
{
    leaveProblemModes();
    // Closing is done as a new plain file with the close prompt kept: the same action as
    // onFileNew(false), but without the new-file event.
    hand({"TpFileNewAction", {false, false}});
}

void TpDevuroMenuManager::onFileOpen()
{
    leaveProblemModes();
    hand({"TpOpenFileAction", {}});
}

void TpDevuroMenuManager::onFileSave()
{
    leaveProblemModes();
    hand({"TpSaveFileAction", {}});
}

void TpDevuroMenuManager::onFileSaveAs()
{
    leaveProblemModes();
    hand({"TpSaveFileAsAction", {}});
}

void TpDevuroMenuManager::onFileSaveCopyAs()
{
    leaveProblemModes();
    // The same action as for Save As; the saveAsCopy property is all that tells the two apart.
    TpActionDescriptor action{"TpSaveFileAsAction", {}};
    action.properties = {{"saveAsCopy", true}};
    hand(action);
}

void TpDevuroMenuManager::onFileRevert()
{
    leaveProblemModes();
    DocumentsPort::Document* current = document();
    if (!current)
        return;
    TpActionDescriptor action{"TpOpenFileAction", {}};
    // Reverting means opening the document's own path again. canFileRevert() enables the item only
    // for a changed document that has a path.
    action.properties = {{"fileToOpen", qoOS::toUTF8(current->filePath())}};
    hand(action);
}

void TpDevuroMenuManager::onFileAddImage()
{
    ToolsPort& tools = tpPort<ToolsPort>();
    // The transform command runs under the quick transform.
    const int current = tools.currentTool();
    // Only the two transform tools are baked down. Any other current tool is left as it is, since
    // this command does not call leaveProblemModes().
    if (current == kTransformLayerTool || current == kQuickTransformTool)
        tools.bakeDown(current, true);
    tpPort<NetworkPort>().addImageEvent();
    tpPort<DocumentsPort>().onAddImage();
}

void TpDevuroMenuManager::onFileAddImagesAsFrames()
{
    leaveProblemModes();
    hand({"TpImportImagesAction", {false}});
}

void TpDevuroMenuManager::onFilePageSetup()
{
    // Tested before leaveProblemModes(), so that without a plain document the command has no side
    // effect on the tools.
    if (!hasPlainDocument())
        return;
    leaveProblemModes();
    TpPrintManager::theOne()->onPageSetup();
}

void TpDevuroMenuManager::onFilePrint()
{
    if (!hasPlainDocument())
        return;
    leaveProblemModes();
    TpPrintManager::theOne()->onPrint(nullptr);
}

void TpDevuroMenuManager::onFileSendMail()
{
    if (!canFileSendMail())
        return;
    leaveProblemModes();
    TpMailManager::makeMeTheOne()->sendCurrentDevuro();
}

void TpDevuroMenuManager::onFileExit()
{
    leaveProblemModes();
    tpPort<DocumentsPort>().closeWindow();
}

void TpDevuroMenuManager::exportFrames(int type, bool currentFrameOnly)
{
    leaveProblemModes();
    if (!isFlipbook())
        return;
    DocumentsPort::Document* flipbook = document();
    qoExportOptions options;
    // Frames count from 1 and both ends are included: all of a 24-frame flipbook is 1 to 24, the
    // current frame 7 alone is 7 to 7. Size and frame rate are not set here and keep the defaults
    // of qoExportOptions.
    options.m_startFrame = currentFrameOnly ? flipbook->getActiveFrame() : 1;
    options.m_endFrame = currentFrameOnly ? flipbook->getActiveFrame() : flipbook->getFrameNumber();
    options.m_type = qoExportOptions::exportType(type);
    hand(exportAction(options));
}

void TpDevuroMenuManager::onFileExportAllFrames()
{
    exportFrames(qoExportOptions::kPNGSequence, false);
}

void TpDevuroMenuManager::onFileExportAsAnimation()
{
    exportFrames(qoExportOptions::kMP4, false);
}

void TpDevuroMenuManager::onFileExportCurrentFrame()
{
    exportFrames(qoExportOptions::kTIFF, true);
}

void TpDevuroMenuManager::onFileExportFlipBook()
{
    leaveProblemModes();
    if (!isFlipbook())
        return;
    DocumentsPort::Document* flipbook = document();
    qoExportOptions options;
    options.m_startFrame = 1;
    options.m_endFrame = flipbook->getFrameNumber();
    options.m_type = qoExportOptions::kPNGSequence;
    // The size and rate come from the flipbook before the dialog opens, so that it starts from the
    // document's real values. When the dialog answers false, nothing is exported.
    flipbook->getFrameSize(options.m_width, options.m_height);
    options.m_frameRate = flipbook->getFramePerSecond();
    if (tpPort<WindowsPort>().showFlipBookExportDialog(options))
        hand(exportAction(options));
}

void TpDevuroMenuManager::onLoadBrushPresets()
{
    tpPort<DocumentsPort>().loadBrushPresets();
}

void TpDevuroMenuManager::onExportBrushPresets()
{
    tpPort<DocumentsPort>().exportBrushPresets();
}

void TpDevuroMenuManager::onShowGodUI()
{
    tpPort<BrushWindowsPort>().showGodUI();
}

qoString::IString TpDevuroMenuManager::saveAsTmpTiffFile()
{
    // This variable hides the document() helper inside the function, hence the direct call to the
    // port. An empty result covers no document, no exchange file name and a failed save alike, so
    // the caller, such as TpDesignHandOff::handOff(), has a single test to make.
    DocumentsPort::Document* document = tpPort<DocumentsPort>().currentDevuroDocument();
    if (!document)
        return qoString::IString();
    const qoString::IString path = IKWUtil::tmpFilenameExchanging(document->filePath());
    if (path.isEmpty() || !document->saveCopyTo(path, true))
        return qoString::IString();
    return path;
}

// ---- edit -------------------------------------------------------------------

bool TpDevuroMenuManager::isMenuBarBlocked() const
{
    return tpPort<EnginePort>().InBrushStroke();
}

void TpDevuroMenuManager::onEditUndo()
{
    hand({"TpUndoAction", {}});
    // The tools are told after the action has been handed over; redo keeps the same order.
    tpPort<ToolsPort>().onUndo();
}

void TpDevuroMenuManager::onEditRedo()
{
    hand({"TpRedoAction", {}});
    tpPort<ToolsPort>().onRedo();
}

void TpDevuroMenuManager::onEditCut()
{
    hand({"TpCutAction", {}});
}

void TpDevuroMenuManager::onEditCopy()
{
    // True copies from the layer and false, as in onEditCopyMerged(), copies merged; the action is
    // the same.
    hand({"TpCopyAction", {true}});
}

void TpDevuroMenuManager::onEditCopyMerged()
{
    hand({"TpCopyAction", {false}});
}

void TpDevuroMenuManager::onEditPaste()
{
    EnginePort& engine = tpPort<EnginePort>();
    // Tested before any tool is touched, so that an inactive or locked layer leaves the tools as
    // they were. canEditPaste() asks for more: an image on the clipboard, no text layer and no
    // active gradient fill.
    if (!engine.isLayerActive(-2, -2) || engine.isLayerLocked(-2, -2))
        return;
    ToolsPort& tools = tpPort<ToolsPort>();
    tools.deactivateShapeTools();
    if (!tools.hasTool(kTransformLayerTool))
        return;
    // Read after deactivateShapeTools(), which may have changed the current tool. A transform
    // still running is baked down before the paste begins; it can show up under either of the two
    // ids.
    const int current = tools.currentTool();
    if (current == kTransformLayerTool || current == kQuickTransformTool)
        tools.bakeDown(current, true);
    tools.onPaste();
}

void TpDevuroMenuManager::onEditClear()
{
    hand({"TpClearAction", {}});
}

void TpDevuroMenuManager::onEditSelectAll()
{
    tpPort<ToolsPort>().deactivateShapeTools();
    tpPort<SelectionToolsPort>().onSelectAll();
}

void TpDevuroMenuManager::onEditDeselect()
{
    if (!canEditDeselect())
        return;
    tpPort<ToolsPort>().deactivateShapeTools();
    tpPort<SelectionToolsPort>().onDeselect();
}

void TpDevuroMenuManager::onEditInvertSelection()
{
    // Inverting a full selection would leave nothing selected, so it is turned into a deselect.
    // onEditDeselect() makes its own test and may still do nothing.
    if (tpPort<EnginePort>().isSelectedAll()) {
        onEditDeselect();
        return;
    }
    tpPort<SelectionToolsPort>().onInvertSelection();
}

void TpDevuroMenuManager::onEditPenPressureRange()
{
    tpPort<WindowsPort>().showPenPressureDialog();
}

void TpDevuroMenuManager::onPreferences()
{
    // Any capture mode other than 0 blocks the dialog, and the warning is shown in its place.
    if (tpPort<ToolsPort>().getCaptureMode() != 0) {
        tpPort<BrushWindowsPort>().quitCaptureWarning(4);
        return;
    }
    tpPort<PreferencesDialogPort>().showDialog();
}

// ---- image and layer --------------------------------------------------------

void TpDevuroMenuManager::onImageSize()
{
    if (hasPlainDocument())
        tpPort<DocumentsPort>().onImageSize();
}

void TpDevuroMenuManager::onCanvasSize()
{
    if (hasPlainDocument())
        tpPort<DocumentsPort>().onCanvasSize();
}

void TpDevuroMenuManager::onImageCrop()
{
    // The same test as canImageCropToSelection(): the crop needs a selection with a real mask.
    // canImageCrop() asks only for a plain document and so matches onImageTransformCrop() instead.
    if (isFlipbook() || !canEditCopyMerged())
        return;
    tpPort<SelectionToolsPort>().onCrop();
}

void TpDevuroMenuManager::onImageTransformCrop()
{
    if (!hasPlainDocument())
        return;
    ToolsPort& tools = tpPort<ToolsPort>();
    // The command works as a toggle. Called again while cropping, it goes to the brush tool,
    // whatever tool was in use before the crop.
    if (tools.currentTool() == kCropTool) {
        tools.activateTool(kBrushTool);
        return;
    }
    // Shape tools, modeless tools and problem modes are all left before the crop tool starts, so
    // that it does not begin on top of one of them.
    tools.deactivateShapeTools();
    tools.exitModalessTools();
    leaveProblemModes();
    tools.activateTool(kCropTool);
}

void TpDevuroMenuManager::onImageRotateLeft()
{
    if (!hasPlainDocument())
        return;
    leaveProblemModes();
    // The value is the direction: false turns left, true turns right.
    hand({"TpRotateAction", {false}});
    refreshSymmetry();
}

void TpDevuroMenuManager::onImageRotateRight()
{
    if (!hasPlainDocument())
        return;
    leaveProblemModes();
    hand({"TpRotateAction", {true}});
    refreshSymmetry();
}

void TpDevuroMenuManager::onImageFlip()
{
    if (!hasPlainDocument())
        return;
    leaveProblemModes();
    // The first value is true for a flip and false for a mirror; the second is true for the layer
    // alone and false for the whole image. So this is {true, false}, and onLayerMirror() hands
    // over {false, true}.
    hand({"TpFlipAction", {true, false}});
}

void TpDevuroMenuManager::onImageMirror()
{
    if (!hasPlainDocument())
        return;
    leaveProblemModes();
    hand({"TpFlipAction", {false, false}});
}

void TpDevuroMenuManager::onLayerFlip()
{
    // There is no hasPlainDocument() test here: the limit to plain documents holds for the whole
    // image, and a layer may be flipped in a flipbook too.
    leaveProblemModes();
    hand({"TpFlipAction", {true, true}});
}

void TpDevuroMenuManager::onLayerMirror()
{
    leaveProblemModes();
    hand({"TpFlipAction", {false, true}});
}

void TpDevuroMenuManager::onImageColorBC()
{
    // The five colour items number their events 0 to 4. Items 0 to 2 go on to DocumentsPort, while
    // 3 and 4 hand over an action directly.
    tpPort<NetworkPort>().adjustEvent(0);
    tpPort<DocumentsPort>().onImageColorBC();
}

void TpDevuroMenuManager::onImageColorHS()
{
    tpPort<NetworkPort>().adjustEvent(1);
    tpPort<DocumentsPort>().onImageColorHS();
}

void TpDevuroMenuManager::onImageColorBalance()
{
    tpPort<NetworkPort>().adjustEvent(2);
    tpPort<DocumentsPort>().onImageColorBalance();
}

void TpDevuroMenuManager::onImageColorGrayscale()
{
    leaveProblemModes();
    tpPort<NetworkPort>().adjustEvent(3);
    // The first value picks the adjustment and is the same number as in the event above: 3 for
    // grayscale, 4 for invert. The two numbers have to be changed together.
    hand({"TpImageColorAction", {3, 0.0, 0.0, 0.0, false}});
}

void TpDevuroMenuManager::onImageColorInvert()
{
    leaveProblemModes();
    tpPort<NetworkPort>().adjustEvent(4);
    hand({"TpImageColorAction", {4, 0.0, 0.0, 0.0, false}});
}

void TpDevuroMenuManager::onToggleXSymmetry()
{
    toggleSymmetry(Axis::kX);
}

void TpDevuroMenuManager::onToggleYSymmetry()
{
    toggleSymmetry(Axis::kY);
}

void TpDevuroMenuManager::onToggleRadialSymmetry()
{
    toggleSymmetry(Axis::kRadial);
}

// ---- window -----------------------------------------------------------------

void TpDevuroMenuManager::onWindowToolBar()
{
    togglePane(PanesPort::kToolPane);
}

void TpDevuroMenuManager::onWindowZavedu()
{
    CanvasViewPort& view = tpPort<CanvasViewPort>();
    if (!view.hasZavedu())
        return;
    // Only the nub state is reversed. Full screen and handedness are read and passed on unchanged,
    // because the action carries all three values and would otherwise alter them as well.
    const bool showNub = !view.isNub();
    const bool fullScreen = tpPort<DocumentsPort>().isFullScreen();
    const bool leftHanded = view.isLeftHanded();
    hand({"TpNubAction", {showNub, fullScreen, leftHanded}});
}

void TpDevuroMenuManager::onWindowColorPuck()
{
    tpPort<OnCanvasPort>().toggleColorPuck();
}

void TpDevuroMenuManager::onWindowBrushPuck()
{
    tpPort<ToolsPort>().toggleBrushPuck();
}

void TpDevuroMenuManager::onWindowLayerEditor()
{
    togglePane(PanesPort::kLayerPane);
}

void TpDevuroMenuManager::onWindowColorEditor()
{
    ColourPort& colour = tpPort<ColourPort>();
    const bool* system = qoUserPreferenceBool::sGet(TpPreferences::kUseSystemColorEditor);
    // sGet() can give null, which counts as false here, so the program's own colour editor is used
    // when the preference cannot be read.
    if (system && *system) {
        if (colour.isSystemColorEditorVisible())
            colour.hideSystemColorEditor();
        else
            colour.showSystemColorEditor();
        // The system editor and the program's own are toggled apart. After the preference changes,
        // this command no longer reaches the editor of the other kind, even if it is still open.
        return;
    }
    if (colour.isColorEditorVisible())
        colour.hideColorEditor();
    else
        colour.onShowColorEditor();
}

void TpDevuroMenuManager::onWindowBrushPalette()
{
    toggleBrushWindow(BrushWindowsPort::kBrushPalette);
}

void TpDevuroMenuManager::onWindowBrushLibrary()
{
    toggleBrushWindow(BrushWindowsPort::kBrushLibrary);
}

void TpDevuroMenuManager::onWindowTavixLibrary()
{
    ColourPort& colour = tpPort<ColourPort>();
    if (colour.isTavixLibraryVisible())
        colour.hideTavixLibrary();
    else
        colour.showTavixLibrary();
}

void TpDevuroMenuManager::onWindowAnimationTimeline()
{
    togglePane(PanesPort::kTimeline);
}

void TpDevuroMenuManager::onWindowDefaultLayout()
{
    NetworkPort& analytics = tpPort<NetworkPort>();
    // Keeps the reset's own changes out of the analytics. The earlier state is put back rather
    // than plain false, so analytics that were already suspended stay so afterwards.
    const bool wasSuspended = analytics.suspendAnalytics(true);
    qoPersistentData::reset(qoPersistentData::PrefResetType(kResetWindowLayout), true);
    analytics.suspendAnalytics(wasSuspended);
}

// ---- help -------------------------------------------------------------------

void TpDevuroMenuManager::onHelpContents()
{
    tpPort<NetworkPort>().helpEvent(0);
    openWebLink(TpWeb::HELP_LINK);
}

void TpDevuroMenuManager::onHelpQuickTour()
{
    tpPort<NetworkPort>().openTutorials();
}

void TpDevuroMenuManager::onHelpBannerNews()
{
    tpPort<NetworkPort>().openNews();
}

void TpDevuroMenuManager::onHelpIndex()
{
    qoHelp::makeMeTheOne()->showHelpIndex();
}

void TpDevuroMenuManager::onHelpKeyboardShortcuts()
{
    showHelpTopic(L"Help_Hotkeys");
}

void TpDevuroMenuManager::onHelpWhatsNew()
{
    showHelpTopic(L"Help_TopicWhatsNew");
}

void TpDevuroMenuManager::onHelpSupportCenter()
{
    openWebLink(L"support");
}

void TpDevuroMenuManager::onHelpWebHome()
{
    openWebLink(L"home");
    tpPort<NetworkPort>().helpEvent(3);
}

void TpDevuroMenuManager::onHelpNews()
{
    openWebLink(L"news");
    tpPort<NetworkPort>().helpEvent(2);
}

void TpDevuroMenuManager::onHelpAskQuestions()
{
    openWebLink(L"ask questions");
    tpPort<NetworkPort>().helpEvent(1);
}

void TpDevuroMenuManager::onHelpAboutTavix()
{
    openWebLink(L"about tavix");
}

void TpDevuroMenuManager::onHelpReportBug()
{
    openWebLink(L"bug");
}

void TpDevuroMenuManager::onHelpBetaCommunity()
{
    openWebLink(L"beta");
}

void TpDevuroMenuManager::onHelpArea()
{
    openWebLink(L"area");
}

void TpDevuroMenuManager::onHelpDesignCommunity()
{
    openWebLink(L"design");
}

void TpDevuroMenuManager::onHelpAbout()
{
    tpPort<NetworkPort>().dataCollectEvent(4);
    tpPort<WindowsPort>().showAboutBox();
}

void TpDevuroMenuManager::onHelpCheckForUpdates()
{
    NetworkPort& network = tpPort<NetworkPort>();
    network.helpEvent(4);
    // The same test as canHelpCheckForUpdates(). The help event above is sent even when there is
    // no updater to ask.
    if (network.hasAutoUpdate())
        network.manuallyCheckForUpdates();
}

void TpDevuroMenuManager::onHelpUpdates() {}

// ---- action recording, prototype and debug ----------------------------------

void TpDevuroMenuManager::onActionStartRecording()
{
    tpPort<ActionsPort>().startRecording();
}

void TpDevuroMenuManager::onActionStop()
{
    ActionsPort& playback = tpPort<ActionsPort>();
    // One item stops both kinds of run, and playback is asked about first. The flag below is set
    // in either case; one left over from stopping a recording does no harm, as onActionPlayback()
    // clears it before its first pass.
    if (playback.isPlayingBack())
        playback.stopPlayback();
    else
        playback.stopRecording();
    m_stopLoop = true;
}

void TpDevuroMenuManager::onActionPlayback()
{
    ActionsPort& playback = tpPort<ActionsPort>();
    m_stopLoop = false;
    // Set once per run, so a speed changed in the parameters takes effect at the next playback and
    // not in the middle of one.
    playback.setPlaybackSpeed(m_playbackSpeed);
    const std::unique_ptr<ActionsPort::PlaybackStats> statistics = playback.createPlaybackStats();
    // With a count of 3 and a stop during the second pass, playback() runs twice. A count of 0 or
    // less plays nothing. The same statistics object serves all passes.
    for (int pass = 0; pass < m_loopCount; ++pass) {
        playback.playback(*statistics);
        if (m_stopLoop)
            break;
    }
}

void TpDevuroMenuManager::onActionSaveRecording()
{
    tpPort<DocumentsPort>().onSaveRecording();
}

void TpDevuroMenuManager::onActionLoadRecording()
{
    tpPort<DocumentsPort>().onLoadRecording();
}

void TpDevuroMenuManager::onActionLoopParameters()
{
    tpPort<WindowsPort>().showActionsDialog(m_loopCount, m_playbackSpeed);
}

void TpDevuroMenuManager::onPrototypeNewFromTemplate()
{
    leaveProblemModes();
    // No file is named here; the template property is what tells this from a plain File Open.
    TpActionDescriptor action{"TpOpenFileAction", {}};
    action.properties = {{"template", true}};
    hand(action);
}

void TpDevuroMenuManager::onPrototypeToggleCoords()
{
    CanvasViewPort& view = tpPort<CanvasViewPort>();
    if (view.hasViewer())
        view.showCoordsOverlay(!view.isCoordsOverlayShown());
}

void TpDevuroMenuManager::onPrototypeToggleHotspots()
{
    CanvasViewPort& view = tpPort<CanvasViewPort>();
    if (view.hasZavedu())
        view.showHotspotOverlay(!view.isHotspotOverlayShown());
}

void TpDevuroMenuManager::onPrototypeTogglePresentationMode()
{
    DocumentsPort& documents = tpPort<DocumentsPort>();
    if (documents.hasWindowController())
        documents.setPresentationMode(!documents.isPresentationMode());
}

void TpDevuroMenuManager::onDebugDumpMemory()
{
    tpPort<EnginePort>().dumpMemory();
}

void TpDevuroMenuManager::onDebugPaintCoreInfo() {}
void TpDevuroMenuManager::onDebugTracePersistentDataIO() {}

// ---- enabling tests ---------------------------------------------------------

bool TpDevuroMenuManager::canPreferences() const
{
    // Asks the registry whether the dialog's port is there before anyone uses it, so the item is
    // simply off until the port has been registered.
    return hasDocument() && TpServiceRegistry::theOne().has<PreferencesDialogPort>();
}
bool TpDevuroMenuManager::canFileSaveAs() const { return hasDocument(); }
bool TpDevuroMenuManager::canFileSaveCopyAs() const { return hasDocument(); }
bool TpDevuroMenuManager::canDoSymmetry() const { return hasDocument(); }
bool TpDevuroMenuManager::canShowZavedu() const { return hasDocument(); }
// Items that show a pane or a window need the windows as well as a document. The pucks and
// symmetry ask for the document alone.
bool TpDevuroMenuManager::canShowToolbar() const { return hasDocument() && hasWindows(); }
bool TpDevuroMenuManager::canShowBrushPalette() const { return hasDocument() && hasWindows(); }
bool TpDevuroMenuManager::canShowLayerEditor() const { return hasDocument() && hasWindows(); }
bool TpDevuroMenuManager::canShowColorPuck() const { return hasDocument(); }
bool TpDevuroMenuManager::canShowBrushPuck() const { return hasDocument(); }
bool TpDevuroMenuManager::canShowTavixLibrary() const { return hasDocument() && hasWindows(); }
bool TpDevuroMenuManager::canShowColorEditor() const { return hasDocument() && hasWindows(); }
bool TpDevuroMenuManager::canResetLayout() const { return hasDocument() && hasWindows(); }

bool TpDevuroMenuManager::canFileSave() const
{
    DocumentsPort::Document* current = document();
    // An untitled document can be saved even when it is unchanged, since it has no file yet. A
    // saved one must have changes.
    return current && (current->isDirty() || current->filePath().isEmpty());
}

bool TpDevuroMenuManager::canFileRevert() const
{
    DocumentsPort::Document* current = document();
    // There must be changes to drop and a file to read again, so a changed but untitled document
    // cannot be reverted.
    return current && current->isDirty() && !current->filePath().isEmpty();
}

bool TpDevuroMenuManager::canFileAddImage() const { return tpPort<ActionsPort>().canAddImage(); }
bool TpDevuroMenuManager::canFileAddImagesAsFrames() const { return tpPort<WindowsPort>().canAddImagesAsFrames(); }
bool TpDevuroMenuManager::canPageSetup() const { return hasPlainDocument(); }
bool TpDevuroMenuManager::canPrint() const { return hasPlainDocument(); }
bool TpDevuroMenuManager::canImageCrop() const { return hasPlainDocument(); }
bool TpDevuroMenuManager::canEditPenPressureRange() const { return hasWindows(); }
bool TpDevuroMenuManager::canHelpAbout() const { return hasWindows(); }
bool TpDevuroMenuManager::canHelpTopic() const { return qoHelp::makeMeTheOne()->hasHelpBook(); }
bool TpDevuroMenuManager::canHelpWebLink(const wchar_t* key) const
{
    // The item is on only when its key turns into something that isWebAddress() accepts, which
    // keeps a key without a usable address from opening the browser.
    return TpWeb::isWebAddress(TpWeb::makeMeTheOne()->makeUrl(qoString::IString(key)));
}
bool TpDevuroMenuManager::canHelpCheckForUpdates() const { return tpPort<NetworkPort>().hasAutoUpdate(); }
bool TpDevuroMenuManager::canImageSize() const { return hasPlainDocument() && hasWindows(); }
bool TpDevuroMenuManager::canCanvasSize() const { return hasPlainDocument() && hasWindows(); }
bool TpDevuroMenuManager::canImageRotateLeft() const { return hasPlainDocument(); }
bool TpDevuroMenuManager::canImageRotateRight() const { return hasPlainDocument(); }
bool TpDevuroMenuManager::canImageVerticalFlip() const { return hasPlainDocument(); }
bool TpDevuroMenuManager::canImageMirror() const { return hasPlainDocument(); }

bool TpDevuroMenuManager::canFileSendMail() const
{
    return hasPlainDocument() && TpMailManager::makeMeTheOne()->canSendCurrentDevuro();
}

bool TpDevuroMenuManager::canExport() const { return isFlipbook(); }
bool TpDevuroMenuManager::isAnimationTimelineEnable() const { return isFlipbook(); }
bool TpDevuroMenuManager::shouldShowFileExportMenuItem() const { return isFlipbook(); }
bool TpDevuroMenuManager::shouldShowAnimationTimelineMenuItem() const { return isFlipbook(); }

bool TpDevuroMenuManager::canEditUndo() const
{
    DocumentsPort::Document* current = document();
    return current && current->undoAvailable();
}

bool TpDevuroMenuManager::canEditRedo() const
{
    DocumentsPort::Document* current = document();
    return current && current->doAvailable();
}

bool TpDevuroMenuManager::canEditCopy(bool allowMultipleLayers) const
{
    if (tpPort<ToolsPort>().isGradientFillManipActive())
        return false;
    // Cut passes false and is off while several layers are selected. canEditDeselect() passes
    // true, because dropping a selection does not depend on how many layers are picked.
    if (!allowMultipleLayers && tpPort<PanesPort>().isMultiLayerSelected())
        return false;
    return tpPort<EnginePort>().hasSelection();
}

bool TpDevuroMenuManager::canEditCut() const
{
    return canEditCopy(false);
}

bool TpDevuroMenuManager::canEditDeselect() const
{
    if (!canEditCopy(true))
        return false;
    int width = 0, height = 0, depth = 0;
    // hasSelection() alone is not enough here: a mask must be there and measure at least 1 in
    // width, height and depth, so a 0 by 0 mask counts as no selection. Invert, Copy Merged and
    // the crop to the selection all rest on this test.
    return tpPort<EnginePort>().GetSelMaskImage(-2, width, height, depth) && width >= 1 && height >= 1 && depth >= 1;
}

bool TpDevuroMenuManager::canEditInvertSelection() const
{
    return canEditDeselect();
}

bool TpDevuroMenuManager::canEditCopyMerged() const
{
    return canEditDeselect();
}

bool TpDevuroMenuManager::canImageCropToSelection() const
{
    return !isFlipbook() && canEditCopyMerged();
}

bool TpDevuroMenuManager::currentLayerTakesPixels() const
{
    // The shared condition for paste, select all, clear and the colour adjustments: the layer must
    // be active, unlocked and not a text layer. A new kind of layer that cannot take pixels should
    // be refused here, so that all four follow.
    EnginePort& engine = tpPort<EnginePort>();
    return engine.isLayerActive(-2, -2) && !engine.isLayerLocked(-2, -2) && !engine.isTextLayer(-2, -2);
}

bool TpDevuroMenuManager::canEditPaste() const
{
    // This asks isGradientFillActive(), whereas canEditCopy() asks isGradientFillManipActive().
    // They are separate states, and one cannot stand in for the other.
    return TpClipboard::theOne().hasImage() && currentLayerTakesPixels() &&
           !tpPort<ToolsPort>().isGradientFillActive();
}

bool TpDevuroMenuManager::canEditSelectAll() const
{
    return currentLayerTakesPixels() && !tpPort<ToolsPort>().isGradientFillActive();
}

bool TpDevuroMenuManager::canEditClear() const
{
    ToolsPort& tools = tpPort<ToolsPort>();
    PanesPort& panes = tpPort<PanesPort>();
    // Clearing is meant for one ordinary layer with no tool in mid-operation: several selected
    // layers, a group, a warp, a transform or a polyline still being drawn each turn it off.
    return hasDocument() && currentLayerTakesPixels() && !tools.isGradientFillActive() &&
           !panes.isMultiLayerSelected() && !panes.isCurrentLayerIsGroup() && !tools.isWarpActive() &&
           !tools.isTransformLayerActive() && !tpPort<SelectionToolsPort>().isInProgressOfPolyline();
}

bool TpDevuroMenuManager::canImageColorAdjust() const
{
    DocumentsPort::Document* current = document();
    PanesPort& panes = tpPort<PanesPort>();
    // The layer pane must exist because the list of selected layers is read from it further down.
    if (!current || !panes.hasLayerPane())
        return false;
    // Both must hold: a selected region blocks the adjustments only while the select tool is the
    // current one.
    if (tpPort<ToolsPort>().currentTool() == kSelectNewTool && tpPort<SelectionToolsPort>().isRegionSelected())
        return false;
    if (current->isEmpty() || !currentLayerTakesPixels() || panes.isMultiLayerSelected())
        return false;
    EnginePort& engine = tpPort<EnginePort>();
    const std::vector<int> selected = panes.getMultiSelectedLayer();
    const int layer = engine.GetCurrentLayer(-2);
    // The first layer selected in the pane must be the engine's current layer; otherwise the
    // adjustment could reach another layer than the one the user sees picked. The empty test has
    // to come first, since front() on an empty vector is undefined.
    if (selected.empty() || selected.front() != layer)
        return false;
    // Groups are refused. IsLayerGroup() takes a handle and not a layer number, hence the lookup
    // first.
    return !engine.IsLayerGroup(engine.GetLayerHandle(layer, -2, true), -2);
}

bool TpDevuroMenuManager::canDeleteLayer() const { return tpPort<PanesPort>().canDeleteLayer(); }
bool TpDevuroMenuManager::canMergeLayerWithBelow() const { return tpPort<PanesPort>().canMergeLayerWithBelow(); }
bool TpDevuroMenuManager::canMergeAll() const { return tpPort<PanesPort>().canMergeAll(); }
bool TpDevuroMenuManager::canEditTextLayer() const { return tpPort<PanesPort>().canEditTextLayer(); }

bool TpDevuroMenuManager::canActionStartRecording() const
{
    ActionsPort& playback = tpPort<ActionsPort>();
    // Recording and playback exclude each other, so neither may be running. Loading and playing a
    // recording build on this test as well.
    return !playback.isRecording() && !playback.isPlayingBack();
}

bool TpDevuroMenuManager::canActionLoadRecording() const
{
    return canActionStartRecording();
}

bool TpDevuroMenuManager::canActionStop() const
{
    ActionsPort& playback = tpPort<ActionsPort>();
    return playback.isRecording() || playback.isPlayingBack();
}

bool TpDevuroMenuManager::canActionPlayback() const
{
    // Needs at least one recorded action and nothing running. Saving uses the same test, so an
    // empty recording can be neither played nor saved.
    return tpPort<ActionsPort>().recordedActionCount() >= 1 && canActionStartRecording();
}

bool TpDevuroMenuManager::canActionSaveRecording() const
{
    return canActionPlayback();
}

// ---- state tests ------------------------------------------------------------

bool TpDevuroMenuManager::isXSymmetryON() const { return tpPort<EnginePort>().getXSymmetry(); }
bool TpDevuroMenuManager::isYSymmetryON() const { return tpPort<EnginePort>().getYSymmetry(); }
bool TpDevuroMenuManager::isRadialSymmetryON() const { return tpPort<EnginePort>().getRadialSymmetry(); }
bool TpDevuroMenuManager::isWindowToolBarToggle() const { return tpPort<PanesPort>().isVisible(PanesPort::kToolPane); }

bool TpDevuroMenuManager::isWindowLayerEditorToggle() const
{
    return tpPort<PanesPort>().isVisible(PanesPort::kLayerPane);
}

bool TpDevuroMenuManager::isWindowBrushPaletteToggle() const
{
    return tpPort<BrushWindowsPort>().isVisible(BrushWindowsPort::kBrushPalette);
}

bool TpDevuroMenuManager::isWindowBrushLibraryToggle() const
{
    return tpPort<BrushWindowsPort>().isVisible(BrushWindowsPort::kBrushLibrary);
}

bool TpDevuroMenuManager::isAnimationTimelineOpen() const { return tpPort<PanesPort>().isVisible(PanesPort::kTimeline); }

bool TpDevuroMenuManager::isWindowZaveduToggle() const
{
    CanvasViewPort& view = tpPort<CanvasViewPort>();
    // Ticked only while it exists and is not a nub, so the tick follows the state that
    // onWindowZavedu() reverses.
    return view.hasZavedu() && !view.isNub();
}

bool TpDevuroMenuManager::isWindowColorPuckToggle() const { return tpPort<OnCanvasPort>().isColorPuckVisible(); }
bool TpDevuroMenuManager::isWindowBrushPuckToggle() const { return tpPort<ToolsPort>().isBrushPuckVisible(); }
// The tick is read from WindowsPort, while onWindowColorEditor() shows and hides through
// ColourPort. Both must report the same window for the tick to be right; the same holds for the
// Tavix library below.
bool TpDevuroMenuManager::isWindowColorEditorToggle() const { return tpPort<WindowsPort>().getColorEditorVisible(); }
bool TpDevuroMenuManager::isWindowTavixLibraryToggle() const { return tpPort<WindowsPort>().getTavixLibraryVisible(); }
bool TpDevuroMenuManager::isPrototypeToggleCoords() const { return tpPort<CanvasViewPort>().isCoordsOverlayShown(); }
bool TpDevuroMenuManager::isPrototypeToggleHotspots() const { return tpPort<CanvasViewPort>().isHotspotOverlayShown(); }

bool TpDevuroMenuManager::isPrototypeTogglePresentationMode() const
{
    return tpPort<DocumentsPort>().isPresentationMode();
}

bool TpDevuroMenuManager::isDebugTracePersistentDataIO() const { return false; }
