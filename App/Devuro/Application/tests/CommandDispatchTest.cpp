// Command dispatch over the fakes: one case per row of effects (the id and
// the state it meets, the calls it makes and what it answers), then the
// rewrites of Clear and Page Up and Down, disabled commands, brush ids, the
// quick colours as floats, the interface toggles, Escape, the enabling
// tests and a command issued while another runs.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cmath>
#include <functional>

#include "CommandTestSupport.h"
#include "TpMacPrintManager.h"
#include "TpSandboxService.h"

namespace {

using Calls = std::vector<std::string>;
using Given = std::function<void(TpFakeShell&)>;

// Sends command ids through onCommand() with fakes behind it, and compares the texts the fakes
// logged with an expected list. A Row carries the id, a change to the fakes' state, the expected
// calls and the expected answer; run() starts from a fresh shell, applies the change, issues the
// command and checks both. The lists are compared whole, so order, repeats and extra calls all
// count. The constants and small helpers here spell the log texts that recur, and must match the
// fakes' wording exactly. Tests that need two commands in a row, or a hook inside an action, drive
// m_commands directly.
const std::string B = "TpDevuroToolManager::bakeDownEditTools(true)";
const std::string kProblemModes = "TpDevuroToolManager::exitProblemModes(true)";
const std::string kNoShapes = "TpDevuroToolManager::deactivateShapeTools()";
const std::string kNoModeless = "TpDevuroToolManager::exitModalessTools()";
const std::string kBrushTool = "TpDevuroToolManager::activateBrushTool()";
const std::string kFocus = "TpDevuroWindowController::setFocus()";

// Actions reach the log through the playback manager's addAction, with the action's class name and
// arguments as the text. action("TpUndoAction()") thus expects that an undo was queued, not what
// it would do.
std::string action(const std::string& text)
{
    return "qoPlaybackManager::addAction(" + text + ")";
}

std::string activate(int tool)
{
    return "TpDevuroToolManager::activateTool(" + std::to_string(tool) + ")";
}

// Text logged by a tool object itself, as opposed to the tool manager: tool(11, "init()") gives
// "tool 11 init()".
std::string tool(int id, const char* call)
{
    return "tool " + std::to_string(id) + " " + call;
}

// Switching to a tool: shapes and modeless tools left first.
Calls switchTo(int id)
{
    return {kNoShapes, kNoModeless, activate(id)};
}

// Lets a row put its own calls before a shared sequence: join({{B}, switchTo(5)}) is a list of
// four entries, B and then the three of the switch. The inner braces matter, because each part is
// itself a list.
Calls join(std::initializer_list<Calls> parts)
{
    Calls all;
    for (const Calls& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The set-up of rows that meet the fakes in their default state.
void nothing(TpFakeShell&) {}

// Sets the flag and also a 10 x 10 mask of depth 1, so code that looks at either sees the same
// selection.
void selection(TpFakeShell& s)
{
    s.engine.m_hasSelection = true;
    s.engine.m_selMaskWidth = s.engine.m_selMaskHeight = 10;
    s.engine.m_selMaskDepth = 1;
}

// The document and the panes each keep their own flag. Both are set so that a command sees a
// flipbook whichever it asks.
void flipbook(TpFakeShell& s)
{
    s.documents.m_document->m_flipbook = true;
    s.panes.m_flipbookMode = true;
}

void current(TpFakeShell& s, int id)
{
    s.tools.m_currentTool = id;
}

// A small PNG on the clipboard, as another program leaves it.
void imageOnClipboard()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_ARGB32).save(&buffer, "PNG");
    // The clipboard takes ownership in setMimeData(), so the object is not deleted here. It
    // replaces whatever an earlier test left there.
    QMimeData* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(data);
}

// The calls are the complete log in order, so an empty list means that nothing may be called. The
// result defaults to true, which is why only rows that expect a refusal spell out false.
struct Row
{
    int id;
    const char* name;
    Given setUp;
    Calls calls;
    bool result = true;
};

// The print and page set-up dialogs as log lines, both cancelled.
class LoggedPrintDialogs : public TpMacPrintManager::Dialogs
{
public:
    // Keeps a reference to the caller's pointer, not a copy of it. The dialogs are built once with
    // the fixture, while run() points that pointer at the log of the current shell for each row.
    explicit LoggedPrintDialogs(TpCallLog*& log) : m_log(log) {}
    bool runPrintDialog(QPrinter&) override
    {
        m_log->add("print dialog");
        return false;
    }
    bool runPageSetupDialog(QPrinter&) override
    {
        m_log->add("page setup dialog");
        return false;
    }

private:
    TpCallLog*& m_log;
};

// Adds logged print dialogs to the command fixture, so that the print and page set-up rows open no
// real dialog and show up in the same log as the other calls.
class ShellCommandDispatch : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // setDialogs() answers with the dialogs it replaces, which are kept for TearDown. The base
        // set-up runs first.
        m_previousDialogs = TpMacPrintManager::setDialogs(&m_dialogs);
    }
    void TearDown() override
    {
        // The print manager holds a pointer to a member of this fixture, so the former dialogs go
        // back before the fixture is destroyed.
        TpMacPrintManager::setDialogs(m_previousDialogs);
        CommandTest::TearDown();
    }

    // Runs one row from a clean state. The failures inside are expectations, not assertions, so
    // one bad row does not stop the rows after it.
    void run(const Row& row)
    {
        SCOPED_TRACE(std::to_string(row.id) + " " + row.name);
        fresh();
        // Has to follow fresh(), so that the address is that of the shell this row uses, and
        // precede the command, which may open a dialog that writes to the log.
        m_printLog = &m_shell->log;
        row.setUp(*m_shell);
        EXPECT_EQ(m_commands->onCommand(TpCommandID(row.id)), row.result);
        // The whole log is printed on a mismatch, because the first differing call often says less
        // than the sequence around it.
        EXPECT_EQ(calls(), row.calls) << lines(calls());
    }

    // Null until run() sets it. The dialogs read it only when one of them is opened, so a print
    // command issued outside run() needs it set first.
    TpCallLog* m_printLog = nullptr;
    LoggedPrintDialogs m_dialogs{m_printLog};
    TpMacPrintManager::Dialogs* m_previousDialogs = nullptr;
};

