// The menu manager over the fakes: its enabling tests as truth tables of the
// state they read, its state tests, and its handlers: the flipbook's refusals,
// the symmetry toggles, invert, paste, the crop toggle, rotation, exports,
// windows, help links, and the Action menu's playback loop.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <functional>
#include <map>

#include "CommandTestSupport.h"
#include "PreferencesDialogPort.h"
#include "TpMacPrintManager.h"
#include "TpMacWeb.h"
#include "TpPreferences.h"
#include "TpServiceRegistry.h"
#include "WindowsPort.h"
#include "qoExportOptions.h"
#include "qoPersistentData.h"
#include "qoPathText.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoUserPreferenceTypes.h"

namespace {

using Calls = std::vector<std::string>;
using Menu = TpDevuroMenuManager;
using Test = bool (Menu::*)() const;
using Handler = void (Menu::*)();
using Given = std::function<void(TpFakeShell&)>;

// The call many handlers make before their own work. It is expected first in most lists below, and
// in some cases it is the only call because the handler then finds nothing to act on.
const std::string kProblemModes = "TpDevuroToolManager::exitProblemModes(true)";

// Gives the log text for an action handed to the playback manager. Handlers that change the
// document go through it, so tests look for this form and not for a direct change.
std::string action(const std::string& text)
{
    return "qoPlaybackManager::addAction(" + text + ")";
}

void nothing(TpFakeShell&) {}

void noDocument(TpFakeShell& s)
{
    s.documents.m_document.reset();
}

// Sets two places, the document and the panes, because the flipbook state is read from both. A
// test that set only one would describe a state that is half a flipbook.
void flipbook(TpFakeShell& s)
{
    s.documents.m_document->m_flipbook = true;
    s.panes.m_flipbookMode = true;
}

// A usable selection needs the flag as well as a mask with width, height and depth. SelectionTests
// takes these apart to see which items depend on the mask.
void selection(TpFakeShell& s)
{
    s.engine.m_hasSelection = true;
    s.engine.m_selMaskWidth = s.engine.m_selMaskHeight = 10;
    s.engine.m_selMaskDepth = 1;
}

void imageOnClipboard(bool on)
{
    QMimeData* data = new QMimeData;
    if (on) {
        QByteArray png;
        QBuffer buffer(&png);
        // The buffer must be open for writing before the image can be saved into it. The PNG bytes
        // then go under the image/png type, like an image copied from another program.
        buffer.open(QIODevice::WriteOnly);
        QImage(4, 4, QImage::Format_ARGB32).save(&buffer, "PNG");
        data->setData(QStringLiteral("image/png"), png);
    } else {
        data->setText(QStringLiteral("words"));
    }
    // The clipboard takes ownership of the data, so nothing is deleted here. The new content also
    // replaces what an earlier call put there.
    QGuiApplication::clipboard()->setMimeData(data);
}

struct Named
{
    const char* name;
    Test test;
};

// Given each state, which of the tests answer true.
struct State
{
    // The values in expected are in the order of the test list used with them. Adding a test to a
    // list therefore means adding a value at the same place in each state.
    const char* name;
    Given given;
    std::vector<bool> expected;
};

class ShellMenuManager : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // Keeps the print manager from opening real dialogs. The replaced object is remembered
        // without being owned.
        m_previousDialogs = TpMacPrintManager::setDialogs(&m_dialogs);
    }
    void TearDown() override
    {
        // Done before the base class tears down, since m_dialogs lives in this fixture and must
        // not stay in use after it.
        TpMacPrintManager::setDialogs(m_previousDialogs);
        CommandTest::TearDown();
    }

    // Runs every test against every state. It also checks that asking has no effect on the
    // application, because menus may ask for these answers at any time.
    void truthTable(const std::vector<Named>& tests, const std::vector<State>& states)
    {
        for (const State& state : states) {
            // The loop below indexes expected by the position of the test, so the sizes must agree
            // first. On a mismatch the assertion leaves this function and the remaining states are
            // not run.
            ASSERT_EQ(state.expected.size(), tests.size()) << state.name;
            // Each state starts from new fakes, so a state needs to set only what differs from the
            // default and cannot disturb the next one.
            fresh();
            state.given(*m_shell);
            for (size_t i = 0; i < tests.size(); ++i)
                EXPECT_EQ((m_menu->*tests[i].test)(), state.expected[i]) << state.name << ": " << tests[i].name;
            EXPECT_TRUE(calls().empty()) << state.name << ": tests call nothing\n" << lines(calls());
        }
    }

    // The handler's calls in the given state.
    Calls after(Handler handler, const Given& given = nothing)
    {
        // Resets before the state is set, so the returned list holds only what came after. Since
        // the shell stays as the handler left it, a test can look at m_shell after this call.
        fresh();
        given(*m_shell);
        // The handlers are called through member pointers without arguments. Handlers that take
        // one, such as onFileNew, are called directly in their tests.
        TpDevuroMenuManager& menu = *m_menu;
        (menu.*handler)();
        return calls();
    }

    // Page set-up and print dialogs that say they were cancelled.
    class CancelledDialogs : public TpMacPrintManager::Dialogs
    {
    public:
        // Both dialogs answer false at once. No printer is used, and a handler that gets this far
        // behaves as after a cancel.
        bool runPrintDialog(QPrinter&) override { return false; }
        bool runPageSetupDialog(QPrinter&) override { return false; }
    } m_dialogs;
    TpMacPrintManager::Dialogs* m_previousDialogs = nullptr;
};

TEST_F(ShellMenuManager, DocumentTests)
{
    const std::vector<Named> tests = {
        {"canPreferences", &Menu::canPreferences},       {"canFileSaveAs", &Menu::canFileSaveAs},
        {"canFileSaveCopyAs", &Menu::canFileSaveCopyAs}, {"canDoSymmetry", &Menu::canDoSymmetry},
        {"canShowZavedu", &Menu::canShowZavedu},         {"canShowToolbar", &Menu::canShowToolbar},
        {"canShowBrushPalette", &Menu::canShowBrushPalette}, {"canShowLayerEditor", &Menu::canShowLayerEditor},
        {"canShowColorPuck", &Menu::canShowColorPuck},   {"canShowBrushPuck", &Menu::canShowBrushPuck},
        {"canShowTavixLibrary", &Menu::canShowTavixLibrary}, {"canShowColorEditor", &Menu::canShowColorEditor},
        {"canResetLayout", &Menu::canResetLayout},
    };
    // The rows are filled from the size of the list, so a test added above is covered without
    // touching them. That works only while all the tests agree in each state.
    truthTable(tests, {
                          {"no document", noDocument, std::vector<bool>(tests.size(), false)},
                          {"a devuro", nothing, std::vector<bool>(tests.size(), true)},
                          {"a flipbook", flipbook, std::vector<bool>(tests.size(), true)},
                      });
}

