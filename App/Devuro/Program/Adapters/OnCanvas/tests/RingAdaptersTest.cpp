// The tool ring as the program reaches it: made by the canvas view's set-up,
// offered the view's pen events first, asked by the tools and shown the
// performed colour changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "RecordingCanvasView.h"
#include "StandInViewNeighbours.h"
#include "TestFactory.h"
#include "TpApplication.h"
#include "TpCanvasNeighbours.h"
#include "TpCocoaLayerStackView.h"
#include "TpDevuroToolManager.h"
#include "TpDevuroDocument.h"
#include "TpDevuroZavedu.h"
#include "TpDocumentManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpOnCanvasAdapters.h"
#include "TpOnCanvasRing.h"
#include "TpPenEvent.h"
#include "TpServiceRegistry.h"
#include "TpToolNeighbours.h"
#include "TpViewActionNeighbours.h"
#include "ViewerParms.h"
#include "qoMacResourceManager.h"
#include "qoTool.h"
#include "qoPlaybackManager.h"
#include "qoRTBSignal.h"
#include "qoRTBFunction.h"
#include "qoUndoCommand.h"
#include "qoUndoManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Builds a headless canvas view with the real adapters registered, but makes no ring: a test gets
// one by calling m_view.init. Much of what it touches is process-wide, so the destructor undoes
// each installation made here or by the view.
class RingAdapters : public ::testing::Test
{
protected:
    RingAdapters() : m_canvas(800, 600)
    {
        m_artwork.setResourceFolder(qoString::IString(DEVURO_ARTWORK_FOLDER, qoString::UTF8));
        // The manager installed before is remembered, so that the destructor can put it back.
        m_previousResources = qoResourceManager::install(&m_artwork);
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvas);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        m_view.m_viewer = m_viewer.get();
        // Preferences are shared by name across tests and must be at their defaults before init
        // reads them.
        resetPreferences();
        TpDevuroToolManager::resetForTests();
        registerOnCanvasAdapters(TpServiceRegistry::theOne());
    }
    ~RingAdapters() override
    {
        // The ring goes first, while the tool manager, the neighbours and the services it was
        // connected to are still there.
        shutDownOnCanvas();
        TpDevuroToolManager::resetForTests();
        TpCanvasNeighbours::install(nullptr);
        TpToolNeighbours::install(nullptr);
        TpViewActionNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
        TpApplication::resetForTesting();
        m_view.m_viewer = nullptr;
        // Must happen before the members are destroyed, or the installed resource manager would be
        // a pointer to the dead m_artwork.
        qoResourceManager::install(m_previousResources);
        resetPreferences();
    }
    // The view's set-up starts the ring in the stored hand and mode.
    static void resetPreferences()
    {
        *qoUserPreferenceBool::sCreate(L"Left Handed", false, 0) = false;
        *qoUserPreferenceBool::sCreate(L"IsNub", false, 0) = false;
    }

    // A mouse event in which only the position varies; the other values are fixed because these
    // tests turn on where the pen is.
    static TpPenEvent at(float x, float y) { return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputMouse, 1); }

    TestFactory m_factory;
    qoMacResourceManager m_artwork;
    qoResourceManager* m_previousResources = nullptr;
    StandInViewNeighbours m_viewNeighbours;
    RecordingCanvasView m_canvas;
    qo::Reference<TpCocoaLayerStackView> m_viewer;
    // Declared last and so destroyed first, before the viewer, canvas and neighbours it works
    // with.
    TpHeadlessRazereVivaController m_view{800, 600};
};

// Counts the hovers that get past the ring to the tool manager's signal.
struct PenCount
{
    void on(const TpPenEvent&) { ++count; }
    int count = 0;
};

