// The symmetry tool through its recorded actions: the axes and their
// handles, the rotation handle's place and snapping, the centre's limits, the
// lines the view draws, the section count's limits, and the options bar's
// clicks and slider.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GuideRig.h"
#include "RecordingOptionsBar.h"
#include "PaintManager.h"
#include "Symmetry.h"
#include "TpActionTypes.h"
#include "TpCoords.h"
#include "TpDevuroDocument.h"
#include "TpManipulator.h"
#include "TpSymmetryAction.h"
#include "TpSymmetryTool.h"
#include "qoActionFactory.h"
#include "qoActionList.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPersistentData.h"
#include "qoPlaybackManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

const bool sActionTypes = (TpActionTypes::registerAll(), true);

using GuideRig::Point;

const double kPi = 3.14159265358979323846;

// The guide rig with the symmetry handles' pictures.
class Rig : public GuideRig::Rig
{
public:
    Rig()
    {
        for (const char* name : {"tool_handle.png", "tool_handle_over.png", "tool_rotate.png", "tool_rotate_over.png"})
            m_resources.add(name, GuideRig::handlePicture());
    }
    TpSymmetryTool& tool() { return GuideRig::Rig::tool<TpSymmetryTool>(); }
    Symmetry& engine() { return *PaintCore.GetSymmetry(); }
    static TpPenEvent pen(float x, float y) { return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1); }
    void perform(int kind, bool value)
    {
        TpSymmetryAction::SymmetryActionParms p;
        p.actionType = kind;
        p.xSymmetry = p.ySymmetry = p.radialSymmetry = p.locked = p.visible = value;
        qoPlaybackManager::instance()->addAction(new TpSymmetryAction(p), true);
    }
    // Turns the tool on, as the menu items do, with these axes.
    void start(bool x, bool y, bool radial)
    {
        tool().setLastXSymmetry(x);
        tool().setLastYSymmetry(y);
        tool().setLastRadialSymmetry(radial);
        tool().init();
    }
    bool shown(TpSymmetryTool::Handle h) { return tool().handle(h) && tool().handle(h)->isVisible(); }
    static Point screen(Point imagePlane)
    {
        TpCoords::convertImagePlaneToLayerStackCoords(imagePlane.x, imagePlane.y);
        TpCoords::convertToScreenCoords(imagePlane.x, imagePlane.y);
        return imagePlane;
    }
};

TEST(Symmetry, TheAxesExcludeRadialSymmetryAndShowTheirHandles)
{
    Rig rig;
    TpSymmetryTool& tool = rig.tool();
    rig.start(false, false, true);
    EXPECT_TRUE(tool.isActiveFlagSet());
    EXPECT_TRUE(rig.engine().getRadialSymmetry());
    EXPECT_TRUE(rig.shown(TpSymmetryTool::kRotate));

    rig.perform(TpSymmetryAction::kXSymmetry, true);
    EXPECT_TRUE(rig.engine().getXSymmetry());
    EXPECT_FALSE(rig.engine().getRadialSymmetry()) << "X turns radial off";
    EXPECT_TRUE(rig.shown(TpSymmetryTool::kCenter));
    EXPECT_FALSE(rig.shown(TpSymmetryTool::kRotate));
    EXPECT_TRUE(rig.shown(TpSymmetryTool::kClose));
    EXPECT_EQ(tool.getSymmetryLineAt(0).size(), 2u) << "the X line";
    EXPECT_TRUE(tool.getSymmetryLineAt(1).empty());

    rig.perform(TpSymmetryAction::kYSymmetry, true);
    EXPECT_TRUE(rig.engine().getXSymmetry() && rig.engine().getYSymmetry()) << "X and Y together";
    rig.perform(TpSymmetryAction::kRadialSymmetry, true);
    EXPECT_FALSE(rig.engine().getXSymmetry() || rig.engine().getYSymmetry()) << "radial turns both off";
    EXPECT_EQ(tool.getSymmetryLineCount(), rig.engine().getRadialSections());

    // Off with Y on, then on again: Y comes back in the engine.
    rig.perform(TpSymmetryAction::kYSymmetry, true);
    tool.exit();
    EXPECT_FALSE(tool.isActiveFlagSet());
    EXPECT_FALSE(rig.engine().getYSymmetry()) << "the engine mirrors nothing while the tool is off";
    EXPECT_EQ(tool.handle(TpSymmetryTool::kCenter), nullptr);
    tool.init();
    EXPECT_TRUE(rig.engine().getYSymmetry());
    EXPECT_FALSE(rig.engine().getRadialSymmetry());
    tool.exit();
}