TEST_F(ShellMenuManager, ItemsOfDialogsAndPanesNotBuiltAreOff)
{
    const std::vector<Named> tests = {
        {"canPreferences", &Menu::canPreferences},
        {"canImageSize", &Menu::canImageSize},
        {"canCanvasSize", &Menu::canCanvasSize},
        {"canShowToolbar", &Menu::canShowToolbar},
        {"canShowLayerEditor", &Menu::canShowLayerEditor},
        {"canShowColorEditor", &Menu::canShowColorEditor},
        {"canShowBrushPalette", &Menu::canShowBrushPalette},
        {"canShowTavixLibrary", &Menu::canShowTavixLibrary},
        {"canResetLayout", &Menu::canResetLayout},
        {"canHelpAbout", &Menu::canHelpAbout},
        {"canEditPenPressureRange", &Menu::canEditPenPressureRange},
        {"canShowZavedu", &Menu::canShowZavedu},
    };
    std::vector<bool> none(tests.size(), false);
    // Depends on canShowZavedu being the last entry of the list above. A test added after it would
    // move this exception to the wrong item.
    none.back() = true; // the ring is the on-canvas controls', which are up
    truthTable(tests, {
                          {"dialogs and panes up", nothing, std::vector<bool>(tests.size(), true)},
                          {"no dialogs, panes or preferences dialog",
                           [](TpFakeShell&) {
                               // Removes the services themselves rather than setting flags on
                               // them. The items must cope with finding no port at all and answer
                               // false.
                               TpServiceRegistry::theOne().remove<WindowsPort>();
                               TpServiceRegistry::theOne().remove<PreferencesDialogPort>();
                           },
                           none},
                      });
}

TEST_F(ShellMenuManager, SaveRevertAndTheFlipbook)
{
    // Returns a state for a document that has a path, with the dirty flag as asked. The flag is
    // captured by value because the state runs after this function has returned.
    auto saved = [](bool dirty) {
        return [dirty](TpFakeShell& s) {
            s.documents.m_document->m_filePath = L"/work/a.tif";
            s.documents.m_document->m_dirty = dirty;
        };
    };
    const std::vector<Named> tests = {
        {"canFileSave", &Menu::canFileSave},
        {"canFileRevert", &Menu::canFileRevert},
        {"canPageSetup", &Menu::canPageSetup},
        {"canPrint", &Menu::canPrint},
        {"canImageCrop", &Menu::canImageCrop},
        {"canImageSize", &Menu::canImageSize},
        {"canCanvasSize", &Menu::canCanvasSize},
        {"canImageRotateLeft", &Menu::canImageRotateLeft},
        {"canImageRotateRight", &Menu::canImageRotateRight},
        {"canImageVerticalFlip", &Menu::canImageVerticalFlip},
        {"canImageMirror", &Menu::canImageMirror},
        {"canExport", &Menu::canExport},
        {"isAnimationTimelineEnable", &Menu::isAnimationTimelineEnable},
        {"shouldShowFileExportMenuItem", &Menu::shouldShowFileExportMenuItem},
        {"shouldShowAnimationTimelineMenuItem", &Menu::shouldShowAnimationTimelineMenuItem},
        {"canFileAddImagesAsFrames", &Menu::canFileAddImagesAsFrames},
    };
    // Nine values for the items from canPageSetup to canImageMirror, which go on and off together
    // in these states.
    const std::vector<bool> plainImage(9, true), noImage(9, false);
    // Builds a row of 16 values in list order: save, revert, the nine whole-image items and the
    // five flipbook items. The parts must keep this order, as the table compares by position.
    auto row = [](bool save, bool revert, const std::vector<bool>& image, bool flip) {
        std::vector<bool> all = {save, revert};
        all.insert(all.end(), image.begin(), image.end());
        all.insert(all.end(), {flip, flip, flip, flip, flip});
        return all;
    };
    // Save is on for a clean document that was never saved, since it has no file yet. Revert needs
    // both a path and changes, so it is on in the dirty row alone.
    truthTable(tests, {
                          {"no document", noDocument, row(false, false, noImage, false)},
                          {"never saved, clean", nothing, row(true, false, plainImage, false)},
                          {"saved, clean", saved(false), row(false, false, plainImage, false)},
                          {"saved, dirty", saved(true), row(true, true, plainImage, false)},
                          {"a flipbook",
                           [](TpFakeShell& s) {
                               // The helper is not enough for the last column: adding images as
                               // frames also depends on this flag of the windows port.
                               flipbook(s);
                               s.windows.m_canAddImagesAsFrames = true;
                           },
                           row(true, false, noImage, true)},
                      });
}

TEST_F(ShellMenuManager, FlipbookRefusesWholeImageHandlers)
{
    StandInProgram mail(path("bin"), "xdg-email", 0);
    fresh();
    EXPECT_TRUE(m_menu->canFileSendMail());
    flipbook(*m_shell);
    EXPECT_FALSE(m_menu->canFileSendMail());
    for (Handler handler : {&Menu::onFilePageSetup, &Menu::onFilePrint, &Menu::onFileSendMail, &Menu::onImageSize,
                            &Menu::onCanvasSize, &Menu::onImageCrop, &Menu::onImageTransformCrop,
                            &Menu::onImageRotateLeft, &Menu::onImageRotateRight, &Menu::onImageFlip,
                            &Menu::onImageMirror}) {
        // A selection is set as well. Without one onImageCrop does nothing anyway, and the empty
        // log would say nothing about the flipbook.
        EXPECT_TRUE(after(handler, [](TpFakeShell& s) {
                        flipbook(s);
                        selection(s);
                    }).empty())
            << lines(calls());
    }
    EXPECT_FALSE(mail.ran());
    // Flips of a layer are still allowed in a flipbook. The first argument tells flip from mirror,
    // and the second is true for both layer forms.
    EXPECT_EQ(after(&Menu::onLayerFlip, flipbook), (Calls{kProblemModes, action("TpFlipAction(true, true)")}));
    EXPECT_EQ(after(&Menu::onLayerMirror, flipbook), (Calls{kProblemModes, action("TpFlipAction(false, true)")}));
    // The same handlers do act on a devuro, so the empty logs in the loop are due to the flipbook
    // and not to handlers that never do anything.
    EXPECT_EQ(after(&Menu::onImageSize), Calls{"TpDevuroWindowController::onImageSize()"}) << "a devuro";
    EXPECT_EQ(after(&Menu::onCanvasSize), Calls{"TpDevuroWindowController::onCanvasSize()"});
    EXPECT_TRUE(after(&Menu::onFilePrint, noDocument).empty());
}

