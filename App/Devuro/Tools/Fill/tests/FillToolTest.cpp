// The fill tool on a real engine canvas with the undo bridge: the options
// bar through a recording bar, the settings recorded as actions, and the
// solid flood fill through synthetic pen events, recorded and replayed.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FillAlgorithm.h"
#include "LayerStack.h"
#include "LayerTypes.h"
#include "ManualActionClock.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "RecordedActions.h"
#include "ShellFakes.h"
#include "StandInMessagePump.h"
#include "RunProgram.h"
#include "TpActionTypes.h"
#include "TpBrush.h"
#include "TpDevuroToolManager.h"
#include "TpFillActions.h"
#include "TpFillOptionActions.h"
#include "TpFillTools.h"
#include "TpFloodFillOptionsController.h"
#include "TpFloodFillTools.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpServiceRegistry.h"
#include "TpSelectionToolsPortAdapter.h"
#include "TpSolidFillTool.h"
#include "TpToolsPortAdapter.h"
#include "TpToolNeighbours.h"
#include "TpToolOptionsPanelController.h"
#include "UndoCanvas.h"
#include "ilSmartImage.h"
#include "qoActionIO.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoUndoManager.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoValue.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "FillToolTests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// The options bar as the tool fills it: items in order, toggles' states,
// the enabled flags and the regulator's range and value.
class RecordingBar : public TpToolOptionsPanelController
{
public:
    class Regulator : public TpToolOptionRegulator
    {
    public:
        void setMaxMinValue(int max, int min) override { m_range = std::to_string(min) + ".." + std::to_string(max); }
        void setDefaultValue(int value) override { m_value = value; }
        void enable(bool) override {}
        void setUpdateHUD(bool) override {}
        void setHUDString(const qoString::IString&) override {}
        std::string m_range;
        int m_value = 0;
    };

    void reset() override
    {
        m_items.clear();
        m_enabled.clear();
        if (m_delegate)
            m_delegate->onReset();
    }
    void setDelegate(IToolOptionsPanelDelegate* delegate) override { m_delegate = delegate; }
    void addSeperator() override { m_items.push_back("-"); }
    void addToggleButton(unsigned id, const qoString::IString&, const qoString::IString&, bool on, int group,
                         const qoString::IString&) override
    {
        add(id, on);
        m_group[id] = group;
    }
    void addToggleButton(unsigned id, const qoString::IString&, const qoString::IString&, const qoString::IString&,
                         const qoString::IString&, const qoString::IString&, bool on) override
    {
        add(id, on);
    }
    void addButton(unsigned id, const qoString::IString&, const qoString::IString&) override { add(id, false); }
    TpToolOptionRegulator* addRegulator(unsigned id, const qoString::IString&, const qoString::IString&) override
    {
        m_regulator = std::make_unique<Regulator>();
        add(id, false);
        return m_regulator.get();
    }
    void updateToggleButtonGroupState(unsigned id) override { m_updated.push_back(id); }
    void setItemEnabled(unsigned id, bool enabled) override { m_enabled[id] = enabled; }

    std::string ids() const
    {
        std::string out;
        for (const std::string& item : m_items)
            out += (out.empty() ? "" : " ") + item;
        return out;
    }
    // Enabled unless greyed out.
    bool enabled(unsigned id) const { return m_enabled.count(id) == 0 || m_enabled.at(id); }

    std::vector<std::string> m_items;
    std::map<unsigned, bool> m_on, m_enabled;
    std::map<unsigned, int> m_group;
    std::vector<unsigned> m_updated;
    std::unique_ptr<Regulator> m_regulator;
    IToolOptionsPanelDelegate* m_delegate = nullptr;

private:
    void add(unsigned id, bool on)
    {
        m_items.push_back(std::to_string(id));
        m_on[id] = on;
    }
};

// The layer pane's selection and the colour puck, as a case sets them.
class Neighbours : public TpToolNeighbours
{
public:
    int multiSelectedLayerCount() override { return m_selected; }
    bool colorPadHandleEvent(const TpPenEvent&) override { return m_padTakes; }
    int m_selected = 1;
    bool m_padTakes = false;
};

Neighbours& neighbours()
{
    static Neighbours sNeighbours;
    return sNeighbours;
}

