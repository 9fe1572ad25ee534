// The fill tool on a real engine canvas with the undo bridge: the options
// bar through a recording bar, the settings recorded as actions, and the
// solid flood fill through synthetic pen events, recorded and replayed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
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
#include "TpGradientFillManipulator.h"
#include "TpGradientFillTool.h"
#include "TpGradientFillColorBar.h"
#include "ilVQMemoryImg.h"
#include "TpColorManipulator.h"
#include "TpViewActionNeighbours.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpServiceRegistry.h"
#include "TpSelectionToolsPortAdapter.h"
#include "TpSolidFillTool.h"
#include "TpToolsPortAdapter.h"
#include "TpToolClock.h"
#include "TpToolNeighbours.h"
#include "TpToolsCanvasNeighbours.h"
#include "TpBrushActions.h"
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
    // The colour palette as the gradient fills reach it.
    bool isColorPaletteVisible() override { return m_paletteUp; }
    void closeColorPalette() override { m_paletteUp = false; }
    void setColorPaletteStyle(int style) override { m_paletteStyle = style; }
    void setColorPaletteGradient(int active, const ColorSequence& stops) override
    {
        m_paletteActive = active;
        m_paletteStops = int(stops.m_keys.size());
        m_paletteActiveAlpha = active >= 0 && active < m_paletteStops ? stops.m_keys[active].color.a : -1;
    }
    float colorPaletteOpacity() override { return m_paletteOpacity; }
    void setColorPaletteGradientHandler(GradientEdited handler) override { m_paletteEdits = std::move(handler); }
    bool hideColorPalettePane() override
    {
        ++m_paletteHidden;
        return true;
    }
    void showColorPaletteAt(float x, float y) override
    {
        m_paletteUp = true;
        m_paletteShownAt.emplace_back(x, y);
    }
    int m_selected = 1;
    bool m_padTakes = false;
    bool m_paletteUp = false;
    int m_paletteStyle = 0, m_paletteActive = -1, m_paletteStops = 0, m_paletteHidden = 0;
    float m_paletteOpacity = 1, m_paletteActiveAlpha = -1;
    std::vector<std::pair<float, float>> m_paletteShownAt;
    GradientEdited m_paletteEdits;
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

    // A pen gesture through layer points: down at the first, drags through
    // the rest, up at the last unless held.
    void dragAt(std::vector<std::pair<float, float>> points, bool up = true,
                TpPenEvent::InputDeviceType device = TpPenEvent::kInputMouse)
    {
        for (size_t i = 0; i < points.size(); ++i) {
            float x = points[i].first, y = points[i].second;
            PaintCore.CurrentLayerToScreenCoords(x, y, -2, -2);
            const TpPenEvent event(x, y, 0.5f, 0, 90, 0, 0, device, 1);
            if (i == 0)
                tools().sigPenDown.send(event);
            else
                tools().sigPenDrag.send(event);
            if (i + 1 == points.size() && up)
                tools().sigPenUp.send(event);
        }
    }
    TpGradientFillTool& gradient() { return *dynamic_cast<TpGradientFillTool*>(fill().getCurrentFillTool()); }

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

// Everything protected, then the box from (20, 20) to (40, 40) let through.
void selectBox()
{
    PaintCore.FillSelectionMask(-2);
    std::vector<float> box = {20, 20, 40, 20, 40, 40, 20, 40};
    for (size_t i = 0; i < box.size(); i += 2)
        PaintCore.CurrentLayerToScreenCoords(box[i], box[i + 1], -2, -2);
    PaintCore.LassoSelection(box.data(), 4, -2);
}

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