TEST_F(ShellMenuManager, SelectionTests)
{
    // canEditCopy() takes an argument and does not fit the Test pointer type. Cut has the same
    // answer as a plain copy, so it is used in its place.
    const std::vector<Named> tests = {
        {"canEditCopy", &Menu::canEditCut},  // canEditCopy(false)
        {"canEditDeselect", &Menu::canEditDeselect},
        {"canEditInvertSelection", &Menu::canEditInvertSelection},
        {"canEditCopyMerged", &Menu::canEditCopyMerged},
        {"canImageCropToSelection", &Menu::canImageCropToSelection},
    };
    // Makes a state with a selection and the given layers selected in the pane. The list is
    // captured by value, because the state is run later.
    auto layers = [](std::vector<int> selected) {
        return [selected](TpFakeShell& s) {
            selection(s);
            s.panes.m_selectedLayers = selected;
        };
    };
    // The columns part in three rows. Two selected layers turn off only the plain copy, a missing
    // or flat mask leaves only the plain copy, and a flipbook turns off only the crop.
    truthTable(tests, {
                          {"no selection", nothing, {false, false, false, false, false}},
                          {"a selection", selection, {true, true, true, true, true}},
                          {"two layers selected", layers({1, 2}), {false, true, true, true, true}},
                          {"a selection without its mask image",
                           [](TpFakeShell& s) { s.engine.m_hasSelection = true; },
                           {true, false, false, false, false}},
                          {"a mask image without extent",
                           [](TpFakeShell& s) {
                               selection(s);
                               s.engine.m_selMaskDepth = 0;
                           },
                           {true, false, false, false, false}},
                          {"the gradient handles are out",
                           [](TpFakeShell& s) {
                               selection(s);
                               // Turns everything off although the selection is complete, so the
                               // gradient handles outweigh the selection for all five items.
                               s.tools.m_gradientFillManipActive = true;
                           },
                           {false, false, false, false, false}},
                          {"a flipbook",
                           [](TpFakeShell& s) {
                               selection(s);
                               flipbook(s);
                           },
                           {true, true, true, true, false}},
                          {"no document: the selection alone",
                           [](TpFakeShell& s) {
                               selection(s);
                               noDocument(s);
                           },
                           {true, true, true, true, true}},
                      });
    // The two forms of copy side by side in one state. With two layers selected the plain form is
    // refused and the merged form is accepted.
    fresh();
    layers({1, 2})(*m_shell);
    EXPECT_FALSE(m_menu->canEditCopy(false)) << "Copy wants one layer";
    EXPECT_TRUE(m_menu->canEditCopy(true));
}

TEST_F(ShellMenuManager, CurrentLayerTests)
{
    const std::vector<Named> tests = {
        {"canEditPaste", &Menu::canEditPaste},
        {"canEditSelectAll", &Menu::canEditSelectAll},
        {"canEditClear", &Menu::canEditClear},
    };
    auto with = [](std::function<void(TpFakeShell&)> change) {
        return [change](TpFakeShell& s) { change(s); };
    };
    // The clipboard belongs to the application and not to the fake shell. It must hold an image
    // before the table runs, or the Paste column would be false for a reason the rows do not name.
    imageOnClipboard(true);
    // The rows fall into two groups. A layer that cannot be painted turns off all three items,
    // while a pending operation, a group or a second selected layer turns off Clear alone.
    truthTable(tests, {
                          {"a paintable layer", nothing, {true, true, true}},
                          {"no document: the layer alone", noDocument, {true, true, false}},
                          {"inactive layer", with([](TpFakeShell& s) { s.engine.m_layerActive = false; }),
                           {false, false, false}},
                          {"locked layer", with([](TpFakeShell& s) { s.engine.m_layerLocked = true; }),
                           {false, false, false}},
                          {"text layer", with([](TpFakeShell& s) { s.engine.m_textLayer = true; }), {false, false, false}},
                          {"a gradient being edited", with([](TpFakeShell& s) { s.tools.m_gradientFillActive = true; }),
                           {false, false, false}},
                          {"two layers selected", with([](TpFakeShell& s) { s.panes.m_selectedLayers = {1, 2}; }),
                           {true, true, false}},
                          {"a group is current", with([](TpFakeShell& s) { s.panes.m_currentLayerIsGroup = true; }),
                           {true, true, false}},
                          {"warping", with([](TpFakeShell& s) { s.tools.m_warpActive = true; }), {true, true, false}},
                          {"transforming the layer", with([](TpFakeShell& s) { s.tools.m_transformLayerActive = true; }),
                           {true, true, false}},
                          {"a polyline in progress",
                           with([](TpFakeShell& s) { s.selectionTools.m_polylineInProgress = true; }),
                           {true, true, false}},
                      });
    // With text on the clipboard only Paste changes. Select All and Clear stay on, so they do not
    // depend on the clipboard.
    imageOnClipboard(false);
    truthTable(tests, {{"no image on the clipboard", nothing, {false, true, true}}});
}

