// The layer stack's fills and the paint manager's fill entries: what is
// filled, where seeds count, the fill colour, the region mask, and the undo
// step each leaves.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CompositeTestSupport.h"
#include "FakeUndoCallback.h"
#include "FillContext.h"
#include "PaintUndoList.h"
#include "StackFingerprint.h"
#include "StackTestSupport.h"

namespace {

// These must equal the size of the canvas the base fixture sets up. Pixel vectors and mask buffers
// below are indexed as y * kWidth + x, and seeds at kWidth or kHeight are meant to lie exactly on
// its far edges.
constexpr int kWidth = 100;
constexpr int kHeight = 80;
// Packed colours hold alpha in the top byte and red in the lowest, so 0xff0000ff is opaque red and
// 0xffff0000 is opaque blue.
const std::uint32_t kWhite = 0xffffffffu;
const std::uint32_t kRed = 0xff0000ffu;
// A tile is an origin (x, y, z) followed by a size (nx, ny, nz), so its far edge is exclusive: the
// red box below covers x 20 to 59 and y 10 to 39.
const ilTile kCanvas(0, 0, 0, kWidth, kHeight, 1);
// The region of the red colour in the two-colour fixture.
const ilTile kRedBox(20, 10, 0, 40, 30, 1);

// Gives a test one layer, A, that is white with a red box, so a flood fill has two regions with a
// sharp border. Fills go in through the global paint manager by slot, and results are read back
// from the layer's image, the undo list and the host's log.
class StackFill : public StackTest
{
protected:
    void SetUp() override
    {
        // The base must run first because it provides the stack that add() works on. Several tests
        // call SetUp again in a loop after ResetForTests, so this has to build a complete fixture
        // on every call.
        StackTest::SetUp();
        a = add("A");
        fillBox(layer(a)->GetImage(), kCanvas, kWhite);
        fillBox(layer(a)->GetImage(), kRedBox, kRed);
        // fillBox writes straight into the layer's image, not through a stack operation, so the
        // canvas is redrawn explicitly before the test starts.
        m_stack->RedrawEntireCanvas(true, true);
        m_stack->EndUpdate();
        // Messages caused by the setup are dropped, so a test that counts host calls counts its
        // own.
        host.clearLog();
    }

    void TearDown() override
    {
        // The records are flushed while the base fixture is still up, before its own teardown
        // runs.
        undo.list().FlushUndoDatabase();
        StackTest::TearDown();
    }

    // Looks the stack up by slot on each call, so comparisons made after an undo or a redo read
    // whatever the slot holds at that moment.
    LayerStack* live() const { return PaintCore.GetLayerStack(m_slot); }
    // Reads row by row, so for the whole canvas pixel (x, y) is at y * kWidth + x, while for a
    // smaller box the row length is box.nx. Compare two results only if they were read with the
    // same box.
    std::vector<std::uint32_t> pixels(void* handle, const ilTile& box = kCanvas) const
    {
        std::vector<std::uint32_t> out;
        for (int y = box.y; y < box.y + box.ny; ++y)
            for (int x = box.x; x < box.x + box.nx; ++x)
                out.push_back(pixelAt(live()->GetLayerFromHandle(handle)->GetImage(), x, y));
        return out;
    }
    // The solid fill of the paint manager from a point of the layer (the view
    // is the identity, the layer at offset 0 unless moved).
    void solidFill(int x, int y, float tolerance, const PaintColor& colour, void* handle = kCurrentLayerHandle)
    {
        // The false keeps the sampling to the layer itself; the undo table below passes true in
        // that place to sample all layers. The colour is given with straight alpha, not
        // premultiplied.
        PaintCore.DoSmoothFloodFill(x, y, tolerance, colour, false, nullptr, -1, handle, m_slot);
    }