// Print and page set-up are cancelled by the fake dialogs and still expect true: the answer tells
// that the command was handled, not that the user went through with it.
TEST_F(ShellCommandDispatch, ViewEditAndFileRows)
{
    // Several ids share a tool: 506 and 742 both switch to 29, while 503 goes to 2. Command 505
    // shows a state-dependent case: coming from the brush it passes true to TpLastBrushAction and
    // activates the tool of the selected brush, 28 here; coming from tool 5 it passes false and
    // activates 0. Copy merged without a selection still bakes down the edit tools, so its list is
    // B and not empty.
    const Row rows[] = {
        {500, "actual size", nothing, {action("TpActualSizeAction()")}},
        {501, "fit to view", nothing, {action("TpZoomToFitAction()")}},
        {502, "pan and zoom", nothing, join({{B}, switchTo(5)})},
        {503, "lasso select: the classic selection", nothing, join({{B}, switchTo(2)})},
        {504, "layers", nothing, {action("TpDisplayEditorsAction(1)"), kFocus}},
        {505, "from the brush", [](TpFakeShell& s) { s.tools.m_toolForSelectedBrush = 28; },
         {B, action("TpLastBrushAction(true)"), activate(28), "TpDevuroToolManager::fakeMoveInAirEvent()"}},
        {505, "from another tool", [](TpFakeShell& s) { current(s, 5); },
         {B, action("TpLastBrushAction(false)"), activate(0), "TpDevuroToolManager::fakeMoveInAirEvent()"}},
        {506, "select", nothing, join({{B}, switchTo(29)})},
        {742, "select too", nothing, join({{B}, switchTo(29)})},
        {507, "select all", nothing, {B, kNoShapes, kNoModeless, kNoShapes, "TpSelectNew::onSelectAll()"}},
        {508, "deselect", selection, {B, kNoShapes, "TpSelectNew::onDeselect()", kProblemModes}},
        {508, "deselect without a selection", nothing, {B, kProblemModes}},
        {513, "brush palette", nothing, {action("TpDisplayEditorsAction(2)"), kFocus}},
        {532, "undo", [](TpFakeShell& s) { s.documents.m_document->m_undoAvailable = true; },
         {action("TpUndoAction()"), "TpDevuroToolManager::onUndo()"}},
        {533, "redo", [](TpFakeShell& s) { s.documents.m_document->m_redoAvailable = true; },
         {action("TpRedoAction()"), "TpDevuroToolManager::onRedo()"}},
        {534, "clear", nothing, {"TpSelectNew::deletePolylinePoint()", kProblemModes, action("TpClearAction()")}},
        {535, "copy", selection, {action("TpCopyAction(true)")}},
        {536, "copy merged", selection, {B, action("TpCopyAction(false)")}},
        {536, "copy merged without a selection", nothing, {B}},
        {537, "paste", nothing, {B, kNoShapes, "TpTransformLayerTool::onPaste()"}},
        {538, "cut", selection, {action("TpCutAction()")}},
        {539, "crop to the selection", selection, {"TpSelectNew::onCrop()"}},
        {540, "crop", nothing, {kNoShapes, kNoModeless, kProblemModes, activate(31)}},
        {541, "new", nothing, {B, action("TpFileNewAction(false, false)"), "TpMixpanel::fileEvent(1, 0, 0, 0, 0)"}},
        {542, "open", nothing, {B, action("TpOpenFileAction()")}},
        {543, "save", nothing, {B, action("TpSaveFileAction()")}},
        {544, "add image", [](TpFakeShell& s) { s.actions.m_canAddImage = true; },
         {"TpMixpanel::addImageEvent()", "TpDevuroWindowController::onAddImage()"}},
        {2000, "save as", nothing, {B, action("TpSaveFileAsAction()")}},
        {2002, "page setup", nothing, {kProblemModes, "page setup dialog"}},
        {2003, "print", nothing,
         {B, kProblemModes, "PaintCore.UpdateImagePlaneBits(true, true, -2, true)", "print dialog"}},
        {2004, "quit", nothing, {kProblemModes, "TpDevuroWindowController::closeWindow()"}},
        {2010, "preferences", nothing, {"TpPreferencesController::showDialog(windowController)"}},
        {2010, "preferences while capturing", [](TpFakeShell& s) { s.tools.m_captureMode = 1; },
         {"TpQBrushEditorDialogController::quitCaptureWarning(4)"}},
        {2023, "invert selection", nothing, {B, "TpSelectNew::onInvertSelection()"}},
    };
    // The clipboard belongs to the application and not to the fakes, so fresh() need not restore
    // it and one call serves all rows. Paste, 537, needs an image there.
    imageOnClipboard();
    for (const Row& row : rows)
        run(row);
}