TEST(FillTool, TypesOutsideTheTableAreTakenAsTheNearerEnd)
{
    Rig rig;
    for (auto [type, taken] : {std::pair{-1, 0}, {1, 1}, {3, 2}, {1000, 2}, {0, 0}}) {
        rig.fill().setCurrentFillToolType(type);
        EXPECT_EQ(rig.fill().getCurrentFillToolType(), taken) << type;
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
    selectBox();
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
    EXPECT_FALSE(tools.isGradientFillActive()) << "the solid fill is no gradient";
    selection.setCurrentFillToolType(7);
    EXPECT_EQ(selection.getCurrentFillToolType(), 2) << "the nearer end";
    selection.updateFillUI();
    EXPECT_EQ(rig.m_bar.m_updated, std::vector<unsigned>{2});
    EXPECT_TRUE(tools.isGradientFillActive());
    EXPECT_FALSE(tools.isGradientFillManipActive()) << "no gradient is open";
    rig.dragAt({{30, 40}, {70, 40}});
    EXPECT_TRUE(tools.isGradientFillManipActive());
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

// A gradient starts only from a drag of more than 20 pixels, from the
// press to the pen, and then follows the pen; a shorter drag is a click.
TEST(GradientFill, ADragOfMoreThan20PixelsDrawsFromThePressToThePen)
{
    struct Case
    {
        std::vector<std::pair<float, float>> drag;
        float startX, endX, endY;
    } cases[] = {
        {{{30, 40}, {50, 40}}, 0, 99, 40},
        {{{30, 40}, {51, 40}}, 30, 51, 40},
        {{{30, 40}, {51, 40}, {80, 20}}, 30, 80, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag.back().first);
        Rig rig;
        rig.m_bar.m_delegate->onButtonClicked(1);
        rig.dragAt(c.drag);
        ASSERT_TRUE(rig.gradient().isManipActived());
        const FillContext& context = rig.gradient().fillContext();
        EXPECT_EQ(std::make_pair(context.m_startX, context.m_startY), std::make_pair(c.startX, 40.0f));
        EXPECT_EQ(std::make_pair(context.m_endX, context.m_endY), std::make_pair(c.endX, c.endY));
    }
}

// A radial gradient starts as a linear one does, centred on the press and
// reaching the pen; its colours ring the centre alike in every direction,
// the first stop's at the centre and the last stop's past the pen.
TEST(RadialFill, ADragDrawsRingsFromThePressOutToThePen)
{
    struct Case
    {
        std::vector<std::pair<float, float>> drag;
        float endX, endY;
    } const cases[] = {
        {{{50, 40}, {70, 40}}, 99, 40},
        {{{50, 40}, {71, 40}}, 71, 40},
        {{{50, 40}, {71, 40}, {50, 70}}, 50, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag.back().first + c.drag.back().second);
        Rig rig;
        rig.m_bar.m_delegate->onButtonClicked(2);
        rig.dragAt(c.drag);
        ASSERT_TRUE(rig.gradient().isManipActived());
        const FillContext& context = rig.gradient().fillContext();
        EXPECT_EQ(std::make_pair(context.m_startX, context.m_startY), std::make_pair(50.0f, 40.0f));
        EXPECT_EQ(std::make_pair(context.m_endX, context.m_endY), std::make_pair(c.endX, c.endY));
        const std::vector<std::uint32_t> pixels = Rig::layerPixels();
        const auto red = [&](int x, int y) { return int(pixels[size_t(y) * 100 + size_t(x)] & 255u); };
        const float radius = std::hypot(c.endX - 50, c.endY - 40);
        EXPECT_GE(red(50, 40), 253) << "the first stop at the centre";
        for (int d : {5, 12, 18}) {
            const int right = red(50 + d, 40);
            for (const auto& [x, y] : {std::pair{50 - d, 40}, {50, 40 + d}, {50, 40 - d}})
                EXPECT_NEAR(red(x, y), right, 2) << d << " from the centre at " << x << ", " << y;
            if (d < radius) {
                EXPECT_LT(right, red(50 + d - 4, 40)) << "darker outwards at " << d;
            }
        }
        if (radius < 40) {
            EXPECT_NEAR(red(50 + int(radius) + 2, 40), 128, 2) << "the last stop past the pen";
        }
    }
}

// A click draws the default gradient of the region, an empty layer's whole
// canvas here, and opens it: Reverse, Cancel and Ok come up.
TEST(GradientFill, AClickDrawsTheRegionsDefaultGradient)
{
    struct Case
    {
        int type;
        float startX, endX;
    } cases[] = {{1, 0, 99}, {2, 30, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Rig rig;
        rig.m_bar.m_delegate->onButtonClicked(unsigned(c.type));
        const std::vector<std::uint32_t> before = Rig::layerPixels();
        rig.pressAt(30, 40);
        ASSERT_TRUE(rig.gradient().isManipActived());
        const FillContext& context = rig.gradient().fillContext();
        EXPECT_EQ(context.m_startX, c.startX);
        EXPECT_EQ(context.m_endX, c.endX);
        EXPECT_EQ(context.m_startY, 40.0f);
        EXPECT_EQ(context.m_endY, 40.0f);
        EXPECT_NE(Rig::layerPixels(), before) << "drawn in the preview";
        for (unsigned id : {3u, 6u, 7u})
            EXPECT_TRUE(rig.m_bar.enabled(id)) << id;
        TpGradientFillTool& gradient = rig.gradient();
        rig.m_bar.m_delegate->onButtonClicked(0);
        EXPECT_FALSE(gradient.isManipActived()) << "a type switch applies the gradient";
        EXPECT_EQ(rig.steps(), 1);
        for (unsigned id : {3u, 6u, 7u})
            EXPECT_FALSE(rig.m_bar.enabled(id)) << id;
    }
}

// Each channel of each pixel within the gradient's dither of the other's.
::testing::AssertionResult nearly(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = int((a[i] >> shift) & 255u) - int((b[i] >> shift) & 255u);
            if (d > 2 || d < -2)
                return ::testing::AssertionFailure() << "pixel " << i << ": " << a[i] << " and " << b[i];
        }
    return ::testing::AssertionSuccess();
}

// Every way out but Cancel applies the open gradient, linear or radial, as
// one engine step, undone to the bytes before it and redone to those after;
// Cancel leaves the layer exactly as it was and no step.  The preview group goes each
// time.
TEST(GradientFill, OkATypeSwitchOrTheManagersCommitApplyItAndCancelRestores)
{
    struct Case
    {
        const char* name;
        std::function<void(Rig&)> leave;
        bool applied;
    } cases[] = {
        {"Ok", [](Rig& rig) { rig.m_bar.m_delegate->onButtonClicked(7); }, true},
        {"a tool switch", [](Rig& rig) { rig.tools().activateTool(0); }, true},
        {"the manager's commit", [](Rig& rig) { EXPECT_TRUE(rig.tools().commitCommand()); }, true},
        {"Cancel",
         [](Rig& rig) {
             rig.m_bar.m_delegate->onButtonClicked(6);
             EXPECT_TRUE(rig.gradient().isManipActived()) << "the cancel waits for the event to end";
             for (int i = 0; i < 1000 && rig.gradient().isManipActived(); ++i)
                 QCoreApplication::processEvents();
         },
         false},
    };
    for (const auto& [c, type] : {std::pair{cases[0], 1}, {cases[1], 1}, {cases[2], 1}, {cases[3], 1},
                                  {cases[0], 2}, {cases[3], 2}}) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(type == 1 ? "linear" : "radial");
        Rig rig;
        rig.m_canvas.stroke(40);
        rig.m_canvas.manager().clearAllGroups();
        rig.m_bar.m_delegate->onButtonClicked(unsigned(type));
        const std::vector<std::uint32_t> before = Rig::layerPixels();
        rig.dragAt({{10, 60}, {40, 60}, {90, 60}});
        // The whole gradient moved by a drag clear of its bar and stops,
        // and the move undone and redone.
        rig.dragAt({{50, 30}, {50, 20}, {45, 20}});
        ASSERT_TRUE(rig.gradient().isManipActived());
        ASSERT_TRUE(rig.gradient().hasUndoGroup());
        EXPECT_EQ(rig.gradient().fillContext().m_startX, 5.0f);
        const std::vector<std::uint32_t> moved = Rig::layerPixels();
        rig.m_canvas.manager().undoIt(nullptr);
        EXPECT_EQ(rig.gradient().fillContext().m_startX, 10.0f);
        rig.m_canvas.manager().doIt(nullptr);
        EXPECT_TRUE(nearly(Rig::layerPixels(), moved));
        c.leave(rig);
        TpGradientFillTool& gradient = *dynamic_cast<TpGradientFillTool*>(rig.fill().getFillTool(type));
        EXPECT_FALSE(gradient.isManipActived());
        EXPECT_FALSE(gradient.hasUndoGroup());
        EXPECT_FALSE(PaintCore.InProxy(-2));
        const std::vector<std::uint32_t> after = Rig::layerPixels();
        if (!c.applied) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(rig.steps(), 0);
            EXPECT_EQ(rig.tools().activeTool()->getToolName(), 0u) << "Cancel leaves the tool";
            continue;
        }
        EXPECT_TRUE(nearly(after, moved)) << "the preview is what is applied";
        EXPECT_NE(after, before);
        EXPECT_EQ(rig.steps(), 1);
        rig.m_canvas.manager().undoIt(nullptr);
        EXPECT_EQ(Rig::layerPixels(), before);
        rig.m_canvas.manager().doIt(nullptr);
        EXPECT_EQ(Rig::layerPixels(), after);
    }
}