    // Offers two separate views of undo: ids() grows with the steps announced and list() holds the
    // records. Tests that expect no step check one or both.
    FakeUndoCallback undo;
};

struct RegionCase {
    const char* name;
    int x, y;
    bool insideRed; // the seed lies in the red box
};

TEST_F(StackFill, TheSolidFillFillsExactlyTheSeedsRegion)
{
    // The corner seed is the box's last pixel: 20 + 40 - 1 = 59 and 10 + 30 - 1 = 39. One pixel
    // further in either direction would already be white.
    const RegionCase cases[] = {
        {"seed in the red box", 30, 20, true},
        {"seed on white", 5, 70, false},
        {"seed on the red box's corner", 59, 39, true},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts again from the two-colour layer for each row; otherwise the blue left by the
        // previous row would be part of the next one's starting picture.
        PaintCore.ResetForTests();
        SetUp();
        const std::vector<std::uint32_t> before = pixels(a);
        solidFill(c.x, c.y, 0.0f, PaintColor(0, 0, 1, 1));
        const std::vector<std::uint32_t> after = pixels(a);
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const size_t i = size_t(y) * kWidth + size_t(x);
                // True for pixels on the same side of the box's border as the seed. For the white
                // seed, (0, 0) gives false == false and belongs to the region, while (30, 20)
                // gives true == false and does not.
                const bool region = kRedBox.contains(x, y, 0) == c.insideRed;
                // Next to the region the soft edge takes at most one level.
                const bool ok = region ? after[i] == 0xffff0000u : channelDistance(after[i], before[i]) <= 1;
                // The counter goes up for every bad pixel, but only the first three are printed,
                // so a fill that goes wrong everywhere does not flood the log with 8000 lines.
                if (!ok && wrong++ < 3)
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << hex(after[i]);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A seed given relative to the canvas corner, so the same table holds whatever offset the layer
// has.
struct SeedCase {
    const char* name;
    int dx, dy; // from the canvas corner in the layer's coordinates
    bool accepted;
};

TEST_F(StackFill, SeedsOnTheFarEdgesCountAsOnTheCanvas)
{
    Layer* l = layer(a);
    // Canvas position is layer position plus offset, so with (3, -2) the canvas corner (0, 0) is
    // layer point (-3, 2). The offset is not zero so that mixing up the two coordinate systems
    // shows.
    l->SetOffset(3, -2);
    // The canvas corner in the layer's coordinates.
    const int x0 = -3, y0 = 2;
    // Both far edges are inclusive: x = 100 is accepted although the last pixel column is 99, and
    // 101 is refused. The near edges have no such margin, so -1 is refused.
    const SeedCase cases[] = {
        {"the corner", 0, 0, true},
        {"the right edge", kWidth, 10, true},
        {"the bottom edge", 10, kHeight, true},
        {"the far corner", kWidth, kHeight, true},
        {"past the right edge", kWidth + 1, 10, false},
        {"past the bottom edge", 10, kHeight + 1, false},
        {"before the left edge", -1, 10, false},
        {"before the top edge", 10, -1, false},
    };
    for (const SeedCase& c : cases) {
        // The paint manager's entry and the stack's own must give the same answer for the same
        // layer point.
        EXPECT_EQ(PaintCore.isPointInCanvas(x0 + c.dx, y0 + c.dy, a, m_slot), c.accepted) << c.name;
        EXPECT_EQ(m_stack->isPointInCanvas(x0 + c.dx, y0 + c.dy, a), c.accepted) << c.name;
    }
    // The solid fill takes a screen point; a refused one stores no colour.
    l->SetOffset(0, 0);
    const PaintColor green(0, 1, 0, 1);
    // The refused fill has to come first: the stored green is still 0 then, so a stored colour
    // would show. After the accepted fill it is 1 and a refusal could no longer be told apart.
    solidFill(kWidth + 1, 10, 0.0f, green);
    EXPECT_EQ(live()->GetFillColor().g, 0.0f) << "refused";
    solidFill(kWidth, 10, 0.0f, green);
    EXPECT_EQ(live()->GetFillColor().g, 1.0f) << "accepted";
}

TEST_F(StackFill, AnEmptyLayerIsFilledWhole)
{
    void* empty = add("E");
    // Only the layer itself is sampled, and its pixels are all equally empty, so the region grows
    // over the whole canvas in spite of the red box in the layer below. The handle names the layer
    // to fill.
    solidFill(40, 40, 0.2f, PaintColor(1, 0, 0, 1), empty);
    const std::vector<std::uint32_t> after = pixels(empty);
    EXPECT_EQ(std::count(after.begin(), after.end(), kRed), long(after.size()));
}

TEST_F(StackFill, GroupsAndMissingLayersAreNotFilled)
{
    void* group = addGroup("G");
    // Taken after the group is added, so a difference can only come from the two refused fills:
    // one aimed at the group, the other at a handle that names no layer.
    const StackFingerprint before = fingerprintOf(*live());
    solidFill(30, 20, 0.5f, PaintColor(0, 1, 0, 1), group);
    solidFill(30, 20, 0.5f, PaintColor(0, 1, 0, 1), reinterpret_cast<void*>(intptr_t(123456)));
    EXPECT_EQ(fingerprintOf(*live()), before);
    EXPECT_EQ(undo.list().GetRecordCount(), 0);
}

// The colour as passed to the fill, with straight alpha, and as the stack should hold it
// afterwards, with red, green and blue multiplied by alpha.
struct ColourCase {
    const char* name;
    PaintColor given;
    PaintColor stored;
};

TEST_F(StackFill, TheFillColourIsAlwaysPremultiplied)
{
    // Dark red shows the multiplication: 0.4 * 0.5 = 0.2, with alpha left at 0.5. In the last row
    // an alpha of 0.99995 becomes exactly 1; unsnapped it would be off by 0.00005, well beyond the
    // 0.000001 allowed below.
    const ColourCase cases[] = {
        {"red at half alpha", PaintColor(1, 0, 0, 0.5f), PaintColor(0.5f, 0, 0, 0.5f)},
        {"dark red at half alpha", PaintColor(0.4f, 0, 0, 0.5f), PaintColor(0.2f, 0, 0, 0.5f)},
        {"opaque", PaintColor(0.3f, 0.6f, 0.9f, 1), PaintColor(0.3f, 0.6f, 0.9f, 1)},
        {"near one snaps", PaintColor(1, 1, 1, 0.99995f), PaintColor(1, 1, 1, 1)},
    };
    for (const ColourCase& c : cases) {
        // The rows share one layer and fill over each other, which is harmless because only the
        // stored colour is compared.
        solidFill(5, 5, 0.0f, c.given);
        const PaintColor& s = live()->GetFillColor();
        EXPECT_NEAR(s.r, c.stored.r, 1e-6) << c.name;
        EXPECT_NEAR(s.g, c.stored.g, 1e-6) << c.name;
        EXPECT_NEAR(s.b, c.stored.b, 1e-6) << c.name;
        EXPECT_NEAR(s.a, c.stored.a, 1e-6) << c.name;
    }
}

// Columns of greys 0, 8, 16 ... away from the seed's white.
class MaskFill : public StackFill
{
protected:
    void SetUp() override
    {
        StackFill::SetUp();
        // The columns cover the whole canvas, so nothing of the white and red picture from the
        // base setup remains.
        for (int x = 0; x < kWidth; ++x) {
            // Grey falls by 3 per column: 255 at column 0, 225 at column 10 and 0 from column 85
            // on. Without the lower limit column 86 would give -3, which as an unsigned value
            // would spill into the other channels.
            const std::uint32_t v = std::uint32_t(std::max(0, 255 - 3 * x));
            fillBox(layer(a)->GetImage(), ilTile(x, 0, 0, 1, kHeight, 1), 0xff000000u | v << 16 | v << 8 | v);
        }
    }

    // Floods from (0, 40), in the white first column, so a larger tolerance reaches further to the
    // right. Each call uses a new mask image, so results can be compared without traces of an
    // earlier call.
    std::vector<std::uint8_t> mask(int tolerance, bool sampleComposite = false)
    {
        qo::Reference<ilSmartImage> image(new ilSmartImage(NullMaskPixel));
        PaintCore.GetFloodFillMask(0, 40, tolerance, image.get(), sampleComposite, nullptr, -1, a, m_slot);
        // The buffer starts at 0xee, neither 0 nor 255, so bytes the copy did not write cannot
        // pass for empty or full mask values.
        std::vector<std::uint8_t> bytes(size_t(kWidth) * kHeight, 0xee);
        image->getSubTile3D(0, 0, 0, kWidth, kHeight, 1, bytes.data(), 0, 0, 0, kWidth, kHeight, 1, nullptr);
        return bytes;
    }
};

// Pairs a tolerance with the one that must give an identical mask.
struct ToleranceCase {
    const char* name;
    int given;
    int actsAs;
};

TEST_F(MaskFill, TheMaskToleranceIsClampedToAByte)
{
    const ToleranceCase cases[] = {
        {"300 acts as 255", 300, 255},
        {"-5 acts as 0", -5, 0},
        {"40 stays", 40, 40},
    };
    for (const ToleranceCase& c : cases)
        EXPECT_EQ(mask(c.given), mask(c.actsAs)) << c.name;
    // Cutting 300 to its low 8 bits would leave 300 - 256 = 44, so the two masks must differ if
    // the value is really clamped to 255.
    EXPECT_NE(mask(300), mask(44)) << "not the low 8 bits";
    EXPECT_EQ(undo.list().GetRecordCount(), 0) << "the mask leaves no record";
    // The canvas as the display last showed it.
    m_stack->RedrawEntireCanvas(true, true);
    // Sampling the composite reads the displayed canvas, so the redraw must be followed by
    // fetching the update image before the masks are compared.
    m_stack->GetUpdateImage(false);
    EXPECT_EQ(mask(40, true), mask(40)) << "one opaque layer: the canvas shows it as it is";
    const std::vector<std::uint8_t> narrow = mask(0);
    // Index 40 * 100 = 4000 is the seed at (0, 40), and 4010 is column 10 of the same row, with
    // grey 225. At tolerance 0 a difference of 30 must not be fully covered.
    EXPECT_EQ(narrow[size_t(40 * kWidth)], 255) << "the seed";
    EXPECT_LT(narrow[size_t(40 * kWidth + 10)], 255) << "30 away";
}

TEST_F(StackFill, WithoutAStackTheHostIsTold)
{
    // The fake host logs a call as its name with the argument in brackets, so this text counts
    // exactly this message.
    const std::string told = std::string("PrintStatus(") + PaintManager::kNoImageLayerMessage + ")";
    solidFill(5, 5, 0.0f, PaintColor(1, 0, 0, 1));
    EXPECT_EQ(host.count(told), 0);
    // The first fill ran on a real stack and may have left a record. It is flushed so that the
    // final count of 0 speaks for the calls on slot 77 alone.
    undo.list().FlushUndoDatabase();
    PaintCore.DoSmoothFloodFill(5, 5, 0.0f, PaintColor(1, 0, 0, 1), false, nullptr, -1, a, 77);
    EXPECT_EQ(host.count(told), 1);
    qo::Reference<ilSmartImage> image(new ilSmartImage(NullMaskPixel));
    PaintCore.GetFloodFillMask(5, 5, 10, image.get(), false, nullptr, -1, a, 77);
    EXPECT_FALSE(PaintCore.isPointInCanvas(5, 5, a, 77));
    // The count rises by one for each call on the slot without a stack: the fill, the mask and the
    // point test make three.
    EXPECT_EQ(host.count(told), 3);
    EXPECT_EQ(undo.list().GetRecordCount(), 0);
}

// Reads a whole mask in the same row order as pixels(), again starting from 0xee so that unwritten
// bytes show.
std::vector<std::uint8_t> maskPixels(ilSmartImage* mask)
{
    std::vector<std::uint8_t> bytes(size_t(kWidth) * kHeight, 0xee);
    mask->getSubTile3D(0, 0, 0, kWidth, kHeight, 1, bytes.data(), 0, 0, 0, kWidth, kHeight, 1, nullptr);
    return bytes;
}

TEST_F(StackFill, TheSmoothFillsMaskIsTheFloodRegion)
{
    FillContext context;
    // The type is set before the mask is generated because the end point checked below depends on
    // it.
    context.m_fillType = FillContext::kLinear;
    PaintCore.GenerateSmoothFloodFillMask(30, 20, 0, &context, false, nullptr, -1, a, m_slot);
    ASSERT_TRUE(context.m_maskCache) << "the context holds the mask";
    EXPECT_FALSE(context.m_fillFromSelection);
    EXPECT_EQ(undo.list().GetRecordCount(), 0) << "the preview records nothing";
    const std::vector<std::uint8_t> mask = maskPixels(context.m_maskImage.get());
    // Every third pixel is enough here. Columns 57 and 60 and rows 39 and 42 still fall on both
    // sides of the far edges, and the exact box is checked through the bounds afterwards.
    for (int y = 0; y < kHeight; y += 3) {
        for (int x = 0; x < kWidth; x += 3) {
            EXPECT_EQ(mask[size_t(y) * kWidth + size_t(x)] == 255, kRedBox.contains(x, y, 0)) << x << ", " << y;
        }
    }
    EXPECT_EQ(context.m_fillBounds, kRedBox) << "the box of the region";
    EXPECT_EQ(context.m_startX, 30.0f);
    EXPECT_EQ(context.m_endX, float(kRedBox.x)) << "a linear fill starts its end at the box's left edge";
    // The end keeps the seed's row, 20, and not the box's top, which is 10; only x moves, from 30
    // to 20.
    EXPECT_EQ(context.m_endY, 20.0f);
}

TEST_F(StackFill, WithASelectionTheSmoothFillsMaskIsTheSelection)
{
    // A filled selection mask protects everything; the lasso then opens a triangle in it. The
    // corners are x, y pairs at fractional positions, which gives partly covered edges, and the
    // count passed is of points, not of floats.
    m_stack->FillSelectionMask();
    const float points[] = {10.3f, 5.6f, 70.3f, 5.6f, 40.3f, 60.6f};
    m_stack->LassoSelection(points, 3);
    FillContext context;
    PaintCore.GenerateSmoothFloodFillMask(30, 20, 0, &context, false, nullptr, -1, a, m_slot);
    ASSERT_TRUE(context.m_maskCache);
    EXPECT_TRUE(context.m_fillFromSelection);
    ilImage* selection = m_stack->GetSelectionMaskLayer()->GetImage();
    const std::vector<std::uint8_t> mask = maskPixels(context.m_maskImage.get());
    int wrong = 0;
    // The two images have opposite senses: the selection holds 255 where it protects, the fill
    // mask 255 where it fills. A selection value of 255 must therefore appear as 0 and a value of
    // 55 as 200.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            wrong += mask[size_t(y) * kWidth + size_t(x)] != 255 - (pixelAt(selection, x, y) & 0xff) ? 1 : 0;
    EXPECT_EQ(wrong, 0) << "the mask is what the selection lets through";
}

TEST_F(StackFill, CancellingDropsTheContextsMask)
{
    FillContext never;
    PaintCore.SmoothFloodFillCancel(&never, a, m_slot);
    EXPECT_FALSE(never.m_maskCache) << "also without a preview";

    FillContext context;
    PaintCore.GenerateSmoothFloodFillMask(30, 20, 0, &context, false, nullptr, -1, a, m_slot);
    ASSERT_TRUE(context.m_maskCache);
    // Slot 77 has no stack, so the call only reports to the host and the mask survives. The real
    // cancel afterwards still has something to drop.
    PaintCore.SmoothFloodFillCancel(&context, a, 77);
    EXPECT_TRUE(context.m_maskCache) << "without a stack the context stays as it is";
    EXPECT_EQ(host.count(std::string("PrintStatus(") + PaintManager::kNoImageLayerMessage + ")"), 1);
    host.clearLog();
    PaintCore.SmoothFloodFillCancel(&context, a, m_slot);
    EXPECT_FALSE(context.m_maskCache);
    EXPECT_EQ(undo.list().GetRecordCount(), 0);
}

// A smooth fill finished during a transform preview fills but leaves no
// record of its own.
TEST_F(StackFill, ASmoothFillDuringAPreviewMakesNoRecord)
{
    int indices[] = {live()->GetCurrentLayer()};
    ProxyParameters parameters;
    // Puts the stack into its transform preview for the current layer. The assertion after it
    // matters, because outside a preview the same fill does leave a record.
    PaintCore.BeginProxy(parameters, 1, indices, m_slot);
    ASSERT_TRUE(live()->InProxy());

    FillContext context;
    context.m_solidColor = 0xff00ff00u;
    PaintCore.GenerateSmoothFloodFillMask(30, 20, 0, &context, false, nullptr, -1, a, m_slot);
    // Counted after the preview began and the mask was made, so only finishing the fill could add
    // to it.
    const size_t announced = undo.ids().size();
    const std::vector<std::uint32_t> before = pixels(a, kRedBox);
    EXPECT_TRUE(PaintCore.SmoothFloodFillDone(&context, a, m_slot));
    EXPECT_FALSE(context.m_maskCache);
    EXPECT_NE(pixels(a, kRedBox), before) << "the fill ran";
    EXPECT_EQ(undo.ids().size(), announced);
    EXPECT_EQ(undo.list().GetRecordCount(), 0);
    // Ends the preview begun above, so the fixture is not torn down in the middle of it.
    PaintCore.EndProxy(m_slot);
}

// The whole layer replaced by the fill colour through the selection's
// coverage, against the reference blender.
TEST_F(StackFill, FillingThroughASelectionMatchesTheReference)
{
    // This fill serves only to store a half-transparent colour in the stack. It goes to a layer of
    // its own so that A keeps its white and red pixels for the comparison.
    solidFill(5, 5, 0.0f, PaintColor(0.2f, 0.4f, 0.8f, 0.5f), add("colour only"));
    // Index 1 is A, the lowest layer. It has to be current because FillCurrentLayer takes no
    // handle.
    m_stack->SetCurrentLayer(1, false, false, true);
    m_stack->FillSelectionMask();
    const float points[] = {10.3f, 5.6f, 70.3f, 5.6f, 40.3f, 60.6f};
    m_stack->LassoSelection(points, 3);
    ASSERT_TRUE(m_stack->ExistsSelection());
    const std::vector<std::uint32_t> before = pixels(a);
    ilImage* selection = m_stack->GetSelectionMaskLayer()->GetImage();
    m_stack->FillCurrentLayer();
    const std::vector<std::uint32_t> after = pixels(a);
    // The colour is read back from the stack, so the reference gets the premultiplied value that
    // the fill used, not the one passed in.
    std::uint32_t colour = 0;
    live()->GetFillColor().GetABGR(colour);
    int partial = 0, wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y) * kWidth + size_t(x);
            // The selection holds protection, so coverage is its complement: 255 lets the fill
            // colour replace the pixel, 0 keeps the old one, and values between mix the two.
            const std::uint8_t coverage = std::uint8_t(255 - (pixelAt(selection, x, y) & 0xff));
            partial += coverage > 0 && coverage < 255 ? 1 : 0;
            const std::uint32_t expected =
                ReferenceBlender::blendPixel(npc::eBlendReplace, colour, before[i], 1.0f, coverage);
            if (!pixelNear(after[i], expected) && wrong++ < 3)
                ADD_FAILURE() << "at " << x << ", " << y << ": " << hex(after[i]) << ", expected " << hex(expected);
        }
    }
    EXPECT_EQ(wrong, 0);
    // Without enough partly covered pixels the comparison would test only full replacement and no
    // change.
    EXPECT_GT(partial, 10) << "the lasso's soft sides are part of the check";
}