// Ids that the dispatcher has no effect for are offered to the layer pane through
// handleMenuSelection, after B. The pane's answer becomes the result: 591 is put in m_handledIds
// and gives true, while 586, 588, 2020, 2082 and 2125 are unknown to it and give false.
TEST_F(ShellCommandDispatch, ImageLayerAndColourRows)
{
    // An empty list comes with two different answers. Adding a layer or group or merging below in
    // a flipbook is a disabled command: nothing is called and the result is true, so it is used
    // up. A frame command outside a flipbook, such as 2110, also calls nothing but answers false.
    // Brush slots are looked up by command id: slot 509 holds brush 771, so the action gets 771,
    // and 510 has no brush and falls through to the pane.
    const Row rows[] = {
        {545, "brightness and contrast", nothing,
         {B, "TpMixpanel::adjustEvent(0)", "TpDevuroWindowController::onImageColorBC()"}},
        {546, "hue and saturation", nothing,
         {B, "TpMixpanel::adjustEvent(1)", "TpDevuroWindowController::onImageColorHS()"}},
        {547, "colour balance", nothing,
         {B, "TpMixpanel::adjustEvent(2)", "TpDevuroWindowController::onImageColorBalance()"}},
        {548, "grayscale", nothing,
         {B, kProblemModes, "TpMixpanel::adjustEvent(3)", action("TpImageColorAction(3, 0, 0, 0, false)")}},
        {549, "invert", nothing,
         {B, kProblemModes, "TpMixpanel::adjustEvent(4)", action("TpImageColorAction(4, 0, 0, 0, false)")}},
        {550, "rotate left", nothing, {B, kProblemModes, action("TpRotateAction(false)")}},
        {551, "rotate right", nothing, {B, kProblemModes, action("TpRotateAction(true)")}},
        {552, "mirror canvas", nothing, {B, kProblemModes, action("TpFlipAction(false, false)")}},
        {553, "flip canvas", nothing, {B, kProblemModes, action("TpFlipAction(true, false)")}},
        {554, "mirror layer", nothing, {B, kProblemModes, action("TpFlipAction(false, true)")}},
        {555, "flip layer", nothing, {B, kProblemModes, action("TpFlipAction(true, true)")}},
        {559, "colour editor", nothing, {action("TpDisplayEditorsAction(4)"), kFocus}},
        {585, "next image", nothing, {B, action("TpFileNextAction(1)")}},
        {587, "previous image", nothing, {B, action("TpFilePrevAction(1)")}},
        {586, "next image too: the layer pane's", nothing, {B, "TpLayerPaneController::handleMenuSelection(586, false)"},
         false},
        {588, "previous image too", nothing, {B, "TpLayerPaneController::handleMenuSelection(588, false)"}, false},
        {589, "layer transform", nothing, join({{B}, switchTo(4)})},
        {590, "add layer", nothing,
         {kProblemModes, "TpLayerPaneController::addLayer(false)", "TpLayerPaneController::updateLayerPane(false)"}},
        {590, "add layer in a flipbook", flipbook, {}},
        {593, "merge with below", nothing, {kProblemModes, "TpLayerPaneController::mergeLayerWithBelow()"}},
        {593, "merge with below in a flipbook", flipbook, {}},
        {736, "add group", nothing,
         {kProblemModes, "TpLayerPaneController::addLayerGroup()", "TpLayerPaneController::updateLayerPane(false)"}},
        {736, "add group in a flipbook", flipbook, {}},
        {591, "a layer command the pane knows", [](TpFakeShell& s) { s.panes.m_handledIds = {591}; },
         {B, "TpLayerPaneController::handleMenuSelection(591, false)"}},
        {2020, "oval too: the layer pane's", nothing, {B, "TpLayerPaneController::handleMenuSelection(2020, false)"},
         false},
        {509, "a marking-menu brush slot", [](TpFakeShell& s) { s.onCanvas.m_brushSlots[509] = 771; },
         {B, action("TpChangeBrushAction(771, 1)"), activate(0), kFocus}},
        {510, "a slot without a brush", nothing, {B, "TpLayerPaneController::handleMenuSelection(510, false)"},
         false},
        {622, "marker-colour library", nothing, {action("TpDisplayEditorsAction(5)"), kFocus}},
        {682, "notifications", nothing, {"TpNotificationPaneController::showModal()"}},
        {2041, "transparent colour", nothing, {"TpColorPalettePaneController::onButtonColorTransparency()"}},
        {2070, "lower layer", nothing, {kProblemModes, "TpLayerPaneController::selectLowerLayer()"}},
        {2071, "upper layer", nothing, {kProblemModes, "TpLayerPaneController::selectUpperLayer()"}},
        {2080, "smaller brush", nothing, {"TpBrushResizeTool::resizeBrush(false)"}},
        {2081, "larger brush", nothing, {"TpBrushResizeTool::resizeBrush(true)"}},
        {2082, "brush properties: held only", nothing, {B, "TpLayerPaneController::handleMenuSelection(2082, false)"},
         false},
        {2110, "previous frame", flipbook, {"TpTimelinePanelController::onGotoPreviousFrame()"}},
        {2111, "next frame", flipbook, {"TpTimelinePanelController::onGotoNextFrame()"}},
        {2115, "add keyframe", flipbook, {"TpTimelinePanelController::addKeyFrameAtNext()"}},
        {2120, "previous keyframe", flipbook, {"TpTimelinePanelController::gotoPreviousKeyFrame()"}},
        {2121, "next keyframe", flipbook, {"TpTimelinePanelController::gotoNextKeyFrame()"}},
        {2110, "previous frame of a plain devuro", nothing, {}, false},
        {2121, "next keyframe without a document", [](TpFakeShell& s) { s.documents.m_document.reset(); }, {},
         false},
        {9004, "enter plays a flipbook", flipbook,
         {"TpDevuroToolManager::commitCommand()", "TpTimelinePanelController::onPlayback()"}},
        {9004, "enter commits an editing tool", [](TpFakeShell& s) { s.tools.m_commits = true; },
         {"TpDevuroToolManager::commitCommand()"}},
        {9004, "enter on a plain devuro", nothing, {"TpDevuroToolManager::commitCommand()"}, false},
        {2125, "play and stop: the layer pane's", nothing,
         {B, "TpLayerPaneController::handleMenuSelection(2125, false)"}, false},
    };
    for (const Row& row : rows)
        run(row);
}

