/*
 * Checks the table of host functions that the program hands to the engine, slot by slot and then
 * by calling through it. PntCallBackInitialize fills the program's table and gives the engine a
 * copy, so the tests call through PaintCore.HostCallBacks() and see what the engine would see.
 * StandInViewNeighbours stands behind the notices and counts them, and its flags steer the answers
 * that depend on the views. The spline and shape tests at the end cover the curve services,
 * including what a shape does when the slots it needs are empty.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "PaintManager.h"
#include "PaintOps.h"
#include "PntHostFunctions.h"
#include "Shape.h"
#include "ShapeOwner.h"
#include "StandInViewNeighbours.h"
#include "TpEngineTimers.h"
#include "TpHostCallBacks.h"
#include "TpHostFunctions.h"
#include "agGeometry.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

using Slots = std::array<void*, kPntCallBackSlotCount>;

// Views the table as a plain array of pointers, so slots can be compared by number. This holds
// only while the table consists of exactly kPntCallBackSlotCount pointers and nothing else; a
// larger table would be copied past the end of the array.
Slots slotsOf(const PntCallBackTable& table)
{
    Slots slots;
    std::memcpy(slots.data(), &table, sizeof table);
    return slots;
}

// Gives a function's address in the form slotsOf uses. C++ has no static_cast from a function
// pointer to void*, so the bytes are copied; the assertion stops types of another size, such as
// the wider member function pointers of common ABIs.
template <class Function>
void* address(Function function)
{
    static_assert(sizeof(Function) == sizeof(void*), "a plain function pointer");
    void* p = nullptr;
    std::memcpy(&p, &function, sizeof p);
    return p;
}

// Needs no layer stack, only the table, which is filled anew before each test. A test may
// therefore overwrite entries without disturbing the next one.
class HostTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ag_init();
        PntCallBackInitialize();
    }

    // Made anew for each test, so its counters start from zero and its flags from their defaults.
    StandInViewNeighbours neighbours;
};

TEST_F(HostTableTest, EverySlotHoldsItsFunction)
{
    struct Slot
    {
        int index;
        const char* name;
        void* function;
    };
    // The numbers are written out by hand, not taken from the table's fields, so a field that is
    // moved, added or removed shows up as a mismatch. The cast on ag_delete picks one overload,
    // because the bare name would not tell the template which function is meant.
    const Slot filled[] = {
        {0, "GetBackgroundColor", address(&ZUZ_TP_GetBackgroundColor)},
        {1, "RedrawAll", address(&ZUZ_TP_RedrawAll)},
        {2, "GetImageOrigin", address(&ZUZ_TP_GetImageOrigin)},
        {3, "GetImageSize", address(&ZUZ_TP_GetImageSize)},
        {4, "IsImageAboveGeometry", address(&ZUZ_TP_IsImageAboveGeometry)},
        {5, "GetImageData", address(&ZUZ_TP_GetImageData)},
        {6, "IsImageBlank", address(&ZUZ_TP_IsImageBlank)},
        {7, "SetImageBlank", address(&ZUZ_TP_SetImageBlank)},
        {8, "StartTimer", address(&ZUZ_TP_StartTimer)},
        {9, "StopTimer", address(&ZUZ_TP_StopTimer)},
        {10, "TotalPhysicalMemory", address(&ZUZ_TP_TotalPhysicalMemory)},
        {11, "AvailablePhysicalMemory", address(&ZUZ_TP_AvailablePhysicalMemory)},
        {12, "GetDisplaySize", address(&ZUZ_TP_GetDisplaySize)},
        {13, "MouseButtonPressed", address(&ZUZ_TP_MouseButtonPressed)},
        {14, "ForceUpdate", address(&ZUZ_TP_ForceUpdate)},
        {15, "ForceSelMaskUpdate", address(&ZUZ_TP_ForceSelMaskUpdate)},
        {16, "SendTimerRefreshMsg", address(&ZUZ_TP_SendTimerRefreshMsg)},
        {17, "SetupTimerRefreshEventHandler", address(&ZUZ_TP_SetupTimerRefreshEventHandler)},
        {18, "BeginTimerBasedUpdate", address(&ZUZ_TP_BeginTimerBasedUpdate)},
        {19, "EndTimerBasedUpdate", address(&ZUZ_TP_EndTimerBasedUpdate)},
        {20, "TimeToUpdate", address(&ZUZ_TP_TimeToUpdate)},
        {21, "GetViewerParms", address(&ZUZ_TP_GetViewerParms)},
        {22, "AllocateViewer", address(&ZUZ_TP_AllocateViewer)},
        {23, "ReferenceViewer", address(&ZUZ_TP_ReferenceViewer)},
        {24, "UnReferenceViewer", address(&ZUZ_TP_UnReferenceViewer)},
        {25, "SetViewerParms", address(&ZUZ_TP_SetViewerParms)},
        {26, "GetViewerImage", address(&ZUZ_TP_GetViewerImage)},
        {27, "VerifyLSH", address(&ZUZ_TP_VerifyLSH)},
        {28, "CellDebug", address(&ZUZ_TP_CellDebug)},
        {29, "OutputILimageDebug", address(&ZUZ_TP_OutputILimageDebug)},
        {30, "ConfirmBox", address(&ZUZ_TP_ConfirmBox)},
        {31, "SlimVersion", address(&ZUZ_TP_SlimVersion)},
        {32, "BusyCursor", address(&ZUZ_TP_BusyCursor)},
        {33, "GetImageRGBScaleAndOffset", address(&ZUZ_TP_GetImageRGBScaleAndOffset)},
        {34, "GetImagePivotpoint", address(&ZUZ_TP_GetImagePivotpoint)},
        {35, "SetImageDepth", address(&ZUZ_TP_SetImageDepth)},
        {36, "NotifyLayerStackChanged", address(&ZUZ_TP_NotifyLayerStackChanged)},
        {37, "NotifyCurrentLayerChanged", address(&ZUZ_TP_NotifyCurrentLayerChanged)},
        {38, "NotifyImagePlaneChanged", address(&ZUZ_TP_NotifyImagePlaneChanged)},
        {39, "DelayedNotifyImagePlaneChanged", address(&ZUZ_TP_DelayedNotifyImagePlaneChanged)},
        {40, "PrintStatus", address(&ZUZ_TP_PrintStatus)},
        {41, "CustomizeImageGenerator", address(&ZUZ_TP_CustomizeImageGenerator)},
        {42, "ag_delete", address(static_cast<int (*)(ag_ob**)>(&ag_delete))},
        {43, "ag_q_crv_clsd", address(&ag_q_crv_clsd)},
        {44, "ag_crv_bs", address(&ag_crv_bs)},
        {45, "ag_len_crv", address(&ag_len_crv)},
        {47, "Ag_evaluate_crv_tangent", address(&Ag_evaluate_crv_tangent)},
        {48, "Ag_get_crv_length_to_pt", address(&Ag_get_crv_length_to_pt)},
        {49, "ag_crvp_fs_crv", address(&ag_crvp_fs_crv)},
        {50, "ZUZ_AG_BS_Allocate", address(&ZUZ_AG_BS_Allocate)},
        {51, "ZUZ_AG_Box", address(&ZUZ_AG_Box)},
        {52, "ag_crv_copy", address(&ag_crv_copy)},
        {53, "ag_bs_copy", address(&ag_bs_copy)},
        {54, "ag_len_bs", address(&ag_len_bs)},
        {55, "ag_crvp_fs_bs", address(&ag_crvp_fs_bs)},
        {59, "ApplyWatermark", address(&ZUZ_TP_ApplyWatermark)},
        {60, "ChangeWatermark", address(&ZUZ_TP_ChangeWatermark)},
        {61, "BeginStroke", address(&ZUZ_TP_BeginStroke)},
        {62, "EndStroke", address(&ZUZ_TP_EndStroke)},
        {63, "StrokePoints", address(&ZUZ_TP_StrokePoints)},
        {64, "GetSwapFileName", address(&ZUZ_GetSwapFileName)},
        {65, "IsBusy", address(&ZUZ_TP_IsBusy)},
    };
    // Slots 0 to 65 are 66, less 46, 56, 57 and 58, which leaves 62. An entry dropped from the
    // list fails to compile here.
    static_assert(sizeof filled / sizeof filled[0] == 62, "every slot but the four empty ones");

    const Slots engine = slotsOf(PaintCore.HostCallBacks());
    // Starts with null everywhere, so a slot missing from the list stays null.
    Slots expected{};
    for (const Slot& s : filled) {
        expected[s.index] = s.function;
        EXPECT_EQ(engine[s.index], s.function) << "slot " << s.index << " " << s.name;
    }
    // The first check proves that the list claims none of these slots, the second that the
    // engine's copy really holds null there. Calling one of them would be a call through a null
    // pointer.
    for (int empty : {46, 56, 57, 58}) {
        EXPECT_EQ(expected[empty], nullptr);
        EXPECT_EQ(engine[empty], nullptr) << "slot " << empty;
    }
}

TEST_F(HostTableTest, TheEngineKeepsItsCopyUntilTheTableIsHandedOverAgain)
{
    // This is a reference to the program's own table. Clearing entries in it must not reach the
    // engine, which works from its copy.
    PntCallBackTable& host = PntHostCallBackTable();
    host.m_getDisplaySize = nullptr;
    host.m_redrawAll = nullptr;
    EXPECT_EQ(PaintCore.HostCallBacks().m_getDisplaySize, &ZUZ_TP_GetDisplaySize);
    EXPECT_EQ(PaintCore.HostCallBacks().m_redrawAll, &ZUZ_TP_RedrawAll);
    // Refills the cleared entries and hands the whole table over again, after which the two agree
    // in every slot.
    PntCallBackInitialize();
    EXPECT_EQ(slotsOf(PaintCore.HostCallBacks()), slotsOf(host));
    EXPECT_EQ(host.m_getDisplaySize, &ZUZ_TP_GetDisplaySize);
}

TEST_F(HostTableTest, TheFixedAnswers)
{
    const PntCallBackTable& t = PaintCore.HostCallBacks();
    EXPECT_EQ(t.m_getBackgroundColor(), 0xffffffffu);
    int width = 0, height = 0;
    t.m_getDisplaySize(width, height);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1280);
    // The same two variables take the answers in turn, 1920 x 1280, then 2048 x 2048, then 7 x 5.
    // Each differs from the one before, so a call that wrote nothing would be noticed.
    t.m_getImageSize(nullptr, width, height);
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(height, 2048);
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(7, 5, 1, 4), ilUChar, ilInterleaved));
    t.m_getImageSize(image.get(), width, height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 5);
    // The pointer itself is compared: the slot hands out the image's own pixels and not a copy.
    EXPECT_EQ(t.m_getImageData(image.get()), image->getData());
    EXPECT_EQ(t.m_getImageData(nullptr), nullptr);

    // Starting at 9, and the scales at 0, shows that the call writes the origin 0, 0 and the scale
    // 1, 1 and does not just leave the variables alone.
    int x = 9, y = 9;
    float xScale = 0, yScale = 0;
    t.m_getImageOrigin(image.get(), x, y, xScale, yScale);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(xScale, 1.0f);
    EXPECT_EQ(yScale, 1.0f);
    // Left unset on purpose of the call: it has to write all eight values, the four scales first
    // and then the four offsets, each in the order red, green, blue, alpha.
    float scales[4], offsets[4];
    t.m_getImageRGBScaleAndOffset(image.get(), scales[0], scales[1], scales[2], scales[3], offsets[0], offsets[1],
                                  offsets[2], offsets[3]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scales[i], 1.0f);
        EXPECT_EQ(offsets[i], 0.0f);
    }
    EXPECT_FALSE(t.m_isImageAboveGeometry(image.get()));
    EXPECT_TRUE(t.m_isImageBlank(image.get()));
    EXPECT_FALSE(t.m_mouseButtonPressed());
    EXPECT_FALSE(t.m_slimVersion());
    EXPECT_EQ(t.m_agBox(nullptr), nullptr);
    EXPECT_EQ(t.m_agBSplineAllocate(nullptr), nullptr);
}

// No question of the engine counts as confirmed while nobody is asked.
TEST_F(HostTableTest, AQuestionIsAnsweredNo)
{
    // An array and not a literal, because the slot takes a char* and a string literal does not
    // convert to that.
    char text[] = "Discard the selection?";
    int result = 0;
    EXPECT_FALSE(PaintCore.HostCallBacks().m_confirmBox(1, 2, 3, &result, text));
    // The result pointer and the text may both be null; the answer stays no.
    EXPECT_FALSE(PaintCore.HostCallBacks().m_confirmBox(0, 0, 0, nullptr, nullptr));
}

TEST_F(HostTableTest, TheNoticesReachTheirNeighbours)
{
    const PntCallBackTable& t = PaintCore.HostCallBacks();
    t.m_notifyCurrentLayerChanged();
    EXPECT_EQ(neighbours.m_currentLayerNotices, 1);

    t.m_delayedNotifyImagePlaneChanged();
    EXPECT_EQ(neighbours.m_layerPaneRefreshes, 1);
    EXPECT_EQ(neighbours.m_timelineRefreshes, 1);
    // The flag holds back both thumbnail refreshes, so the two counters stay at 1.
    neighbours.m_playing = true;
    t.m_delayedNotifyImagePlaneChanged();
    EXPECT_EQ(neighbours.m_layerPaneRefreshes, 1) << "not while a flipbook plays";
    EXPECT_EQ(neighbours.m_timelineRefreshes, 1);

    // The image-plane notice does nothing.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved));
    t.m_notifyImagePlaneChanged(image.get());
    EXPECT_EQ(neighbours.m_currentLayerNotices, 1);
    EXPECT_EQ(neighbours.m_layerPaneRefreshes, 1);

    EXPECT_FALSE(t.m_isBusy());
    // The busy answer is asked for at each call and not remembered, so it follows the flag at
    // once.
    neighbours.m_busy = true;
    EXPECT_TRUE(t.m_isBusy());
}

TEST_F(HostTableTest, TheSplineAllocationCopiesTheShapeOfTheSpline)
{
    // A straight line from (0, 0) to (10, 5) in two dimensions is the simplest spline with knots
    // to copy.
    const double p0[2] = {0, 0}, p1[2] = {10, 5};
    ag_spline* line = ag_bs_line_2pt(p0, p1, 2);
    ASSERT_TRUE(line);
    ag_spline* made = PaintCore.HostCallBacks().m_agBSplineAllocate(line);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->dim, line->dim);
    EXPECT_EQ(made->degree, line->degree);
    EXPECT_EQ(made->span_count, line->span_count);
    EXPECT_EQ(made->rat, line->rat);
    EXPECT_EQ(made->form, line->form);
    // Compares the knot values at both ends, not the pointers, since the new spline has nodes of
    // its own.
    EXPECT_EQ(*made->node0->t, *line->node0->t);
    EXPECT_EQ(*made->noden->t, *line->noden->t);
    // The caller owns both splines. They are deleted one after the other, so neither may rest on
    // the other's nodes.
    ag_delete(&made);
    ag_delete(&line);
}

// The layer a vector shape draws into.
class ShapeLayer : public ShapeOwner
{
public:
    ShapeLayer() : m_image(new ilSmartImage(ilPixel(ilUChar, 4))), m_painter(new PaintOps(m_image.get(), 1)) {}
    // The painter is lent, not given, so the layer has to outlive each Render call that uses it.
    PaintOps* GetShapePainter() override { return m_painter.get(); }
    // 100 x 80 holds the whole test rectangle from (10, 10) to (20, 20), so an empty result cannot
    // come from clipping.
    ilTile GetShapeStackBounds() override { return ilTile(0, 0, 0, 100, 80, 1); }

    // Has to stay declared before m_painter: members are initialised in this order, and the
    // painter is built from the image.
    qo::Reference<ilSmartImage> m_image;
    qo::Reference<PaintOps> m_painter;
};

// Builds a closed outline of four straight spans, which take five points with the first repeated
// at the end: (10, 10), (20, 10), (20, 20), (10, 20), (10, 10). The const_cast is there because
// the array parameter is not const.
ag_curve* rectangle(double x0, double y0, double x1, double y1)
{
    const double points[] = {x0, y0, x1, y0, x1, y1, x0, y1, x0, y0};
    return ag_crv_bs(ag_bs_array(1, 4, nullptr, 0, const_cast<double*>(points), 2, 0, nullptr));
}

// The slots of the shapes' curve services stay empty: a shape that needs them
// draws nothing.
TEST_F(HostTableTest, AShapeWithoutCurveServicesDrawsNothing)
{
    // Declared before the shape so that it is destroyed after it, as the shape is given only the
    // layer's address.
    ShapeLayer layer;
    qo::Reference<Shape> shape(new Shape(0, rectangle(10, 10, 20, 20), rectangle(10, 10, 20, 20), nullptr));
    shape->SetOwner(&layer);
    shape->Render(false, false);
    // Empty bounds mean that no part of the image was painted.
    EXPECT_TRUE(layer.m_image->getBounds().isEmpty());
}

} // namespace