// Undoing the opening of a gradient takes it off the layer; redoing it
// draws it again.
TEST(GradientFill, TheOpenGradientsStepsUndoInThePreview)
{
    Rig rig;
    rig.m_bar.m_delegate->onButtonClicked(2);
    const std::vector<std::uint32_t> before = Rig::layerPixels();
    rig.dragAt({{50, 40}, {90, 40}});
    const std::vector<std::uint32_t> drawn = Rig::layerPixels();
    ASSERT_NE(drawn, before);
    rig.m_canvas.manager().undoIt(nullptr);
    EXPECT_FALSE(rig.gradient().isManipActived());
    EXPECT_EQ(Rig::layerPixels(), before);
    rig.m_canvas.manager().doIt(nullptr);
    EXPECT_TRUE(rig.gradient().isManipActived());
    EXPECT_TRUE(nearly(Rig::layerPixels(), drawn));
}

// The tool starts with three stops; a colour chosen anywhere with no
// gradient open goes to the middle one, made of numbers between 0 and 1,
// with the palette's opacity.
TEST(GradientFill, AColourChangeWithNoGradientOpenChangesTheDefaultStop)
{
    Rig rig;
    rig.m_bar.m_delegate->onButtonClicked(1);
    const ColorSequence& stops = rig.gradient().fillContext().m_colors;
    ASSERT_EQ(stops.m_keys.size(), 3u);
    const float expected[3][2] = {{0, 1}, {0.5f, 0.75f}, {1, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stops.m_keys[i].position, expected[i][0]);
        EXPECT_EQ(stops.m_keys[i].color.r, expected[i][1]);
    }
    rig.tools().notifyColorChanged(PaintColor(0.2f, NAN, 2, 0.5f), nullptr);
    const PaintColor& middle = stops.m_keys[1].color;
    EXPECT_EQ(middle.r, 0.2f);
    EXPECT_EQ(middle.g, 0.0f);
    EXPECT_EQ(middle.b, 1.0f);
    EXPECT_EQ(middle.a, 1.0f);
    rig.fill().changeColor(PaintColor(0, 0, 0, 1), &rig.gradient());
    EXPECT_EQ(middle.r, 0.2f) << "the tool's own colour comes back to it";
}

// A recorded gradient, linear or radial, replays to the same layer bytes
// with its own stops, and leaves the tool's stops as they were.
TEST(GradientFillReplay, ARecordedGradientReplaysToTheSameLayer)
{
    for (unsigned type : {1u, 2u}) {
        SCOPED_TRACE(type == 1 ? "linear" : "radial");
        const std::string path = ::testing::TempDir() + "gradient-replay-" + std::to_string(type) + ".xml";
        std::vector<std::uint32_t> live;
        {
            Rig rig;
            rig.m_bar.m_delegate->onButtonClicked(type);
            qoPlaybackManager::instance()->startRecording();
            rig.gradient().changeColor(PaintColor(1, 0, 0, 1), nullptr);
            rig.tools().activateTool(0);
            rig.tools().activateTool(TpFloodFillTools::kToolId);
            rig.dragAt({{10, 40}, {40, 40}, {90, 30}});
            rig.m_bar.m_delegate->onButtonClicked(3);
            rig.m_bar.m_delegate->onButtonClicked(7);
            rig.tools().activateTool(0);
            qoPlaybackManager::instance()->stopRecording();
            live = Rig::layerPixels();
            ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(path.c_str(), qoString::UTF8)))
                << qoActionIO::instance()->lastError().asUTF8();
        }
        Rig clean;
        clean.m_bar.m_delegate->onButtonClicked(type);
        TpGradientFillTool& gradient = clean.gradient();
        const float middle = gradient.fillContext().m_colors.m_keys[1].color.g;
        clean.tools().activateTool(0);
        EXPECT_EQ(replayRecording(path), 0);
        EXPECT_TRUE(nearly(Rig::layerPixels(), live));
        EXPECT_EQ(gradient.fillContext().m_colors.m_keys[1].color.g, middle) << "the tool's own stops";
    }
}

// While a gradient fill is up the palette shows its stops in the gradient
// style, and the user's edits there are steps of the open gradient; a press
// while the palette is up only closes it.
TEST(GradientFill, ThePaletteShowsAndEditsTheStops)
{
    Rig rig;
    Neighbours& palette = neighbours();
    rig.m_bar.m_delegate->onButtonClicked(1);
    EXPECT_EQ(palette.m_paletteStyle, 2);
    EXPECT_EQ(palette.m_paletteStops, 3);
    EXPECT_EQ(palette.m_paletteActive, 1) << "the middle stop";
    ASSERT_TRUE(palette.m_paletteEdits);

    palette.m_paletteUp = true;
    rig.pressAt(30, 40);
    EXPECT_FALSE(palette.m_paletteUp);
    EXPECT_FALSE(rig.gradient().isManipActived()) << "the press only closed the palette";

    palette.m_paletteOpacity = 0.25f;
    rig.fill().changeColor(PaintColor(0, 0, 1, 1), nullptr);
    EXPECT_EQ(rig.gradient().fillContext().m_colors.m_keys[1].color.a, 0.25f) << "the palette's opacity";

    rig.dragAt({{10, 40}, {90, 40}});
    const std::vector<std::uint32_t> drawn = Rig::layerPixels();
    ColorSequence red;
    red.m_keys = rig.gradient().fillContext().m_colors.m_keys;
    for (ColorSequenceIndex& key : red.m_keys)
        key.color = PaintColor(1, 0, 0, 1);
    palette.m_paletteEdits(red);
    EXPECT_NE(Rig::layerPixels(), drawn) << "drawn with the palette's stops";
    rig.m_canvas.manager().undoIt(nullptr);
    EXPECT_EQ(rig.gradient().fillContext().m_colors.m_keys[0].color.g, 1.0f) << "the edit undone";
    EXPECT_TRUE(nearly(Rig::layerPixels(), drawn));
    EXPECT_TRUE(rig.gradient().isManipActived());

    rig.m_bar.m_delegate->onButtonClicked(7);
    EXPECT_EQ(palette.m_paletteHidden, 1) << "Ok closes the palette";
    rig.tools().activateTool(0);
    EXPECT_EQ(palette.m_paletteStyle, 0);
    EXPECT_FALSE(palette.m_paletteEdits);
}