// A 100 x 80 document with the fill tool registered and active, its view
// showing the canvas at zoom 1, the options in a recording bar and the
// analytics calls in a log.
class Rig
{
public:
    Rig()
    {
        application();
        neighbours() = Neighbours();
        TpToolNeighbours::install(&neighbours());
        TpDevuroToolManager::resetForTests();
        TpDevuroToolManager::setMoreTools(registerFillTools);
        TpToolOptionsPanelController::install(&m_bar);
        TpServiceRegistry::theOne().install<NetworkPort>(std::make_unique<FakeNetworkPort>(m_log));
        m_view.setDocument(&m_canvas.document(), false, false);
        PaintCore.GetLayerStack(m_canvas.stack())->SetVirtualFrameBuffer(m_frame.data(), 100, 80);
        TpBrush::m_color = PaintColor(1, 0.5f, 0, 1);
        tools().activateTool(TpFloodFillTools::kToolId);
        m_canvas.manager().clearAllGroups();
    }
    ~Rig()
    {
        TpDevuroToolManager::resetForTests();
        TpDevuroToolManager::setMoreTools(nullptr);
        TpToolOptionsPanelController::install(nullptr);
        TpToolNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
        destroyRecordedActions();
    }

    TpDevuroToolManager& tools() { return *TpDevuroToolManager::instance(); }
    TpFloodFillTools& fill() { return *TpFloodFillTools::find(); }
    TpSolidFillTool& solid() { return *dynamic_cast<TpSolidFillTool*>(fill().getFillTool(0)); }
    int steps() { return m_canvas.manager().getNumGroups(false); }

    // A click at a point of the current layer, through the manager's pen
    // signals as the canvas view sends it.
    void pressAt(float layerX, float layerY)
    {
        PaintCore.CurrentLayerToScreenCoords(layerX, layerY, -2, -2);
        const TpPenEvent event(layerX, layerY, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1);
        tools().sigPenDown.send(event);
        tools().sigPenUp.send(event);
    }

    static std::vector<std::uint32_t> layerPixels()
    {
        std::vector<std::uint32_t> pixels(100 * 80, 0);
        int x = 0, y = 0;
        if (ilSmartImage* layer = PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(-2, -2, true), -2))
            layer->getSubTile3D(-x, -y, 0, 100, 80, 1, pixels.data(), -x, -y, 0, 100, 80, 1, nullptr);
        return pixels;
    }

    UndoCanvas m_canvas{100, 80};
    std::vector<unsigned int> m_frame = std::vector<unsigned int>(100 * 80, 0);
    TpHeadlessRazereVivaController m_view{100, 80};
    RecordingBar m_bar;
    TpCallLog m_log;
};

// The names of the actions recorded since recording started.
std::vector<std::string> recordedNames()
{
    std::vector<std::string> names;
    qoActionList& actions = qoPlaybackManager::instance()->getActions();
    for (int i = 0; i < actions.numItems(); ++i)
        names.push_back(actions.at(i)->stringName().asChar());
    return names;
}

TEST(FillOptionsBar, AFreshStartShowsTheSolidFillAndItsDefaults)
{
    Rig rig;
    EXPECT_EQ(rig.m_bar.ids(), "0 1 2 - 5 4 - 3 - 6 7");
    EXPECT_TRUE(rig.m_bar.m_on[0]);
    EXPECT_FALSE(rig.m_bar.m_on[1]);
    EXPECT_FALSE(rig.m_bar.m_on[2]);
    EXPECT_EQ(rig.m_bar.m_group[0], 1);
    EXPECT_EQ(rig.m_bar.m_group[2], 1);
    EXPECT_EQ(rig.m_bar.m_regulator->m_range, "1..255");
    EXPECT_EQ(rig.m_bar.m_regulator->m_value, 120);
    EXPECT_FALSE(rig.m_bar.m_on[4]) << "sample all layers";
    for (unsigned id : {3u, 6u, 7u})
        EXPECT_FALSE(rig.m_bar.enabled(id)) << "no gradient is being edited: " << id;
    EXPECT_TRUE(rig.m_bar.enabled(0));
    EXPECT_EQ(rig.solid().tolerance(), 120);
    EXPECT_FALSE(rig.fill().isGradientFillActived());
    EXPECT_TRUE(rig.solid().isActiveFlagSet());

    rig.tools().activateTool(0);
    EXPECT_EQ(rig.m_bar.m_delegate, nullptr) << "leaving the tool takes its options down";
    EXPECT_FALSE(rig.solid().isActiveFlagSet());
}