// The undo step expected of an operation: no record at all, or one whose last ID names a stroke.
enum class Record { none, stroke };

struct Operation {
    const char* name;
    Record record;
    std::function<void()> run;
};

// Runs a table of fill entries through one check of their undo behaviour. Each row starts from a
// fresh stack holding A with the two colours, B with a white box and C empty.
class FillEntries : public StackFill
{
public:
    void* c = nullptr;

    // The closures capture this, not the handles, so they read a, b and c when they run. That lets
    // the table be built once, before the loop creates the layers of each row.
    std::vector<Operation> operations()
    {
        return {
        {"solid flood fill", Record::stroke,
         [this] { solidFill(30, 20, 0.1f, PaintColor(0, 1, 0, 1)); }},
        {"solid flood fill of a layer that is not current", Record::stroke,
         [this] { solidFill(5, 5, 0.1f, PaintColor(0, 1, 0, 1), b); }},
        {"solid flood fill of an empty layer", Record::stroke,
         [this] { solidFill(30, 20, 0.1f, PaintColor(0, 1, 0, 1), c); }},
        {"solid flood fill sampling all layers", Record::stroke,
         [this] {
             // B's white box ends at column 29, so in the composite the seed at (30, 20) shows A's
             // red. The region is taken from what is visible, but the colour goes into A.
             PaintCore.DoSmoothFloodFill(30, 20, 0.0f, PaintColor(0, 1, 0, 1), true, nullptr, -1, a, m_slot);
         }},
        {"smooth fill done", Record::stroke,
         [this] {
             FillContext context;
             context.m_solidColor = 0xff00ff00u;
             PaintCore.GenerateSmoothFloodFillMask(30, 20, 0, &context, false, nullptr, -1, a, m_slot);
             // Finishing uses the mask up, so the second call has nothing to fill and returns
             // false. The row still expects exactly one record, so that call must not leave one
             // either.
             EXPECT_TRUE(PaintCore.SmoothFloodFillDone(&context, a, m_slot));
             EXPECT_FALSE(context.m_maskCache) << "the mask is dropped";
             EXPECT_FALSE(PaintCore.SmoothFloodFillDone(&context, a, m_slot)) << "no mask, no second fill";
         }},
        {"smooth fill done on a layer that is not current", Record::stroke,
         [this] {
             FillContext context;
             context.m_solidColor = 0xff00ff00u;
             PaintCore.GenerateSmoothFloodFillMask(5, 5, 0, &context, false, nullptr, -1, b, m_slot);
             EXPECT_TRUE(PaintCore.SmoothFloodFillDone(&context, b, m_slot));
         }},
        {"smooth fill applied without a record", Record::none,
         [this] {
             FillContext context;
             context.m_solidColor = 0xff00ff00u;
             PaintCore.GenerateSmoothFloodFillMask(30, 20, 0, &context, false, nullptr, -1, a, m_slot);
             // This overload takes the context with its mask and fills at once. Unlike
             // SmoothFloodFillDone it records nothing and keeps the mask.
             EXPECT_TRUE(PaintCore.DoSmoothFloodFill(context, a, m_slot));
             EXPECT_TRUE(context.m_maskCache) << "the mask stays";
         }},
        {"flood-fill mask", Record::none,
         [this] {
             qo::Reference<ilSmartImage> image(new ilSmartImage(NullMaskPixel));
             PaintCore.GetFloodFillMask(30, 20, 10, image.get(), false, nullptr, -1, a, m_slot);
         }},
        };
    }
};