// A press outside an open gradient's region applies it and starts a new
// region there in the same gesture; outside a selection's region it does
// nothing.
TEST(GradientFill, APressOutsideTheRegionAppliesItUnlessTheRegionIsTheSelection)
{
    for (bool selection : {false, true}) {
        SCOPED_TRACE(selection ? "a selection" : "a flood region");
        Rig rig;
        if (selection) {
            selectBox();
        } else {
            // A wall across the canvas at y 40.
            PaintCore.BeginBrushStroke();
            for (float x = -10; x <= 110; x += 2)
                PaintCore.AddStrokePoint(x, 40, 3, 1, 1, 0, false, false, 1);
            PaintCore.EndBrushStroke();
        }
        rig.m_canvas.manager().clearAllGroups();
        rig.m_bar.m_delegate->onButtonClicked(1);
        rig.pressAt(30, 30);
        ASSERT_TRUE(rig.gradient().isManipActived());
        rig.pressAt(80, 60);
        EXPECT_TRUE(rig.gradient().isManipActived());
        const FillContext& context = rig.gradient().fillContext();
        EXPECT_EQ(context.m_seedY, selection ? 30.0f : 60.0f) << "the region the press is in";
        rig.m_bar.m_delegate->onButtonClicked(7);
        EXPECT_EQ(rig.steps(), selection ? 1 : 2) << "each applied gradient one step";
    }
}

// A tablet pen's touch that moves less than 8 pixels within 0.4 s is no
// drag: the open gradient stays where it is; a mouse's small move, a longer
// one or a later one moves it.
TEST(GradientFill, APensTouchIsNoDragButAMousesIs)
{
    struct Clock : TpToolClock
    {
        double seconds() override { return m_now; }
        double m_now = 100;
    };
    struct Case
    {
        const char* name;
        TpPenEvent::InputDeviceType device;
        float distance;
        double later;
        bool moves;
    } cases[] = {
        {"a pen's touch", TpPenEvent::kInputStylus, 5, 0.1, false},
        {"a mouse", TpPenEvent::kInputMouse, 5, 0.1, true},
        {"a pen's longer move", TpPenEvent::kInputStylus, 8, 0.1, true},
        {"a pen's later move", TpPenEvent::kInputStylus, 5, 0.4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock clock;
        TpToolClock::install(&clock);
        Rig rig;
        rig.m_bar.m_delegate->onButtonClicked(1);
        rig.dragAt({{10, 60}, {40, 60}, {90, 60}});
        clock.m_now += 10;
        const auto event = [&](float x, float y) {
            PaintCore.CurrentLayerToScreenCoords(x, y, -2, -2);
            return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, c.device, 1);
        };
        // Clear of the gradient's bar and stops.
        rig.tools().sigPenDown.send(event(50, 30));
        clock.m_now += c.later;
        rig.tools().sigPenDrag.send(event(50 + c.distance, 30));
        rig.tools().sigPenUp.send(event(50 + c.distance, 30));
        EXPECT_EQ(rig.gradient().fillContext().m_startX, c.moves ? 10 + c.distance : 10);
        TpToolClock::install(nullptr);
    }
}

// ---- The on-canvas gradient editor ------------------------------------------------------------

// The current colour as the colour actions set it: the brush's, and the
// tools told through the tool manager.
class ColourNeighbours : public TpViewActionNeighbours
{
public:
    void setBrushColor(const PaintColor& colour) override { TpBrush::m_color = colour; }
    void notifyColorChanged(const PaintColor& colour, void* originator) override
    {
        TpDevuroToolManager::instance()->notifyColorChanged(colour, originator);
    }
};

// A linear gradient open from layer (10, 60) to (250, 60), past the
// canvas so that its bar shows between its stops' boxes, its stops at 0, 0.5
// and 1, with a clock that moves a second at every press, so that no
// two presses are a double click.
class Editor
{
public:
    enum Pen { kDown, kDrag, kUp };
    struct Clock : TpToolClock
    {
        double seconds() override { return m_now; }
        double m_now = 100;
    };

    // Recording, when asked, from the fill's activation on.
    explicit Editor(bool recording = false)
    {
        TpToolClock::install(&m_clock);
        TpViewActionNeighbours::install(&m_colours);
        rig.m_bar.m_delegate->onButtonClicked(1);
        if (recording) {
            qoPlaybackManager::instance()->startRecording();
            rig.tools().activateTool(0);
            rig.tools().activateTool(TpFloodFillTools::kToolId);
        }
        m_before = Rig::layerPixels();
        gesture({{10, 60}, {40, 60}, {250, 60}});
    }
    ~Editor()
    {
        TpViewActionNeighbours::install(nullptr);
        TpToolClock::install(nullptr);
    }