TEST(FillOptionsBar, SettingsAreRecordedOnlyWhenTheyChange)
{
    Rig rig;
    qoPlaybackManager::instance()->startRecording();
    IToolOptionsPanelDelegate& options = *rig.m_bar.m_delegate;
    options.onButtonClicked(0);
    EXPECT_TRUE(rig.solid().isActiveFlagSet()) << "the current type's toggle exits nothing";
    options.onRegulatorValueChanged(5, 120);
    options.onRegulatorValueChanged(5, 40);
    options.onRegulatorValueChanged(5, 40);
    options.onRegulatorValueChanged(9, 7);
    EXPECT_EQ(rig.fill().getTolerance(), 40);
    EXPECT_EQ(rig.solid().tolerance(), 40);
    options.onButtonClicked(4);
    EXPECT_TRUE(rig.fill().isUseAllLayers());
    EXPECT_TRUE(rig.solid().useAllLayers());
    options.onButtonClicked(4);
    EXPECT_FALSE(rig.solid().useAllLayers());
    qoPlaybackManager::instance()->stopRecording();
    EXPECT_EQ(recordedNames(), (std::vector<std::string>{"ChangeFloodFillTolerance", "ChangeFloodFillSampleOption",
                                                         "ChangeFloodFillSampleOption"}));
    qoActionList& actions = qoPlaybackManager::instance()->getActions();
    EXPECT_EQ(dynamic_cast<TpFloodFillChangeToleranceAction*>(actions.at(0))->tolerance(), 40);
    EXPECT_TRUE(dynamic_cast<TpFloodFillChangeSampleOptionAction*>(actions.at(1))->useAllLayers());
    EXPECT_FALSE(dynamic_cast<TpFloodFillChangeSampleOptionAction*>(actions.at(2))->useAllLayers());
}

TEST(FillOptionsBar, EachClickButTheRegulatorIsReportedOnce)
{
    Rig rig;
    // Cancel leaves the tool, which takes its options down; Ok then
    // reaches an inactive fill.
    IToolOptionsPanelDelegate* options = rig.m_bar.m_delegate;
    options->onRegulatorValueChanged(5, 60);
    for (unsigned id : {0u, 3u, 4u, 5u, 6u, 7u})
        options->onButtonClicked(id);
    // The names the ids stand for are the analytics client's.
    std::vector<std::string> reported;
    for (const std::string& call : rig.m_log.calls())
        if (call.rfind("TpMixpanel::fillEvent", 0) == 0)
            reported.push_back(call.substr(call.find('(')));
    EXPECT_EQ(reported, (std::vector<std::string>{"(0)", "(3)", "(4)", "(5)", "(6)", "(7)"}));
}

TEST(FillTool, CommitCancelAndBakeDownWaitForAnActiveFill)
{
    Rig rig;
    rig.tools().activateTool(0);
    ASSERT_NE(rig.tools().activeTool(), &rig.fill());
    rig.fill().cancel(false);
    rig.fill().commit();
    rig.fill().BakeDown(true);
    EXPECT_EQ(rig.tools().activeTool()->getToolName(), 0u) << "an inactive fill sends nobody back";
    EXPECT_FALSE(rig.fill().isPending());

    rig.tools().activateTool(TpFloodFillTools::kToolId);
    rig.tools().activateTool(0);
    rig.tools().activateTool(TpFloodFillTools::kToolId);
    EXPECT_TRUE(rig.fill().isPending());
    rig.fill().cancel(false);
    EXPECT_EQ(rig.tools().activeTool()->getToolName(), 0u) << "cancel goes back to the tool before";
}

TEST(FillTool, TypesOutsideTheTableAndWithoutTheirFillChangeNothing)
{
    Rig rig;
    for (int type : {-1, 1, 2, 3, 1000}) {
        rig.fill().setCurrentFillToolType(type);
        EXPECT_EQ(rig.fill().getCurrentFillToolType(), 0) << type;
    }
    EXPECT_EQ(rig.fill().getFillTool(-1), nullptr);
    EXPECT_EQ(rig.fill().getFillTool(3), nullptr);
    rig.fill().updateUI();
    EXPECT_EQ(rig.m_bar.m_updated, std::vector<unsigned>{0});
}