TEST_F(ShellMenuManager, ColourAdjustments)
{
    const std::vector<Named> tests = {{"canImageColorAdjust", &Menu::canImageColorAdjust}};
    // One column, with a single departure from the first row in most states. The item needs a
    // document that is not empty, a layer pane, and one selected layer that is the current one and
    // can be painted.
    truthTable(tests, {
                          {"a painted layer", nothing, {true}},
                          {"no document", noDocument, {false}},
                          {"no layer pane", [](TpFakeShell& s) { s.panes.m_layerPane = false; }, {false}},
                          {"a region selected with the selection tool",
                           [](TpFakeShell& s) {
                               // The selected region blocks the adjustment only together with tool
                               // 29. The next row has the same region with another tool and stays
                               // on.
                               s.tools.m_currentTool = 29;
                               s.selectionTools.m_regionSelected = true;
                           },
                           {false}},
                          {"a region selected, another tool",
                           [](TpFakeShell& s) { s.selectionTools.m_regionSelected = true; }, {true}},
                          {"an empty document", [](TpFakeShell& s) { s.documents.m_document->m_empty = true; }, {false}},
                          {"a locked layer", [](TpFakeShell& s) { s.engine.m_layerLocked = true; }, {false}},
                          {"a text layer", [](TpFakeShell& s) { s.engine.m_textLayer = true; }, {false}},
                          {"two layers selected", [](TpFakeShell& s) { s.panes.m_selectedLayers = {1, 2}; }, {false}},
                          {"nothing selected in the pane", [](TpFakeShell& s) { s.panes.m_selectedLayers = {}; }, {false}},
                          {"the pane's selection is not the current layer",
                           [](TpFakeShell& s) { s.panes.m_selectedLayers = {3}; }, {false}},
                          {"a group", [](TpFakeShell& s) { s.engine.m_groups = {1}; }, {false}},
                      });
}

TEST_F(ShellMenuManager, RecordingTests)
{
    const std::vector<Named> tests = {
        {"canActionStartRecording", &Menu::canActionStartRecording},
        {"canActionLoadRecording", &Menu::canActionLoadRecording},
        {"canActionStop", &Menu::canActionStop},
        {"canActionPlayback", &Menu::canActionPlayback},
        {"canActionSaveRecording", &Menu::canActionSaveRecording},
    };
    // Captures the three values by copy, since the state outlives this call. The action count
    // stands for the recording that playback and saving need.
    auto playback = [](bool recording, bool playing, int actions) {
        return [=](TpFakeShell& s) {
            s.actions.m_recording = recording;
            s.actions.m_playingBack = playing;
            s.actions.m_recordedActions = actions;
        };
    };
    // Stop is on exactly when the other four are off, while recording or playing back. When idle,
    // Playback and Save also need at least one recorded action.
    truthTable(tests, {
                          {"idle, empty", playback(false, false, 0), {true, true, false, false, false}},
                          {"idle, a recording", playback(false, false, 3), {true, true, false, true, true}},
                          {"recording", playback(true, false, 3), {false, false, true, false, false}},
                          {"playing back", playback(false, true, 3), {false, false, true, false, false}},
                      });
}

TEST_F(ShellMenuManager, StateTests)
{
    const std::vector<Named> tests = {
        {"isXSymmetryON", &Menu::isXSymmetryON},
        {"isYSymmetryON", &Menu::isYSymmetryON},
        {"isRadialSymmetryON", &Menu::isRadialSymmetryON},
        {"isWindowToolBarToggle", &Menu::isWindowToolBarToggle},
        {"isWindowLayerEditorToggle", &Menu::isWindowLayerEditorToggle},
        {"isWindowBrushPaletteToggle", &Menu::isWindowBrushPaletteToggle},
        {"isWindowBrushLibraryToggle", &Menu::isWindowBrushLibraryToggle},
        {"isAnimationTimelineOpen", &Menu::isAnimationTimelineOpen},
        {"isWindowZaveduToggle", &Menu::isWindowZaveduToggle},
        {"isWindowColorPuckToggle", &Menu::isWindowColorPuckToggle},
        {"isWindowBrushPuckToggle", &Menu::isWindowBrushPuckToggle},
        {"isWindowColorEditorToggle", &Menu::isWindowColorEditorToggle},
        {"isWindowTavixLibraryToggle", &Menu::isWindowTavixLibraryToggle},
        {"isPrototypeToggleCoords", &Menu::isPrototypeToggleCoords},
        {"isPrototypeToggleHotspots", &Menu::isPrototypeToggleHotspots},
        {"isPrototypeTogglePresentationMode", &Menu::isPrototypeTogglePresentationMode},
        {"isDebugTracePersistentDataIO", &Menu::isDebugTracePersistentDataIO},
    };
    // Turns on everything these tests read, so that each must answer true, apart from the
    // persistent data trace, which none of this sets.
    auto everything = [](TpFakeShell& s) {
        s.engine.m_xSymmetry = s.engine.m_ySymmetry = s.engine.m_radialSymmetry = true;
        s.panes.m_visible = {PanesPort::kToolPane, PanesPort::kLayerPane, PanesPort::kTimeline};
        s.brushWindows.m_visible = {BrushWindowsPort::kBrushPalette, BrushWindowsPort::kBrushLibrary};
        s.onCanvas.m_colorPuckVisible = true;
        s.tools.m_brushPuckVisible = true;
        s.windows.m_colorEditorVisible = s.windows.m_tavixLibraryVisible = true;
        s.canvasView.m_coordsOverlay = s.canvasView.m_hotspotOverlay = true;
        s.documents.m_presentationMode = true;
    };
    std::vector<bool> allOn(tests.size(), true);
    // Refers to the last entry, isDebugTracePersistentDataIO. It must stay last, or the exception
    // moves to another test.
    allOn.back() = false;
    std::vector<bool> noView = allOn;
    // Positions in the list above, counted from 0: 8 is isWindowZaveduToggle, 13
    // isPrototypeToggleCoords and 14 isPrototypeToggleHotspots. Inserting a test before them means
    // changing these numbers.
    noView[8] = noView[13] = noView[14] = false; // the ring and the overlays are the view's
    std::vector<bool> collapsed(tests.size(), false);
    collapsed[8] = false;
    std::vector<bool> expanded(tests.size(), false);
    // In the default state the ring is expanded and nothing else is on. Setting m_nub collapses
    // it, and then the whole row is false.
    expanded[8] = true;
    truthTable(tests, {
                          {"everything on", everything, allOn},
                          {"no canvas view",
                           [&](TpFakeShell& s) {
                               everything(s);
                               s.canvasView.m_canvasView = false;
                           },
                           noView},
                          {"the ring collapsed", [](TpFakeShell& s) { s.canvasView.m_nub = true; }, collapsed},
                          {"the ring expanded", nothing, expanded},
                      });
}