    TpGradientFillManipulator& editor() { return rig.gradient().manipulator(); }
    const FillContext& context() { return rig.gradient().fillContext(); }
    std::vector<float> positions()
    {
        std::vector<float> out;
        for (const ColorSequenceIndex& key : context().m_colors.m_keys)
            out.push_back(key.position);
        return out;
    }
    // The steps of the open gradient.
    int previewSteps()
    {
        for (const std::string& group : rig.m_canvas.groups())
            if (group.rfind("GradientFill:", 0) == 0)
                return std::stoi(group.substr(13));
        return 0;
    }
    static TpGradientFillManipulator::Point screen(float x, float y)
    {
        PaintCore.CurrentLayerToScreenCoords(x, y, -2, -2);
        return {x, y};
    }
    // A pen event at a screen point, in a view of that many backing pixels
    // a point.
    void pen(Pen kind, TpGradientFillManipulator::Point p, unsigned modifiers = 0, float scale = 1)
    {
        const TpPenEvent event(p.x / scale, p.y / scale, 0.5f, 0, 90, 0, modifiers, TpPenEvent::kInputMouse, scale);
        if (kind == kDown) {
            m_clock.m_now += m_pressStep;
            if (ManualActionClock* recorded = ManualActionClock::installed())
                recorded->advance(1);
            rig.tools().sigPenDown.send(event);
        } else if (kind == kDrag) {
            rig.tools().sigPenDrag.send(event);
        } else {
            rig.tools().sigPenUp.send(event);
        }
    }
    // Down at the first screen point, drags through the rest, up at the last.
    void screenGesture(std::vector<TpGradientFillManipulator::Point> points, unsigned modifiers = 0, float scale = 1)
    {
        for (size_t i = 0; i < points.size(); ++i)
            pen(i == 0 ? kDown : kDrag, points[i], modifiers, scale);
        pen(kUp, points.back(), modifiers, scale);
    }
    void gesture(std::vector<std::pair<float, float>> layerPoints)
    {
        std::vector<TpGradientFillManipulator::Point> points;
        for (const auto& [x, y] : layerPoints)
            points.push_back(screen(x, y));
        screenGesture(points);
    }
    void click(float layerX, float layerY) { gesture({{layerX, layerY}}); }
    // Two clicks a tenth of a second apart.
    void doubleClick(TpGradientFillManipulator::Point p)
    {
        screenGesture({p});
        m_pressStep = 0.1;
        screenGesture({p});
        m_pressStep = 1;
    }
    // The clock moves by the step at each press, and by hand.
    void setPressStep(double seconds) { m_pressStep = seconds; }
    void wait(double seconds) { m_clock.m_now += seconds; }
    TpColorManipulator& stop(int i) { return *editor().colorManips()[i]; }
    TpGradientFillManipulator::Point buttonOf(int i)
    {
        const TpFillManipulator::Point p = stop(i).child()->getPosition();
        return {float(p.x), float(p.y)};
    }

    Rig rig;
    std::vector<std::uint32_t> m_before;

private:
    Clock m_clock;
    double m_pressStep = 1;
    ColourNeighbours m_colours;
};

TEST(GradientEditor, ADragOpensTheEditorWithItsStopsAlongTheBar)
{
    Editor e;
    TpGradientFillManipulator& editor = e.editor();
    ASSERT_TRUE(editor.isActive());
    ASSERT_EQ(editor.colorManips().size(), 3u);
    const int types[3] = {kStartColorManipulator, kColorManipulator, kEndColorManipulator};
    const float xs[3] = {10, 130, 250};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e.stop(i).getManipType(), types[i]) << i;
        EXPECT_EQ(e.stop(i).getPosition().x, int(Editor::screen(xs[i], 60).x)) << i;
        EXPECT_EQ(e.stop(i).getPosition().y, int(Editor::screen(xs[i], 60).y)) << i;
    }
    EXPECT_EQ(editor.getSelectedManipColorIndex(), 1) << "the stop before the last";
    EXPECT_EQ(e.previewSteps(), 1);
}

