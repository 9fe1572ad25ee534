// The shell's tools port answered by the tool manager and the brush.

#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>

#include <memory>
#include <string>
#include <vector>

#include "BrushPreset.h"
#include "TestFactory.h"
#include "TpBrushPresetLink.h"
#include "TpCanvasOverlayTools.h"
#include "TpBrush.h"
#include "TpBrushActions.h"
#include "TpCocoaPenPressureDialog.h"
#include "TpDevuroToolManager.h"
#include "TpMacPenPressureController.h"
#include "TpMacRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpPenPressureController.h"
#include "TpToolNeighbours.h"
#include "TpToolOptionsPanelController.h"
#include "StandInCanvasNeighbours.h"
#include "TpServiceRegistry.h"
#include "BrushWindowsPort.h"
#include "TpMacToolNeighbours.h"
#include "TpToolsAdapters.h"
#include "ToolsPort.h"
#include "GuideToolsPort.h"
#include "TpSnapTool.h"
#include "UndoCanvas.h"
#include "TpCanvasNeighbours.h"
#include "TpViewActionNeighbours.h"
#include "qoRTBFunction.h"

namespace {

// Starts each test from a reset tool manager and brush with the tools' adapters registered, and
// reaches them through the ports the shell uses.
class ToolsPortAdapter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
    }
    // Takes out the neighbours as well as resetting the tools, since they are installed class-wide
    // and would otherwise reach into the next test. The registry is emptied last.
    void TearDown() override
    {
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        TpCanvasNeighbours::install(nullptr);
        TpToolNeighbours::install(nullptr);
        TpViewActionNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
    }
    // Looks the port up on each call instead of keeping a reference, so nothing here outlives the
    // registry's clearing.
    ToolsPort& port() { return tpPort<ToolsPort>(); }
};

TEST_F(ToolsPortAdapter, AnswersForTheToolsThatExistAndIgnoresTheOthers)
{
    EXPECT_EQ(port().currentTool(), 0) << "the brush is active after start-up";
    EXPECT_TRUE(port().hasTool(0));
    const struct
    {
        const char* name;
        int id;
    } absent[] = {{"not built", 1}, {"unused", 19}, {"negative", -1}, {"far out", 1000}};
    // For an id without a tool, the four calls must do nothing: the brush is still the current
    // tool after them and the id is not reported as active.
    for (const auto& c : absent) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(port().hasTool(c.id));
        port().activateTool(c.id);
        port().activateMomentaryTool(c.id);
        port().initTool(c.id);
        port().exitTool(c.id);
        EXPECT_EQ(port().currentTool(), 0);
        EXPECT_FALSE(port().isToolActive(c.id));
    }
    EXPECT_EQ(port().toolForSelectedBrush(), 0);
    EXPECT_FALSE(port().commitCommand());
    EXPECT_FALSE(port().lineShapeToolIsActive()) << "no shape tool is on";
    EXPECT_TRUE(port().newSelectToolUsed()) << "the mask-based selection tools are the ones in use";
}

// A guide switched on through the tools' port is the active guide that the
// shell's guide port reports and ends, as the guide commands do when one
// guide takes another's place.
TEST_F(ToolsPortAdapter, TheGuideOnIsTheOneTheShellSeesAndEnds)
{
    GuideToolsPort& guides = tpPort<GuideToolsPort>();
    EXPECT_FALSE(guides.hasActiveSnapGuide());
    // Ending a guide when none is on has to be harmless, as the commands may do so before they
    // turn one on.
    guides.terminateSnapGuide();
    for (int id : {11, 12}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(port().hasTool(id));
        port().activateBrushTool();
        // Turning a guide on is separate from choosing a tool: the guide becomes active beside the
        // brush, which stays current.
        port().initTool(id);
        EXPECT_TRUE(port().isToolActive(id));
        // An ASSERT and not an EXPECT, because activeTool() is dereferenced on the next line.
        ASSERT_TRUE(guides.hasActiveSnapGuide());
        EXPECT_EQ(int(TpSnapTool::activeTool()->getToolName()), id);
        EXPECT_EQ(port().currentTool(), 0) << "the brush stays the active tool";
        // Ended through the guide port, yet the tools' port must see it too. The second pass of
        // the loop also relies on this, as it starts with no guide on.
        guides.terminateSnapGuide();
        EXPECT_FALSE(guides.hasActiveSnapGuide());
        EXPECT_FALSE(port().isToolActive(id));
    }
}

