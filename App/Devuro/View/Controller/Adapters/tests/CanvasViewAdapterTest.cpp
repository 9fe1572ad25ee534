#include <gtest/gtest.h>

#include "StandInCanvasNeighbours.h"
#include "TestFactory.h"
#include "TpCanvasViewAdapter.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpServiceRegistry.h"

namespace {

struct Registered
{
    Registered() { registerCanvasViewAdapters(TpServiceRegistry::theOne()); }
    ~Registered()
    {
        TpServiceRegistry::theOne().clear();
        TpCanvasViewLink::install(nullptr);
    }
};

TEST(CanvasViewAdapter, BusyGuardsNest)
{
    Registered registered;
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
    EXPECT_EQ(controller.m_log.back(), "setDocumentIsDirty 1");
}

} // namespace