// Most of these commands are toggles, so the same id appears with its tool idle and with its tool
// active or current. The m_active set stands for tools that run alongside the current one, such as
// guides, symmetry and shapes; m_currentTool is the single one in use.
TEST_F(ShellCommandDispatch, ToolRows)
{
    // The ids are copied into a vector because the array behind an initializer_list is gone once
    // the full expression ends, while the returned function runs later, inside run().
    auto active = [](std::initializer_list<int> given) {
        const std::vector<int> ids(given);
        return [ids](TpFakeShell& s) { s.tools.m_active.insert(ids.begin(), ids.end()); };
    };
    // A snap guide in use but with no tool id in m_active. This is how a row shows that the old
    // guide is terminated before the new one starts.
    auto guide = [](TpFakeShell& s) { s.guideTools.m_snapGuide = true; };
    const Calls guideOn = {B, kNoShapes, kBrushTool};
    // Groups of ids share one tool and differ in a type set beforehand: 608 to 611 set shapes 0 to
    // 3 for tool 22, 684 to 686 set fills 0 to 2 for tool 28, and 688, 689 and 2022 set selection
    // shapes 0, 2 and 4 for tool 29. Choosing the same type again returns to tool 0, while another
    // fill type is switched in place. Symmetry stores all three axes before starting tool 13, but
    // changes just one when it already runs.
    const Row rows[] = {
        {604, "ruler on", nothing, join({guideOn, {tool(11, "init()")}})},
        {604, "ruler off", active({11}), {B, kNoShapes, kBrushTool, tool(11, "exit()")}},
        {604, "ruler over another guide", guide,
         {B, kNoShapes, kBrushTool, "TpSnapTool::terminate()", tool(11, "init()")}},
        {605, "ellipse", nothing, join({guideOn, {tool(12, "init()")}})},
        {637, "French curve", nothing, join({guideOn, {tool(20, "init()")}})},
        {690, "perspective guides", nothing, join({guideOn, {tool(21, "init()")}})},
        {606, "symmetry X starts the tool", nothing,
         {B, kProblemModes, "TpSymmetryTool::setLastXSymmetry(true)", "TpSymmetryTool::setLastYSymmetry(false)",
          "TpSymmetryTool::setLastRadialSymmetry(false)", tool(13, "init()"), kBrushTool}},
        {607, "symmetry Y flips an axis of the running tool", active({13}),
         {B, kProblemModes, "TpSymmetryTool::setYSymmetry(true)", kBrushTool}},
        {2030, "radial symmetry", nothing,
         {B, kProblemModes, "TpSymmetryTool::setLastXSymmetry(false)", "TpSymmetryTool::setLastYSymmetry(false)",
          "TpSymmetryTool::setLastRadialSymmetry(true)", tool(13, "init()"), kBrushTool}},
        {608, "line", nothing, {B, kBrushTool, "TpShapeToolsEntry::setCurrentShapeTool(0)", tool(22, "init()")}},
        {609, "rectangle", nothing, {B, kBrushTool, "TpShapeToolsEntry::setCurrentShapeTool(1)", tool(22, "init()")}},
        {610, "oval", nothing, {B, kBrushTool, "TpShapeToolsEntry::setCurrentShapeTool(2)", tool(22, "init()")}},
        {611, "polyline over steady stroke", active({24}),
         {B, kBrushTool, tool(24, "exit()"), "TpShapeToolsEntry::setCurrentShapeTool(3)", tool(22, "init()")}},
        {691, "draw style keeps the last shape", nothing, {B, kBrushTool, tool(22, "init()")}},
        {608, "line while the shapes are on", active({22}), {B, kBrushTool, tool(22, "exit()"), activate(0)}},
        {612, "free drawing", nothing,
         {B, "TpDevuroToolManager::bakeDownDrawingTools(true)", "TpDevuroToolManager::deactivateEllipseRulerTools()",
          kNoShapes, activate(0), "TpToolPaneController::onToolChanged(0, true)"}},
        {638, "steady stroke on", nothing,
         {B, kNoShapes, tool(24, "init()"), activate(0)}},
        {638, "steady stroke off over a guide",
         [](TpFakeShell& s) {
             // Steady stroke is tool 24. With a guide on as well, the guide has to go first and
             // the tool's own exit comes after it.
             s.tools.m_active.insert(24);
             s.guideTools.m_snapGuide = true;
         },
         {B, "TpSnapTool::terminate()", tool(24, "exit()"), activate(0)}},
        {683, "warp", nothing, join({{B}, switchTo(23)})},
        {2050, "warp to scale", nothing, {B, kNoShapes, kNoModeless, "TpWarpTool::setOperationMode(0)", activate(23)}},
        {2051, "warp to distort", nothing,
         {B, kNoShapes, kNoModeless, "TpWarpTool::setOperationMode(1)", activate(23)}},
        {683, "warp while warping cancels", [](TpFakeShell& s) { current(s, 23); }, {B, "TpWarpTool::cancel()"}},
        {684, "solid fill", nothing,
         {B, kNoShapes, kNoModeless, "TpFloodFillTools::setCurrentFillToolType(0)", activate(28)}},
        {686, "radial fill", nothing,
         {B, kNoShapes, kNoModeless, "TpFloodFillTools::setCurrentFillToolType(2)", activate(28)}},
        {687, "flood fill", nothing, join({{B}, switchTo(28)})},
        {684, "solid fill again goes back to the brush", [](TpFakeShell& s) { current(s, 28); }, {B, activate(0)}},
        {685, "linear over solid switches in place", [](TpFakeShell& s) { current(s, 28); },
         {B, "TpFloodFillTools::setCurrentFillToolType(1)", "TpFloodFillTools::updateUI()"}},
        {687, "flood fill again goes back to the brush", [](TpFakeShell& s) { current(s, 28); }, {B, activate(0)}},
        {688, "rectangle selection", nothing,
         join({{B, "TpSelectNew::setShapeType(0)"}, switchTo(29)})},
        {688, "rectangle selection again", [](TpFakeShell& s) { current(s, 29); }, {B, activate(0)}},
        {689, "lasso over the rectangle", [](TpFakeShell& s) { current(s, 29); },
         join({{B, "TpSelectNew::setShapeType(2)"}, switchTo(29)})},
        {2022, "magic wand", nothing,
         join({{B, "TpSelectNew::setShapeType(4)"}, switchTo(29)})},
        {743, "symmetry on", nothing, {B, kBrushTool, tool(13, "init()")}},
        {743, "symmetry on with the shapes", active({22}), {B, tool(13, "init()")}},
        {743, "symmetry off with the shapes", active({13, 22}),
         {B, tool(13, "exit()"), "TpShapeToolsEntry::activateToolOptionsPanel()"}},
        {743, "no symmetry tool", [](TpFakeShell& s) { s.tools.m_tools.erase(13); }, {B}},
        {749, "quick transform", nothing, join({{B}, switchTo(32)})},
    };
    for (const Row& row : rows)
        run(row);
}