// The perspective guides (21), on for a document, take the state keys the
// shell offers the active guide and hand the canvas frame their lines.
TEST_F(ToolsPortAdapter, ThePerspectiveGuidesTakeTheStateKeysAndShowTheirLines)
{
    GuideToolsPort& guides = tpPort<GuideToolsPort>();
    // With no guide on, even a key that the perspective guides take later is refused, so the shell
    // can use it otherwise.
    EXPECT_FALSE(guides.onSnapGuideStateKeyDown(9005)) << "no guide on";
    EXPECT_FALSE(guides.onSnapGuideStateKeyUp(9005));
    EXPECT_TRUE(TpCanvasOverlayTools::theOne().perspectiveCurves().empty());

    // The document has to exist before the guides are turned on, since they are set up for it.
    UndoCanvas canvas(200, 100);
    ASSERT_TRUE(port().hasTool(21));
    port().activateBrushTool();
    port().initTool(21);
    ASSERT_TRUE(port().isToolActive(21));
    ASSERT_TRUE(guides.hasActiveSnapGuide());
    EXPECT_EQ(port().currentTool(), 0) << "the brush stays the active tool";
    // The two commands taken, 9005 and 9006, are tested with the numbers on either side, so a
    // range one too wide at either end would show. Key down and key up must give the same answer.
    const struct
    {
        int command;
        bool taken;
    } keys[] = {{9005, true}, {9006, true}, {9004, false}, {9007, false}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.command);
        EXPECT_EQ(guides.onSnapGuideStateKeyDown(k.command), k.taken);
        EXPECT_EQ(guides.onSnapGuideStateKeyUp(k.command), k.taken);
    }
    const std::vector<TpCanvasOverlayTools::Curve> curves = TpCanvasOverlayTools::theOne().perspectiveCurves();
    ASSERT_EQ(curves.size(), 1u) << "the horizon";
    EXPECT_EQ(curves[0].points.size(), 4u);
    // Reads the colour byte by byte as it lies in memory, so the check is on the order of the
    // components in storage and not on the number as a whole.
    const unsigned char* colour = reinterpret_cast<const unsigned char*>(&curves[0].colour);
    EXPECT_EQ(int(colour[0]), 65);
    EXPECT_EQ(int(colour[1]), 128);
    EXPECT_EQ(int(colour[2]), 214);
    EXPECT_FALSE(curves[0].dashed);

    guides.terminateSnapGuide();
    EXPECT_FALSE(port().isToolActive(21));
    // The curves are asked for afresh; the copy taken above would still hold the horizon.
    EXPECT_TRUE(TpCanvasOverlayTools::theOne().perspectiveCurves().empty());
}

// The options bar as far as the shape entry fills it.
class ButtonsBar : public TpToolOptionsPanelController
{
public:
    // Puts itself in as the options bar for as long as it lives. The destructor leaves no bar
    // installed; it does not bring back an earlier one.
    ButtonsBar() { install(this); }
    ~ButtonsBar() override { install(nullptr); }
    // Kept as a plain pointer, so that a test can set it to null and see whether a later call sets
    // it again.
    void setDelegate(IToolOptionsPanelDelegate* delegate) override { m_delegate = delegate; }
    // The buttons are forgotten on a reset, so after a refill the list holds the ones pressed in
    // that fill and not those of earlier fills.
    void reset() override { m_pressed.clear(); }
    void addToggleButton(unsigned id, const qoString::IString&, const qoString::IString&, bool on, int,
                         const qoString::IString&) override
    {
        // Buttons that are added but not on are passed over; the list tells which are pressed, not
        // which exist.
        if (on)
            m_pressed.push_back(int(id));
    }
    IToolOptionsPanelDelegate* m_delegate = nullptr;
    std::vector<int> m_pressed;
};

// The shape commands store the shape through the guide port and turn the
// shape entry (22) on through the tools' port: the shape's own tool is on,
// and the canvas frame has no preview until a shape is being drawn.
TEST_F(ToolsPortAdapter, TheShapeTheShellChoosesIsTheOneTheEntryTurnsOn)
{
    // Has to be there before the entry is turned on, because that is when the buttons and the
    // delegate are handed over.
    ButtonsBar bar;
    GuideToolsPort& guides = tpPort<GuideToolsPort>();
    // Only stores the choice; initTool(22) below acts on it. Shape 1 turns on tool 16 and shows
    // button 1 as pressed.
    guides.setCurrentShapeTool(1);
    port().initTool(22);
    EXPECT_TRUE(port().isToolActive(22));
    EXPECT_TRUE(port().isToolActive(16)) << "the rectangle";
    EXPECT_TRUE(port().lineShapeToolIsActive());
    EXPECT_EQ(port().currentTool(), 0) << "the brush stays the active tool";
    EXPECT_EQ(bar.m_pressed, std::vector<int>{1});
    EXPECT_FALSE(TpCanvasOverlayTools::theOne().isShapeExecuting());

    // Set to null by hand, so that a delegate found afterwards can only have come from
    // activateToolOptionsPanel.
    bar.m_delegate = nullptr;
    guides.activateToolOptionsPanel();
    EXPECT_NE(bar.m_delegate, nullptr) << "the shape buttons come back";
    // Turning the entry off must take the shape's own tool with it, though the test names only 22
    // here.
    port().exitTool(22);
    EXPECT_FALSE(port().isToolActive(16));
    EXPECT_FALSE(port().lineShapeToolIsActive());
    bar.m_delegate = nullptr;
    guides.activateToolOptionsPanel();
    EXPECT_EQ(bar.m_delegate, nullptr) << "not while the entry is off";
}