TEST(SolidFill, APressFillsFromTheNearestPixelWithTheBrushColour)
{
    struct Case
    {
        const char* name;
        float x, y;
        int seedX, seedY;
    } cases[] = {
        {"inside the canvas", 9.4f, 9.6f, 9, 10},
        {"left of and below the layer's origin", -0.6f, -1.4f, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        qoPlaybackManager::instance()->startRecording();
        rig.pressAt(c.x, c.y);
        qoPlaybackManager::instance()->stopRecording();
        ASSERT_EQ(recordedNames(), std::vector<std::string>{"SolidFillAction"});
        qoValueOwner<qoDictionary> recorded(qoPlaybackManager::instance()->getActions().at(0)->properties());
        EXPECT_EQ(recorded->numberValueForKey(L"seedX")->intValue(), c.seedX);
        EXPECT_EQ(recorded->numberValueForKey(L"seedY")->intValue(), c.seedY);
        EXPECT_EQ(recorded->numberValueForKey(L"tolerance")->intValue(), 120);
    }
}

TEST(SolidFill, FillsThePlainLayerAsOneUndoStepWithTheColourRounded)
{
    Rig rig;
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    rig.pressAt(50, 40);
    // Red in the lowest byte; 0.5 rounds up to 128.
    EXPECT_EQ(rig.solid().fillContext().m_solidColor, 0xFF0080FFu);
    const std::vector<std::uint32_t> after = Rig::layerPixels();
    EXPECT_NE(after, before);
    EXPECT_EQ(after[0], after[79 * 100 + 99]) << "an empty layer fills from edge to edge";
    ASSERT_EQ(rig.steps(), 1);
    bool refresh = false;
    ASSERT_TRUE(rig.m_canvas.manager().undoIt(&refresh));
    EXPECT_EQ(Rig::layerPixels(), before);
    ASSERT_TRUE(rig.m_canvas.manager().doIt(&refresh));
    EXPECT_EQ(Rig::layerPixels(), after);
}

TEST(SolidFill, RefusedPressesChangeNothingAndLeaveNoStep)
{
    struct Case
    {
        const char* name;
        void (*prepare)();
        float x, y;
        int cursor;
    } cases[] = {
        {"a seed off the canvas", [] {}, 150, 40, 35},
        {"a seed below the canvas", [] {}, 50, -30, 35},
        {"a locked layer", [] { PaintCore.SetLayerLocked(true, PaintCore.GetCurrentLayer(-2), -2); }, 50, 40, 33},
        {"a hidden layer",
         [] { PaintCore.SetLayerActive(false, PaintCore.GetCurrentLayer(-2), -2, kLayerActiveUser); }, 50, 40, 33},
        {"two selected layers", [] { neighbours().m_selected = 2; }, 50, 40, 33},
        {"a press the colour puck takes", [] { neighbours().m_padTakes = true; }, 50, 40, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.prepare();
        rig.m_canvas.manager().clearAllGroups();
        const std::vector<std::uint32_t> before = Rig::layerPixels();
        rig.solid().DoCursor(0, 0);
        EXPECT_EQ(rig.m_view.currentCursorId(), c.cursor);
        rig.pressAt(c.x, c.y);
        EXPECT_EQ(Rig::layerPixels(), before);
        EXPECT_EQ(rig.steps(), 0);
    }
}

TEST(SolidFill, InsideASelectionFillsTheWholeSelectionWhereverTheSeedLies)
{
    Rig rig;
    // Everything protected, then the box from (20, 20) to (40, 40) let
    // through.
    PaintCore.FillSelectionMask(-2);
    std::vector<float> box = {20, 20, 40, 20, 40, 40, 20, 40};
    for (size_t i = 0; i < box.size(); i += 2)
        PaintCore.CurrentLayerToScreenCoords(box[i], box[i + 1], -2, -2);
    PaintCore.LassoSelection(box.data(), 4, -2);
    rig.m_canvas.manager().clearAllGroups();
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    rig.pressAt(80, 60);
    const std::vector<std::uint32_t> after = Rig::layerPixels();
    int filled = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            if (after[size_t(y) * 100 + size_t(x)] != 0) {
                ++filled;
                ASSERT_TRUE(x >= 19 && x <= 41 && y >= 19 && y <= 41) << x << ", " << y << " lies outside the selection";
            }
    EXPECT_GT(filled, 18 * 18);
    EXPECT_EQ(after[30 * 100 + 30], after[25 * 100 + 35]) << "the selection's inside is filled evenly";
    ASSERT_EQ(rig.steps(), 1);
    bool refresh = false;
    ASSERT_TRUE(rig.m_canvas.manager().undoIt(&refresh));
    EXPECT_EQ(Rig::layerPixels(), before);
}

// A solid fill after a tolerance change and with sample all layers,
// recorded, saved, loaded and replayed on a clean document, gives the same
// layer.
TEST(SolidFillReplay, ARecordedFillReplaysToTheSameLayer)
{
    ManualActionClock clock;
    StandInMessagePump pump;
    TestFolder folder;
    const std::string path = folder.file("fill.xml");
    std::vector<std::uint32_t> live;
    {
        Rig rig;
        rig.m_canvas.stroke(40);
        qoPlaybackManager::instance()->startRecording();
        rig.m_bar.m_delegate->onRegulatorValueChanged(5, 10);
        rig.m_bar.m_delegate->onButtonClicked(4);
        rig.pressAt(30, 20);
        TpBrush::m_color = PaintColor(0, 0, 1, 1);
        rig.pressAt(30, 60);
        qoPlaybackManager::instance()->stopRecording();
        live = Rig::layerPixels();
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(path.c_str(), qoString::UTF8)))
            << qoActionIO::instance()->lastError().asUTF8();
    }
    Rig clean;
    clean.m_canvas.stroke(40);
    ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(qoString::IString(path.c_str(), qoString::UTF8)));
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.setPlaybackSpeed(10);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    playback.setPlaybackSpeed(1);
    EXPECT_EQ(Rig::layerPixels(), live);
    EXPECT_EQ(clean.solid().tolerance(), 10);
    EXPECT_TRUE(clean.solid().useAllLayers());
}