// A click on the bar adds a stop of the gradient's colour there, selected,
// as one step; undo takes it away and redo brings it back at its index.
TEST(GradientEditor, ClickingTheBarAddsASelectedStopAsOneStep)
{
    Editor e;
    PaintColor expected;
    e.context().getNewColor(0.25f, expected);
    e.click(70, 60);
    ASSERT_EQ(e.positions(), (std::vector<float>{0, 0.25f, 0.5f, 1}));
    EXPECT_EQ(e.context().m_colors.m_keys[1].color, expected);
    EXPECT_EQ(e.editor().colorManips().size(), 4u);
    EXPECT_EQ(e.editor().getSelectedManipColorIndex(), 1);
    EXPECT_TRUE(e.stop(1).isSelected());
    EXPECT_EQ(e.previewSteps(), 2);
    EXPECT_EQ(TpBrush::m_color, PaintColor(expected.r, expected.g, expected.b, 1)) << "the stop's colour is the current";

    e.rig.m_canvas.manager().undoIt(nullptr);
    EXPECT_EQ(e.positions(), (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(e.editor().colorManips().size(), 3u);
    e.rig.m_canvas.manager().doIt(nullptr);
    ASSERT_EQ(e.positions(), (std::vector<float>{0, 0.25f, 0.5f, 1}));
    EXPECT_EQ(e.context().m_colors.m_keys[1].color, expected);
    EXPECT_EQ(e.editor().getSelectedManipColorIndex(), 1);
}

// A press and release on a stop selects it and records nothing; its delete
// button then deletes it when the release is over it, and not elsewhere.
// The start's deletion makes the next stop the start, where it was.
TEST(GradientEditor, ADeleteButtonDeletesItsStopOnlyWhenReleasedOverIt)
{
    struct Case
    {
        int index;
        bool releaseOver;
        std::vector<float> positions;
        float startX, endX;
    } const cases[] = {
        {0, true, {0, 0.333333f, 1}, 70, 250},
        {0, false, {0, 0.25f, 0.5f, 1}, 10, 250},
        {1, true, {0, 0.5f, 1}, 10, 250},
        {3, true, {0, 0.5f, 1}, 10, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Editor e;
        e.click(70, 60);
        const int steps = e.previewSteps();
        const TpGradientFillManipulator::Point at = Editor::screen(c.index == 0 ? 10 : c.index == 1 ? 70 : 250, 60);
        e.screenGesture({at});
        EXPECT_EQ(e.editor().getSelectedManipColorIndex(), c.index);
        EXPECT_EQ(e.previewSteps(), steps) << "a click on a stop is no step";
        const TpGradientFillManipulator::Point button = e.buttonOf(c.index);
        e.pen(Editor::kDown, button);
        e.pen(Editor::kUp, c.releaseOver ? button : TpGradientFillManipulator::Point{button.x, button.y + 30});
        const std::vector<float> positions = e.positions();
        ASSERT_EQ(positions.size(), c.positions.size());
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_NEAR(positions[i], c.positions[i], 1e-6f) << i;
        EXPECT_EQ(e.context().m_startX, c.startX);
        EXPECT_EQ(e.context().m_endX, c.endX);
        EXPECT_EQ(e.editor().colorManips().size(), c.positions.size());
        EXPECT_EQ(e.stop(0).getManipType(), kStartColorManipulator);
        EXPECT_EQ(e.previewSteps(), steps + (c.releaseOver ? 1 : 0));
        if (!c.releaseOver)
            continue;
        // Undone, the stop is back where it was.
        e.rig.m_canvas.manager().undoIt(nullptr);
        const std::vector<float> back = e.positions();
        ASSERT_EQ(back.size(), 4u);
        for (size_t i = 0; i < back.size(); ++i)
            EXPECT_NEAR(back[i], (std::vector<float>{0, 0.25f, 0.5f, 1})[i], 1e-6f) << i;
        EXPECT_NEAR(e.context().m_startX, 10, 1e-4f);
        EXPECT_NEAR(e.context().m_endX, 250, 1e-4f);
    }
}

// With two stops neither may go: no button shows, and a press where one
// would be deletes nothing.
TEST(GradientEditor, TwoStopsShowNoDeleteButton)
{
    Editor e;
    const TpGradientFillManipulator::Point button = e.buttonOf(1);
    e.screenGesture({button});
    ASSERT_EQ(e.positions(), (std::vector<float>{0, 1}));
    EXPECT_TRUE(e.stop(0).noDelete());
    EXPECT_TRUE(e.stop(1).noDelete());
    const TpGradientFillManipulator::Point end = e.buttonOf(1);
    e.screenGesture({end});
    EXPECT_EQ(e.positions(), (std::vector<float>{0, 1}));
    e.click(70, 60);
    EXPECT_FALSE(e.stop(0).noDelete()) << "a third stop lets them go again";
}

// A stop dragged along the bar keeps the stops sorted as it passes others,
// and stays strictly between the ends; the move is one step.
TEST(GradientEditor, ADraggedStopKeepsTheStopsSortedAndStaysBetweenTheEnds)
{
    struct Case
    {
        float toX;
        std::vector<float> positions;
        int selected;
    } const cases[] = {
        {190, {0, 0.5f, 0.75f, 1}, 2},
        {250, {0, 0.25f, 0.5f, 1}, 1}, // onto the end: stays where it was
        {260, {0, 0.25f, 0.5f, 1}, 1}, // past the end
        {0, {0, 0.25f, 0.5f, 1}, 1},   // past the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toX);
        Editor e;
        e.click(70, 60);
        const int steps = e.previewSteps();
        e.gesture({{70, 60}, {c.toX, 60}});
        const std::vector<float> positions = e.positions();
        ASSERT_EQ(positions.size(), c.positions.size());
        for (size_t i = 0; i < positions.size(); ++i) {
            EXPECT_NEAR(positions[i], c.positions[i], 1e-6f) << i;
            EXPECT_NEAR(e.stop(int(i)).colorPosition(), positions[i], 1e-6f) << "the handles in order too";
        }
        EXPECT_EQ(e.editor().getSelectedManipColorIndex(), c.selected);
        const bool moved = c.selected != 1;
        EXPECT_EQ(e.previewSteps(), steps + (moved ? 1 : 0));
        if (!moved)
            continue;
        e.rig.m_canvas.manager().undoIt(nullptr);
        EXPECT_EQ(e.positions(), (std::vector<float>{0, 0.25f, 0.5f, 1}));
        EXPECT_EQ(e.editor().getSelectedManipColorIndex(), 1);
        e.rig.m_canvas.manager().doIt(nullptr);
        EXPECT_EQ(e.positions(), c.positions);
    }
}

// The ends are dragged by their handles; the end dropped on the start stays
// a pixel away, so the gradient keeps a length.
TEST(GradientEditor, AnEndDraggedOntoTheOtherStaysAPixelAway)
{
    Editor e;
    e.gesture({{250, 60}, {130, 60}, {10, 60}});
    EXPECT_EQ(e.context().m_startX, 10.0f);
    EXPECT_NEAR(std::hypot(e.context().m_endX - 10, e.context().m_endY - 60), 1.0, 1e-4);
    e.gesture({{11, 60}, {40, 70}});
    EXPECT_EQ(e.context().m_endX, 40.0f);
    EXPECT_EQ(e.context().m_endY, 70.0f);
    e.rig.m_canvas.manager().undoIt(nullptr);
    EXPECT_NEAR(std::hypot(e.context().m_endX - 10, e.context().m_endY - 60), 1.0, 1e-4);
    e.rig.m_canvas.manager().undoIt(nullptr);
    EXPECT_EQ(e.context().m_endX, 250.0f);
}

// A vertical gradient has the largest slope, its stops one above the
// other, their delete buttons to the left.
TEST(GradientEditor, AVerticalGradientPlacesItsStopsAndButtons)
{
    Editor e;
    e.gesture({{250, 60}, {60, 30}, {10, 20}});
    EXPECT_EQ(e.editor().slope(), 3.4028235e38f);
    const TpFillManipulator::Point start = e.stop(0).getPosition(), middle = e.stop(1).getPosition();
    EXPECT_EQ(middle.x, start.x);
    EXPECT_EQ(middle.y, int(Editor::screen(10, 40).y));
    EXPECT_LT(e.stop(1).child()->getPosition().x, middle.x) << "the selected stop's button to the left";
}

TEST(GradientEditor, SnappingTurnsToTheNearestMultipleOf45Degrees)
{
    struct Case
    {
        double degrees, snapped;
    } const cases[] = {{30, 45}, {22.5, 45}, {22.4, 0}, {350, 360}, {0, 0}, {-100, 270}, {200, 180}};
    const TpGradientFillManipulator::Point anchor{40, 30};
    for (const Case& c : cases) {
        const double a = c.degrees / 57.29577951308232, s = c.snapped / 57.29577951308232;
        const TpGradientFillManipulator::Point pen{float(40 + 50 * std::cos(a)), float(30 + 50 * std::sin(a))};
        const TpGradientFillManipulator::Point p = TpGradientFillManipulator::getSnapPoint(anchor, pen);
        EXPECT_NEAR(p.x, 40 + 50 * std::cos(s), 1e-3) << c.degrees;
        EXPECT_NEAR(p.y, 30 + 50 * std::sin(s), 1e-3) << c.degrees;
    }
}

// With Shift the dragged end turns to 45 degrees about the start, at the
// pen's distance, in a view of one or two backing pixels a point.
TEST(GradientEditor, ShiftKeepsADraggedEndAt45DegreesAlsoOnAHighResolutionView)
{
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        Editor e;
        const TpGradientFillManipulator::Point start = Editor::screen(10, 60), end = Editor::screen(250, 60);
        const double a = 30 / 57.29577951308232;
        const TpGradientFillManipulator::Point pen{float(start.x + 60 * std::cos(a)), float(start.y + 60 * std::sin(a))};
        e.screenGesture({end, {200, start.y}, pen}, TpPenEvent::kShift, scale);
        const TpGradientFillManipulator::Point now = e.editor().endPoint();
        EXPECT_NEAR(now.x - start.x, 60 * std::cos(M_PI / 4), 0.05);
        EXPECT_NEAR(now.y - start.y, 60 * std::sin(M_PI / 4), 0.05);
    }
}

// A colour chosen elsewhere recolours the selected stop as one step; the
// brush gets back its own colour when the fill is left.
TEST(GradientEditor, AChosenColourRecoloursTheSelectedStopAndTheBrushGetsItsColourBack)
{
    const PaintColor brush = PaintColor(1, 0.5f, 0, 1);
    Editor e;
    EXPECT_EQ(TpBrush::m_color, PaintColor(0.75f, 0.75f, 0.75f, 1)) << "the selected stop's colour is the current";
    const int steps = e.previewSteps();
    e.rig.tools().notifyColorChanged(PaintColor(0, 0, 1, 1), nullptr);
    EXPECT_EQ(e.context().m_colors.m_keys[1].color, PaintColor(0, 0, 1, 1));
    EXPECT_EQ(e.stop(1).color(), PaintColor(0, 0, 1, 1));
    EXPECT_EQ(e.previewSteps(), steps + 1);
    e.rig.m_canvas.manager().undoIt(nullptr);
    EXPECT_EQ(e.context().m_colors.m_keys[1].color, PaintColor(0.75f, 0.75f, 0.75f, 1));
    e.rig.tools().activateTool(0);
    EXPECT_EQ(TpBrush::m_color, brush);
}

// A gradient whose stops and end were edited on the canvas, reversed and
// applied, recorded, saved, loaded and replayed on a clean document, gives
// the same layer, and leaves the tool's own stops as they were.
TEST(GradientFillReplay, EditsOnTheCanvasReplayToTheSameLayer)
{
    ManualActionClock clock;
    const std::string path = ::testing::TempDir() + "gradient-edits-replay.xml";
    std::vector<std::uint32_t> live;
    {
        Editor e(true);
        e.click(70, 60);
        e.gesture({{250, 60}, {200, 40}});
        e.rig.m_bar.m_delegate->onButtonClicked(3);
        e.rig.m_bar.m_delegate->onButtonClicked(7);
        e.rig.tools().activateTool(0);
        qoPlaybackManager::instance()->stopRecording();
        live = Rig::layerPixels();
        ASSERT_NE(live, e.m_before);
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(path.c_str(), qoString::UTF8)))
            << qoActionIO::instance()->lastError().asUTF8();
    }
    Rig clean;
    clean.m_bar.m_delegate->onButtonClicked(1);
    TpGradientFillTool& gradient = clean.gradient();
    const size_t stops = gradient.fillContext().m_colors.m_keys.size();
    clean.tools().activateTool(0);
    EXPECT_EQ(replayRecording(path), 0);
    EXPECT_TRUE(nearly(Rig::layerPixels(), live));
    EXPECT_EQ(gradient.fillContext().m_colors.m_keys.size(), stops) << "the tool's own stops";
}