TEST_F(ToolsPortAdapter, ReachesTheBrushsClassWideSettings)
{
    port().setDiagonalConstraint(true);
    EXPECT_TRUE(TpBrush::m_DiagonalConstraint);
    port().setDiagonalConstraint(false);
    EXPECT_FALSE(TpBrush::m_DiagonalConstraint);
    // Goes the other way from the constraint above: set on the brush and read through the port.
    TpBrush::setCaptureMode(2);
    EXPECT_EQ(port().getCaptureMode(), 2);
}

TEST_F(ToolsPortAdapter, TheFakePenPairGoesThroughTheManager)
{
    port().fakePenDown();
    EXPECT_TRUE(TpDevuroToolManager::instance()->isFakePenDown());
    port().fakePenUp();
    EXPECT_FALSE(TpDevuroToolManager::instance()->isFakePenDown());
}

// The pen signals the tool manager emits.
struct PenSignals
{
    // Notes x cut to a whole number, enough to tell the order of the signals and where the pen
    // was.
    void down(const TpPenEvent& e) { calls.push_back("down " + std::to_string(int(e.m_x))); }
    void up(const TpPenEvent& e) { calls.push_back("up " + std::to_string(int(e.m_x))); }
    std::vector<std::string> calls;
};

TEST_F(ToolsPortAdapter, TheCanvasWidgetTakesTheFakePenAsARealOne)
{
    TestFactory factory;
    StandInDocument document;
    TpMacRazereVivaController canvas;
    // The view gets its document before the fake pen is used, so it has something to route the pen
    // event for.
    canvas.setDocument(&document, false, false);
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    PenSignals pen;
    qoRTB::SignalClient client;
    using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, PenSignals>;
    // The handlers hold a plain pointer to pen, which is declared before the client and so
    // outlives it.
    manager->sigPenDown.addCallback(new Handler(&pen, &PenSignals::down), client);
    manager->sigPenUp.addCallback(new Handler(&pen, &PenSignals::up), client);
    port().fakePenDown();
    port().fakePenUp();
    EXPECT_EQ(pen.calls, (std::vector<std::string>{"down 0", "up 0"}))
        << "through the controller's routing onto the tools' pen signals";
}

} // namespace

