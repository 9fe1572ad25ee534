// A recording of the work, saved and loaded into a clean canvas, replays to
// the live stamps and layer bytes: a colour choice, strokes with a hover
// between them, Undo and Redo; a stroke cut by another action in its
// middle; and line-tool strokes, the second after an Undo.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawStampParams.h"
#include "ManualActionClock.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "ScopedEnvironment.h"
#include "StackFingerprint.h"
#include "StandInMessagePump.h"
#include "TestPlainAction.h"
#include "TpActionTypes.h"
#include "TpBrush.h"
#include "TpBrushAction.h"
#include "TpBrushManager.h"
#include "TpCanvasNeighbours.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpServiceRegistry.h"
#include "TpRecordingShapeTool.h"
#include "TpStrokeSink.h"
#include "TpToolsAdapters.h"
#include "TpUndoRedoActions.h"
#include "TpViewActionNeighbours.h"
#include "UndoCanvas.h"
#include "qoActionFactory.h"
#include "qoActionIO.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoValue.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// Notes each stamp and lets the engine paint it.
class TracingSink : public TpStrokeSink
{
public:
    // Turns the stamp into text so that two runs can be compared as lists of strings.
    // std::to_string writes six decimals, so a smaller difference does not show; a and b are
    // passed on but not noted.
    void AddStrokePoint(const npc::DrawStampParams& p, bool a, bool b) override
    {
        m_stamps.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + " r" + std::to_string(p.radius) +
                           " f" + std::to_string(p.flow) + " t" + std::to_string(p.stretch));
        // Without the base call nothing would be painted, and the comparison of layer bytes would
        // have nothing to go by.
        TpStrokeSink::AddStrokePoint(p, a, b);
    }
    void BrushPreviewPoint(const npc::DrawStampParams& p, bool clear) override
    {
        m_previews.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
        TpStrokeSink::BrushPreviewPoint(p, clear);
    }
    // Both lists grow until a test clears them; a test that compares two runs has to copy the
    // first run's lists before it clears them for the second.
    std::vector<std::string> m_stamps, m_previews;
};

class RecordingRoundTrip : public ::testing::Test
{
protected:
    // The tool manager and the brush are class-wide state that outlives a test, so they are reset
    // before the adapters are registered and the sink is put in.
    void SetUp() override
    {
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        TpBrushManager::theOne().resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        TpStrokeSink::install(&m_sink);
    }
    void TearDown() override
    {
        // The installed sink is a member of this fixture, so it is taken out before the fixture
        // and m_sink go.
        TpStrokeSink::install(nullptr);
        shutDownTools();
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        TpCanvasNeighbours::install(nullptr);
        TpViewActionNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
    }

    // A clean canvas with the canvas view started on it and the brush in
    // use, as the program has them after start-up.
    struct Canvas
    {
        // Declared before the view, so the document is there when the view is given it and is
        // destroyed after the view.
        UndoCanvas canvas{256, 256};
        TpHeadlessRazereVivaController view{256, 256};
        Canvas()
        {
            view.init(nullptr);
            view.setDocument(&canvas.document(), false, false);
            // Called for its effect: after a reset this makes the tool manager anew, here once the
            // view has its document.
            TpDevuroToolManager::instance();
        }
        // The current layer's pixels (layer handles differ from canvas to
        // canvas).
        std::string layerBytes() const { return imageHash(PaintCore.GetCurrentLayerImage(canvas.stack())); }
    };

    static TpPenEvent pen(float x, float y, float pressure, float elevation = 90, float azimuth = 0)
    {
        return TpPenEvent(x, y, pressure, 0, elevation, azimuth, 0, TpPenEvent::kInputStylus, 1);
    }

    // Moves the clock by 0.2 before the action is added, so that no two actions added this way
    // share a time.
    void add(qoAction* action)
    {
        m_clock.advance(0.2);
        qoPlaybackManager::instance()->addAction(action, true);
    }

    // Goes through the action factory by name, with the three components as a number array under
    // "color", instead of setting the brush's colour directly; a colour set directly would not be
    // an action in the recording.
    void changeColour(float r, float g, float b)
    {
        qoValueOwner<qoDictionary> properties(new qoDictionary);
        auto* colour = new qoArray;
        for (float c : {r, g, b})
            colour->addValue(new qoNumberValue(c));
        properties->setValueForKey(L"color", colour);
        add(qoActionFactory::instance()->createAction("ChangeColor", properties.get(), {}));
    }

