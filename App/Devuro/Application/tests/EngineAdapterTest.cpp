// The shell's own adapter: its registration function puts it in the registry,
// and it runs on PaintCore with and without a canvas.

#include <gtest/gtest.h>

#include "HeadlessEngine.h"
#include "PaintManager.h"
#include "TpEngineAdapter.h"
#include "TpServiceRegistry.h"
#include "ilTile.h"

namespace {

TEST(ShellEngineAdapter, RegistersAndRunsOnPaintCore)
{
    TpServiceRegistry registry;
    registerEngineAdapters(registry);
    ASSERT_NE(dynamic_cast<TpEngineAdapter*>(&registry.get<EnginePort>()), nullptr);
    registry.get<EnginePort>().UpdateImagePlaneBits(true, true, -2, true); // no canvas: nothing

    HeadlessEngine engine;
    PaintCore.DamageRegion(ilTile(0, 0, 0, 8, 8, 1), -2);
    registry.get<EnginePort>().UpdateImagePlaneBits(true, true, -2, true);
    registry.get<EnginePort>().UpdateImagePlaneBits(false, false, -2, false);
    EXPECT_EQ(PaintCore.GetUpdateRegion(-2).nx, 0) << "the damage went into the image plane";
}

} // namespace