TEST_F(ShellMenuManager, SymmetryToggles)
{
    // Starting the tool writes all three remembered axes before init(), with the two others set to
    // false. An axis left on from an earlier use would otherwise come back with the new one.
    const Calls startX = {kProblemModes, "TpSymmetryTool::setLastXSymmetry(true)",
                          "TpSymmetryTool::setLastYSymmetry(false)", "TpSymmetryTool::setLastRadialSymmetry(false)",
                          "tool 13 init()"};
    EXPECT_EQ(after(&Menu::onToggleXSymmetry), startX) << "off: the tool starts with this axis alone";
    // The shell still holds the result of the last after(), so the log entry for init() can be
    // checked against the tool's real state.
    EXPECT_TRUE(m_shell->tools.isToolActive(13));
    // The tool is already active with the X axis on. A toggle now changes only its own axis: X
    // goes to false while Y and radial go to true, and init() is not called again.
    auto running = [](TpFakeShell& s) {
        s.tools.m_active.insert(13);
        s.guideTools.m_x = true;
    };
    EXPECT_EQ(after(&Menu::onToggleXSymmetry, running), (Calls{kProblemModes, "TpSymmetryTool::setXSymmetry(false)"}));
    EXPECT_EQ(after(&Menu::onToggleYSymmetry, running), (Calls{kProblemModes, "TpSymmetryTool::setYSymmetry(true)"}));
    EXPECT_EQ(after(&Menu::onToggleRadialSymmetry, running),
              (Calls{kProblemModes, "TpSymmetryTool::setRadialSymmetry(true)"}));
    EXPECT_EQ(after(&Menu::onToggleRadialSymmetry),
              (Calls{kProblemModes, "TpSymmetryTool::setLastXSymmetry(false)", "TpSymmetryTool::setLastYSymmetry(false)",
                     "TpSymmetryTool::setLastRadialSymmetry(true)", "tool 13 init()"}));
    // Modes are left even without a document. With no symmetry tool at all, the handler returns
    // earlier and the log stays empty.
    EXPECT_EQ(after(&Menu::onToggleXSymmetry, noDocument), Calls{kProblemModes}) << "no document";
    EXPECT_TRUE(after(&Menu::onToggleXSymmetry, [](TpFakeShell& s) { s.tools.m_tools.erase(13); }).empty())
        << "no symmetry tool";
}

TEST_F(ShellMenuManager, SelectionPasteCropAndRotation)
{
    EXPECT_EQ(after(&Menu::onEditInvertSelection, selection), Calls{"TpSelectNew::onInvertSelection()"});
    EXPECT_EQ(after(&Menu::onEditInvertSelection,
                    [](TpFakeShell& s) {
                        selection(s);
                        // Everything is selected, so the inverse would be empty. The handler
                        // closes the shape tools and deselects instead of inverting.
                        s.engine.m_selectedAll = true;
                    }),
              (Calls{"TpDevuroToolManager::deactivateShapeTools()", "TpSelectNew::onDeselect()"}))
        << "inverting everything deselects";
    EXPECT_TRUE(after(&Menu::onEditDeselect).empty()) << "nothing to deselect";

    const Calls paste = {"TpDevuroToolManager::deactivateShapeTools()", "TpTransformLayerTool::onPaste()"};
    EXPECT_EQ(after(&Menu::onEditPaste), paste);
    // Tools 4 and 32 hold changes that are not yet part of the layer. BakeDown must come before
    // onPaste(), or the paste would start while those changes are still open.
    for (int pending : {4, 32})
        EXPECT_EQ(after(&Menu::onEditPaste, [pending](TpFakeShell& s) { s.tools.m_currentTool = pending; }),
                  (Calls{"TpDevuroToolManager::deactivateShapeTools()",
                         "tool " + std::to_string(pending) + " BakeDown(true)", "TpTransformLayerTool::onPaste()"}))
            << "a pending transform is committed first: tool " << pending;
    // The handler checks for itself that it may paste. It does nothing on a locked layer even when
    // it is called without asking canEditPaste() first.
    EXPECT_TRUE(after(&Menu::onEditPaste, [](TpFakeShell& s) { s.engine.m_layerLocked = true; }).empty());

    // Opening the crop tool clears away shape tools, modeless tools and problem modes, in this
    // order, before tool 31 becomes active.
    EXPECT_EQ(after(&Menu::onImageTransformCrop),
              (Calls{"TpDevuroToolManager::deactivateShapeTools()", "TpDevuroToolManager::exitModalessTools()",
                     kProblemModes, "TpDevuroToolManager::activateTool(31)"}));
    // With the crop tool already current, the item goes back to tool 0 and skips the clearing
    // steps.
    EXPECT_EQ(after(&Menu::onImageTransformCrop, [](TpFakeShell& s) { s.tools.m_currentTool = 31; }),
              Calls{"TpDevuroToolManager::activateTool(0)"}) << "the crop item toggles";
    EXPECT_TRUE(after(&Menu::onImageTransformCrop, noDocument).empty());
    EXPECT_TRUE(after(&Menu::onImageCrop).empty()) << "nothing selected";
    EXPECT_EQ(after(&Menu::onImageCrop, selection), Calls{"TpSelectNew::onCrop()"});

    // Symmetry counts as on when tool 13 is active. Its axes depend on the canvas, so they are
    // updated after the rotation has been handed over and not before.
    auto symmetryOn = [](TpFakeShell& s) { s.tools.m_active.insert(13); };
    EXPECT_EQ(after(&Menu::onImageRotateRight, symmetryOn),
              (Calls{kProblemModes, action("TpRotateAction(true)"), "TpSymmetryTool::updateSymmetry(true)"}));
    EXPECT_EQ(after(&Menu::onImageRotateLeft, symmetryOn),
              (Calls{kProblemModes, action("TpRotateAction(false)"), "TpSymmetryTool::updateSymmetry(true)"}))
        << "turning left refreshes the axes as turning right does";
    EXPECT_EQ(after(&Menu::onImageRotateLeft), (Calls{kProblemModes, action("TpRotateAction(false)")}));
}