    // A stroke with varying pressure and tilt; with cut, another action is
    // added while the pen is down.
    void stroke(TpHeadlessRazereVivaController& view, float y, bool cut = false)
    {
        m_clock.advance(0.1);
        view.onPenDown(pen(30, y, 0.4f));
        // Twelve drags, each with its own position, pressure and tilt. The last one, i = 12, is at
        // x 198 and y + 36 with pressure 0.9, elevation 42 and azimuth 180.
        for (int i = 1; i <= 12; ++i) {
            m_clock.advance(0.016);
            // The other action falls after five drags and before the sixth, and add() moves the
            // clock by a further 0.2, so the cut stroke also has a pause in it.
            if (cut && i == 6)
                add(new TestPlainAction("cut"));
            view.onPenDrag(pen(30 + 14 * float(i), y + 3 * float(i), 0.3f + 0.05f * float(i), 90 - 4 * float(i),
                               15 * float(i)));
        }
        m_clock.advance(0.016);
        view.onPenUp(pen(200, y + 36, 0.8f));
    }

    // Five moves in the air with no pressure, x from 100 to 140. They make brush previews and no
    // stamps.
    void hover(TpHeadlessRazereVivaController& view)
    {
        for (int i = 0; i < 5; ++i) {
            m_clock.advance(0.02);
            view.onPenMoveInAir(pen(100 + 10 * float(i), 200, 0));
        }
    }

    // A failed save is reported but the path is still returned; replay() then stops at its own
    // load check.
    std::string save(const TestFolder& folder)
    {
        const std::string path = folder.file("work.xml");
        EXPECT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(path.c_str(), qoString::UTF8)))
            << qoActionIO::instance()->lastError().asUTF8();
        return path;
    }

    // A failed load ends this method but not the calling test, which goes on to its comparisons.
    void replay(const std::string& path)
    {
        qoPlaybackManager& playback = *qoPlaybackManager::instance();
        ASSERT_TRUE(qoActionIO::instance()->loadActionsFromFile(qoString::IString(path.c_str(), qoString::UTF8)));
        playback.setPlaybackSpeed(10);
        qoPlaybackStats stats;
        EXPECT_TRUE(playback.playback(stats));
        // The playback manager is shared between tests, so the speed is put back even when the
        // playback failed; EXPECT does not leave the method.
        playback.setPlaybackSpeed(1);
        EXPECT_FALSE(PaintCore.InBrushStroke());
    }

    ManualActionClock m_clock;
    StandInMessagePump m_pump;
    // Belongs to the fixture, and googletest makes a new fixture for each test, so both lists
    // start empty there.
    TracingSink m_sink;
};