TEST_F(RingAdapters, TheViewMakesTheRingAndOffersItThePenFirst)
{
    ASSERT_TRUE(m_view.init(nullptr));
    TpCanvasNeighbours& canvas = TpCanvasNeighbours::theOne();
    ASSERT_TRUE(canvas.hasZavedu());
    EXPECT_EQ(canvas.zaveduWidth(), 266);
    EXPECT_EQ(canvas.zaveduHeight(), 162);

    PenCount hovers;
    qoRTB::SignalClient client;
    TpDevuroToolManager::instance()->sigPenMoveInAir.addCallback(
        new qoRTB::FunctionArgMember<const TpPenEvent&, PenCount>(&hovers, &PenCount::on), client);
    // Discards what init logged, so that the cursor entry found below belongs to the hover.
    m_view.takeLog();
    m_view.onPenMoveInAir(at(17.5f, 60.5f)); // the colour disc
    EXPECT_EQ(hovers.count, 0) << "the ring took it";
    const auto log = m_view.takeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "setCursor 25"), log.end());
    // The middle of the 800 by 600 canvas is off the ring, so this event passes on to the tools.
    // The total of 1 also shows that the earlier hover was not merely delivered late.
    m_view.onPenMoveInAir(at(400, 300));
    EXPECT_EQ(hovers.count, 1);

    EXPECT_TRUE(TpToolNeighbours::theOne().isPenOverZavedu(17, 60));
    EXPECT_FALSE(TpToolNeighbours::theOne().isPenOverZavedu(400, 300));

    // The view's own set-up switches hand and mode through the ring.
    m_view.setZaveduState(true, false, true);
    // Both preferences were reset to false before init, so a true hand and mode here come from the
    // call above.
    EXPECT_TRUE(canvas.zaveduIsLeftHanded());
    EXPECT_TRUE(TpOnCanvasRing::ring()->isNub());
}

// Two separate routes, the tools' neighbour and the view actions' neighbour, have to end at the
// same colour button.
TEST_F(RingAdapters, ThePickedAndPerformedColoursReachTheDisc)
{
    ASSERT_TRUE(m_view.init(nullptr));
    TpDevuroZavedu& ring = *TpOnCanvasRing::ring();
    TpToolNeighbours::theOne().setZaveduColor(PaintColor(0, 1, 0, 1));
    // The packed value has alpha in the top byte, then blue, green and red. Green (0, 1, 0, 1)
    // gives FF 00 FF 00, and blue (0, 0, 1, 1) below gives FF FF 00 00.
    EXPECT_EQ(ring.buttonOverlay(TpDevuroZavedu::kCurColor, 0)->GetBackgroundColor(), 0xFF00FF00u);
    TpViewActionNeighbours::theOne().notifyColorEditors(PaintColor(0, 0, 1, 1), nullptr);
    EXPECT_EQ(ring.buttonOverlay(TpDevuroZavedu::kCurColor, 0)->GetBackgroundColor(), 0xFFFF0000u);
}

// A step that changes nothing and reports success both ways, enough to give the undo manager
// something to undo.
class UndoStep : public qoUndo::Command
{
public:
    explicit UndoStep(qoUndo::Group* group) : qoUndo::Command(group, "step") {}
    bool commandDoIt() override { return true; }
    bool commandUndoIt() override { return true; }
};

TEST_F(RingAdapters, ANewDocumentConnectsTheUndoButtons)
{
    ASSERT_TRUE(m_view.init(nullptr));
    TpDevuroZavedu& ring = *TpOnCanvasRing::ring();
    TpDevuroDocument* document = TpDocumentManager::theOne()->createNewDevuroDocument();
    // The document's refresh of its undo status reaches the ring, which
    // follows its manager from then on without being shown again.
    document->updateUndoRedoStatus();
    qoUndo::Manager* manager = document->undoManager();
    new UndoStep(manager->newGroup("step", false, false));
    // Sent by hand to stand for a change in the manager; the ring must react through its own
    // connection, as nothing here calls it directly.
    manager->sigChanged.send(true);
    EXPECT_EQ(ring.buttonOverlay(TpDevuroZavedu::kUndo, 0)->GetState(), TpZaveduOverlay::kNormal);
    // The document came from the document manager and is handed back to it before the fixture
    // takes the application down.
    TpDocumentManager::theOne()->releaseDevuroDocument(document);
}