// A missing canvas view makes the ring, title bar and rotation commands do nothing, yet they still
// answer true and are not passed on to the layer pane.
TEST_F(ShellCommandDispatch, InterfaceRows)
{
    // Prepares the three states that TpNubAction takes, in the same order as its arguments: ring
    // hidden, title bars off, left-handed.
    auto ring = [](bool nub, bool fullScreen, bool leftHanded) {
        // Captures by value, since the three parameters are gone by the time run() calls the
        // function.
        return [=](TpFakeShell& s) {
            s.canvasView.m_nub = nub;
            s.documents.m_fullScreen = fullScreen;
            s.canvasView.m_leftHanded = leftHanded;
        };
    };
    auto noView = [](TpFakeShell& s) { s.canvasView.m_canvasView = false; };
    // Ids 574 to 581 count through the eight combinations: the offset's lowest bit is the third
    // argument, the next bit the first, the highest the second. For 579 the offset is 5, binary
    // 101, which gives (false, true, true). The later ids change one part and keep the rest: 582
    // turns (true, true, false) into (true, true, true), 2500 flips the first argument and 2501
    // the second.
    const Row rows[] = {
        {574, "full interface", nothing, {action("TpNubAction(false, false, false)")}},
        {575, "full interface, left-handed", nothing, {action("TpNubAction(false, false, true)")}},
        {576, "title bars only", nothing, {action("TpNubAction(true, false, false)")}},
        {577, "title bars only, left-handed", nothing, {action("TpNubAction(true, false, true)")}},
        {578, "title bars off", nothing, {action("TpNubAction(false, true, false)")}},
        {579, "title bars off, left-handed", nothing, {action("TpNubAction(false, true, true)")}},
        {580, "interface off", nothing, {action("TpNubAction(true, true, false)")}},
        {581, "interface off, left-handed", nothing, {action("TpNubAction(true, true, true)")}},
        {582, "left-handed, ring right", ring(true, true, false), {action("TpNubAction(true, true, true)")}},
        {583, "right-handed, ring left", ring(false, true, true), {action("TpNubAction(false, true, false)")}},
        {582, "no view: no ring to keep", noView, {}},
        {2500, "show or hide the ring", ring(false, false, true), {action("TpNubAction(true, false, true)")}},
        {2501, "title bar", ring(true, false, false), {action("TpNubAction(true, true, false)")}},
        {2500, "no view", noView, {}},
        {2502, "show or hide the interface", nothing,
         {"TpBrushPaletteController::hide()", "TpBrushLibraryController::hide()",
          "TpQBrushEditorDialogController::hide()", "TpQColorEditorWindowController::hide()",
          "TpLayerPaneController::hide()", "TpDevuroZavedu::setNubMode(true)", "TpToolPaneController::hide()",
          "TpTavixLibraryController::hide()", "TpToolOptionsPanelController::hide()",
          "TpTimelinePanelController::hide()"}},
        {2510, "brush library", nothing, {"TpBrushLibraryController::show()"}},
        {2510, "brush library shown", [](TpFakeShell& s) { s.brushWindows.m_visible.insert(BrushWindowsPort::kBrushLibrary); },
         {"TpBrushLibraryController::hide()"}},
        {2155, "rotate right", nothing, {"TpRazereVivaController::canvasRotate(false, 10)"}},
        {2156, "rotate left", nothing, {"TpRazereVivaController::canvasRotate(true, 10)"}},
        {2157, "rotate right a little", nothing, {"TpRazereVivaController::canvasRotate(false, 5)"}},
        {2158, "rotate left a little", nothing, {"TpRazereVivaController::canvasRotate(true, 5)"}},
        {2155, "rotate without a view", noView, {}},
    };
    for (const Row& row : rows)
        run(row);

    fresh();
    // The fakes only log actions, so by itself the ring state would never change and the second
    // press would ask for the same thing as the first. This hook writes the first argument back,
    // as a performed action would.
    m_shell->actions.m_perform = [this](const TpActionDescriptor& a) {
        // The name is tested first because std::get<bool> throws if the argument holds another
        // type.
        if (a.className == "TpNubAction")
            m_shell->canvasView.m_nub = std::get<bool>(a.arguments[0]);
    };
    // The first press reads false and asks for true; the hook stores that, and the second press
    // reads true and asks for false.
    m_commands->onCommand(kCmdShowHideZavedu);
    m_commands->onCommand(kCmdShowHideZavedu);
    EXPECT_EQ(calls(), (Calls{action("TpNubAction(true, false, false)"), action("TpNubAction(false, false, false)")}))
        << "pressed twice, the ring is back";
    EXPECT_FALSE(m_shell->canvasView.m_nub);
}