TEST_F(ShellMenuManager, FileHandlers)
{
    EXPECT_EQ(after(&Menu::onFileSaveCopyAs), (Calls{kProblemModes, action("TpSaveFileAsAction() with saveAsCopy = true")}));
    // The path contains a space and must arrive as one unbroken value.
    EXPECT_EQ(after(&Menu::onFileRevert, [](TpFakeShell& s) { s.documents.m_document->m_filePath = L"/work/a b.tif"; }),
              (Calls{kProblemModes, action("TpOpenFileAction() with fileToOpen = \"/work/a b.tif\"")}));
    // The byte 0xFF never occurs in valid UTF-8. The path has to come through both conversions
    // unchanged, because a file name on Linux may hold such bytes and the file could not be opened
    // again otherwise.
    EXPECT_EQ(after(&Menu::onFileRevert,
                    [](TpFakeShell& s) { s.documents.m_document->m_filePath = qoOS::fromUTF8("/work/bad\xFF.tif"); }),
              (Calls{kProblemModes, action("TpOpenFileAction() with fileToOpen = \"/work/bad\xFF.tif\"")}))
        << "a path is its bytes, in whatever encoding";
    // Without a document there is no path to reopen. The modes are still left, but no action is
    // added.
    EXPECT_EQ(after(&Menu::onFileRevert, noDocument), Calls{kProblemModes});
    EXPECT_EQ(after(&Menu::onPrototypeNewFromTemplate), (Calls{kProblemModes, action("TpOpenFileAction() with template = true")}));
    EXPECT_EQ(after(&Menu::onFileNewFlipBook),
              (Calls{kProblemModes, action("TpFileNewAction(true, false)"), "TpMixpanel::fileEvent(1, 1, 0, 0, 0)"}));
    // Two ways to make a flipbook report the same event. Only the action in front of it differs.
    EXPECT_EQ(after(&Menu::onFileNewFlipBookFromImageSequence),
              (Calls{kProblemModes, action("TpImportImagesAction(true)"), "TpMixpanel::fileEvent(1, 1, 0, 0, 0)"}));
    // The same two pending tools as for Paste. Their changes are committed before the event is
    // sent and before the window is asked for an image.
    for (int pending : {4, 32})
        EXPECT_EQ(after(&Menu::onFileAddImage, [pending](TpFakeShell& s) { s.tools.m_currentTool = pending; }),
                  (Calls{"tool " + std::to_string(pending) + " BakeDown(true)", "TpMixpanel::addImageEvent()",
                         "TpDevuroWindowController::onAddImage()"}))
            << "a pending transform is committed before an image is added: tool " << pending;
    // Called directly because it takes an argument. No reset comes first, so the log still holds
    // the calls of the last loop pass, and only the last two entries are checked.
    m_menu->onFileNew(true);
    EXPECT_EQ(calls().back(), "TpMixpanel::fileEvent(1, 0, 0, 0, 0)");
    EXPECT_EQ(calls()[calls().size() - 2], action("TpFileNewAction(false, true)"));
    fresh();
    m_shell->documents.m_document.reset();
    EXPECT_TRUE(m_menu->saveAsTmpTiffFile().isEmpty()) << "no document, no copy";

    // A flipbook whose values all differ from one another: 24 frames, frame 7 active, 1920 by 1080
    // at 12 frames per second. A mixed-up value would show in the expected text.
    auto frames = [](TpFakeShell& s) {
        flipbook(s);
        s.documents.m_document->m_frameCount = 24;
        s.documents.m_document->m_activeFrame = 7;
        s.documents.m_document->m_frameWidth = 1920;
        s.documents.m_document->m_frameHeight = 1080;
        s.documents.m_document->m_framesPerSecond = 12;
    };
    // The direct exports pass 0 for width, height and frame rate although the document has values
    // for them. Only the range and the type change between these handlers.
    auto exported = [](const char* range, int type) {
        return action(std::string("TpFileExportAction() with ") + range + ", type = " + std::to_string(type) +
                      ", width = 0, height = 0, frameRate = 0, loop = true, includeBackgroundColor = true");
    };
    // The range is 1 to 24 for all frames and for the animation, and 7 to 7 for the current frame.
    // Frame numbers start at 1.
    EXPECT_EQ(after(&Menu::onFileExportAllFrames, frames), (Calls{kProblemModes, exported("startFrame = 1, endFrame = 24", 0)}));
    EXPECT_EQ(after(&Menu::onFileExportAsAnimation, frames), (Calls{kProblemModes, exported("startFrame = 1, endFrame = 24", 4)}));
    EXPECT_EQ(after(&Menu::onFileExportCurrentFrame, frames), (Calls{kProblemModes, exported("startFrame = 7, endFrame = 7", 6)}));
    EXPECT_EQ(after(&Menu::onFileExportAllFrames), Calls{kProblemModes}) << "a devuro has no frames";

    // The dialog is filled from the document before it is shown: the full range, the frame size
    // and the frame rate.
    const std::string dialog = "TpFlipBookExportController::setExportOption(frames 1-24, type 0, 1920x1080 at 12, "
                               "loop true, background true)";
    EXPECT_EQ(after(&Menu::onFileExportFlipBook,
                    [&](TpFakeShell& s) {
                        frames(s);
                        // The range, size, rate and loop setting all differ from what the dialog
                        // was filled with. The exported values can therefore come only from the
                        // user's choice, not from the starting values.
                        qoExportOptions chosen;
                        chosen.m_startFrame = 2;
                        chosen.m_endFrame = 10;
                        chosen.m_type = qoExportOptions::kAnimatedGIF;
                        chosen.m_layerNames.append(qoString::IString(L"ink"));
                        chosen.m_width = 640;
                        chosen.m_height = 360;
                        chosen.m_frameRate = 8;
                        chosen.m_loop = false;
                        s.windows.m_exportChoice = chosen;
                    }),
              (Calls{kProblemModes, dialog, "TpFlipBookExportController::showDialog(windowController)",
                     "TpFlipBookExportController::getExportOption()",
                     action("TpFileExportAction() with startFrame = 2, endFrame = 10, type = 5, layerName = \"ink\", "
                            "width = 640, height = 360, frameRate = 8, loop = false, includeBackgroundColor = true")}));
    EXPECT_EQ(after(&Menu::onFileExportFlipBook,
                    [&](TpFakeShell& s) {
                        frames(s);
                        // After a cancel getExportOption() must not be called, and no action may
                        // follow.
                        s.windows.m_exportAccepted = false;
                    }),
              (Calls{kProblemModes, dialog, "TpFlipBookExportController::showDialog(windowController)"}))
        << "cancelled: nothing handed over";
}

// Counts the layout resets.
class LayoutResets : public qoPreferenceResetEventHandler
{
public:
    // Registers itself for the lifetime of the object. The destructor must take the registration
    // back, since the registry would otherwise keep a pointer to an object that is gone.
    LayoutResets() { qoPersistentData::registerResetHandler(this); }
    ~LayoutResets() { qoPersistentData::revokeResetHandler(this); }
    void OnToResetData(qoPersistentData::PrefResetType type) override { types.push_back(int(type)); }
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override { updates.push_back(int(type)); }
    std::vector<int> types, updates;
};