// The mirror lines run across the canvas through the centre, the radial
// ones from the centre to the view's edge.
TEST(Symmetry, TheLinesRunThroughTheCentreToTheCanvasOrTheViewEdge)
{
    Rig rig;
    TpSymmetryTool& tool = rig.tool();
    rig.start(false, true, false);
    const qoLinear::Point2Flt c = rig.engine().getSymmetryCenter();
    const Point centre = Rig::screen(Point(c.x, c.y));
    const std::vector<Point> y = tool.getSymmetryLineAt(1);
    ASSERT_EQ(y.size(), 2u);
    EXPECT_NEAR(y[0].x, centre.x, 1e-3);
    EXPECT_NEAR(y[1].x, centre.x, 1e-3);
    EXPECT_NEAR(std::fabs(y[1].y - y[0].y), 200, 1e-3) << "the canvas's height at zoom 1";

    rig.perform(TpSymmetryAction::kRadialSymmetry, true);
    ASSERT_EQ(tool.getSymmetryLineCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const std::vector<Point> ray = tool.getSymmetryLineAt(i);
        ASSERT_EQ(ray.size(), 2u);
        EXPECT_NEAR(ray[0].x, centre.x, 1e-3);
        EXPECT_NEAR(ray[0].y, centre.y, 1e-3);
        const double a = std::atan2(ray[1].y - ray[0].y, ray[1].x - ray[0].x);
        const double want = kPi / 2 + i * 2 * kPi / 6;
        EXPECT_NEAR(std::remainder(a - want, 2 * kPi), 0, 1e-4);
        const bool onEdge = std::fabs(ray[1].x) < 1e-2 || std::fabs(ray[1].x - 1200) < 1e-2 ||
                            std::fabs(ray[1].y) < 1e-2 || std::fabs(ray[1].y - 800) < 1e-2;
        EXPECT_TRUE(onEdge) << ray[1].x << ", " << ray[1].y;
    }

    // Hidden, no lines and no handles; locked, the lines but no handles.
    rig.perform(TpSymmetryAction::kVisible, false);
    EXPECT_TRUE(tool.getSymmetryLineAt(0).empty());
    EXPECT_EQ(tool.lineOpacity(), 0);
    EXPECT_FALSE(rig.shown(TpSymmetryTool::kCenter) || rig.shown(TpSymmetryTool::kClose));
    rig.perform(TpSymmetryAction::kVisible, true);
    rig.perform(TpSymmetryAction::kLocked, true);
    EXPECT_EQ(tool.getSymmetryLineAt(0).size(), 2u);
    EXPECT_FALSE(rig.shown(TpSymmetryTool::kCenter) || rig.shown(TpSymmetryTool::kClose));
    rig.perform(TpSymmetryAction::kLocked, false);
    EXPECT_TRUE(rig.shown(TpSymmetryTool::kCenter));

    // A stroke off the handles draws the lines at half opacity until the up.
    EXPECT_FALSE(tool.OnPenDown(Rig::pen(5, 5)));
    EXPECT_EQ(tool.lineOpacity(), 0.5f);
    TpDevuroToolManager::instance()->sigPenUp.send(Rig::pen(5, 5));
    EXPECT_EQ(tool.lineOpacity(), 1.0f);
    tool.exit();
}