// Removing the last polyline point is tried first in each case, and what follows depends on the
// state. With a polyline in progress or a locked layer nothing follows. With tool 32 or 4 active
// the clear action is queued without exitProblemModes, unlike the plain row for 534 in the first
// test, so the pending transform is not ended.
TEST_F(ShellCommandDispatch, ClearAndItsPolyline)
{
    const Row rows[] = {
        {534, "a polyline in progress loses its last point and nothing else",
         [](TpFakeShell& s) { s.selectionTools.m_polylineInProgress = true; }, {"TpSelectNew::deletePolylinePoint()"}},
        {534, "a locked layer: used up", [](TpFakeShell& s) { s.engine.m_layerLocked = true; },
         {"TpSelectNew::deletePolylinePoint()"}},
        {534, "a pending quick transform stays", [](TpFakeShell& s) { s.tools.m_active.insert(32); },
         {"TpSelectNew::deletePolylinePoint()", action("TpClearAction()")}},
        {534, "a pending layer transform stays", [](TpFakeShell& s) { s.tools.m_active.insert(4); },
         {"TpSelectNew::deletePolylinePoint()", action("TpClearAction()")}},
    };
    for (const Row& row : rows)
        run(row);

    fresh();
    // Without the menu manager the clear action is not queued, but the polyline step is still
    // logged, so that step does not wait for the enabling test.
    withoutMenuManager();
    EXPECT_TRUE(m_commands->onCommand(kCmdClear));
    EXPECT_EQ(calls(), Calls{"TpSelectNew::deletePolylinePoint()"}) << "no menu manager: used up";
}

// A sandbox that is always there.
class AvailableSandbox : public TpSandboxService
{
public:
    bool isSandboxServiceSupported() const override { return true; }
    bool isSandboxServiceAvailable() const override { return true; }
    qoString::IString getSandboxCachesDirectory() const override { return qoString::IString(); }
    qoString::IString convertFileNameInSandBoxCachesDir(const qoString::IString& path) const override
    {
        return path;
    }
};

// The document decides which way the keys go. With m_pageUpIsPrevious set, 9010 becomes next and
// 9009 previous; with it cleared the two swap. Without a document there is nothing to ask, so the
// id stays as it is and ends at the layer pane, which refuses it.
TEST_F(ShellCommandDispatch, PageUpAndPageDown)
{
    const std::string next = action("TpFileNextAction(1)");
    const std::string previous = action("TpFilePrevAction(1)");
    // The outer function takes the setting and returns the set-up for a row, carrying the setting
    // by value.
    auto pageUpIsPrevious = [](bool on) { return [on](TpFakeShell& s) { s.documents.m_document->m_pageUpIsPrevious = on; }; };
    auto noDocument = [](TpFakeShell& s) { s.documents.m_document.reset(); };
    const Row rows[] = {
        {9010, "page down, page up is previous", pageUpIsPrevious(true), {B, next}},
        {9010, "page down, page up is next", pageUpIsPrevious(false), {B, previous}},
        {9009, "page up, page up is previous", pageUpIsPrevious(true), {B, previous}},
        {9009, "page up, page up is next", pageUpIsPrevious(false), {B, next}},
        {9010, "page down without a document", noDocument,
         {B, "TpLayerPaneController::handleMenuSelection(9010, false)"}, false},
        {9009, "page up without a document", noDocument,
         {B, "TpLayerPaneController::handleMenuSelection(9009, false)"}, false},
    };
    for (const Row& row : rows)
        run(row);

    AvailableSandbox sandbox;
    TpSandboxService* const previousSandbox = TpSandboxService::_theOne;
    // Replaces the published service directly, since makeMeTheOne() would hand out the ordinary
    // one. The pointer now refers to a local object.
    TpSandboxService::_theOne = &sandbox;
    // With a sandbox available the page keys are not rewritten, so 9010 goes to the layer pane
    // under its own id and comes back false.
    run({9010, "page down in the sandbox", nothing, {B, "TpLayerPaneController::handleMenuSelection(9010, false)"},
         false});
    // The menu command behaves differently from the page key: it is recognised and answers true,
    // but queues no file action after B.
    run({585, "next image in the sandbox", nothing, {B}});
    // Must be reached before the local sandbox goes out of scope, or later tests would use a
    // dangling pointer. A failed expectation in run() does not return early, so it is.
    TpSandboxService::_theOne = previousSandbox;
}

// Disabled commands are used up: no calls, and the answer is true. The id -1 is treated the same
// way. Brush ids such as 10000 and 12345 are handed to TpChangeBrushAction unchanged, unlike the
// marking-menu slots, which are looked up first.
TEST_F(ShellCommandDispatch, DisabledCommandsAndBrushes)
{
    const Row rows[] = {
        {532, "undo with nothing to undo", nothing, {}},
        {535, "copy without a selection", nothing, {}},
        {537, "paste onto a text layer", [](TpFakeShell& s) { s.engine.m_textLayer = true; }, {}},
        {590, "add layer refused by the pane", [](TpFakeShell& s) { s.panes.m_canAddLayer = false; }, {}},
        {10000, "the first brush", nothing, {B, action("TpChangeBrushAction(10000, 1)"), activate(0), kFocus}},
        {12345, "a brush by its own id", nothing, {B, action("TpChangeBrushAction(12345, 1)"), activate(0), kFocus}},
        {-1, "no command", nothing, {}},
    };
    // With an image present, the refused paste can be blamed on the text layer alone and not on an
    // empty clipboard.
    imageOnClipboard();
    for (const Row& row : rows)
        run(row);

    fresh();
    withoutMenuManager();
    // A selection is enough to enable copy when the menu manager is there, as row 535 of the first
    // test shows, so here the missing manager is the only reason for the empty log.
    m_shell->engine.m_hasSelection = true;
    EXPECT_TRUE(m_commands->onCommand(kCmdCopy));
    EXPECT_TRUE(calls().empty()) << "without the menu manager nothing is enabled that it tests";
}

