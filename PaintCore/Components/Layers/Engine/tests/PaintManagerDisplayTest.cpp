/*
 * Checks that the paint manager's display calls, which name a stack by its index, act on that
 * stack just as its own methods do. The forwarding tests run the manager's call on one of two twin
 * canvases and the stack's call on the other, then compare texts that describe both. Other tests
 * cover the index -2, indexes that name no stack, the mapping of screen rectangles to damage, the
 * rounding of offsets and stacks that share a viewer. PaintCore is shared by all the tests, so
 * each leaves it reset, and the table loops that need equal twins reset it again before each row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "LayerScreenBuffer.h"
#include "LayerTestSupport.h"
#include "PaintManager.h"
#include "StackFingerprint.h"
#include "FakeHost.h"
#include "LayerStack.h"
#include "ViewerParms.h"
#include "ilPageTileManager.h"
#include "ilVQMemoryImg.h"

namespace {

// Writes out all six fields, so two tiles compared as text must agree in z and nz too: an empty
// tile with nz 1 is not the same as one with nz 0. A failure then shows both boxes in full.
std::string tileText(const ilTile& t)
{
    std::ostringstream out;
    out << "(" << t.x << ", " << t.y << ", " << t.z << ", " << t.nx << ", " << t.ny << ", " << t.nz << ")";
    return out.str();
}

// One scale serves both axes, and the angle is in degrees. RegenMatrix comes last because the
// matrix is built from the fields set before it.
LayerStackTransform transformOf(float scale, float offsetX, float offsetY, float angle = 0, float centreX = 0,
                                float centreY = 0)
{
    LayerStackTransform t;
    t.m_scaleX = t.m_scaleY = scale;
    t.m_offsetX = offsetX;
    t.m_offsetY = offsetY;
    t.m_angle = angle;
    t.m_centreX = centreX;
    t.m_centreY = centreY;
    t.RegenMatrix();
    return t;
}

// Two twin canvases of 100 x 80 with one painted layer each: the paint
// manager's forwarders act on the first, the stack's own calls on the second,
// and both must end alike.  The second is current.
class DisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LayerScreenBuffer::Renew();
        // The order matters: the stack added last becomes current. So -2 means m_direct, and
        // m_viaPaintCore is reached only when a call heeds its index.
        m_viaPaintCore = addCanvas();
        m_direct = addCanvas();
        host.clearLog();
    }

    // Tests that add or delete stacks need no clean-up of their own, as this drops whatever they
    // leave.
    void TearDown() override { PaintCore.ResetForTests(); }

    // Gives every canvas the same size and the same painted box, columns 10 to 39 and rows 10 to
    // 29, so two canvases made one after the other differ only in their handles and names.
    int addCanvas()
    {
        const int slot = PaintCore.AddLayerStack(FakeHost::viewerParms(100, 80));
        LayerStack* stack = PaintCore.GetLayerStack(slot);
        qo::Reference<ilSmartImage> image = colourImage();
        fillBox(image.get(), ilTile(10, 10, 0, 30, 20, 1), 0xff2040c0u);
        stack->AddLayer(image.get(), nullptr, false, false, false, false, ShapeType(0), -2, true, 0, 0, false,
                        nullptr, true);
        return slot;
    }

    // The result is dereferenced without a check, so the slot must hold a stack. Once a test has
    // deleted one of the twins, it may observe only the other.
    LayerStack& stack(int slot) { return *PaintCore.GetLayerStack(slot); }

    // What a display call may change on a stack.
    std::string observe(int slot)
    {
        LayerStack& s = stack(slot);
        std::ostringstream out;
        // Works on a copy, so that bringing pages and tiles into step for reading is not done to
        // the stack's own regions.
        ilPageTileManager regions = s.GetUpdateRegions();
        regions.forceSyncPagsAndTiles();
        int ox = 0, oy = 0;
        s.GetLayerStackOffset(ox, oy);
        const LayerStackTransform& t = *s.GetTransform();
        // The composites and the mask are noted only as present or absent, since the twins have
        // separate images at different addresses. The plane and the layers go in as hashes of
        // their pixels.
        out << "damage " << tileText(regions.getUnionTile()) << " pages " << regions.getTiles().size()
            << "\nupdate " << tileText(*s.GetUpdateRegion()) << " vfb " << tileText(*s.GetUpdateVFBRegion())
            << "\nsuspended " << s.AreCompositesSuspended() << " below " << bool(s.GetBelowCompositeImage())
            << " above " << bool(s.GetAboveCompositeImage()) << " mask " << bool(s.GetPaintingMaskImage())
            << "\ndeferred " << s.GetDisplayUpdate() << " reset " << s.GetResetDamagedTile() << " misc "
            << s.GetGenerateMiscImages() << " in update " << s.InUpdate() << "\noffset " << ox << ", " << oy
            << " transform " << t.m_offsetX << ", " << t.m_offsetY << ", " << t.m_scaleX << "\nplane "
            << imageHash(s.GetImagePlane());
        // The twins' layers differ in handles and names only.
        for (Layer* layer = s.GetFirstLayer(); layer; layer = layer->GetNext())
            out << "\nlayer " << imageHash(layer->GetImage());
        const PaintColor& background = *s.GetBackgroundColor();
        out << "\nbackground " << background.r << ", " << background.g << ", " << background.b << " "
            << s.IsBackgroundColorOn();
        return out.str();
    }

    // As a member it's built before SetUp and destroyed after TearDown, so a host exists for as
    // long as the stacks do.
    FakeHost host;
    int m_viaPaintCore = -1;
    int m_direct = -1;
};

// One manager call, or a short run of them, beside the stack calls that must have the same effect.
// Where the manager does more than a single stack method, the second function spells out all the
// steps.
struct ForwardCase
{
    const char* name;
    std::function<void(int slot)> viaPaintCore;
    std::function<void(LayerStack&)> direct;
};

TEST_F(DisplayTest, ForwardersDoWhatTheStackDoes)
{
    // Each twin gets a buffer of its own, so neither draws over the other's pixels. They are
    // static because the stacks are reset in TearDown, after the test body's locals are gone.
    static unsigned int pixels[2][64 * 48];
    using Pair = ilXYobj<ilXYstruct<int>, int>;
    // Covers columns 5 to 44 and rows 6 to 35, so the whole painted box lies inside the damage.
    const ilTile box(5, 6, 0, 40, 30, 1);
    const std::vector<ForwardCase> cases = {
        {"damage", [&](int s) { PaintCore.DamageRegion(box, s); }, [&](LayerStack& s) { s.DamageRegion(box); }},
        {"frame-buffer damage", [&](int s) { PaintCore.DamageVFBRegion(box, s); },
         [&](LayerStack& s) { s.DamageVFBRegion(box); }},
        {"composites suspended", [](int s) { PaintCore.SuspendLayerStackComposites(s); },
         [](LayerStack& s) { s.SuspendComposites(); }},
        {"suspended and resumed",
         [](int s) {
             PaintCore.SuspendLayerStackComposites(s);
             PaintCore.ResumeLayerStackComposites(s);
         },
         [](LayerStack& s) {
             s.SuspendComposites();
             s.ResumeComposites();
         }},
        {"image plane, no rebuild",
         [&](int s) {
             // The region is damaged first so that the update has something to composite.
             PaintCore.DamageRegion(box, s);
             PaintCore.UpdateImagePlaneBits(false, false, s, false);
         },
         [&](LayerStack& s) {
             s.DamageRegion(box);
             s.UpdateImagePlaneBits();
             // The manager empties the update region once the plane is drawn, and the stack's own
             // method alone isn't relied on for that. Without this line the two descriptions could
             // differ in their update region.
             s.SetUpdateRegion(ilTile(0, 0, 0, 0, 0, 1));
         }},
        {"image plane, both rebuilt",
         [&](int s) {
             PaintCore.DamageRegion(box, s);
             PaintCore.UpdateImagePlaneBits(true, true, s, false);
         },
         [&](LayerStack& s) {
             s.DamageRegion(box);
             // The two flags of the manager's call stand for these two rebuilds, below first and
             // then above. Both come before the plane is updated, since it's composited from them.
             s.MakeBelow();
             s.MakeAbove();
             s.UpdateImagePlaneBits();
             s.SetUpdateRegion(ilTile(0, 0, 0, 0, 0, 1));
         }},
        {"image plane, whole canvas", [](int s) { PaintCore.UpdateImagePlaneBits(true, false, s, true); },
         [](LayerStack& s) { s.RedrawEntireCanvas(true, false); }},
        {"mask composite", [](int s) { PaintCore.MakeMaskComposite(s); }, [](LayerStack& s) { s.MakeMaskComposite(); }},
        {"screen update begun", [](int s) { PaintCore.BeginScreenUpdate(s); }, [](LayerStack& s) { s.BeginUpdate(); }},
        {"screen update ended",
         [&](int s) {
             PaintCore.BeginScreenUpdate(s);
             // The damage falls between begin and end, so the row also compares what ending the
             // update does with regions that are waiting.
             PaintCore.DamageRegion(box, s);
             PaintCore.EndScreenUpdate(s);
         },
         [&](LayerStack& s) {
             s.BeginUpdate();
             s.DamageRegion(box);
             s.EndUpdate();
         }},
        {"display update flags", [](int s) { PaintCore.SetDisplayUpdate(s, true, false); },
         [](LayerStack& s) { s.SetDisplayUpdate(true, false); }},
        {"image plane resized", [](int s) { PaintCore.NotifyImagePlaneResize(s, true); },
         [](LayerStack& s) { s.NotifyImagePlaneResize(true); }},
        {"update image of the plane",
         [&](int s) {
             PaintCore.DamageRegion(box, s);
             PaintCore.GetUpdateImage(s, false);
         },
         [&](LayerStack& s) {
             s.DamageRegion(box);
             s.GetUpdateImage(false);
         }},
        {"frame buffer of three",
         [&](int s) {
             PaintCore.SetVirtualFrameBuffer(pixels[0], 64, 48, s);
             PaintCore.GetUpdateImage(s, true);
         },
         [&](LayerStack& s) {
             // The buffer must hold at least width times height pixels, here 64 * 48, which is its
             // exact length.
             s.SetVirtualFrameBuffer(pixels[1], 64, 48);
             s.GetUpdateImage(true);
         }},
        {"frame buffer of four",
         [&](int s) { PaintCore.SetVirtualFrameBuffer(pixels[0], Pair(64, 48), Pair(2, 3), Pair(50, 40), s); },
         [&](LayerStack& s) { s.SetVirtualFrameBuffer(pixels[1], Pair(64, 48), Pair(2, 3), Pair(50, 40)); }},
        {"misc images while blending", [](int s) { PaintCore.SetGenerateMiscImagesDuringBlending(true, s); },
         [](LayerStack& s) { s.SetGenerateMiscImages(true); }},
        {"stack offset", [](int s) { PaintCore.SetLayerStackOffset(3, -4, s); },
         [](LayerStack& s) { s.SetLayerStackOffset(3, -4); }},
        {"background", [](int s) { PaintCore.SetBackgroundColor(PaintColor(0, 0.5f, 1, 1), true, s, true); },
         [](LayerStack& s) { s.SetBackgroundColor(PaintColor(0, 0.5f, 1, 1), true, true); }},
    };
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh twins for every row, because a setting such as a suspended composite or a frame
        // buffer would carry over. SetUp also assigns both slots again.
        PaintCore.ResetForTests();
        SetUp();
        c.viaPaintCore(m_viaPaintCore);
        c.direct(stack(m_direct));
        EXPECT_EQ(observe(m_viaPaintCore), observe(m_direct));
    }
}

// -2 names the current stack for every forwarder.
TEST_F(DisplayTest, MinusTwoIsTheCurrentStack)
{
    const ilTile box(1, 2, 0, 3, 4, 1);
    // Here the twins change roles: -2 reaches m_direct, the current stack, through the manager,
    // and m_viaPaintCore gets the stack's own calls for comparison.
    PaintCore.DamageRegion(box, -2);
    PaintCore.DamageVFBRegion(box, -2);
    PaintCore.SetDisplayUpdate(-2, true, false);
    PaintCore.SetLayerStackOffset(7, 8, -2);
    stack(m_viaPaintCore).DamageRegion(box);
    stack(m_viaPaintCore).DamageVFBRegion(box);
    stack(m_viaPaintCore).SetDisplayUpdate(true, false);
    stack(m_viaPaintCore).SetLayerStackOffset(7, 8);
    EXPECT_EQ(observe(m_direct), observe(m_viaPaintCore));
    // The two flags were set to different values, so this also shows that they aren't swapped on
    // the way.
    EXPECT_TRUE(PaintCore.GetDisplayUpdate(-2));
    EXPECT_FALSE(PaintCore.GetResetDamagedTile(-2));
}

TEST_F(DisplayTest, QueriesAnswerWhatTheStackAnswers)
{
    LayerStack& s = stack(m_viaPaintCore);
    // Gives this stack a transform, an offset and damage that the current one lacks, so an answer
    // taken from the wrong stack would differ.
    PaintCore.SetLayerStackTransform(transformOf(2, 10, 20), m_viaPaintCore);
    PaintCore.SetLayerStackOffset(3, 4, m_viaPaintCore);
    PaintCore.DamageRegion(ilTile(0, 0, 0, 30, 30, 1), m_viaPaintCore);
    PaintCore.DamageVFBRegion(ilTile(1, 1, 0, 5, 5, 1), m_viaPaintCore);

    EXPECT_EQ(PaintCore.GetUpdateRegion(m_viaPaintCore), *s.GetUpdateRegion());
    EXPECT_EQ(PaintCore.GetUpdateVFBRegion(m_viaPaintCore), *s.GetUpdateVFBRegion());
    // This and the plane are compared by address, so the manager must hand out the stack's own
    // object; the two regions above are compared by value.
    EXPECT_EQ(PaintCore.GetUpdateRegions(m_viaPaintCore), &s.GetUpdateRegions());
    EXPECT_EQ(PaintCore.GetLayerStackImagePlane(m_viaPaintCore), s.GetImagePlane());
    EXPECT_EQ(PaintCore.GetCanvasScrnBounds(m_viaPaintCore), s.GetCanvasScrnBounds());
    // Starts from values the bounds can't have, so an argument that is never written shows up.
    int x = -1, y = -1, width = -1, height = -1;
    PaintCore.GetCanvasBounds(x, y, width, height, m_viaPaintCore);
    const ilTile bounds = *s.GetCanvasBounds();
    // The manager's call returns only four numbers, so z and nz are set to the same constants on
    // both sides.
    EXPECT_EQ(ilTile(x, y, 0, width, height, 1), ilTile(bounds.x, bounds.y, 0, bounds.nx, bounds.ny, 1));
    PaintCore.GetLayerStackOffset(x, y, m_viaPaintCore);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);

    // The conversions overwrite their arguments, so each side gets its own pair, starting from the
    // same point.
    float px = 50, py = 60, qx = 50, qy = 60;
    PaintCore.ScreenToLayerStackCoords(px, py, m_viaPaintCore);
    s.ScreenToLayerStackCoords(qx, qy);
    EXPECT_EQ(px, qx);
    EXPECT_EQ(py, qy);
    px = qx = 12, py = qy = 13;
    PaintCore.LayerStackToVFBCoords(m_viaPaintCore, px, py);
    s.LayerStackToVFBCoords(qx, qy);
    EXPECT_EQ(px, qx);
    EXPECT_EQ(py, qy);

    // The layer's stack is found from its handle, though another is current.
    void* handle = s.GetCurrentLayerObject()->GetHandle();
    // A layer offset other than zero makes the canvas bounds differ between layer and stack
    // coordinates, so the conversion is really tested.
    s.GetCurrentLayerObject()->SetOffset(5, -6);
    EXPECT_EQ(PaintCore.GetLayerStackBndInLayerCoord(handle), s.GetLayerStackBndInLayerCoord(handle));
    // The current layer's handle carries no stack of its own, so it's looked up in the current
    // stack, which is m_direct.
    EXPECT_EQ(PaintCore.GetLayerStackBndInLayerCoord(kCurrentLayerHandle),
              stack(m_direct).GetLayerStackBndInLayerCoord(kCurrentLayerHandle));

    ilVQMemoryImg* screen = PaintCore.GetUpdateImage(m_viaPaintCore, true);
    EXPECT_EQ(screen, s.GetUpdateImage(true));
    EXPECT_EQ(PaintCore.GetUpdateImage(m_viaPaintCore, false), s.GetImagePlane());

    qo::Reference<ilSmartImage> flat = PaintCore.CompositeAllLayers(m_viaPaintCore, 0x8001);
    ASSERT_TRUE(flat);
    // Two separate calls make the composites, so they are compared by their pixels and not by
    // address.
    EXPECT_EQ(imageHash(flat.get()), imageHash(s.CompositeAll(0x8001).get()));

    // This call takes no index and always means the current stack, so the result is read from
    // m_direct. It stands last because it changes the stack's size.
    PaintCore.SetLayerStackSize(ilTile(0, 0, 0, 5, 5, 1), true);
    EXPECT_EQ(PaintCore.GetLayerStackSize(), *stack(m_direct).GetSize());
}

// An index that names no stack: setters change nothing, getters answer empty,
// output arguments are written as each call says.
TEST_F(DisplayTest, NoStackGivesTheEmptyResult)
{
    const std::string before = observe(m_viaPaintCore) + observe(m_direct);
    // The empty answer has nz 0, unlike the empty region of a real stack, whose nz is 1.
    const ilTile zero(0, 0, 0, 0, 0, 0);
    const ilTile box(1, 1, 0, 4, 4, 1);
    unsigned int pixels[16];
    // -2 is left out between -1 and -3 because it names the current stack. The two canvases leave
    // all of these unused, and the larger ones show that an index is checked before it's used.
    for (int index : {-1, -3, 5, 511, 512, 100000}) {
        SCOPED_TRACE(index);
        // The calls that change something come first. If one of them reached a real stack, the
        // comparison after the loop would show it.
        PaintCore.DamageRegion(box, index);
        PaintCore.DamageScreenRegion(box, true, index);
        PaintCore.DamageScreenRegion(box, false, index);
        PaintCore.DamageVFBRegion(box, index);
        PaintCore.SuspendLayerStackComposites(index);
        PaintCore.ResumeLayerStackComposites(index);
        PaintCore.UpdateImagePlaneBits(true, true, index, false);
        PaintCore.UpdateImagePlaneBits(true, true, index, true);
        PaintCore.MakeMaskComposite(index);
        PaintCore.BeginScreenUpdate(index);
        PaintCore.EndScreenUpdate(index);
        PaintCore.SetDisplayUpdate(index, true, true);
        PaintCore.NotifyImagePlaneResize(index, true);
        PaintCore.SetVirtualFrameBuffer(pixels, 4, 4, index);
        PaintCore.SetGenerateMiscImagesDuringBlending(true, index);
        PaintCore.SetLayerStackOffset(9, 9, index);
        PaintCore.SetLayerStackTransform(transformOf(3, 1, 1), index);
        PaintCore.SetBackgroundColor(PaintColor(1, 0, 0, 1), true, index, true);

        EXPECT_FALSE(PaintCore.CompositeAllLayers(index, 0x8001));
        EXPECT_EQ(PaintCore.GetUpdateRegion(index), zero);
        EXPECT_EQ(PaintCore.GetUpdateVFBRegion(index), zero);
        EXPECT_EQ(PaintCore.GetUpdateRegions(index), nullptr);
        EXPECT_EQ(PaintCore.GetUpdateImage(index, true), nullptr);
        EXPECT_EQ(PaintCore.GetLayerStackImagePlane(index), nullptr);
        EXPECT_FALSE(PaintCore.GetDisplayUpdate(index));
        EXPECT_FALSE(PaintCore.GetResetDamagedTile(index));
        EXPECT_EQ(PaintCore.GetCanvasScrnBounds(index), zero);
        EXPECT_EQ(PaintCore.GetLayerStackTransform(index), nullptr);
        EXPECT_EQ(PaintCore.GetViewerParms(index), nullptr);
        int x = 7, y = 7, width = 7, height = 7;
        PaintCore.GetCanvasBounds(x, y, width, height, index);
        // Only the four numbers come from the call; z and nz are given as 0 to match the empty
        // tile.
        EXPECT_EQ(ilTile(x, y, 0, width, height, 0), zero) << "four zeros";
        // The bounds call has just set both to zero, so they need a new value before the next
        // check can show that they are left alone.
        x = y = 7;
        PaintCore.GetLayerStackOffset(x, y, index);
        EXPECT_EQ(x, 7) << "left alone";
        EXPECT_EQ(y, 7);
        float fx = 1.5f, fy = 2.5f;
        PaintCore.ScreenToLayerStackCoords(fx, fy, index);
        PaintCore.LayerStackToVFBCoords(index, fx, fy);
        EXPECT_EQ(fx, 1.5f);
        EXPECT_EQ(fy, 2.5f);
    }
    // Compared once after all the indexes, outside their trace, so a failure here doesn't tell
    // which index caused it.
    EXPECT_EQ(observe(m_viaPaintCore) + observe(m_direct), before);
    EXPECT_EQ(PaintCore.GetLayerStackBndInLayerCoord(reinterpret_cast<void*>(123456)), zero);
}

// Without a current stack the calls about it do nothing and answer empty.
TEST_F(DisplayTest, NoCurrentStack)
{
    // -2 deletes m_direct. The other canvas lives on but does not become current in its place, as
    // the next line makes sure. From here on only m_viaPaintCore may be observed.
    PaintCore.DeleteLayerStack(-2);
    ASSERT_EQ(PaintCore.GetCurrentLayerStack(), -1);
    const std::string before = observe(m_viaPaintCore);
    // Deleting the stack may have logged something, so the log is emptied just before the calls
    // whose silence is checked at the end.
    host.clearLog();
    PaintCore.ForceUpdate();
    PaintCore.SetLayerStackSize(ilTile(0, 0, 0, 10, 10, 1), false);
    PaintCore.DamageRegion(ilTile(0, 0, 0, 10, 10, 1), -2);
    PaintCore.DamageScreenRegion(ilTile(0, 0, 0, 10, 10, 1), true, -2);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    EXPECT_EQ(PaintCore.GetLayerStackSize(), ilTile(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(PaintCore.GetCurrentViewerParms(), nullptr);
    EXPECT_FALSE(PaintCore.CompositeAllLayers(-2, 0x8001));
    EXPECT_EQ(PaintCore.GetLayerStackBndInLayerCoord(kCurrentLayerHandle), ilTile(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(observe(m_viaPaintCore), before);
    EXPECT_TRUE(host.entries("ForceUpdate").empty());
}

// Damaging screen pixels damages the layer-stack box that covers them, in the
// stack the index names, whatever stack is current.
TEST_F(DisplayTest, DamagedScreenRegions)
{
    struct Case
    {
        const char* name;
        LayerStackTransform transform;
        ilTile screen;
    };
    const std::vector<Case> cases = {
        {"unrotated at scale 1", transformOf(1, 0, 0), ilTile(10, 20, 0, 5, 5, 1)},
        {"unrotated at scale 2", transformOf(2, 0, 0), ilTile(10, 20, 0, 5, 5, 1)},
        {"unrotated with an offset", transformOf(1, 30, 40), ilTile(10, 20, 0, 5, 5, 1)},
        {"turned by 30 degrees", transformOf(1, 0, 0, 30, 50, 40), ilTile(10, 20, 0, 20, 10, 1)},
        {"turned, reaching left of the canvas", transformOf(1, 0, 0, 45, 0, 0), ilTile(3, 20, 0, 8, 8, 1)},
        {"turned, scaled and moved", transformOf(0.5f, 7, 9, 200, 30, 30), ilTile(0, 0, 0, 17, 13, 1)},
    };
    // The current stack shows its canvas otherwise, so that its transform
    // would give other boxes.
    PaintCore.SetLayerStackTransform(transformOf(3, 11, 13, 77, 5, 5), m_direct);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerStack& s = stack(m_viaPaintCore);
        // Ending the update empties the regions left by the row before. Without it the damage
        // would add up and the box would cover several rows.
        s.EndUpdate();
        s.SetTransform(c.transform);
        // With false as the second argument the damage goes to the frame-buffer region, which is
        // read next; true sends it to the stack's update regions.
        PaintCore.DamageScreenRegion(c.screen, false, m_viaPaintCore);
        const ilTile damaged = *s.GetUpdateVFBRegion();
        EXPECT_EQ(damaged.z, 0);
        EXPECT_EQ(damaged.nz, 1);

        // Every corner pixel's image lies inside, and the box is the tight
        // integer cover of them, give or take the rounding of one pixel.
        const float xs[4] = {float(c.screen.x), float(c.screen.x), float(c.screen.x + c.screen.nx - 1),
                             float(c.screen.x + c.screen.nx - 1)};
        const float ys[4] = {float(c.screen.y), float(c.screen.y + c.screen.ny - 1), float(c.screen.y),
                             float(c.screen.y + c.screen.ny - 1)};
        // Starts beyond any position that can come up, so the first corner replaces all four.
        // Every corner must be converted, since under a rotation any of them can be the lowest or
        // the highest.
        float lowX = 1e9f, lowY = 1e9f, highX = -1e9f, highY = -1e9f;
        for (int i = 0; i < 4; ++i) {
            float px = xs[i], py = ys[i];
            s.ScreenToLayerStackCoords(px, py);
            lowX = std::min(lowX, px), lowY = std::min(lowY, py);
            highX = std::max(highX, px), highY = std::max(highY, py);
        }
        // The first four checks make sure that the box holds every corner, with a thousandth of
        // slack for float rounding. The last two keep it tight: it may start less than about one
        // pixel too early and end at most about two too late, so damaging the whole canvas would
        // fail.
        EXPECT_LE(float(damaged.x), lowX + 1e-3f) << tileText(damaged);
        EXPECT_LE(float(damaged.y), lowY + 1e-3f) << tileText(damaged);
        EXPECT_GE(float(damaged.x + damaged.nx - 1), highX - 1e-3f) << tileText(damaged);
        EXPECT_GE(float(damaged.y + damaged.ny - 1), highY - 1e-3f) << tileText(damaged);
        EXPECT_GT(float(damaged.x), lowX - 1.001f) << tileText(damaged);
        EXPECT_LT(float(damaged.x + damaged.nx - 1), highX + 2.001f) << tileText(damaged);
    }

    // The exact boxes of the unturned views.
    LayerStack& s = stack(m_viaPaintCore);
    struct Exact
    {
        const char* name;
        LayerStackTransform transform;
        ilTile expected;
    };
    // At scale 2, columns 10 to 14 map to 5 to 7, which makes three columns, and rows 20 to 24 map
    // to 10 to 12. An offset is added: 10 + 30 = 40 and 20 + 40 = 60, while 10 - 12 = -2 must stay
    // negative and not be cut off at zero.
    const std::vector<Exact> exact = {
        {"scale 1", transformOf(1, 0, 0), ilTile(10, 20, 0, 5, 5, 1)},
        {"scale 2", transformOf(2, 0, 0), ilTile(5, 10, 0, 3, 3, 1)},
        {"offset", transformOf(1, 30, 40), ilTile(40, 60, 0, 5, 5, 1)},
        {"reaching left of the canvas", transformOf(1, -12, 0), ilTile(-2, 20, 0, 5, 5, 1)},
    };
    for (const Exact& e : exact) {
        SCOPED_TRACE(e.name);
        s.EndUpdate();
        s.SetTransform(e.transform);
        PaintCore.DamageScreenRegion(ilTile(10, 20, 0, 5, 5, 1), false, m_viaPaintCore);
        EXPECT_EQ(tileText(*s.GetUpdateVFBRegion()), tileText(e.expected));
    }

    // Recomposite damages the stack's update regions instead; -2 the current
    // stack.
    s.EndUpdate();
    s.SetTransform(transformOf(1, 0, 0));
    PaintCore.DamageScreenRegion(ilTile(10, 20, 0, 5, 5, 1), true, m_viaPaintCore);
    // The expected regions go through the same class and the same synchronising, so any rounding
    // to pages or tiles affects both sides equally.
    ilPageTileManager expected;
    expected.appendTile(ilTile(10, 20, 0, 5, 5, 1));
    expected.forceSyncPagsAndTiles();
    EXPECT_EQ(tileText(s.GetUpdateRegions().getUnionTile()), tileText(expected.getUnionTile()));
    // The recomposite flag must send the damage to one place only, so the frame-buffer region
    // stays as the last EndUpdate left it.
    EXPECT_EQ(tileText(*s.GetUpdateVFBRegion()), tileText(ilTile(0, 0, 0, 0, 0, 1)));
    LayerStack& current = stack(m_direct);
    current.EndUpdate();
    // This stack still has the turned and scaled view from the start of the test, so it needs a
    // plain one before an exact box can be expected.
    current.SetTransform(transformOf(1, 0, 0));
    PaintCore.DamageScreenRegion(ilTile(10, 20, 0, 5, 5, 1), false, -2);
    EXPECT_EQ(tileText(*current.GetUpdateVFBRegion()), tileText(ilTile(10, 20, 0, 5, 5, 1)));
}

// A turned view whose corners map to fractional negative positions: the box
// starts at the pixel that holds the lowest corner, not the one right of it.
TEST_F(DisplayTest, ATurnedRegionLeftOfTheCanvasKeepsItsFirstColumn)
{
    LayerStack& s = stack(m_viaPaintCore);
    // A quarter turn with half-pixel offsets puts the corners at fractional positions, some of
    // them below zero.
    s.SetTransform(transformOf(1, 0.5f, 0.5f, 90, 0, 0));
    const ilTile screen(0, 0, 0, 4, 4, 1);
    float lowX = 1e9f, lowY = 1e9f;
    for (float cx : {0.f, 3.f})
        for (float cy : {0.f, 3.f}) {
            float px = cx, py = cy;
            s.ScreenToLayerStackCoords(px, py);
            lowX = std::min(lowX, px);
            lowY = std::min(lowY, py);
        }
    // Guards the test itself: with no corner below zero, rounding down and cutting off the
    // fraction would agree and the checks would prove nothing.
    ASSERT_LT(std::min(lowX, lowY), -0.01f) << "the case must reach below zero";
    PaintCore.DamageScreenRegion(screen, false, m_viaPaintCore);
    const ilTile damaged = *s.GetUpdateVFBRegion();
    // Converting to int alone cuts towards zero. A lowest corner at -2.5 lies in pixel -3, but the
    // plain conversion gives -2 and loses a column.
    EXPECT_EQ(damaged.x, int(std::floor(lowX))) << tileText(damaged);
    EXPECT_EQ(damaged.y, int(std::floor(lowY))) << tileText(damaged);
}

TEST_F(DisplayTest, TransformOffsetsAreRoundedHalfAwayFromZero)
{
    struct Case
    {
        float x, y, expectedX, expectedY;
    };
    // The halves tell the ways of rounding apart: -2.5 must give -3, where floor(x + 0.5) gives
    // -2, and 2.5 must give 3, where rounding to even gives 2. The values near 7.5 check both
    // sides of the border.
    for (const Case& c : {Case{2.5f, -2.5f, 3, -3}, Case{0.4f, -0.4f, 0, 0}, Case{-0.5f, 0.5f, -1, 1},
                          Case{7.49f, -7.51f, 7, -8}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        PaintCore.SetLayerStackTransform(transformOf(2, c.x, c.y, 10), m_viaPaintCore);
        const LayerStackTransform* t = PaintCore.GetLayerStackTransform(m_viaPaintCore);
        ASSERT_TRUE(t);
        // Whole numbers this small are exact in a float, so no tolerance is needed.
        EXPECT_EQ(t->m_offsetX, c.expectedX);
        EXPECT_EQ(t->m_offsetY, c.expectedY);
        EXPECT_EQ(t->m_scaleX, 2.f) << "the other fields pass unchanged";
        EXPECT_EQ(t->m_angle, 10.f);
    }
}

TEST_F(DisplayTest, ViewerParmsOfMinusTwoAreNull)
{
    // For this query -2 is not the current stack, unlike in the display calls above.
    // GetCurrentViewerParms is the way to ask for that one.
    EXPECT_EQ(PaintCore.GetViewerParms(-2), nullptr);
    EXPECT_EQ(PaintCore.GetViewerParms(m_direct), stack(m_direct).GetViewerParms());
    EXPECT_EQ(PaintCore.GetCurrentViewerParms(), stack(m_direct).GetViewerParms());
    EXPECT_EQ(PaintCore.GetViewer(m_viaPaintCore), stack(m_viaPaintCore).GetViewer());
}

// A flipbook's stacks draw through one viewer, the view's.  Whichever way
// the viewer's image is replaced, every stack of that viewer then composites
// into the new image, at its size; a stack of another viewer keeps its own.
TEST(SharedViewer, EveryStackOfTheViewerDrawsIntoItsNewImage)
{
    const auto canvas = [](int width, int height) {
        return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    };
    using Replace = std::function<void(int frame, const qo::Reference<ilVQMemoryImg>& image)>;
    // The viewer's parameters with the image, given to the frame's stack or
    // to the current one by -2.
    const auto newParameters = [](bool byCurrent) -> Replace {
        // Captures the flag by value, because the function returned here is called long after
        // newParameters has ended.
        return [byCurrent](int frame, const qo::Reference<ilVQMemoryImg>& image) {
            // Changes a copy and hands it back, so the manager learns of the new image through
            // SetViewerParms and not by a write into its own parameters. The frame is the current
            // stack, so its index and -2 must have the same effect.
            ViewerParms parms = *PaintCore.GetViewerParms(frame);
            parms.m_canvasImage = image;
            PaintCore.SetViewerParms(parms, byCurrent ? -2 : frame);
        };
    };
    const struct
    {
        const char* name;
        Replace replace;
    } cases[] = {
        {"new parameters through the frame's stack", newParameters(false)},
        {"new parameters through the current stack", newParameters(true)},
        {"the host's own image, told as a resize",
         [](int frame, const qo::Reference<ilVQMemoryImg>& image) {
             // Writes straight into the parameters the viewer holds, so nothing is told of the new
             // image until the resize is announced on the next line.
             PaintCore.GetViewerParms(frame)->m_canvasImage = image;
             PaintCore.NotifyImagePlaneResize(frame, false);
         }},
    };
    FakeHost host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCore.ResetForTests();
        ViewerParms own = FakeHost::viewerParms(40, 30);
        // This stack has a viewer and image of its own and serves as the control: replacing the
        // shared image must not reach it.
        own.m_canvasImage = canvas(40, 30);
        const int other = PaintCore.AddLayerStack(own);
        ViewerParms shared = FakeHost::viewerParms(40, 30);
        shared.m_canvasImage = canvas(40, 30);
        const int background = PaintCore.AddLayerStack(shared);
        // The viewer alone holds its first image, as the view's does.
        shared.m_canvasImage.reset();
        // Passing on the background's parameters is what makes the two stacks share a viewer, as
        // the assertion below confirms. Being added last, the frame is the current stack, which
        // the case using -2 depends on.
        const int frame = PaintCore.AddLayerStack(*PaintCore.GetViewerParms(background));
        ASSERT_EQ(PaintCore.GetViewer(frame), PaintCore.GetViewer(background));
        ASSERT_EQ(PaintCore.GetCurrentLayerStack(), frame);

        // Differs from the first image in both width and height, so a stack that keeps the old
        // size of 40 x 30 is caught by the bounds below.
        const qo::Reference<ilVQMemoryImg> shown = canvas(50, 20);
        // Only the frame is named in the replacement; the background has to follow through the
        // viewer they share.
        c.replace(frame, shown);
        // The background, not the current stack, is painted on and composited.
        qo::Reference<ilSmartImage> sky = colourImage();
        // The box covers columns and rows 2 to 11, so the pixel at (5, 5) read below lies well
        // inside it.
        fillBox(sky.get(), ilTile(2, 2, 0, 10, 10, 1), 0xff2040c0u);
        PaintCore.GetLayerStack(background)->AddLayer(sky.get(), nullptr, false, false, false, false, ShapeType(0), -2,
                                                      true, 0, 0, false, nullptr, true);
        PaintCore.UpdateImagePlaneBits(true, true, background, true);
        EXPECT_EQ(pixelAt(shown.get(), 5, 5), 0xff2040c0u) << "the background shows in the viewer's image";
        int x = 0, y = 0, width = 0, height = 0;
        PaintCore.GetCanvasBounds(x, y, width, height, background);
        EXPECT_EQ(width, 50);
        EXPECT_EQ(height, 20);
        // Compares the addresses of the pixel data, so it holds as long as both use the same
        // memory, whichever image object wraps it.
        EXPECT_EQ(PaintCore.GetLayerStackImagePlane(other)->getData(), own.m_canvasImage->getData())
            << "another viewer's stack";
    }
    // This test has no fixture and so no TearDown. The stacks are dropped here, while the local
    // host still exists.
    PaintCore.ResetForTests();
}

TEST_F(DisplayTest, ForceUpdateReachesTheCurrentStack)
{
    // Both stacks get the same flags, so the single entry expected below shows that the update
    // isn't sent to each of them.
    PaintCore.SetDisplayUpdate(m_direct, true, true);
    PaintCore.SetDisplayUpdate(m_viaPaintCore, true, true);
    host.clearLog();
    PaintCore.ForceUpdate();
    EXPECT_EQ(host.entries("ForceUpdate").size(), 1u);
}

} // namespace