TEST_F(RecordingRoundTrip, SavedWorkReplaysToTheLiveStampsAndLayerBytes)
{
    const struct
    {
        const char* name;
        bool cut;
    } cases[] = {{"whole strokes", false}, {"a stroke cut in its middle", true}};
    // Both cases run in one fixture, with SetUp called once, so the loop does its own resets and
    // clears the sink's lists itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        // Declared after the folder, so the environment setting goes first and the folder it names
        // is still there until then.
        ScopedEnvironment caches("XDG_CACHE_HOME", folder.path());
        std::string path;
        std::vector<std::string> liveStamps, livePreviews, liveGroups;
        std::string live;
        {
            // The live canvas lives in this inner block alone; what is compared later is copied
            // out before the block ends and the clean canvas is made.
            Canvas canvas;
            m_sink.m_stamps.clear();
            m_sink.m_previews.clear();
            qoPlaybackManager::instance()->startRecording();
            changeColour(0.8f, 0.2f, 0.1f);
            stroke(canvas.view, 40, c.cut);
            hover(canvas.view);
            stroke(canvas.view, 120);
            // Undo and Redo cancel out, so both strokes are on the layer at the end, yet the
            // replay has to go through both steps to get there.
            add(new TpUndoAction());
            add(new TpRedoAction());
            m_clock.advance(0.2);
            qoPlaybackManager::instance()->stopRecording();
            path = save(folder);
            liveStamps = m_sink.m_stamps;
            livePreviews = m_sink.m_previews;
            live = canvas.layerBytes();
            liveGroups = canvas.canvas.groups();
        }
        // Two strokes of twelve drags make 24. Pen down and pen up add no stamp, and the action in
        // the cut stroke neither adds nor drops one.
        ASSERT_EQ(liveStamps.size(), 24u) << "a stamp per drag";
        EXPECT_FALSE(livePreviews.empty());
        EXPECT_EQ(liveGroups.size(), 2u) << "each stroke is one undo step";

        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        Canvas clean;
        // Starts the replay from green, a colour the recording does not use, so the layer bytes
        // can match only if the recorded colour choice is replayed.
        TpBrush::m_color = PaintColor(0, 1, 0, 1);
        m_sink.m_stamps.clear();
        m_sink.m_previews.clear();
        replay(path);
        EXPECT_EQ(m_sink.m_stamps, liveStamps);
        EXPECT_EQ(m_sink.m_previews, livePreviews);
        EXPECT_EQ(clean.layerBytes(), live);
        // The undo groups have to match as well: a replay that split a stroke into two steps could
        // still paint the same pixels.
        EXPECT_EQ(clean.canvas.groups(), liveGroups);
        TpDevuroToolManager::resetForTests();
    }
}

TEST_F(RecordingRoundTrip, ALineToolStrokeAfterAnUndoStillGoesToTheLineTool)
{
    TestFolder folder;
    ScopedEnvironment caches("XDG_CACHE_HOME", folder.path());
    std::vector<std::string> log;
    std::string path;
    std::vector<std::string> live;
    {
        Canvas canvas;
        TpDevuroToolManager* manager = TpDevuroToolManager::instance();
        // The manager takes ownership on the next line; the plain pointer stays usable until the
        // manager is reset. The tool writes to the log by reference, so the log is declared
        // outside this block.
        auto* line = new TpRecordingShapeTool(manager, log);
        manager->addTool(std::unique_ptr<qoTool>(line));
        auto* brush = dynamic_cast<TpBrush*>(manager->getTool(0));
        ASSERT_TRUE(brush && brush->action());
        qoPlaybackManager::instance()->startRecording();
        m_clock.advance(0.1);
        // Comes after startRecording so that switching the tool on is part of the recording; the
        // replay has to log "init" without the test calling it.
        line->init();
        const auto lineStroke = [&](float y) {
            m_clock.advance(0.1);
            // The guide is named again before each pen down, and the stroke is then given to the
            // brush's action, not to the line tool itself.
            brush->action()->setGuideType(line);
            brush->action()->down(20, y, 1, 0, 90, 0, 0);
            m_clock.advance(0.05);
            brush->action()->drag(120, y + 10, 1, 0, 90, 0);
            m_clock.advance(0.05);
            brush->action()->up(120, y + 10, 1, 0, 90, 0);
        };
        lineStroke(50);
        add(new TpUndoAction());
        lineStroke(90);
        m_clock.advance(0.1);
        line->exit();
        m_clock.advance(0.1);
        qoPlaybackManager::instance()->stopRecording();
        path = save(folder);
        live = log;
    }
    // One "init", three entries for each of the two strokes and one "exit" make 8; the Undo
    // between the strokes logs nothing.
    ASSERT_EQ(live.size(), 8u);
    EXPECT_EQ(live.front(), "init");
    EXPECT_EQ(live.back(), "exit");
    EXPECT_TRUE(m_sink.m_stamps.empty()) << "the brush painted none of it";

    TpDevuroToolManager::resetForTests();
    TpBrush::resetForTests();
    log.clear();
    Canvas clean;
    TpDevuroToolManager* manager = TpDevuroToolManager::instance();
    // The fresh manager needs its own line tool before the replay starts. From here the test calls
    // nothing on that tool, so what the log holds comes from the recording.
    manager->addTool(std::unique_ptr<qoTool>(new TpRecordingShapeTool(manager, log)));
    replay(path);
    EXPECT_EQ(log, live);
    EXPECT_TRUE(m_sink.m_stamps.empty());
    TpDevuroToolManager::resetForTests();
}

} // namespace