// The quick colours as the Part gives them: greys as decimals, the others as
// quotients of bytes; each arrives as the float nearest (within one unit in
// the last place) and exactly a float.
TEST_F(ShellCommandDispatch, QuickColoursAsFloats)
{
    // The wanted components are long double, so that they are at least as precise as the floats
    // they judge.
    struct Colour
    {
        int id;
        long double r, g, b, a;
    };
    // The divisor is long double to keep 160 / q from being an integer division, which would give
    // 0 in place of about 0.62745.
    const long double q = 255.0L;
    const Colour colours[] = {
        {556, 0, 0, 0, 1},          {557, 0, 1, 0, 1},          {558, 1, 0, 0, 1},
        {560, 0, 0, 1, 1},          {561, 1, 0, 1, 1},          {562, 1, 1, 1, 1},
        {563, 1, 1, 0, 1},          {564, 1, 160 / q, 0, 1},    {565, 0.9L, 0.9L, 0.9L, 1},
        {566, 0.8L, 0.8L, 0.8L, 1}, {567, 0.7L, 0.7L, 0.7L, 1}, {568, 0.6L, 0.6L, 0.6L, 1},
        {569, 0.5L, 0.5L, 0.5L, 1}, {570, 0.4L, 0.4L, 0.4L, 1}, {571, 0.3L, 0.3L, 0.3L, 1},
        {572, 0.2L, 0.2L, 0.2L, 1}, {573, 0.1L, 0.1L, 0.1L, 1}, {584, 0, 0, 0, 0},
        {629, 166 / q, 188 / q, 64 / q, 1},  {630, 56 / q, 126 / q, 182 / q, 1},
        {631, 201 / q, 205 / q, 203 / q, 1}, {632, 211 / q, 219 / q, 220 / q, 1},
        {633, 255 / q, 188 / q, 8 / q, 1},   {634, 231 / q, 94 / q, 90 / q, 1},
        {635, 0, 0, 0, 1},                   {636, 98 / q, 102 / q, 104 / q, 1},
    };
    for (const Colour& c : colours) {
        SCOPED_TRACE(c.id);
        fresh();
        EXPECT_TRUE(m_commands->onCommand(TpCommandID(c.id)));
        // Asserted, because the next line reads element 0. The single entry also shows that a
        // quick colour queues exactly one action.
        ASSERT_EQ(m_shell->actions.m_actions.size(), 1u);
        const TpActionDescriptor& given = m_shell->actions.m_actions[0];
        ASSERT_EQ(given.className, "TpChangeColorAction");
        ASSERT_EQ(given.arguments.size(), 4u);
        const long double wanted[] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < 4; ++i) {
            // The descriptor carries components as double, and std::get throws if it holds any
            // other type.
            const double value = std::get<double>(given.arguments[i]);
            const float single = float(value);
            // Narrowing to float and widening again gives the same number only if the double
            // already held a float value. A plain double 0.9 would fail here, since its extra
            // digits are lost on the way.
            EXPECT_EQ(double(single), value) << "component " << i << " is a float";
            // The distance to the next float upwards. All components lie between 0 and 1, so 2.0f
            // is above each of them. The step scales with the value: near 1 it is 2^-23, while at
            // 0 it is the smallest positive float, so a zero has practically no tolerance.
            const float ulp = std::nextafter(single, 2.0f) - single;
            EXPECT_LE(std::fabs((long double)single - wanted[i]), (long double)ulp) << "component " << i;
        }
    }

    // One colour is followed through its complete sequence, as the loop above looks only at the
    // action. The colour is checked before the action is queued, the brush windows are told
    // afterwards, and the focus returns last.
    fresh();
    m_commands->onCommand(TpCommandID(564));
    EXPECT_EQ(calls(), (Calls{
                           B,
                           "TpColorPalettePaneController::checkColor(1, 0.627451, 0, 1)",
                           action("TpChangeColorAction(1, 0.627451, 0, 1)"),
                           "TpQBrushEditorDialogController::notifyBrushChanged(16)",
                           "TpBrushPaletteController::notifyBrushChanged(16)",
                           "TpBrushLibraryController::notifyBrushChanged(16)",
                           "TpTavixLibraryController::setSelectedEmptyColor()",
                           "TpDevuroToolManager::activateBrushOrFillTool()",
                           kFocus,
                       })) << lines(calls());
    // Clears the log but keeps the shell, so the next comparison sees just the calls of
    // onColorCommand().
    m_shell->log.clear();
    // Calls the colour handler directly, because onCommand() would send 500 to the actual-size
    // action.
    m_commands->onColorCommand(TpCommandID(500));
    EXPECT_EQ(calls(), Calls{kFocus}) << "not a colour: only the focus";
}