// The shell's fill calls and questions, answered by the fill tool.
TEST(FillToolPorts, TheShellReachesTheFillTool)
{
    Rig rig;
    TpSelectionToolsPortAdapter selection;
    TpToolsPortAdapter tools;
    EXPECT_EQ(selection.getCurrentFillToolType(), 0);
    selection.setCurrentFillToolType(7);
    EXPECT_EQ(selection.getCurrentFillToolType(), 0) << "no gradient fill to switch to";
    selection.updateFillUI();
    EXPECT_EQ(rig.m_bar.m_updated, std::vector<unsigned>{0});
    EXPECT_FALSE(tools.isGradientFillActive()) << "the solid fill is no gradient";
    EXPECT_FALSE(tools.isGradientFillManipActive());
    selection.cancelFill(false);
    EXPECT_EQ(rig.tools().activeTool()->getToolName(), 0u);

    TpDevuroToolManager::setMoreTools(nullptr);
    TpDevuroToolManager::resetForTests();
    EXPECT_EQ(selection.getCurrentFillToolType(), 0) << "without the tool, the port's answer";
    selection.setCurrentFillToolType(1);
    selection.updateFillUI();
    selection.cancelFill(true);
    EXPECT_FALSE(tools.isGradientFillActive());
    EXPECT_FALSE(tools.isGradientFillManipActive());
}

// Sampling all layers, the flood stops where the canvas shows a wall on
// another layer, and only the current layer is painted.
TEST(SolidFill, SamplingAllLayersFollowsWhatTheCanvasShows)
{
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "all layers" : "the current layer");
        Rig rig;
        // A wall across the canvas on the bottom layer, then an empty layer
        // above it, current.
        PaintCore.BeginBrushStroke();
        for (float x = -10; x <= 110; x += 2)
            PaintCore.AddStrokePoint(x, 40, 3, 1, 1, 0, false, false, 1);
        PaintCore.EndBrushStroke();
        const int bottom = PaintCore.GetCurrentLayer(-2);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, -2, false, 0, 0, -2, true, false, false, nullptr,
                           true);
        ASSERT_NE(PaintCore.GetCurrentLayer(-2), bottom);
        PaintCore.SetCurrentLayer(bottom, -2, false, true, true);
        const std::vector<std::uint32_t> wall = Rig::layerPixels();
        PaintCore.SetCurrentLayer(bottom + 1, -2, false, true, true);
        rig.fill().onChangeSampleAllLayers(all);
        rig.pressAt(50, 10);
        const std::vector<std::uint32_t> top = Rig::layerPixels();
        EXPECT_NE(top[10 * 100 + 50], 0u) << "the seed's side is filled";
        EXPECT_EQ(top[70 * 100 + 50] != 0, !all) << "the wall's far side";
        PaintCore.SetCurrentLayer(bottom, -2, false, true, true);
        EXPECT_EQ(Rig::layerPixels(), wall) << "the layer below is only sampled";
    }
}

} // namespace