// The adapters are registered but init is never called, so each query must cope with a missing
// ring and answer false or 0.
TEST_F(RingAdapters, WithoutAViewThereIsNoRing)
{
    EXPECT_FALSE(TpCanvasNeighbours::theOne().hasZavedu());
    EXPECT_FALSE(TpToolNeighbours::theOne().isPenOverZavedu(17, 60));
    EXPECT_EQ(TpCanvasNeighbours::theOne().zaveduWidth(), 0);
    EXPECT_EQ(TpCanvasNeighbours::theOne().runMarkingMenu(3, 0, 0), 0);
}

// A tool that notes, as it goes, whether the ring and the handlers that
// start-up connected were still there.
struct ShutdownRecord
{
    void startupHandler() { startupHandlerRan = true; }
    bool toolDeleted = false;
    bool ringGoneFirst = false;
    // A copy taken at the moment the tool is deleted. The plain flag below is true by the end
    // whichever ran first, so it cannot show the order.
    bool startupHandlerRanFirst = false;
    bool startupHandlerRan = false;
};

class RecordingTool : public qoTool
{
public:
    RecordingTool(qoToolManager* manager, ShutdownRecord& record) : qoTool(manager), m_record(record) {}
    // Deletion is the moment of interest, so the destructor takes the snapshot of what is already
    // gone or has already run.
    ~RecordingTool() override
    {
        m_record.toolDeleted = true;
        m_record.ringGoneFirst = TpOnCanvasRing::ring() == nullptr;
        m_record.startupHandlerRanFirst = m_record.startupHandlerRan;
    }
    unsigned getToolName() override { return 77; }
    const char* getToolNameString() const override { return "Recording"; }

private:
    // Held by reference, so the record has to outlive the tool; in the test the signal deletes the
    // tool while the record is still in scope.
    ShutdownRecord& m_record;
};

TEST_F(RingAdapters, TheShutdownSignalTakesTheRingThenTheToolsBeforeStartUpsHandlers)
{
    ASSERT_TRUE(m_view.init(nullptr));
    ASSERT_NE(TpOnCanvasRing::ring(), nullptr);
    ShutdownRecord record;
    // Ownership moves to the tool manager, so the tool is deleted when the manager drops its
    // tools.
    TpDevuroToolManager::instance()->addTool(std::make_unique<RecordingTool>(TpDevuroToolManager::instance(), record));
    qoRTB::SignalVoid& shutdown = TpApplication::theOne()->shutdownSignal();
    // Start-up connects the brush manager's and the auto-save's handlers;
    // the hook comes after it.
    qoRTB::SignalClient startupClient;
    // Connected before the shutdown hook on purpose: handlers run in order of connection would put
    // this one first, while the test requires the ring and tools to go ahead of it.
    shutdown.addCallback(new qoRTB::FunctionVoidMember<ShutdownRecord>(&record, &ShutdownRecord::startupHandler),
                         startupClient);
    shutDownOnCanvasAndToolsAt(shutdown);
    EXPECT_FALSE(record.toolDeleted) << "nothing goes before the signal";

    shutdown.send();
    EXPECT_TRUE(record.toolDeleted);
    EXPECT_TRUE(record.ringGoneFirst);
    EXPECT_FALSE(record.startupHandlerRanFirst);
    EXPECT_TRUE(record.startupHandlerRan);
    EXPECT_EQ(TpOnCanvasRing::ring(), nullptr);
    // The tool manager itself is still usable after the signal; only its tools are gone.
    EXPECT_TRUE(TpDevuroToolManager::instance()->tools().empty());
}

} // namespace