namespace {

// Counts the notices of a signal it is connected to.
struct Notices
{
    void note() { ++count; }
    int count = 0;
    // Kept with the counter, so the connection's client and the object it notifies have the same
    // lifetime.
    qoRTB::SignalClient client;
};

TEST_F(ToolsPortAdapter, APreSaveClearsThePreviewAndTheRegistrationInstallsTheToolsLinks)
{
    Notices cleared;
    TpDevuroToolManager::instance()->sigClearPreview.addCallback(
        new qoRTB::FunctionVoidMember<Notices>(&cleared, &Notices::note), cleared.client);
    port().emitPreSaveSignal();
    // Exactly one notice: a second clearing in the same save would fail as well as none.
    EXPECT_EQ(cleared.count, 1);
    port().cancelTransformLayer(); // with no transform pending, nothing to drop

    // A pen file is drawn with the brush in use; without a brush preset
    // there is none to draw with.
    float squish = 0, angle = 0;
    // The test holds with or without a preset: the link must say the same as the brush, and the
    // values are compared only when there is a preset to read them from.
    const bool hasPreset = TpBrush::GetBrushPreset() != nullptr;
    EXPECT_EQ(TpBrushPresetLink::theOne().currentPreset(squish, angle), hasPreset);
    if (hasPreset) {
        // Compared exactly, since the link should hand the preset's numbers on without working on
        // them.
        EXPECT_EQ(squish, TpBrush::GetBrushPreset()->getSquish());
        EXPECT_EQ(angle, TpBrush::GetBrushPreset()->getAngle());
    }
    // The canvas frame asks the tool manager which tool is active.
    EXPECT_TRUE(TpCanvasOverlayTools::theOne().isToolActive(0)) << "the brush";
    EXPECT_FALSE(TpCanvasOverlayTools::theOne().isTransformingTempLayer());
    EXPECT_TRUE(TpCanvasOverlayTools::theOne().transformBoundary().empty());
    // These two links are not among those TearDown takes out, so the test does it itself.
    TpBrushPresetLink::install(nullptr);
    TpCanvasOverlayTools::install(nullptr);
}

// The recorded brush actions reach an open pen pressure window through the
// installed neighbours: a change of the brush's pressure sensitivity shows
// at once, one that keeps it refreshes nothing.
TEST_F(ToolsPortAdapter, ABrushChangeRefreshesAnOpenPenPressureWindow)
{
    // Makes a brush whose radius runs from least to most. Equal values give a fixed-size brush;
    // the flow stays at 1, so the radius alone decides whether pressure matters.
    const auto preset = [](float least, float most) {
        qo::Reference<BrushPreset> brush(new BrushPreset(nullptr));
        brush->setRadius({least, most});
        brush->setFlow({1, 1});
        return brush;
    };
    // Performed after each change below: the preset is put straight into the brush's static
    // member, and it is the action that tells the neighbours of it.
    TpLastBrushAction noToggle(false);
    TpBrush::m_brushPreset = preset(4, 4);
    noToggle.performAction();
    // News of a brush must not create the window's controller by itself; showDialog does that
    // further down.
    EXPECT_EQ(TpPenPressureController::sm_theOne, nullptr) << "never shown: nothing made";

    TpPenPressureController::showDialog(nullptr);
    auto* controller = dynamic_cast<TpMacPenPressureController*>(TpPenPressureController::sm_theOne);
    ASSERT_NE(controller, nullptr);
    // Found by object name, so renaming either widget in the dialog makes the pointer null and
    // stops the test at the ASSERT below.
    auto* slider = controller->dialog().findChild<QSlider*>("m_penPressureMultiplier");
    auto* instructions = controller->dialog().findChild<QLabel*>("m_instructions");
    ASSERT_TRUE(slider && instructions);
    EXPECT_FALSE(slider->isEnabled()) << "a fixed-size brush";

    // From the fixed 4 to 4 to a sized 2 to 8, the sensitivity changes, so the slider and the text
    // have to follow at once.
    TpBrush::m_brushPreset = preset(2, 8);
    noToggle.performAction();
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_TRUE(instructions->text().startsWith("To make your brush more pressure-sensitive"));

    // A marker the dialog would not write itself: any refresh replaces it. From 2 to 8 on to 1 to
    // 20 the brush stays sized, so the marker has to survive.
    instructions->setText("unchanged");
    TpBrush::m_brushPreset = preset(1, 20);
    noToggle.performAction();
    EXPECT_EQ(instructions->text(), "unchanged") << "between two sized brushes";
    // The controller is held in a static member that TearDown does not touch, so it is released
    // here.
    TpPenPressureController::release();
}

// The brush tool's own change of brush (back from the eraser) reaches the
// brush editor and the brush library.
TEST(MacToolNeighbours, ABrushChangeOfTheBrushToolReachesThePaletteTheLibraryAndTheEditor)
{
    // Overrides just the call under test and keeps the port's defaults for the rest.
    struct Recording : BrushWindowsPort {
        void notifyBrushChanged(Window window, int change) override { calls.emplace_back(window, change); }
        std::vector<std::pair<Window, int>> calls;
    };
    auto owned = std::make_unique<Recording>();
    // Taken before the pointer is moved into the registry. The move passes on ownership but leaves
    // the object where it is, so the reference stays good until the port is removed at the end.
    Recording& windows = *owned;
    TpServiceRegistry::theOne().install<BrushWindowsPort>(std::move(owned));
    TpMacToolNeighbours().notifyBrushChanged(1);
    // The comparison covers order and number too: palette, library, editor, one call each, with
    // the change number 1 handed on as it came.
    const std::vector<std::pair<BrushWindowsPort::Window, int>> expected{{BrushWindowsPort::kBrushPalette, 1},
                                                                         {BrushWindowsPort::kBrushLibrary, 1},
                                                                         {BrushWindowsPort::kBrushEditor, 1}};
    EXPECT_EQ(windows.calls, expected);
    TpServiceRegistry::theOne().remove<BrushWindowsPort>();
}

} // namespace