TEST_F(ShellMenuManager, WindowHandlers)
{
    EXPECT_EQ(after(&Menu::onWindowToolBar), Calls{"TpToolPaneController::show()"});
    // The pane is already visible, so the same kind of toggle hides it. The other window lines
    // start from hidden and expect show().
    EXPECT_EQ(after(&Menu::onWindowLayerEditor, [](TpFakeShell& s) { s.panes.m_visible = {PanesPort::kLayerPane}; }),
              Calls{"TpLayerPaneController::hide()"});
    EXPECT_EQ(after(&Menu::onWindowAnimationTimeline), Calls{"TpTimelinePanelController::show()"});
    EXPECT_EQ(after(&Menu::onWindowBrushPalette), Calls{"TpBrushPaletteController::show()"});
    EXPECT_EQ(after(&Menu::onWindowTavixLibrary), Calls{"TpTavixLibraryController::show()"});
    EXPECT_EQ(after(&Menu::onWindowColorPuck), Calls{"TpColorPad::toggle()"});
    EXPECT_EQ(after(&Menu::onWindowBrushPuck), Calls{"TpBrushResizePad::toggle()"});
    // Left-handed and full-screen are set so that the arguments are true. The default layout
    // further down expects the same action with three times false.
    EXPECT_EQ(after(&Menu::onWindowZavedu,
                    [](TpFakeShell& s) {
                        s.canvasView.m_leftHanded = true;
                        s.documents.m_fullScreen = true;
                    }),
              Calls{action("TpNubAction(true, true, true)")});
    EXPECT_TRUE(after(&Menu::onWindowZavedu, [](TpFakeShell& s) { s.canvasView.m_canvasView = false; }).empty());

    // Three steps of one item: the built-in editor by default, the system editor once the
    // preference is set, and hiding when the system editor is already visible.
    EXPECT_EQ(after(&Menu::onWindowColorEditor), Calls{"TpQColorEditorWindowController::onShow()"});
    *qoUserPreferenceBool::sGet(TpPreferences::kUseSystemColorEditor) = true;
    EXPECT_EQ(after(&Menu::onWindowColorEditor), Calls{"TpSystemColorEditorController::showDialog(windowController)"});
    EXPECT_EQ(after(&Menu::onWindowColorEditor, [](TpFakeShell& s) { s.colour.m_systemColorEditorVisible = true; }),
              Calls{"TpSystemColorEditorController::hideDialog()"});
    // The preference was changed through a static accessor and not in the fake shell, so fresh()
    // is not relied on to undo it.
    resetAllPreferences();

    // Created only at this point, so that it counts the two layout resets below and nothing from
    // before.
    LayoutResets resets;
    // Analytics are suspended during the reset and then set back to what they were. This run
    // starts suspended and ends with true, and the next starts active and ends with false. Always
    // ending with false would switch on what was off before.
    EXPECT_EQ(after(&Menu::onWindowDefaultLayout, [](TpFakeShell& s) { s.network.m_analyticsSuspended = true; }),
              (Calls{"TpMixpanel::suspend(true)", "qoPlaybackManager::addAction(TpNubAction(false, false, false))",
                     "TpMixpanel::suspend(true)"}))
        << "the previous state comes back, and the application object resets the tool ring";
    EXPECT_EQ(after(&Menu::onWindowDefaultLayout),
              (Calls{"TpMixpanel::suspend(true)", "qoPlaybackManager::addAction(TpNubAction(false, false, false))",
                     "TpMixpanel::suspend(false)"}));
    // One entry for each of the two runs, so a reset is announced once and not repeated.
    EXPECT_EQ(resets.types, (std::vector<int>{16, 16}));
    EXPECT_EQ(resets.updates, (std::vector<int>{16, 16})) << "with the windows updated";

    // The overlay toggles pass on the opposite of the current state: the coordinates are off and
    // get true, while the hotspots are on and get false.
    EXPECT_EQ(after(&Menu::onPrototypeToggleCoords), Calls{"TpLSVBase::showCoordsOverlay(true)"});
    EXPECT_EQ(after(&Menu::onPrototypeToggleHotspots, [](TpFakeShell& s) { s.canvasView.m_hotspotOverlay = true; }),
              Calls{"TpDevuroZavedu::showHotspotOverlay(false)"});
    EXPECT_EQ(after(&Menu::onPrototypeTogglePresentationMode),
              Calls{"TpDevuroWindowController::setPresentationMode(true)"});
    EXPECT_EQ(after(&Menu::onDebugDumpMemory), Calls{"PCoreMemMgr::dump()"});
    EXPECT_EQ(after(&Menu::onEditPenPressureRange), Calls{"TpPenPressureController::showDialog(windowController)"});
    EXPECT_EQ(after(&Menu::onShowGodUI), Calls{"TpQBrushEditorDialogController::showGodUI()"});
}

TEST_F(ShellMenuManager, HelpHandlers)
{
    // Gives hosts for two keys only. The other links have none, which is what the checks for
    // unopened pages below depend on.
    writeFile("Resources/webLinks.xml", "<userPreferences version=\"1.1\">"
                                        "<string name=\"news\" value=\"news.example.org\" default=\"\"/>"
                                        "<string name=\"home\" value=\"home.example.org\" default=\"\"/>"
                                        "</userPreferences>");
    // The shared web object is reached through its base type, and reading the links from a folder
    // belongs to the derived one.
    static_cast<TpMacWeb*>(TpWeb::makeMeTheOne())->readWebLinks(wide("Resources"));
    EXPECT_EQ(after(&Menu::onHelpNews),
              (Calls{"qoWeb::sCreate(\"http://news.example.org/inkmoornews\")->open()", "TpMixpanel::helpEvent(2)"}));
    EXPECT_EQ(after(&Menu::onHelpWebHome),
              (Calls{"qoWeb::sCreate(\"http://home.example.org/inkmoorzarin\")->open()", "TpMixpanel::helpEvent(3)"}));
    // The event is counted even though no page opens, so the number of events is not the number of
    // pages opened.
    EXPECT_EQ(after(&Menu::onHelpAskQuestions), Calls{"TpMixpanel::helpEvent(1)"}) << "a link without a host opens nothing";
    EXPECT_EQ(after(&Menu::onHelpContents), Calls{"TpMixpanel::helpEvent(0)"});
    EXPECT_EQ(after(&Menu::onHelpAbout),
              (Calls{"TpMixpanel::dataCollectEvent(4)", "TpAboutBoxController::showDialog(windowController)"}));
    EXPECT_EQ(after(&Menu::onHelpCheckForUpdates),
              (Calls{"TpMixpanel::helpEvent(4)", "TpAutoUpdate::manuallyCheckForUpdates()"}));
    // Without an updater the event is still sent, but no check is started.
    EXPECT_EQ(after(&Menu::onHelpCheckForUpdates, [](TpFakeShell& s) { s.network.m_autoUpdate = false; }),
              Calls{"TpMixpanel::helpEvent(4)"});
    EXPECT_EQ(after(&Menu::onHelpQuickTour), Calls{"TpBannerPaneController::openTutorials()"});
    EXPECT_EQ(after(&Menu::onHelpBannerNews), Calls{"TpBannerPaneController::openNews()"});
    EXPECT_TRUE(after(&Menu::onHelpUpdates).empty());
    // The links were read into a shared object, so they are cleared here for the tests that
    // follow.
    resetAllPreferences();
}

