/*
 * Runs commands by their numeric id. onCommand first deals with Escape, Enter, Clear and the page
 * keys, then tests whether the command is enabled and bakes pending edits, and finally changes the
 * brush, changes the colour or goes on to runCommand. There a large switch hands actions to
 * ActionsPort or calls the menu manager and the other ports; ids it does not know end in
 * runDefault. Held keys take a separate path, onMomentaryKeyDown and its counterpart
 * onMomentaryKeyUp. m_running spans one onCommand call and turns nested ones away.
 */
#include "TpCommandManager.h"

#include <algorithm>
#include <set>

#include "ActionsPort.h"
#include "BrushWindowsPort.h"
#include "CanvasViewPort.h"
#include "ColourPort.h"
#include "DocumentsPort.h"
#include "GuideToolsPort.h"
#include "NetworkPort.h"
#include "OnCanvasPort.h"
#include "PanesPort.h"
#include "SelectionToolsPort.h"
#include "ToolsPort.h"
#include "TpApplication.h"
#include "TpDevuroMenuManager.h"
#include "TpSandboxService.h"

namespace {

// Null without an application, and possibly with one, so each user has to test the result.
TpDevuroMenuManager* applicationMenuManager()
{
    TpApplication* application = TpApplication::theOne();
    return application ? application->menuManager() : nullptr;
}

// Tool ids of the tool manager.
constexpr int kBrushTool = 0;
constexpr int kRectSelectTool = 2;
constexpr int kTransformLayerTool = 4;
constexpr int kPanZoomTool = 5;
constexpr int kEyeDropperTool = 7;
constexpr int kRulerTool = 11;
constexpr int kEllipseTool = 12;
constexpr int kSymmetryTool = 13;
constexpr int kFrenchCurveTool = 20;
constexpr int kPerspectiveTool = 21;
constexpr int kShapeTools = 22;
constexpr int kWarpTool = 23;
constexpr int kSteadyStrokeTool = 24;
constexpr int kFillTool = 28;
constexpr int kSelectNewTool = 29;
constexpr int kQuickTransformTool = 32;

// Shape types of the mask-based selection tool.
constexpr int kRectangleShape = 0;
constexpr int kLassoShape = 2;
constexpr int kMagicWandShape = 4;

// Commands that leave pending selection, transform, warp and crop edits as
// they are.
bool bakesNothing(TpCommandID id)
{
    // An id missing here has pending edits baked before it runs, so a new command that must leave
    // them open belongs in this list. onCommand looks up the id after translating the page keys,
    // so it is the image command that counts, not the key.
    static const std::set<int> sIds = {
        500,  501,  504,  513,  532,  533,  534,  535,  538,  539,  540,  544,  559,  574,  575,  576,
        577,  578,  579,  580,  581,  582,  583,  590,  593,  622,  682,  736,  2002, 2004, 2010, 2041,
        2070, 2071, 2080, 2081, 2110, 2111, 2115, 2120, 2121, 2155, 2156, 2157, 2158, 2500, 2501, 2502,
        2510, 9004,
    };
    return sIds.count(id) != 0;
}

float greyOf(int step) // step 1 is 10 % grey
{
    static const float sGreys[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
    // step has to be 1 to 9. quickColor relies on the ids from kCmdColorGrey10 to kCmdColorGrey90
    // being nine in a row.
    return sGreys[step - 1];
}

// Scales 0 to 255 onto 0 to 1, so 255 becomes 1.0 and 188 about 0.737. The result is always
// opaque.
PaintColor bytes(int red, int green, int blue)
{
    return PaintColor(float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f, 1.0f);
}

// Both a test and a lookup: false means that the id is no quick colour, and colour is then left as
// it was.
bool quickColor(TpCommandID id, PaintColor& colour)
{
    switch (int(id)) {
    case kCmdColorBlack: colour = PaintColor(0, 0, 0, 1); return true;
    case kCmdColorGreen: colour = PaintColor(0, 1, 0, 1); return true;
    case kCmdColorRed: colour = PaintColor(1, 0, 0, 1); return true;
    case kCmdColorBlue: colour = PaintColor(0, 0, 1, 1); return true;
    case kCmdColorPink: colour = PaintColor(1, 0, 1, 1); return true;
    case kCmdColorWhite: colour = PaintColor(1, 1, 1, 1); return true;
    case kCmdColorYellow: colour = PaintColor(1, 1, 0, 1); return true;
    case kCmdColorOrange: colour = PaintColor(1, 160.0f / 255.0f, 0, 1); return true;
    // The only quick colour with an alpha of 0; the others are opaque.
    case kCmdColorTransparent: colour = PaintColor(0, 0, 0, 0); return true;
    case 629: colour = bytes(166, 188, 64); return true;
    case 630: colour = bytes(56, 126, 182); return true;
    case 631: colour = bytes(201, 205, 203); return true;
    case 632: colour = bytes(211, 219, 220); return true;
    case 633: colour = bytes(255, 188, 8); return true;
    case 634: colour = bytes(231, 94, 90); return true;
    case 635: colour = PaintColor(0, 0, 0, 1); return true;
    case 636: colour = bytes(98, 102, 104); return true;
    default:
        break;
    }
    if (id >= kCmdColorGrey10 && id <= kCmdColorGrey90) {
        // The id two above kCmdColorGrey10 gives step 3 and so 0.7 for red, green and blue.
        const float g = greyOf(id - kCmdColorGrey10 + 1);
        colour = PaintColor(g, g, g, 1);
        return true;
    }
    return false;
}

void hand(TpActionDescriptor action)
{
    tpPort<ActionsPort>().addAction(action);
}

void focusWindow()
{
    tpPort<DocumentsPort>().setFocus();
}

void stopGuides()
{
    GuideToolsPort& guides = tpPort<GuideToolsPort>();
    if (guides.hasActiveSnapGuide())
        guides.terminateSnapGuide();
}

// The shape and modeless tools are closed before the new tool starts, so that they do not stay
// active beside it.
void switchTool(int tool)
{
    ToolsPort& tools = tpPort<ToolsPort>();
    tools.deactivateShapeTools();
    tools.exitModalessTools();
    tools.activateTool(tool);
}

// Passes true where exitCommand passes false for Escape, so exitCommand must not be changed to use
// this helper.
void leaveProblemModes()
{
    tpPort<ToolsPort>().exitProblemModes(true);
}

// Choosing a brush also makes the brush tool current, whatever tool was in use. onCommand passes
// the command id itself as the brush; runDefault passes the brush that it looked up for the id.
void changeBrush(unsigned int brush)
{
    hand({"TpChangeBrushAction", {int(brush), 1}});
    tpPort<ToolsPort>().activateTool(kBrushTool);
    focusWindow();
}

bool isFlipbook(DocumentsPort::Document* document)
{
    return document && document->isFlipbook();
}

// A guide toggles: off when active, else on with the others stopped.
void toggleGuide(int tool)
{
    ToolsPort& tools = tpPort<ToolsPort>();
    tools.deactivateShapeTools();
    tools.activateBrushTool();
    // The active test has to come before stopGuides: stopping first could end this very guide, and
    // the command would then start it again instead of turning it off.
    if (tools.isToolActive(tool)) {
        tools.exitTool(tool);
        return;
    }
    stopGuides();
    tools.initTool(tool);
}

void toggleShapeTools(TpCommandID id)
{
    ToolsPort& tools = tpPort<ToolsPort>();
    stopGuides();
    tools.activateBrushTool();
    // If the shape tools are still active here, any of the five commands turns them off, whichever
    // shape is current.
    if (tools.isToolActive(kShapeTools)) {
        tools.exitTool(kShapeTools);
        tools.activateTool(kBrushTool);
        return;
    }
    // Steady stroke and the shape tools exclude each other; toggleSteadyStroke closes the shape
    // tools in turn.
    if (tools.isToolActive(kSteadyStrokeTool))
        tools.exitTool(kSteadyStrokeTool);
    // The shape number is the distance from kCmdLine, which is 0 itself, so the order of these ids
    // has to match the shape tools' numbering. kCmdDrawStyle names no shape and starts the tools
    // with the one they have.
    if (id != kCmdDrawStyle)
        tpPort<GuideToolsPort>().setCurrentShapeTool(id - kCmdLine);
    tools.initTool(kShapeTools);
}

void toggleSteadyStroke()
{
    ToolsPort& tools = tpPort<ToolsPort>();
    stopGuides();
    if (tools.isToolActive(kSteadyStrokeTool)) {
        tools.exitTool(kSteadyStrokeTool);
    } else {
        tools.deactivateShapeTools();
        tools.initTool(kSteadyStrokeTool);
    }
    // On or off, the brush tool becomes current: steady stroke is a mode used along with it, not a
    // tool in its place.
    tools.activateTool(kBrushTool);
}

void warpOrCancel(TpCommandID id)
{
    ToolsPort& tools = tpPort<ToolsPort>();
    SelectionToolsPort& selection = tpPort<SelectionToolsPort>();
    // While the warp tool is current, each of the three commands cancels the warp, even one that
    // would ask for another mode.
    if (tools.currentTool() == kWarpTool) {
        selection.cancelWarp();
        return;
    }
    tools.deactivateShapeTools();
    tools.exitModalessTools();
    // The mode is set before the tool starts. kCmdTransform sets none, so the mode chosen last
    // stays in force.
    if (id == kCmdDistort)
        selection.setWarpOperationMode(1);
    else if (id == kCmdScale)
        selection.setWarpOperationMode(0);
    tools.activateTool(kWarpTool);
}

// Solid, linear, radial or (type -1) the flood fill the tool has.
void chooseFill(int type)
{
    ToolsPort& tools = tpPort<ToolsPort>();
    SelectionToolsPort& selection = tpPort<SelectionToolsPort>();
    // With the fill tool current, asking for its present type, or for -1, returns to the brush,
    // while another type only switches it. From radial (2), linear gives type 1 with the tool
    // kept, and linear once more gives the brush.
    if (tools.currentTool() == kFillTool) {
        if (type == -1 || type == selection.getCurrentFillToolType()) {
            tools.activateTool(kBrushTool);
        } else {
            selection.setCurrentFillToolType(type);
            selection.updateFillUI();
        }
        return;
    }
    tools.deactivateShapeTools();
    tools.exitModalessTools();
    // -1 is never passed on as a type; it means that the present one is kept.
    if (type != -1)
        selection.setCurrentFillToolType(type);
    tools.activateTool(kFillTool);
}

void chooseSelectionShape(int shape)
{
    ToolsPort& tools = tpPort<ToolsPort>();
    SelectionToolsPort& selection = tpPort<SelectionToolsPort>();
    // Asking again for the shape in use puts the selection tool away. Otherwise the shape is set
    // before the switch, so the tool starts with it.
    if (tools.currentTool() == kSelectNewTool && selection.getShapeType() == shape) {
        tools.activateTool(kBrushTool);
        return;
    }
    selection.setShapeType(shape);
    // The tool's options bar follows its shape itself.
    switchTool(kSelectNewTool);
}

void toggleSymmetryTool()
{
    ToolsPort& tools = tpPort<ToolsPort>();
    if (!tools.hasTool(kSymmetryTool))
        return;
    if (tools.isToolActive(kSymmetryTool)) {
        tools.exitTool(kSymmetryTool);
        // The shape tools can stay active beneath the symmetry tool, so when it closes, the
        // options panel goes back to them.
        if (tools.isToolActive(kShapeTools))
            tpPort<GuideToolsPort>().activateToolOptionsPanel();
        return;
    }
    // The brush is brought in only when no shape tool is active, since symmetry also works with
    // shapes and must not end them.
    if (!tools.isToolActive(kShapeTools))
        tools.activateBrushTool();
    tools.initTool(kSymmetryTool);
}

// Called after a menu handler has toggled an axis. It acts only if the symmetry tool itself is
// open, and then returns to the brush.
void brushAfterSymmetry()
{
    ToolsPort& tools = tpPort<ToolsPort>();
    if (tools.isToolActive(kSymmetryTool))
        tools.activateBrushTool();
}

bool sandboxAvailable()
{
    // The service is created here if nothing has created it before.
    TpSandboxService* sandbox = TpSandboxService::_theOne ? TpSandboxService::_theOne : TpSandboxService::makeMeTheOne();
    return sandbox->isSandboxServiceAvailable();
}

} // namespace

TpCommandManager::TpCommandManager() = default;
TpCommandManager::~TpCommandManager() = default;

// True means that the id has been dealt with, which includes commands that are disabled or found
// nothing to do. False comes from a nested call or from a handler that did not take the id.
bool TpCommandManager::onCommand(TpCommandID id)
{
    // A port called by a running command may lead back here; the inner command is refused rather
    // than run halfway through the outer one.
    if (m_running)
        return false;
    if (id == kCmdNone)
        return true;
    // Clears the flag on every way out, exceptions included. Resetting it by hand at each return
    // would risk leaving it set, and then no further command would run.
    struct Running
    {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_running);

    // Escape comes before the enabled test and the baking, because baking would commit the very
    // edits that it is meant to cancel.
    if (id == kCmdEscape)
        return exitCommand(kCmdEscape);
    ToolsPort& tools = tpPort<ToolsPort>();
    // Enter first commits an open tool edit. Only if there was none does it go on, to reach
    // playback in runCommand.
    if (id == kCmdEnter && tools.commitCommand())
        return true;

    TpDevuroMenuManager* menu = applicationMenuManager();
    DocumentsPort::Document* document = tpPort<DocumentsPort>().currentDevuroDocument();
    if (id == kCmdClear) {
        // A polyline point being edited takes Clear first, before the layer or selection is
        // considered.
        if (tpPort<SelectionToolsPort>().deletePolylinePoint())
            return true;
        if (!menu || !menu->canEditClear())
            return true;
        // The two transform tools are left open here; for other tools the problem modes end before
        // the clearing.
        if (!tools.isToolActive(kQuickTransformTool) && !tools.isToolActive(kTransformLayerTool))
            leaveProblemModes();
    }
    // Page keys become image commands only outside the sandbox and with a document open. If page
    // up means previous, page down turns into kCmdNextImage. Otherwise the id stays as it is and
    // ends in runDefault. The change has to come before the tests below, which then see the final
    // command.
    if ((id == kCmdPageDown || id == kCmdPageUp) && !sandboxAvailable() && document) {
        const bool previousOnPageUp = document->pageUpIsPrevious();
        if (id == kCmdPageDown)
            id = previousOnPageUp ? kCmdNextImage : kCmdPreviousImage;
        else
            id = previousOnPageUp ? kCmdPreviousImage : kCmdNextImage;
    }

    const bool brush = id >= kCmdFirstBrush;
    // All brushes share one test under kCmdFirstBrush. A disabled command returns before the
    // baking, so it leaves pending edits untouched.
    if (!isCommandEnabled(brush ? kCmdFirstBrush : id))
        return true;
    // Baked before the command runs, so that it works on the finished picture and not beside an
    // open edit.
    if (!bakesNothing(id))
        tools.bakeDownEditTools(true);
    if (brush) {
        changeBrush(unsigned(id));
        return true;
    }
    PaintColor colour;
    // The colour serves only as a test here; onColorCommand looks it up again from the id.
    if (quickColor(id, colour)) {
        onColorCommand(id);
        return true;
    }
    return runCommand(id, menu);
}

// Takes the ids that runCommand's switch does not list. If the on-canvas port knows a brush for
// the id, that brush is chosen; otherwise the panes get the id, and their answer is the result.
bool TpCommandManager::runDefault(TpCommandID id)
{
    unsigned int brush = 0;
    if (tpPort<OnCanvasPort>().getBrushId(unsigned(id), brush)) {
        changeBrush(brush);
        return true;
    }
    return tpPort<PanesPort>().handleMenuSelection(id, false);
}

bool TpCommandManager::runCommand(TpCommandID id, TpDevuroMenuManager* menu)
{
    ToolsPort& tools = tpPort<ToolsPort>();
    PanesPort& panes = tpPort<PanesPort>();
    CanvasViewPort& view = tpPort<CanvasViewPort>();
    DocumentsPort& documents = tpPort<DocumentsPort>();
    DocumentsPort::Document* document = documents.currentDevuroDocument();
    // The menu manager's handlers; nothing before it exists.
    auto onMenu = [menu](void (TpDevuroMenuManager::*handler)()) {
        // Without a menu manager nothing happens, yet the command still counts as handled.
        if (menu)
            (menu->*handler)();
    };

    if (id >= kCmdInterfaceModeFirst && id <= kCmdInterfaceModeLast) {
        // The offset is a set of bits: 1 for left-handed, 2 for the nub, 4 for full screen. An
        // offset of 5 gives full screen, left-handed and no nub. The ids have to keep this layout.
        const int k = id - kCmdInterfaceModeFirst;
        setupNubMenu(k & 2, k & 4, k & 1);
        return true;
    }
    switch (id) {
    case kCmdActualSize:
        hand({"TpActualSizeAction", {}});
        return true;
    case kCmdFitToView:
        hand({"TpZoomToFitAction", {}});
        return true;
    case kCmdZoomRotateMoveCanvas:
        switchTool(kPanZoomTool);
        return true;
    case kCmdLassoSelect:
        switchTool(kRectSelectTool);
        return true;
    case kCmdLayers:
        hand({"TpDisplayEditorsAction", {1}});
        focusWindow();
        return true;
    case kCmdSwitchBrushes: {
        // Read once, before anything changes the tool, since both the action and the choice of the
        // next tool depend on it: from the brush to the selected brush's own tool, from any other
        // tool to the brush.
        const int current = tools.currentTool();
        hand({"TpLastBrushAction", {current == kBrushTool}});
        tools.activateTool(current == kBrushTool ? tools.toolForSelectedBrush() : kBrushTool);
        tools.fakeMoveInAirEvent();
        return true;
    }
    case kCmdSelect:
    case kCmdSelectToo:
        switchTool(kSelectNewTool);
        return true;
    case kCmdSelectAll:
        // Shape and modeless tools are closed before the selection is made.
        tools.deactivateShapeTools();
        tools.exitModalessTools();
        onMenu(&TpDevuroMenuManager::onEditSelectAll);
        return true;
    case kCmdDeselect:
        onMenu(&TpDevuroMenuManager::onEditDeselect);
        leaveProblemModes();
        return true;
    case kCmdBrushPalette:
        hand({"TpDisplayEditorsAction", {2}});
        focusWindow();
        return true;
    case kCmdUndo:
        hand({"TpUndoAction", {}});
        tools.onUndo();
        return true;
    case kCmdRedo:
        hand({"TpRedoAction", {}});
        tools.onRedo();
        return true;
    case kCmdClear:
        onMenu(&TpDevuroMenuManager::onEditClear);
        return true;
    case kCmdCopy:
        onMenu(&TpDevuroMenuManager::onEditCopy);
        return true;
    case kCmdCopyMerged:
        // Tested here because isCommandEnabled has no case for this command and lets it through.
        if (menu && menu->canEditCopyMerged())
            menu->onEditCopyMerged();
        return true;
    case kCmdPaste:
        onMenu(&TpDevuroMenuManager::onEditPaste);
        return true;
    case kCmdCut:
        onMenu(&TpDevuroMenuManager::onEditCut);
        return true;
    case kCmdCropToSelection:
        onMenu(&TpDevuroMenuManager::onImageCrop);
        return true;
    case kCmdCrop:
        onMenu(&TpDevuroMenuManager::onImageTransformCrop);
        return true;
    case kCmdNew:
        hand({"TpFileNewAction", {false, false}});
        tpPort<NetworkPort>().fileEvent(1, 0, 0, 0, 0);
        return true;
    case kCmdOpen:
        hand({"TpOpenFileAction", {}});
        return true;
    case kCmdSave:
        hand({"TpSaveFileAction", {}});
        return true;
    case kCmdAddImage:
        onMenu(&TpDevuroMenuManager::onFileAddImage);
        return true;
    case kCmdBrightnessContrast:
        onMenu(&TpDevuroMenuManager::onImageColorBC);
        return true;
    case kCmdHueSaturation:
        onMenu(&TpDevuroMenuManager::onImageColorHS);
        return true;
    case kCmdColorBalance:
        onMenu(&TpDevuroMenuManager::onImageColorBalance);
        return true;
    case kCmdGrayscale:
        onMenu(&TpDevuroMenuManager::onImageColorGrayscale);
        return true;
    case kCmdInvertColors:
        onMenu(&TpDevuroMenuManager::onImageColorInvert);
        return true;
    case kCmdRotateImageLeft:
        onMenu(&TpDevuroMenuManager::onImageRotateLeft);
        return true;
    case kCmdRotateImageRight:
        onMenu(&TpDevuroMenuManager::onImageRotateRight);
        return true;
    case kCmdMirrorCanvas:
        onMenu(&TpDevuroMenuManager::onImageMirror);
        return true;
    case kCmdFlipCanvas:
        onMenu(&TpDevuroMenuManager::onImageFlip);
        return true;
    case kCmdMirrorLayer:
        onMenu(&TpDevuroMenuManager::onLayerMirror);
        return true;
    case kCmdFlipLayer:
        onMenu(&TpDevuroMenuManager::onLayerFlip);
        return true;
    case kCmdColorEditor:
        hand({"TpDisplayEditorsAction", {4}});
        focusWindow();
        return true;
    case kCmdLeftHandedZaveduRight:
    case kCmdRightHandedZaveduLeft:
        // Only the side changes; the nub and full-screen states are read back and passed on as
        // they are.
        if (view.hasZavedu())
            setupNubMenu(view.isNub(), documents.isFullScreen(), id == kCmdLeftHandedZaveduRight);
        return true;
    case kCmdNextImage:
        // Tested again although the page keys were tested already, because these two ids can also
        // arrive directly.
        if (!sandboxAvailable())
            hand({"TpFileNextAction", {1}});
        return true;
    case kCmdPreviousImage:
        if (!sandboxAvailable())
            hand({"TpFilePrevAction", {1}});
        return true;
    case kCmdTransformLayer:
        switchTool(kTransformLayerTool);
        return true;
    case kCmdAddLayer:
        // Flipbooks are left alone. Elsewhere open modes end before the layer list changes, and
        // the pane is refreshed after it.
        if (!panes.isFlipbookMode()) {
            leaveProblemModes();
            panes.addLayer(false);
            panes.updateLayerPane(false);
        }
        return true;
    case kCmdMergeWithBelow:
        if (!panes.isFlipbookMode()) {
            leaveProblemModes();
            panes.mergeLayerWithBelow();
        }
        return true;
    case kCmdRuler:
        toggleGuide(kRulerTool);
        return true;
    case kCmdEllipse:
        toggleGuide(kEllipseTool);
        return true;
    case kCmdFrenchCurve:
        toggleGuide(kFrenchCurveTool);
        return true;
    case kCmdPerspectiveGuides:
        toggleGuide(kPerspectiveTool);
        return true;
    case kCmdSymmetryX:
        onMenu(&TpDevuroMenuManager::onToggleXSymmetry);
        brushAfterSymmetry();
        return true;
    case kCmdSymmetryY:
        onMenu(&TpDevuroMenuManager::onToggleYSymmetry);
        brushAfterSymmetry();
        return true;
    case kCmdLine:
    case kCmdRectangleShape:
    case kCmdOval:
    case kCmdPolyline:
    case kCmdDrawStyle:
        toggleShapeTools(id);
        return true;
    case kCmdFree:
        // Baked first, while the drawing tools are still active; afterwards they are closed and
        // the panes are told that the brush is current.
        tools.bakeDownDrawingTools(true);
        tools.deactivateEllipseRulerTools();
        tools.deactivateShapeTools();
        tools.activateTool(kBrushTool);
        panes.onToolChanged(kBrushTool, true);
        return true;
    case kCmdTavixLibrary:
        hand({"TpDisplayEditorsAction", {5}});
        focusWindow();
        return true;
    case kCmdSteadyStroke:
        toggleSteadyStroke();
        return true;
    case kCmdNotificationPane:
        tpPort<NetworkPort>().showNotificationPane();
        return true;
    case kCmdTransform:
    case kCmdScale:
    case kCmdDistort:
        warpOrCancel(id);
        return true;
    case kCmdSolidFill:
        chooseFill(0);
        return true;
    case kCmdLinearFill:
        chooseFill(1);
        return true;
    case kCmdRadialFill:
        chooseFill(2);
        return true;
    case kCmdFloodFill:
        chooseFill(-1);
        return true;
    case kCmdRectangleSelect:
        chooseSelectionShape(kRectangleShape);
        return true;
    case kCmdLasso:
        chooseSelectionShape(kLassoShape);
        return true;
    case kCmdMagicWand:
        chooseSelectionShape(kMagicWandShape);
        return true;
    case kCmdAddGroup:
        if (!panes.isFlipbookMode()) {
            leaveProblemModes();
            panes.addLayerGroup();
            panes.updateLayerPane(false);
        }
        return true;
    case kCmdSymmetry:
        toggleSymmetryTool();
        return true;
    case kCmdQuickTransform:
        switchTool(kQuickTransformTool);
        return true;
    case kCmdSaveAs:
        hand({"TpSaveFileAsAction", {}});
        return true;
    case kCmdPageSetup:
        onMenu(&TpDevuroMenuManager::onFilePageSetup);
        return true;
    case kCmdPrint:
        onMenu(&TpDevuroMenuManager::onFilePrint);
        return true;
    case kCmdQuit:
        onMenu(&TpDevuroMenuManager::onFileExit);
        return true;
    case kCmdPreferences:
        onMenu(&TpDevuroMenuManager::onPreferences);
        return true;
    case kCmdInvertSelection:
        onMenu(&TpDevuroMenuManager::onEditInvertSelection);
        return true;
    case kCmdRadialSymmetry:
        onMenu(&TpDevuroMenuManager::onToggleRadialSymmetry);
        brushAfterSymmetry();
        return true;
    case kCmdToggleTransparentColor:
        tpPort<ColourPort>().onButtonColorTransparency();
        return true;
    case kCmdSelectLowerLayer:
        leaveProblemModes();
        panes.selectLowerLayer();
        return true;
    case kCmdSelectUpperLayer:
        leaveProblemModes();
        panes.selectUpperLayer();
        return true;
    case kCmdDecreaseBrushSize:
    case kCmdIncreaseBrushSize:
        tools.resizeBrush(id == kCmdIncreaseBrushSize);
        return true;
    case kCmdPreviousFrame:
    case kCmdNextFrame:
    case kCmdAddKeyframe:
    case kCmdPreviousKeyframe:
    case kCmdNextKeyframe:
        // False and not true, so the caller learns that these keys mean nothing outside a
        // flipbook. No document counts as no flipbook.
        if (!isFlipbook(document))
            return false;
        if (id == kCmdPreviousFrame)
            panes.onGotoPreviousFrame();
        else if (id == kCmdNextFrame)
            panes.onGotoNextFrame();
        else if (id == kCmdAddKeyframe)
            panes.addKeyFrameAtNext();
        else if (id == kCmdPreviousKeyframe)
            panes.gotoPreviousKeyFrame();
        else
            panes.gotoNextKeyFrame();
        return true;
    case kCmdRotateCanvasRight:
        // The first argument is true for a turn to the left. The small variants turn half as far,
        // 5 instead of 10.
        view.canvasRotate(false, 10);
        return true;
    case kCmdRotateCanvasLeft:
        view.canvasRotate(true, 10);
        return true;
    case kCmdRotateCanvasRightSmall:
        view.canvasRotate(false, 5);
        return true;
    case kCmdRotateCanvasLeftSmall:
        view.canvasRotate(true, 5);
        return true;
    case kCmdShowHideZavedu:
        // setupNubMenu always sets all three states, so the two that must not change are read back
        // and only the nub is inverted.
        if (view.hasZavedu())
            setupNubMenu(!view.isNub(), documents.isFullScreen(), view.isLeftHanded());
        return true;
    case kCmdToggleTitleBar:
        if (view.hasZavedu())
            setupNubMenu(view.isNub(), !documents.isFullScreen(), view.isLeftHanded());
        return true;
    case kCmdShowHideUI:
        if (TpApplication* application = TpApplication::theOne())
            application->toggleUIVisibility();
        return true;
    case kCmdToggleBrushLibrary:
        onMenu(&TpDevuroMenuManager::onWindowBrushLibrary);
        return true;
    case kCmdEnter:
        // onCommand lets Enter through to here only when there was no tool edit to commit.
        if (!isFlipbook(document))
            return false;
        panes.onPlayback();
        return true;
    default:
        return runDefault(id);
    }
}

// Escape withdraws every kind of pending edit in turn, where other commands bake them. Any other
// id is refused.
bool TpCommandManager::exitCommand(TpCommandID id)
{
    if (id != kCmdEscape)
        return false;
    ToolsPort& tools = tpPort<ToolsPort>();
    SelectionToolsPort& selection = tpPort<SelectionToolsPort>();
    stopGuides();
    // While the eyedropper is running, a fill stays pending, since Escape is then meant for the
    // eyedropper.
    if (!tools.isEyeDropperExecuting())
        selection.cancelFill(false);
    selection.cancelSelection();
    if (tools.currentTool() == kWarpTool)
        selection.cancelWarp();
    selection.cancelCrop();
    tools.cancelTransformLayer();
    // A running eyedropper is all that ends at this point; the problem modes are left only when
    // there is none.
    if (tools.isEyeDropperExecuting())
        tools.cancelEyeDropper();
    else
        tools.exitProblemModes(false);
    return true;
}

bool TpCommandManager::isCommandEnabled(TpCommandID id) const
{
    TpDevuroMenuManager* menu = applicationMenuManager();
    PanesPort& panes = tpPort<PanesPort>();
    // The menu manager's tests; nothing is enabled that they cannot vouch for.
    auto test = [menu](bool (TpDevuroMenuManager::*can)() const) { return menu && (menu->*can)(); };
    switch (id) {
    case kCmdUndo:
        return test(&TpDevuroMenuManager::canEditUndo);
    case kCmdRedo:
        return test(&TpDevuroMenuManager::canEditRedo);
    case kCmdClear:
        return test(&TpDevuroMenuManager::canEditClear);
    case kCmdCopy:
        // canEditCopy takes an argument, so it cannot go through test and needs its own null
        // check.
        return menu && menu->canEditCopy(false);
    case kCmdPaste:
        return test(&TpDevuroMenuManager::canEditPaste);
    case kCmdCut:
        return test(&TpDevuroMenuManager::canEditCut);
    case kCmdCropToSelection:
    case kCmdCrop:
        return test(&TpDevuroMenuManager::canImageCrop);
    case kCmdAddImage:
        return test(&TpDevuroMenuManager::canFileAddImage);
    case kCmdAddLayer:
        return panes.canAddLayer();
    case kCmdRenameLayer:
        return !panes.isFlipbookMode();
    case kCmdDeleteLayer:
        return test(&TpDevuroMenuManager::canDeleteLayer);
    case kCmdMergeWithBelow:
        return test(&TpDevuroMenuManager::canMergeLayerWithBelow);
    case kCmdMergeAll:
        return test(&TpDevuroMenuManager::canMergeAll);
    case kCmdLockLayer:
    case kCmdUnlockLayer:
    case kCmdLockGroup:
    case kCmdUnlockGroup:
        return panes.canLockOrUnLockLayers();
    case kCmdLockTransparency:
    case kCmdUnlockTransparency:
        // All three conditions have to hold: one group among the selected layers is enough to
        // disable both commands.
        return !panes.isFlipbookMode() && !panes.isSelectedLayerAllLocked() && !panes.isSelectedLayersHaveGroup();
    case kCmdAddTextLayer:
        return panes.canAddTextLayer();
    case kCmdEditTextLayer:
        return test(&TpDevuroMenuManager::canEditTextLayer);
    case kCmdUngroup:
        return panes.canUngroup();
    case kCmdMergeGroup:
        return panes.canMergeGroup();
    case kCmdAddGroup:
        return panes.canAddLayerGroup();
    default:
        // An id without a case counts as enabled, brushes and colours included. A command with a
        // condition of its own needs a case here or a check in runCommand.
        return true;
    }
}

void TpCommandManager::onColorCommand(TpCommandID id)
{
    PaintColor colour;
    // An id that is no quick colour changes nothing, but the window still gets the focus.
    if (quickColor(id, colour))
        onColorChanged(colour);
    focusWindow();
}

void TpCommandManager::onColorChanged(const PaintColor& colour)
{
    // checkColor works on a copy, so it can adjust the colour without touching the caller's. The
    // action carries the adjusted values.
    PaintColor adjusted = colour;
    tpPort<ColourPort>().checkColor(adjusted);
    hand({"TpChangeColorAction", {double(adjusted.r), double(adjusted.g), double(adjusted.b), double(adjusted.a)}});
    BrushWindowsPort& brushWindows = tpPort<BrushWindowsPort>();
    // The three brush windows are notified one by one after the action is handed over; a further
    // window showing the colour needs its own call.
    brushWindows.notifyBrushChanged(BrushWindowsPort::kBrushEditor, 16);
    brushWindows.notifyBrushChanged(BrushWindowsPort::kBrushPalette, 16);
    brushWindows.notifyBrushChanged(BrushWindowsPort::kBrushLibrary, 16);
    tpPort<ColourPort>().setSelectedEmptyColor();
    // Unlike changeBrush, this does not force the brush tool, because a colour is of use to the
    // fill tool as well.
    tpPort<ToolsPort>().activateBrushOrFillTool();
}

void TpCommandManager::setupNubMenu(bool isNub, bool isFullScreen, bool isLeftHanded)
{
    // The order of the three values is part of the action: nub, full screen, left-handed.
    hand({"TpNubAction", {isNub, isFullScreen, isLeftHanded}});
}

bool TpCommandManager::isMomentaryCommand(TpCommandID id)
{
    // An id added here also needs a case in onMomentaryKeyDown and onMomentaryKeyUp, which answer
    // false to ids they do not know.
    static const std::set<int> sMomentary = {502,  589,  2040, 2082, 2083, 2084, 2100,
                                             2101, 2550, 2551, 2552, 2553, 2554, 2555};
    return sMomentary.count(id) != 0;
}

namespace {

// Marking menu 5, 0, 1, 2, 3, 4 for the hold keys 2550 to 2555.
int holdMenuIndex(TpCommandID id)
{
    // 2550 gives 5 % 6 = 5, 2551 gives 6 % 6 = 0 and 2555 gives 10 % 6 = 4. Adding 5 instead of
    // subtracting 1 keeps the first one from going negative.
    return (id - kCmdHoldMenuFirst + 5) % 6;
}

} // namespace

// Neither m_running nor isCommandEnabled is consulted, and nothing is baked, even for ids that
// onCommand also takes. What is started here lasts until onMomentaryKeyUp gets the same id.
bool TpCommandManager::onMomentaryKeyDown(TpCommandID id)
{
    ToolsPort& tools = tpPort<ToolsPort>();
    if (id >= kCmdHoldMenuFirst && id <= kCmdHoldMenuLast) {
        CanvasViewPort& view = tpPort<CanvasViewPort>();
        // The index is set before showing is switched on, so that the right menu appears.
        view.setMMIndex(holdMenuIndex(id));
        view.setShowMMOnDown(true);
        return true;
    }
    switch (id) {
    case kCmdZoomRotateMoveCanvas:
        tools.deactivateShapeTools();
        tools.activateMomentaryTool(kPanZoomTool);
        tools.fakeMoveInAirEvent();
        return true;
    case kCmdTransformLayer:
        // Transforming needs the problem modes and modeless tools closed first; the pan and zoom
        // case above closes only the shape tools.
        leaveProblemModes();
        tools.deactivateShapeTools();
        tools.exitModalessTools();
        tools.activateMomentaryTool(kTransformLayerTool);
        tools.fakeMoveInAirEvent();
        return true;
    case kCmdColorPicker:
        tools.activateMomentaryTool(kEyeDropperTool);
        // The state of an earlier pick is reset before the first colour is taken.
        tools.resetEyeDropperPickState();
        tools.pickColor();
        return true;
    case kCmdDiagonalLine:
        tools.setDiagonalConstraint(true);
        tools.fakeMoveInAirEvent();
        return true;
    case kCmdDrawWithoutPressure:
        tools.fakePenDown();
        return true;
    default:
        return false;
    }
}

// Undoes what the key-down began. Without this call the momentary tool, the diagonal constraint or
// the simulated pen contact would stay on after the key is released.
bool TpCommandManager::onMomentaryKeyUp(TpCommandID id)
{
    ToolsPort& tools = tpPort<ToolsPort>();
    if (id >= kCmdHoldMenuFirst && id <= kCmdHoldMenuLast) {
        // Only the showing is switched off; the index stays until the next hold key sets it.
        tpPort<CanvasViewPort>().setShowMMOnDown(false);
        return true;
    }
    switch (id) {
    case kCmdZoomRotateMoveCanvas:
    case kCmdTransformLayer:
        tools.deactivateMomentaryTool();
        return true;
    case kCmdColorPicker:
        // Escape may have cancelled the eyedropper while the key was held, and then there is
        // nothing left to finish.
        if (tools.isEyeDropperExecuting())
            tools.finishEyeDropper();
        return true;
    case kCmdDiagonalLine:
        tools.setDiagonalConstraint(false);
        return true;
    case kCmdDrawWithoutPressure:
        tools.fakePenUp();
        return true;
    default:
        return false;
    }
}