// On first radial use the rotation handle lies a quarter of the smaller view
// side from the centre along the orientation; turned to π with the centre at
// the view's bottom edge it stays in the view.
TEST(Symmetry, TheRotationHandleIsPlacedAlongTheOrientationInsideTheView)
{
    struct Case
    {
        const char* name;
        float orientation;
        Point centreOnScreen;
    } cases[] = {
        {"upright from the middle", float(kPi / 2), {600, 400}},
        {"turned to pi at the bottom edge", float(kPi), {600, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        TpSymmetryTool& tool = rig.tool();
        TpDevuroDocument& document = rig.m_canvas.document();
        document.setRadialSymmetryOrientation(c.orientation);
        Point centre = c.centreOnScreen;
        TpCoords::convertToLayerStackCoords(centre.x, centre.y);
        document.setSymmetryCenter(TpDevuroDocument::Point(centre.x, centre.y), true, false);
        rig.start(false, false, true);
        const TpManipulator* rotate = tool.handle(TpSymmetryTool::kRotate);
        ASSERT_NE(rotate, nullptr);
        const double dx = rotate->position().x - c.centreOnScreen.x, dy = rotate->position().y - c.centreOnScreen.y;
        EXPECT_GE(rotate->position().x, 0);
        EXPECT_LE(rotate->position().x, 1200);
        EXPECT_NEAR(std::remainder(std::atan2(dy, dx) - c.orientation, 2 * kPi), 0, 0.02) << "along the orientation";
        EXPECT_GE(std::hypot(dx, dy), 50 - 1);
        if (c.orientation == float(kPi / 2)) {
            EXPECT_NEAR(std::hypot(dx, dy), 200, 1.5) << "a quarter of 800";
        }
        tool.exit();
    }
}

TEST(Symmetry, TheRotationSnapsToRightAnglesAndToTheSections)
{
    struct Case
    {
        int sections;
        double dragged, oriented;  // degrees
    } cases[] = {{6, 91.5, 90}, {6, 31, 30}, {3, 31, 30}, {6, 45, 45}, {8, 23.5, 22.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sections) + " sections, " + std::to_string(c.dragged));
        Rig rig;
        TpSymmetryTool& tool = rig.tool();
        rig.start(false, false, true);
        tool.setRadialSymmetrySections(c.sections);
        const TpManipulator* rotate = tool.handle(TpSymmetryTool::kRotate);
        ASSERT_TRUE(tool.OnPenDown(Rig::pen(float(rotate->position().x), float(rotate->position().y))));
        tool.onRotate(float(c.dragged * kPi / 180));
        EXPECT_NEAR(rig.m_canvas.document().getRadialSymmetryOrientation() * 180 / kPi, c.oriented, 1e-4);
        EXPECT_NE(rig.m_hud.m_hud.find("Rotation: "), std::string::npos) << rig.m_hud.m_hud;
        TpDevuroToolManager::instance()->sigPenUp.send(Rig::pen(0, 0));
        tool.exit();
    }
}

// A mirror centre stops at the canvas's edge, a radial one at the view's
// margins; the heads-up text shows whole numbers.
TEST(Symmetry, TheMirrorCentreStaysOnTheCanvasAndTheRadialOneInTheView)
{
    Rig rig;
    TpSymmetryTool& tool = rig.tool();
    rig.start(false, true, false);
    tool.moveCenter(Point(5000, 5000));
    const qoLinear::Point2Flt mirror = rig.engine().getSymmetryCenter();
    EXPECT_EQ(mirror.x, 300);
    EXPECT_EQ(mirror.y, 200);
    EXPECT_EQ(rig.m_hud.m_hud, "X, Y: ( 300, 200 )");
    tool.moveCenter(Point(0, 0));
    EXPECT_EQ(rig.engine().getSymmetryCenter().x, 0);

    rig.perform(TpSymmetryAction::kRadialSymmetry, true);
    tool.moveCenter(Point(5000, 5000));
    const qoLinear::Point2Flt radial = rig.engine().getSymmetryCenter();
    const Point onScreen = Rig::screen(Point(radial.x, radial.y));
    EXPECT_NEAR(onScreen.x, 1150, 1e-3);
    EXPECT_NEAR(onScreen.y, 750, 1e-3);
    tool.exit();
}

// The handles through the pen as the canvas view hands it: a drag of the
// centre handle moves the mirror line with it, a double click puts it back
// in the canvas's middle, and a click on the close button stops the tool.
TEST(Symmetry, TheHandlesMoveResetAndCloseThroughThePen)
{
    Rig rig;
    TpSymmetryTool& tool = rig.tool();
    rig.start(false, true, false);
    const qoLinear::Point2Flt middle = rig.engine().getSymmetryCenter();
    const TpManipulator::Point at = tool.handle(TpSymmetryTool::kCenter)->position();
    ASSERT_TRUE(tool.OnPenDown(Rig::pen(float(at.x), float(at.y))));
    for (int step = 1; step <= 4; ++step) {
        EXPECT_TRUE(tool.OnPenDrag(Rig::pen(float(at.x + 10 * step), float(at.y))));
        tool.onHandleDeferPenDrag(Rig::pen(float(at.x + 10 * step), float(at.y)));
    }
    TpDevuroToolManager::instance()->sigPenUp.send(Rig::pen(float(at.x + 40), float(at.y)));
    EXPECT_NEAR(rig.engine().getSymmetryCenter().x, middle.x + 40, 1) << "zoom 1";
    EXPECT_EQ(tool.handle(TpSymmetryTool::kCenter)->position().x, at.x + 40) << "the handle follows";
    EXPECT_EQ(rig.m_hud.m_hud, "(hidden)");

    const TpManipulator::Point moved = tool.handle(TpSymmetryTool::kCenter)->position();
    for (int click = 0; click < 2; ++click) {
        rig.m_clock.m_now += 0.1;
        tool.OnPenDown(Rig::pen(float(moved.x), float(moved.y)));
        TpDevuroToolManager::instance()->sigPenUp.send(Rig::pen(float(moved.x), float(moved.y)));
    }
    EXPECT_EQ(rig.engine().getSymmetryCenter().x, middle.x) << "the double click's default centre";

    rig.m_clock.m_now += 1;
    const TpManipulator::Point close = tool.handle(TpSymmetryTool::kClose)->position();
    EXPECT_EQ(close.x, 1200 - 50);
    EXPECT_EQ(close.y, 800 - 50);
    ASSERT_TRUE(tool.OnPenDown(Rig::pen(float(close.x), float(close.y))));
    TpDevuroToolManager::instance()->sigPenUp.send(Rig::pen(float(close.x), float(close.y)));
    EXPECT_FALSE(tool.isActiveFlagSet());
    EXPECT_FALSE(rig.engine().getYSymmetry());
}

// On a stack moved by (10, -5) the centre handle stands where the engine
// mirrors, and a radial centre moved on the screen lands where the screen
// point lies on the canvas, shifted by the offset.
TEST(Symmetry, TheEnginesCentreFollowsTheStacksOffset)
{
    Rig rig;
    PaintCore.SetLayerStackOffset(10, -5, rig.m_canvas.stack());
    TpSymmetryTool& tool = rig.tool();
    rig.start(true, true, false);
    const qoLinear::Point2Flt mirror = rig.engine().getSymmetryCenter();
    const Point handle = Rig::screen(Point(mirror.x, mirror.y));
    EXPECT_EQ(tool.handle(TpSymmetryTool::kCenter)->position().x, int(handle.x));
    EXPECT_EQ(tool.handle(TpSymmetryTool::kCenter)->position().y, int(handle.y));
    rig.perform(TpSymmetryAction::kRadialSymmetry, true);
    const Point screen(700, 300);
    tool.moveCenter(screen);
    Point expected = screen;
    TpCoords::convertToLayerStackCoords(expected.x, expected.y);
    EXPECT_NEAR(rig.engine().getSymmetryCenter().x, expected.x + 10, 1e-3);
    EXPECT_NEAR(rig.engine().getSymmetryCenter().y, expected.y - 5, 1e-3);
    const Point shown = Rig::screen(Point(rig.engine().getSymmetryCenter().x, rig.engine().getSymmetryCenter().y));
    EXPECT_NEAR(shown.x, 700, 1e-3) << "the centre handle's place";
    EXPECT_NEAR(shown.y, 300, 1e-3);
    tool.exit();
}

// The section count is held to 2 to 16 from a recording and from the stored
// preference; a full preference reset brings back 6.
TEST(Symmetry, TheSectionCountStaysWithinTwoToSixteen)
{
    int32_t& stored = *qoUserPreferenceInt::sCreate(L"Radial Symmetry Sections", 6, 0);
    {
        stored = 40;
        Rig rig;
        EXPECT_EQ(rig.tool().getLastRadialSymmetrySections(), 16) << "a stored 40";
        EXPECT_EQ(rig.engine().getRadialSections(), 16);
        for (const auto& c : {std::pair<int, int>{40, 16}, {1, 2}, {-5, 2}, {9, 9}}) {
            TpSymmetryAction::SymmetryActionParms p;
            p.actionType = TpSymmetryAction::kRadialSections;
            p.radialSections = c.first;
            qoPlaybackManager::instance()->addAction(new TpSymmetryAction(p), true);
            EXPECT_EQ(rig.engine().getRadialSections(), c.second) << c.first;
            EXPECT_EQ(stored, c.second);
        }
        // An older recording, without the radial keys, leaves radial
        // symmetry and its sections alone.
        rig.start(false, false, true);
        qoDictionary* older = new qoDictionary();
        older->setValueForKey(L"ActionType", new qoNumberValue(0x8 | 0x200));
        std::unique_ptr<qoAction> old(qoActionFactory::instance()->createAction("Symmetry", older, {}));
        older->release();
        ASSERT_TRUE(old->performAction());
        EXPECT_TRUE(rig.engine().getRadialSymmetry());
        EXPECT_EQ(rig.engine().getRadialSections(), 9);
        rig.tool().exit();

        qoPersistentData::reset(qoPersistentData::PrefResetType(15), false);
        EXPECT_EQ(stored, 6);
        EXPECT_EQ(rig.engine().getRadialSections(), 6);
    }
    stored = 6;
}

using RecordingBar = RecordingOptionsBar;

// The kinds recorded since `from`, with the value each carries.
std::vector<std::string> recordedSince(int from)
{
    std::vector<std::string> out;
    qoActionList& actions = qoPlaybackManager::instance()->getActions();
    for (int i = from; i < actions.numItems(); ++i)
        if (auto* a = dynamic_cast<TpSymmetryAction*>(actions.at(i))) {
            const TpSymmetryAction::SymmetryActionParms& p = a->parms();
            const int k = p.actionType;
            const bool value = k == 2 ? p.xSymmetry : k == 4 ? p.ySymmetry : k == 8 ? p.radialSymmetry
                             : k == 16 ? p.stopAtCenter : k == 32 ? p.locked : p.visible;
            out.push_back(std::to_string(k) + (k == 512 ? " " + std::to_string(p.radialSections)
                                               : k == 1024 ? "" : value ? " on" : " off"));
        }
    return out;
}

TEST(SymmetryOptions, EachClickAndSliderStepIsOneRecordedChange)
{
    Rig rig;
    RecordingBar bar;
    TpSymmetryTool& tool = rig.tool();
    tool.setLastYSymmetry(false);
    tool.setLastRadialSymmetry(true);
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    tool.init();
    EXPECT_EQ(bar.ids(), "0 1 - 2 3 - 4 5 6");
    EXPECT_TRUE(bar.m_pressed[2]);
    EXPECT_FALSE(bar.m_pressed[0] || bar.m_pressed[1]);
    ASSERT_TRUE(bar.m_regulator);
    EXPECT_EQ(bar.m_regulator->m_range, "2..16");
    EXPECT_TRUE(bar.m_regulator->m_enabled);

    int from = playback.getActions().numItems();
    for (unsigned id : {0u, 1u, 2u, 3u, 4u, 5u, 6u})
        bar.m_delegate->onButtonClicked(id);
    EXPECT_EQ(recordedSince(from), (std::vector<std::string>{"4 on", "2 on", "8 on", "16 on", "32 on", "64 off"}))
        << "button 3 is the slider: nothing";
    // Radial back on turned X and Y off; the bar follows the tool.
    EXPECT_TRUE(bar.m_pressed[2]);
    EXPECT_FALSE(bar.m_pressed[0] || bar.m_pressed[1]);
    EXPECT_TRUE(bar.m_regulator->m_enabled);
    bar.m_delegate->onButtonClicked(1);
    EXPECT_TRUE(bar.m_pressed[1]);
    EXPECT_FALSE(bar.m_pressed[2]);
    EXPECT_FALSE(bar.m_regulator->m_enabled) << "the sectors only with radial symmetry";
    // The lines shown again: the bar follows the section count.
    bar.m_delegate->onButtonClicked(6);

    from = playback.getActions().numItems();
    for (int value : {7, 8, 9})
        bar.m_delegate->onRegulatorValueChanged(3, value);
    bar.m_delegate->onRegulatorValueChangeFinished(3);
    EXPECT_EQ(recordedSince(from), (std::vector<std::string>{"512 7", "512 8", "512 9", "1024"}));
    EXPECT_EQ(rig.engine().getRadialSections(), 9);
    EXPECT_EQ(bar.m_regulator->m_value, 9);
    playback.stopRecording();
    tool.exit();
    EXPECT_EQ(bar.m_delegate, nullptr);
    tool.setRadialSymmetrySections(6);
}

// A new view density restarts a running tool through a recorded stop and
// start, so its handles are made again at that density; the axes stay.
TEST(Symmetry, ANewViewDensityRestartsTheRunningTool)
{
    Rig rig;
    TpSymmetryTool& tool = rig.tool();
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    playback.startRecording();
    rig.start(true, false, false);
    const int loads = rig.m_resources.loads("tool_handle.png");
    int from = playback.getActions().numItems();
    rig.m_view.resolutionChanged.send();
    EXPECT_EQ(recordedSince(from), (std::vector<std::string>{"256 on", "130 on"})) << "a stop, then a start with X";
    EXPECT_GT(rig.m_resources.loads("tool_handle.png"), loads) << "the centre handle takes its picture again";
    EXPECT_TRUE(tool.isActiveFlagSet());
    EXPECT_TRUE(rig.engine().getXSymmetry());
    EXPECT_FALSE(rig.engine().getYSymmetry());
    EXPECT_TRUE(rig.shown(TpSymmetryTool::kCenter));
    from = playback.getActions().numItems();
    rig.m_view.resolutionChanged.send();
    EXPECT_EQ(recordedSince(from).size(), 2u) << "the restarted tool still listens, once";

    tool.exit();
    from = playback.getActions().numItems();
    rig.m_view.resolutionChanged.send();
    EXPECT_TRUE(recordedSince(from).empty()) << "off, it waits for its next start";
    EXPECT_FALSE(tool.handle(TpSymmetryTool::kCenter));
    playback.stopRecording();
}

} // namespace