// A Help item that would open nothing is off: a web link is on only while its
// key has a host, the update check only with an updater.
TEST_F(ShellMenuManager, HelpItemsThatWouldOpenNothingAreOff)
{
    writeFile("Resources/webLinks.xml", "<userPreferences version=\"1.1\">"
                                        "<string name=\"news\" value=\"news.example.org\" default=\"\"/>"
                                        "<string name=\"home\" value=\"home.example.org\" default=\"\"/>"
                                        "<string name=\"beta\" value=\"\" default=\"\"/>"
                                        "</userPreferences>");
    static_cast<TpMacWeb*>(TpWeb::makeMeTheOne())->readWebLinks(wide("Resources"));
    // Covers three ways to a closed item or an open one: a key with a host, a key that falls back
    // on another, and a key that is empty or not in the file at all.
    const struct
    {
        const wchar_t* key;
        bool on;
    } links[] = {
        {L"news", true},   {L"home", true},         {L"support", true} /* the home page */,
        {L"beta", false},  {L"ask questions", false}, {TpWeb::HELP_LINK, false},
    };
    for (const auto& link : links)
        EXPECT_EQ(m_menu->canHelpWebLink(link.key), link.on) << qoString::IString(link.key).asUTF8();
    EXPECT_TRUE(m_menu->canHelpCheckForUpdates());
    // Takes away only the updater. The item goes off at once, so the answer is worked out on each
    // call and not remembered.
    m_shell->network.m_autoUpdate = false;
    EXPECT_FALSE(m_menu->canHelpCheckForUpdates());
    // Reading from a folder without a link file drops the links read before. "home" was on in the
    // loop above and is off now.
    static_cast<TpMacWeb*>(TpWeb::makeMeTheOne())->readWebLinks(wide("Absent"));
    EXPECT_FALSE(m_menu->canHelpWebLink(L"home")) << "no links read";
    resetAllPreferences();
}

TEST_F(ShellMenuManager, PlaybackLoop)
{
    // Goes through the parameters dialog like a user would, with the answers prepared in the fake.
    // The log is cleared at the end so that the tests see only the playback.
    auto loops = [this](int count) {
        m_shell->windows.m_dialogLoopCount = count;
        m_shell->windows.m_dialogSpeed = 2.5f;
        m_menu->onActionLoopParameters();
        m_shell->log.clear();
    };
    const std::string pass = "qoPlaybackManager::playback(stats)";
    // Speed and statistics are set up once before the first pass. All passes then share the same
    // statistics object.
    const Calls start = {"qoPlaybackManager::setPlaybackSpeed(2.5)", "qoPlaybackStats()"};

    loops(3);
    m_menu->onActionPlayback();
    EXPECT_EQ(calls(), (Calls{start[0], start[1], pass, pass, pass})) << "three passes, one record";

    fresh();
    loops(1);
    m_menu->onActionPlayback();
    EXPECT_EQ(calls(), (Calls{start[0], start[1], pass}));

    fresh();
    loops(3);
    int passes = 0;
    // Recording is marked as on during the playback to see which of the two Stop ends. While a
    // playback runs, it must end that and leave the recording alone.
    m_shell->actions.m_recording = true;
    // Runs inside each pass, which is how Stop can arrive while the loop is still going. The
    // counter is captured by reference, so it keeps counting over all passes.
    m_shell->actions.m_duringPlayback = [&] {
        if (++passes == 2)
            m_menu->onActionStop();
    };
    m_menu->onActionPlayback();
    // Three passes were asked for and two happen. Stopping ends the current pass and must also
    // keep the loop from starting the third.
    EXPECT_EQ(calls(), (Calls{start[0], start[1], pass, pass, "qoPlaybackManager::stopPlayback()"}))
        << "Stop in the second pass ends the loop\n"
        << lines(calls());
    EXPECT_TRUE(m_shell->actions.m_recording) << "and never the recording";

    m_shell->log.clear();
    // The same item with no playback running. Now it ends the recording.
    m_menu->onActionStop();
    EXPECT_EQ(calls(), Calls{"qoPlaybackManager::stopRecording()"}) << "not playing back: the recording stops";
    // The earlier Stop must not carry over. The hook is still installed, but its counter is
    // already past 2, so it does not stop this playback and all three passes run.
    m_menu->onActionPlayback();
    EXPECT_EQ(std::count(calls().begin(), calls().end(), pass), 3) << "a new playback starts the loop afresh";

    fresh();
    // With no answers prepared, the dialog gives nothing new. The 3 and 2.5 it is opened with are
    // the values entered earlier, which have outlived the reset of the fakes.
    m_shell->windows.m_dialogLoopCount.reset();
    m_shell->windows.m_dialogSpeed.reset();
    m_menu->onActionLoopParameters();
    EXPECT_EQ(calls(), Calls{"TpActionsController::showDialog(windowController, 3, 2.5)"}) << "kept for the run";
    EXPECT_EQ(after(&Menu::onActionStartRecording), Calls{"qoPlaybackManager::startRecording()"});
    EXPECT_EQ(after(&Menu::onActionSaveRecording), Calls{"TpDevuroWindowController::onSaveRecording()"});
    EXPECT_EQ(after(&Menu::onActionLoadRecording), Calls{"TpDevuroWindowController::onLoadRecording()"});
}

} // namespace
