/*
 * Checks that the registered adapters carry calls from the service ports, the view link and the
 * canvas neighbours through to a headless controller and the hotkey handler. Each test registers
 * them through a guard object, because the registry, the link and the neighbours are global and
 * would otherwise leak into the next test.
 */
#include <gtest/gtest.h>

#include "StandInCanvasNeighbours.h"
#include "TestFactory.h"
#include "TpCanvasViewAdapter.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpHotkeyHandler.h"
#include "TpServiceRegistry.h"

namespace {

struct Registered
{
    Registered() { registerCanvasViewAdapters(TpServiceRegistry::theOne()); }
    ~Registered()
    {
        TpServiceRegistry::theOne().clear();
        TpCanvasViewLink::install(nullptr);
        TpCanvasNeighbours::install(nullptr);
    }
};

TEST(CanvasViewAdapter, BusyGuardsNest)
{
    Registered registered;
    // Nothing has made a controller yet, so the port has no view to report.
    EXPECT_FALSE(tpPort<CanvasViewPort>().hasCanvasView());
    { TpLayerStackBusy withoutView; } // nothing to mark

    TestFactory factory;
    StandInCanvasNeighbours neighbours;
    TpHeadlessRazereVivaController controller(100, 100);
    EXPECT_TRUE(tpPort<CanvasViewPort>().hasCanvasView());
    EXPECT_TRUE(TpCanvasViewLink::theOne().hasController());
    {
        TpLayerStackBusy outer;
        {
            TpLayerStackBusy inner;
            EXPECT_TRUE(controller.isLayerStackBusy());
        }
        EXPECT_TRUE(controller.isLayerStackBusy()) << "the inner guard puts back busy";
        EXPECT_TRUE(TpCanvasViewLink::theOne().isLayerStackBusy());
    }
    EXPECT_FALSE(controller.isLayerStackBusy());

    tpPort<CanvasViewPort>().setMMIndex(5);
    tpPort<CanvasViewPort>().setShowMMOnDown(true);
    EXPECT_EQ(controller.getMMIndex(), 5);
    EXPECT_TRUE(controller.getShowMMOnDown());
    TpCanvasViewLink::theOne().setDocumentIsDirty(true);
    // The controller logs a call as its name and its numbers, so true appears as 1.
    EXPECT_EQ(controller.m_log.back(), "setDocumentIsDirty 1");
}

} // namespace

namespace {

TEST(CanvasViewAdapter, TheCanvasKeysGoToTheHotkeyHandler)
{
    Registered registered;
    TpHotkeyHandler& handler = *TpHotkeyHandler::makeMeTheOne();
    TpCanvasNeighbours& neighbours = TpCanvasNeighbours::theOne();
    int bound = 0;
    for (const auto& binding : TpHotkeyHandler::defaultHotkeys())
        for (int key : binding.second) {
            ++bound;
            EXPECT_TRUE(neighbours.isHotkeyEnabled(key)) << key;
            EXPECT_EQ(neighbours.isMomentaryCommand(key), handler.isMomentaryCommand(key)) << key;
            EXPECT_EQ(neighbours.allowRepeat(key), handler.allowRepeat(key)) << key;
        }
    // Without this an empty binding table would pass, as the loop would check nothing.
    EXPECT_GT(bound, 0);
    EXPECT_FALSE(neighbours.isHotkeyEnabled(0x01FFFFFE)) << "a key without a command";
}

} // namespace