// Each fill entry is one undo step of its kind (or none); undo by id gives
// the stack back as it was, redo as the fill left it.
TEST_F(FillEntries, EachIsOneUndoStepOfItsKind)
{
    const std::vector<Operation> rows = operations();
    for (const Operation& row : rows) {
        SCOPED_TRACE(row.name);
        undo.list().FlushUndoDatabase();
        PaintCore.ResetForTests();
        // Gives the row new layers; B and C are then added by hand because only this test needs
        // them.
        SetUp();
        // Above A, which stays current: B with a white box, C empty.
        b = add("B");
        fillBox(layer(b)->GetImage(), ilTile(0, 0, 0, 30, 30, 1), kWhite);
        c = add("C");
        m_stack->SetCurrentLayer(1, false, false, true);
        const StackFingerprint before = fingerprintOf(*live());
        // Taken after the layers are built, so steps announced during the setup do not count
        // against the row.
        const size_t announced = undo.ids().size();
        row.run();
        const StackFingerprint after = fingerprintOf(*live());
        if (row.record == Record::none) {
            EXPECT_EQ(undo.ids().size(), announced);
            // The row is recognised by its name, so the text here must stay the same as in
            // operations(). The other row without a record only writes to a mask image of its own.
            if (std::string(row.name) == "smooth fill applied without a record") {
                EXPECT_NE(after, before) << "the fill ran";
            }
            EXPECT_EQ(undo.list().GetRecordCount(), 0);
            continue;
        }
        // These two assertions stop the test on failure, because the lines below read record 0 and
        // undo the last announced id.
        ASSERT_EQ(undo.ids().size(), announced + 1);
        ASSERT_EQ(undo.list().GetRecordCount(), 1);
        EXPECT_NE(after, before);
        const PntUndoOper* record = undo.list().GetRecord(0);
        // A record can carry several IDs; the last one tells its kind.
        EXPECT_STREQ(record->ID(record->IDCount() - 1), "ZuzStroke");
        const unsigned int id = undo.lastID();
        bool redrawLater = false;
        EXPECT_TRUE(undo.list().Undo(id, &redrawLater));
        // The fingerprint covers the stack as a whole, so a fill that also changed another layer
        // or the current layer without undoing it would show here.
        EXPECT_EQ(fingerprintOf(*live()), before) << "undo";
        EXPECT_TRUE(undo.list().Redo(id, &redrawLater));
        EXPECT_EQ(fingerprintOf(*live()), after) << "redo";
    }
}

} // namespace
