// The ports before any adapter: every question answers "absent"; the registry
// hands out what was installed and forgets it again; the fakes' call log keeps
// the order of the calls.

#include <gtest/gtest.h>

#include "ShellFakes.h"

namespace {

// The registry is shared by the whole process, so it is emptied first; an adapter left from
// another test would answer otherwise. After that each lookup falls through to the port's own
// static base object.
TEST(ShellPorts, BasesAnswerAbsent)
{
    TpServiceRegistry::theOne().clear();
    EXPECT_FALSE(tpPort<ActionsPort>().loadActionsFromFile(L"recording.xml"));
    EXPECT_FALSE(tpPort<ActionsPort>().playback());
    EXPECT_FALSE(tpPort<ActionsPort>().addUndoOperCallback(7));
    EXPECT_FALSE(tpPort<ActionsPort>().canAddImage());
    EXPECT_EQ(tpPort<DocumentsPort>().currentDevuroDocument(), nullptr);
    EXPECT_FALSE(tpPort<DocumentsPort>().hasWindowController());
    EXPECT_FALSE(tpPort<CanvasViewPort>().hasCanvasView());
    EXPECT_TRUE(tpPort<CanvasViewPort>().canvasImageForPrint().isNull());
    EXPECT_EQ(tpPort<WindowsPort>().createSendMailOptionsController(), nullptr);
    // The calls that only do something do nothing, and nothing breaks.
    tpPort<ActionsPort>().addAction({"TpUndoAction", {}});
    tpPort<ToolsPort>().emitPreSaveSignal();
    tpPort<OnCanvasPort>().readZaveduMMPresets(qoOS::Filename(L"/nowhere"));
    tpPort<BrushManagerPort>().load(qoOS::Filename(L"/nowhere"));
    tpPort<ColourPort>().readColorPresets(qoOS::Filename(L"/nowhere"));
    tpPort<EnginePort>().UpdateImagePlaneBits(true, true, -2, true);
    // Built and destroyed with no adapter installed, so both ends of its lifetime run against the
    // absent answers.
    TpLayerStackBusy busy;
}

// Follows one port through install, replacement and removal, and checks that a second port is not
// affected by any of it.
TEST(ShellPorts, RegistryHandsOutTheInstalledAdapterUntilRemoved)
{
    TpServiceRegistry& registry = TpServiceRegistry::theOne();
    // Both fakes are given this local log; the remove() below destroys the last of them before the
    // log goes out of scope.
    TpCallLog log;
    FakeDocumentsPort& first = registry.install<DocumentsPort>(std::make_unique<FakeDocumentsPort>(log));
    EXPECT_EQ(&tpPort<DocumentsPort>(), &first);
    // The registry owns its adapters, so this install destroys the first fake. The reference first
    // dangles from here on and must not be used again.
    FakeDocumentsPort& second = registry.install<DocumentsPort>(std::make_unique<FakeDocumentsPort>(log));
    EXPECT_EQ(&tpPort<DocumentsPort>(), &second) << "a second registration replaces the first";
    EXPECT_FALSE(tpPort<CanvasViewPort>().hasCanvasView()) << "other ports stay absent";
    registry.remove<DocumentsPort>();
    // After the removal the port is the plain base object, so the cast to the fake yields null.
    // The address of second is no use for this check, as that fake is already destroyed.
    EXPECT_EQ(dynamic_cast<FakeDocumentsPort*>(&tpPort<DocumentsPort>()), nullptr);
    EXPECT_FALSE(tpPort<DocumentsPort>().hasWindowController());
}

TEST(ShellPorts, CallLogKeepsTheOrderOfTheCalls)
{
    TpCallLog* log = nullptr;
    {
        // The fakes answer for the ports while this object lives. The inner block ends its life,
        // so that the last expectation can look at the registry afterwards.
        TpFakeShell shell;
        log = &shell.log;
        // Set on the fake directly and read back through the port below, which shows that both are
        // the same object.
        shell.canvasView.m_canvasView = true;
        tpPort<ActionsPort>().addAction({"TpFlipAction", {true, false}});
        {
            // The extra block ends the busy state right after the signal, so its closing entry has
            // to land between the signal and the image plane update.
            TpLayerStackBusy busy;
            tpPort<ToolsPort>().emitPreSaveSignal();
        }
        tpPort<EnginePort>().UpdateImagePlaneBits(true, true, -2, true);
        tpPort<ActionsPort>().addAction({"TpChangeBrushAction", {10004, 1}});
        // The std::string is spelled out because, under the older conversion rules of
        // std::variant, a bare literal turns into the bool alternative and would be logged as
        // true.
        tpPort<ActionsPort>().addAction({"TpOpenFileAction", {std::string("a.tif"), 0.5}});
        // Compares the whole list, so a missing, additional or swapped call fails the test. The
        // question hasCanvasView() is asked only afterwards.
        EXPECT_EQ(shell.log.calls(), (std::vector<std::string>{
                                         "qoPlaybackManager::addAction(TpFlipAction(true, false))",
                                         "TpLayerStackBusy()",
                                         "TpDevuroToolManager pre-save signal",
                                         "~TpLayerStackBusy()",
                                         "PaintCore.UpdateImagePlaneBits(true, true, -2, true)",
                                         "qoPlaybackManager::addAction(TpChangeBrushAction(10004, 1))",
                                         "qoPlaybackManager::addAction(TpOpenFileAction(\"a.tif\", 0.5))",
                                     }));
        EXPECT_TRUE(tpPort<CanvasViewPort>().hasCanvasView()) << "the fake's state answers";
    }
    (void)log;
    EXPECT_FALSE(tpPort<CanvasViewPort>().hasCanvasView()) << "the fixture leaves every port absent";
}

TEST(ShellPorts, AnalyticsIsAbsentUntilTheFakeRecordsIt)
{
    TpServiceRegistry::theOne().clear();
    // Bound to the base object for good: installing a fake later does not redirect this reference,
    // so the port is fetched again once the shell exists.
    NetworkPort& absent = tpPort<NetworkPort>();
    EXPECT_FALSE(absent.isAnalyticsEnabled());
    EXPECT_FALSE(absent.isFirstAnalyticsRun());
    EXPECT_FALSE(absent.suspendAnalytics(true));
    absent.initializeAnalytics();
    absent.toolEvent(2);

    TpFakeShell shell;
    NetworkPort& port = tpPort<NetworkPort>();
    port.initializeAnalytics();
    port.appEvent(0);
    // The answer is the state before the call: suspending a running service gives false, and
    // lifting that suspension on the next line gives true.
    EXPECT_FALSE(port.suspendAnalytics(true));
    EXPECT_TRUE(port.suspendAnalytics(false)) << "the state before";
    port.fileEvent(2, 0, 800, 600, 3);
    port.symmetryEvent(1024, 6);
    port.brushIconEvent(2, true);
    port.preferencesHotkeyEvent(L"Undo");
    port.enableAnalytics(false);
    EXPECT_FALSE(port.isAnalyticsEnabled());
    // The list starts with the fake's own initialize(); the calls made on the absent port left no
    // entry, and neither does the question isAnalyticsEnabled().
    EXPECT_EQ(shell.log.calls(), (std::vector<std::string>{
                                     "TpMixpanel::initialize()",
                                     "TpMixpanel::appEvent(0)",
                                     "TpMixpanel::suspend(true)",
                                     "TpMixpanel::suspend(false)",
                                     "TpMixpanel::fileEvent(2, 0, 800, 600, 3)",
                                     "TpMixpanel::symmetryEvent(1024, 6)",
                                     "TpMixpanel::brushIconEvent(2, true)",
                                     "TpMixpanel::preferencesHotkeyEvent(\"Undo\")",
                                     "TpMixpanel::enable(false)",
                                 }));
}

} // namespace