// The pen over a handle, the bar or the region shows what a press there
// does; over the bar the marker shows where a stop would go.
TEST(GradientEditor, HoverShowsWhatAPressWouldDo)
{
    struct Case
    {
        float x, y;
        int cursor, hit;
    } const cases[] = {
        {10, 60, 41, TpGradientFillManipulator::kHitStart}, {130, 60, 41, TpGradientFillManipulator::kHitStop},
        {70, 60, 40, TpGradientFillManipulator::kHitBar},   {70, 68, 40, TpGradientFillManipulator::kHitBar},
        {50, 30, 42, TpGradientFillManipulator::kHitNothing},
    };
    Editor e;
    for (const Case& c : cases) {
        const TpGradientFillManipulator::Point p = Editor::screen(c.x, c.y);
        e.rig.tools().sigPenMoveInAir.send(TpPenEvent(p.x, p.y, 0, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1));
        EXPECT_EQ(e.editor().hitType(), c.hit) << c.x << ", " << c.y;
        EXPECT_EQ(e.rig.m_view.currentCursorId(), c.cursor) << c.x << ", " << c.y;
        EXPECT_EQ(e.editor().addMarkerShown(), c.hit == TpGradientFillManipulator::kHitBar) << c.x << ", " << c.y;
    }
}

// The handles follow a pan of the view; after a resize the bar's picture
// covers the whole view again, the handles on their layer points.
TEST(GradientEditor, TheHandlesFollowTheView)
{
    struct Case
    {
        const char* name;
        std::function<void(Rig&)> change;
        int width, height;
    } const cases[] = {
        {"a pan", [](Rig& rig) { rig.m_view.doPan(20, 10); }, 100, 80},
        {"a resize",
         [](Rig& rig) {
             rig.m_frame.assign(160 * 120, 0);
             PaintCore.GetLayerStack(rig.m_canvas.stack())->SetVirtualFrameBuffer(rig.m_frame.data(), 160, 120);
             rig.m_view.setViewSize(160, 120);
             rig.m_view.onResized(160, 120);
         },
         160, 120},
    };
    TpToolsCanvasNeighbours canvas;
    TpCanvasNeighbours::install(&canvas);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        c.change(e.rig);
        const TpGradientFillManipulator::Point start = Editor::screen(10, 60), end = Editor::screen(250, 60);
        EXPECT_EQ(e.stop(0).getPosition().x, int(start.x));
        EXPECT_EQ(e.stop(0).getPosition().y, int(start.y));
        EXPECT_EQ(e.stop(2).getPosition().x, int(end.x));
        EXPECT_EQ(e.editor().startPoint().x, start.x);
        ilVQMemoryImg* bar = e.editor().colorBar()->image();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(std::make_pair(bar->getWidth(), bar->getHeight()), std::make_pair(c.width, c.height));
    }
    TpCanvasNeighbours::install(nullptr);
}