// Escape reaches several tools in a fixed order, and each row fixes that order for one state. It
// passes false to exitProblemModes, where the other commands in these tests pass true.
TEST_F(ShellCommandDispatch, EscapeCancelsInOrder)
{
    // With a guide and the warp tool, the guide ends first and exitProblemModes comes last. While
    // the eye dropper picks, its own cancel is last and exitProblemModes is not called at all.
    // With the tool table emptied no tool is cancelled, and exitProblemModes alone remains.
    const Row rows[] = {
        {9003, "over the warp tool with a guide",
         [](TpFakeShell& s) {
             s.guideTools.m_snapGuide = true;
             current(s, 23);
         },
         {"TpSnapTool::terminate()", "TpFloodFillTools::cancel(false)", "TpSelectNew::cancel()", "TpWarpTool::cancel()",
          "TpRectCropNew::cancel()", "TpTransformLayerTool::cancel()", "TpDevuroToolManager::exitProblemModes(false)"}},
        {9003, "while the eye dropper picks", [](TpFakeShell& s) { s.tools.m_eyeDropperExecuting = true; },
         {"TpSelectNew::cancel()", "TpRectCropNew::cancel()", "TpTransformLayerTool::cancel()",
          "TpEyeDropperTool::cancel()"}},
        {9003, "without the tools", [](TpFakeShell& s) { s.tools.m_tools.clear(); },
         {"TpDevuroToolManager::exitProblemModes(false)"}},
    };
    for (const Row& row : rows)
        run(row);
    // exitCommand() is asked directly here: it answers true for Escape and false for a command
    // that is not an exit, such as undo.
    EXPECT_FALSE(m_commands->exitCommand(kCmdUndo));
    EXPECT_TRUE(m_commands->exitCommand(kCmdEscape));
}

TEST_F(ShellCommandDispatch, EnablingTests)
{
    // Like Row, but for the question whether a command is enabled, which has an answer and no
    // calls.
    struct Case
    {
        int id;
        const char* name;
        Given setUp;
        bool enabled;
    };
    // The fake panes permit these layer commands by default, and most rows withdraw one
    // permission, so a false answer can be traced to that one. Adding an image is the reverse: it
    // is refused until m_canAddImage is set, as in the row for 544 in the first test.
    const Case cases[] = {
        {590, "add layer", nothing, true},
        {590, "add layer refused", [](TpFakeShell& s) { s.panes.m_canAddLayer = false; }, false},
        {591, "rename", nothing, true},
        {591, "rename in flipbook mode", flipbook, false},
        {592, "delete layer", [](TpFakeShell& s) { s.panes.m_canDeleteLayer = false; }, false},
        {593, "merge with below", [](TpFakeShell& s) { s.panes.m_canMergeLayerWithBelow = false; }, false},
        {594, "merge all", [](TpFakeShell& s) { s.panes.m_canMergeAll = false; }, false},
        {595, "lock", [](TpFakeShell& s) { s.panes.m_canLockOrUnLockLayers = false; }, false},
        {745, "unlock group", [](TpFakeShell& s) { s.panes.m_canLockOrUnLockLayers = false; }, false},
        {600, "lock transparency", nothing, true},
        {600, "lock transparency in flipbook mode", flipbook, false},
        {601, "all selected locked", [](TpFakeShell& s) { s.panes.m_selectedLayerAllLocked = true; }, false},
        {601, "a group selected", [](TpFakeShell& s) { s.panes.m_selectedLayersHaveGroup = true; }, false},
        {602, "add text layer", [](TpFakeShell& s) { s.panes.m_canAddTextLayer = false; }, false},
        {603, "edit text layer", [](TpFakeShell& s) { s.panes.m_canEditTextLayer = false; }, false},
        {694, "ungroup", [](TpFakeShell& s) { s.panes.m_canUngroup = false; }, false},
        {695, "merge group", [](TpFakeShell& s) { s.panes.m_canMergeGroup = false; }, false},
        {736, "add group", [](TpFakeShell& s) { s.panes.m_canAddLayerGroup = false; }, false},
        {539, "crop to selection in a flipbook", flipbook, false},
        {540, "crop without a document", [](TpFakeShell& s) { s.documents.m_document.reset(); }, false},
        {544, "add image", nothing, false},
        {538, "cut", selection, true},
        {538, "cut with two layers selected",
         [](TpFakeShell& s) {
             // Starts from the same selection as the enabled cut row, so the two selected layers
             // are the only difference between true and false.
             selection(s);
             s.panes.m_selectedLayers = {1, 2};
         },
         false},
        {10000, "brushes", nothing, true},
        {545, "colour adjustments are not tested here", [](TpFakeShell& s) { s.documents.m_document.reset(); }, true},
    };
    for (const Case& c : cases) {
        fresh();
        c.setUp(*m_shell);
        EXPECT_EQ(m_commands->isCommandEnabled(TpCommandID(c.id)), c.enabled) << c.id << " " << c.name;
        // Asking must have no side effects: a menu can ask for many commands at a time, and none
        // of them may disturb the tools or the document.
        EXPECT_TRUE(calls().empty()) << "tests call nothing";
    }
}

TEST_F(ShellCommandDispatch, ACommandIssuedWhileAnotherRunsDoesNotRun)
{
    // Starts as true so that the false expected later can come only from the inner call. If the
    // hook never ran, the test would fail.
    bool nested = true;
    // Runs while the outer command is still queuing its action, which is what makes the inner
    // command a nested one. It refers to the local flag, so it must not be called after this test
    // ends.
    m_shell->actions.m_perform = [&](const TpActionDescriptor& a) {
        // The hook stays in place for the last command too. The name test keeps it from issuing a
        // further command when TpZoomToFitAction arrives.
        if (a.className == "TpActualSizeAction")
            nested = m_commands->onCommand(kCmdFitToView);
    };
    EXPECT_TRUE(m_commands->onCommand(kCmdActualSize));
    EXPECT_FALSE(nested) << "the caller learns that it did not run";
    // The refused command left no trace in the log, and it is not held back to run later either.
    EXPECT_EQ(calls(), Calls{action("TpActualSizeAction()")}) << lines(calls());
    EXPECT_TRUE(m_commands->onCommand(kCmdFitToView)) << "afterwards commands run again";
    // The log still holds the first action, so just its last entry is compared.
    EXPECT_EQ(calls().back(), action("TpZoomToFitAction()"));
}

} // namespace