// A double click on a stop selects it, records nothing and brings up the
// palette with its picker on the pen, showing that stop and its alpha as
// the opacity; a double click clear of the stops brings up nothing.
TEST(GradientEditor, ADoubleClickOnAStopBringsUpThePaletteAtThePen)
{
    struct Case
    {
        float x, y;
        int selected;
        float alpha;
        bool shown;
    } const cases[] = {
        {10, 60, 0, 1, true},
        {130, 60, 1, 0.57f, true},
        {50, 30, 1, 0.57f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Editor e;
        // The middle stop, selected, recoloured at the palette's opacity.
        neighbours().m_paletteOpacity = 0.57f;
        e.rig.tools().notifyColorChanged(PaintColor(0, 0, 1, 1), nullptr);
        neighbours().m_paletteOpacity = 1;
        e.click(10, 60);
        const int steps = e.previewSteps();
        const TpGradientFillManipulator::Point p = Editor::screen(c.x, c.y);
        e.doubleClick(p);
        EXPECT_EQ(e.previewSteps(), steps) << "a double click records nothing";
        const std::vector<std::pair<float, float>>& shown = neighbours().m_paletteShownAt;
        if (!c.shown) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        EXPECT_EQ(e.editor().getSelectedManipColorIndex(), c.selected);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], std::make_pair(p.x, p.y));
        EXPECT_EQ(neighbours().m_paletteActive, c.selected);
        EXPECT_EQ(neighbours().m_paletteActiveAlpha, c.alpha);
    }
}

// A drag that ends soon after another ended (a loaded machine hands the
// program both at once) is a drag, though the releases come as close as a
// double click's: its presses do not.  The end dragged twice is two steps
// and brings up no palette.
TEST(GradientEditor, DragsEndingCloseTogetherAreNoDoubleClick)
{
    Editor e;
    const int steps = e.previewSteps();
    e.pen(Editor::kDown, Editor::screen(250, 60));
    e.pen(Editor::kDrag, Editor::screen(270, 60));
    e.wait(0.8);
    e.pen(Editor::kUp, Editor::screen(270, 60));
    // Pressed 0.9 s after the last press, released 0.1 s after the last release.
    e.setPressStep(0.1);
    e.gesture({{270, 60}, {290, 60}});
    EXPECT_TRUE(neighbours().m_paletteShownAt.empty());
    EXPECT_EQ(e.context().m_endX, 290.0f);
    EXPECT_EQ(e.previewSteps(), steps + 2);
    e.rig.m_canvas.manager().undoIt(nullptr);
    EXPECT_EQ(e.context().m_endX, 270.0f);
}

// A press on a stop soon after the drag that drew the gradient (a quick hand,
// or a fast machine handing the program both) is the start of a drag of
// that stop, not the second click of a double click: the first press
// dragged.
TEST(GradientEditor, APressSoonAfterADragIsNoDoubleClick)
{
    Editor e;
    const int steps = e.previewSteps();
    e.setPressStep(0.1);
    e.gesture({{250, 60}, {270, 60}, {290, 60}});
    EXPECT_TRUE(neighbours().m_paletteShownAt.empty());
    EXPECT_EQ(e.context().m_endX, 290.0f);
    EXPECT_EQ(e.previewSteps(), steps + 1);
    // Two clicks on a stop are still a double click.
    e.doubleClick(Editor::screen(290, 60));
    EXPECT_EQ(neighbours().m_paletteShownAt.size(), 1u);
}

// A colour chosen elsewhere for the selected stop of an open gradient is a
// colour action of its own between the gradient's pieces: the replay
// recolours the stop where the user did.
TEST(GradientFillReplay, AStopRecolouredElsewhereReplaysInsideTheGesture)
{
    ManualActionClock clock;
    const std::string path = ::testing::TempDir() + "gradient-recolour-replay.xml";
    std::vector<std::uint32_t> live;
    {
        Editor e(true);
        clock.advance(1);
        qoPlaybackManager::instance()->addAction(new TpChangeColorAction(PaintColor(0, 0, 1, 1), nullptr), true);
        e.gesture({{250, 60}, {200, 40}});
        e.rig.m_bar.m_delegate->onButtonClicked(7);
        e.rig.tools().activateTool(0);
        qoPlaybackManager::instance()->stopRecording();
        live = Rig::layerPixels();
        const std::vector<std::string> names = recordedNames();
        const auto blue = std::find_if(names.begin(), names.end(), [](const std::string& n) { return n == "ChangeColor"; });
        ASSERT_NE(blue, names.end());
        EXPECT_NE(std::find(blue, names.end(), "LinearFillAction"), names.end()) << "the gesture goes on after it";
        ASSERT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(path.c_str(), qoString::UTF8)))
            << qoActionIO::instance()->lastError().asUTF8();
    }
    const int x = 60, y = 60;
    ASSERT_GT(live[size_t(y) * 100 + x] & 0xff0000u, (live[size_t(y) * 100 + x] & 0xffu) << 16) << "blue in the middle";
    Rig clean;
    ColourNeighbours colours;
    TpViewActionNeighbours::install(&colours);
    clean.m_bar.m_delegate->onButtonClicked(1);
    clean.tools().activateTool(0);
    EXPECT_EQ(replayRecording(path), 0);
    EXPECT_TRUE(nearly(Rig::layerPixels(), live));
    TpViewActionNeighbours::install(nullptr);
}

// While a gradient fill is up the current colour is its default stop's;
// leaving it gives the brush back its own.
TEST(GradientEditor, TheBrushTakesTheDefaultStopsColourWhileTheFillIsUp)
{
    Rig rig;
    ColourNeighbours colours;
    TpViewActionNeighbours::install(&colours);
    rig.m_bar.m_delegate->onButtonClicked(1);
    EXPECT_EQ(TpBrush::m_color, PaintColor(0.75f, 0.75f, 0.75f, 1));
    EXPECT_EQ(rig.gradient().fillContext().m_colors.m_keys[1].color, PaintColor(0.75f, 0.75f, 0.75f, 1))
        << "the tool's own colour does not come back to its stop";
    rig.tools().activateTool(0);
    EXPECT_EQ(TpBrush::m_color, PaintColor(1, 0.5f, 0, 1));
    TpViewActionNeighbours::install(nullptr);
}

// Cancel after a drag, stop edits and a move gives the layer back byte for
// byte and leaves no step; the handles are gone.
TEST(GradientEditor, CancelAfterStopEditsRestoresTheLayer)
{
    Editor e;
    e.click(70, 60);
    e.gesture({{70, 60}, {190, 60}});
    e.gesture({{50, 30}, {45, 20}});
    ASSERT_GE(e.previewSteps(), 4);
    e.rig.m_bar.m_delegate->onButtonClicked(6);
    for (int i = 0; i < 1000 && e.rig.gradient().isManipActived(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(e.rig.gradient().isManipActived());
    EXPECT_TRUE(e.editor().colorManips().empty());
    EXPECT_EQ(Rig::layerPixels(), e.m_before);
    EXPECT_EQ(e.rig.steps(), 0);
}

} // namespace
