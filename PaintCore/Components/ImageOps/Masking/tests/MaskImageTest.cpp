/*
 * Checks how a selection mask combines coverage, moves, inverts and reports its state, and how the
 * manager handles the temporary outline. Most tests run on a 300 x 200 canvas and probe single
 * pixels on both sides of an expected edge. MaskImage objects are made fresh where possible, but
 * the manager is one instance for the whole process. Tests that use it therefore put its mask,
 * outlines, cached image and flags back, since others rely on finding them empty or false.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MaskImage.h"
#include "MaskImageManager.h"
#include "MaskTestSupport.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

class MaskOps : public CanvasFixture
{
protected:
    // Each test gets its canvas before its body runs; inversion, maskAll() and imageTile() depend
    // on its bounds.
    void SetUp() override { makeCanvas(kWidth, kHeight); }

    // A coverage image of value over box.
    static qo::Reference<ilSmartImage> coverage(const ilTile& box, uint8_t value)
    {
        // Callers pass the result on with get(); the temporary reference lives until the end of
        // that full expression, so the image outlasts the call.
        qo::Reference<ilSmartImage> image = emptyMask();
        fillMask(image.get(), box, value);
        return image;
    }
};

struct Probe
{
    int x, y;
    uint8_t value;
};

// The steps run on a new mask, after which the probes are read from its image. Steps may hold
// expectations of their own.
struct CombineCase
{
    const char* name;
    std::function<void(MaskImage&)> steps;
    std::vector<Probe> probes;
};

TEST_F(MaskOps, CombiningTable)
{
    // left covers x 10 to 49 and right x 30 to 69, so they overlap in x 30 to 49. A probe at x =
    // 35 sees both boxes, x = 15 just the first and x = 65 just the second.
    const ilTile left(10, 10, 0, 40, 40, 1);
    const ilTile right(30, 10, 0, 40, 40, 1);
    const std::vector<CombineCase> cases = {
        {"add saturates", [&](MaskImage& m) {
             // In the overlap 100 + 200 exceeds the range and stops at 255 instead of wrapping.
             m.applyImage(coverage(left, 100).get(), MaskImage::Add);
             m.applyImage(coverage(right, 200).get(), MaskImage::Add);
         },
         {{15, 20, 100}, {35, 20, 255}, {65, 20, 200}, {5, 5, 0}}},
        {"add of soft values sums them", [&](MaskImage& m) {
             m.applyImage(coverage(left, 100).get(), MaskImage::Add);
             m.applyImage(coverage(right, 50).get(), MaskImage::Add);
         },
         {{35, 20, 150}}},
        {"subtract of a full box clears that box", [&](MaskImage& m) {
             // The probe (69, 49) is the last pixel of the subtracted box. Those at x = 75 and y =
             // 60 lie past it and keep 180.
             m.applyImage(coverage(ilTile(0, 0, 0, 100, 100, 1), 180).get(), MaskImage::Add);
             m.applyImage(coverage(right, 255).get(), MaskImage::Subtract);
         },
         {{35, 20, 0}, {69, 49, 0}, {15, 20, 180}, {75, 20, 180}, {35, 60, 180}}},
        {"subtract of a soft box scales", [&](MaskImage& m) {
             // 200 x (1 - 128 / 255) is 99.6, stored as 100.
             m.applyImage(coverage(left, 200).get(), MaskImage::Add);
             m.applyImage(coverage(right, 128).get(), MaskImage::Subtract);
         },
         {{35, 20, 100}, {15, 20, 200}}},
        {"replace clears first", [&](MaskImage& m) {
             // The two boxes do not touch, so the 0 at (15, 20) can come from the clearing alone.
             m.applyImage(coverage(left, 255).get(), MaskImage::Add);
             m.applyImage(coverage(ilTile(100, 100, 0, 10, 10, 1), 90).get(), MaskImage::Replace);
         },
         {{15, 20, 0}, {105, 105, 90}, {99, 99, 0}}},
        {"an unknown type bakes the offset and copies nothing", [&](MaskImage& m) {
             // The enum has a fixed underlying type, so 7 is a valid value that matches no
             // enumerator. The old box moves from x 10 to 49 to x 11 to 50, and the new box leaves
             // no trace.
             m.applyImage(coverage(left, 255).get(), MaskImage::Add);
             m.setOffset(1, 0);
             m.applyImage(coverage(ilTile(100, 100, 0, 10, 10, 1), 90).get(), MaskImage::EType(7));
             int x = 9, y = 9;
             m.getOffset(x, y);
             EXPECT_EQ(x, 0);
             EXPECT_EQ(y, 0);
         },
         {{10, 20, 0}, {11, 20, 255}, {50, 20, 255}, {105, 105, 0}}},
        {"a combination bakes the offset first", [&](MaskImage& m) {
             // The first box moves to x 30 to 69 before the second is added at x 10 to 49, so the
             // sum of 200 appears in x 30 to 49. Blending before moving would put it elsewhere.
             m.applyImage(coverage(left, 100).get(), MaskImage::Add);
             m.setOffset(20, 0);
             m.applyImage(coverage(left, 100).get(), MaskImage::Add);
         },
         {{15, 20, 100}, {35, 20, 200}, {65, 20, 100}}},
    };
    for (const CombineCase& test : cases) {
        MaskImage mask;
        test.steps(mask);
        EXPECT_TRUE(mask.modified()) << test.name;
        EXPECT_FALSE(mask.isSelectedAll()) << test.name;
        qo::Reference<ilSmartImage> image = mask.getZUZImage();
        // The values are cast to int so that a failure prints numbers and not characters.
        for (const Probe& p : test.probes)
            EXPECT_EQ(int(maskAt(image.get(), p.x, p.y)), int(p.value)) << test.name << " at " << p.x << "," << p.y;
    }
}

TEST_F(MaskOps, InvertBakesTheOffsetAndDropsWhatLeavesTheCanvas)
{
    MaskImage mask;
    // This box ends at the right canvas edge. The offset of 5 pushes half of it out, to x 300 to
    // 304, while x 295 to 299 stays inside and inverts to 0.
    mask.applyImage(coverage(ilTile(kWidth - 10, 50, 0, 10, 10, 1), 255).get(), MaskImage::Add);
    // The soft box moves from x 20 to 29 to x 25 to 34, and its 60 becomes 195.
    mask.applyImage(coverage(ilTile(20, 50, 0, 10, 10, 1), 60).get(), MaskImage::Add);
    mask.setOffset(5, 0);
    mask.invert();
    qo::Reference<ilSmartImage> image = mask.getZUZImage();
    EXPECT_EQ(maskAt(image.get(), 24, 55), 255) << "left of the moved soft box";
    EXPECT_EQ(maskAt(image.get(), 25, 55), 255 - 60) << "the soft box moved 5 right";
    EXPECT_EQ(maskAt(image.get(), 34, 55), 255 - 60);
    EXPECT_EQ(maskAt(image.get(), kWidth - 6, 55), 255);
    EXPECT_EQ(maskAt(image.get(), kWidth - 5, 55), 0) << "the full box, moved";
    EXPECT_EQ(maskAt(image.get(), kWidth - 1, 55), 0);
    EXPECT_EQ(maskAt(image.get(), kWidth + 2, 55), 0) << "what left the canvas is gone";
    EXPECT_EQ(maskAt(image.get(), 0, 0), 255) << "untouched canvas becomes selected";
    EXPECT_EQ(maskAt(image.get(), -1, 0), 0) << "beyond the canvas stays unselected";
    EXPECT_EQ(maskAt(image.get(), 0, kHeight), 0);
    // Starts from nonzero values, so that the zeros below must have been written by getOffset().
    int x = 1, y = 1;
    mask.getOffset(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    // Now 255 - 195 gives 60 again. The coverage pushed off the canvas is not brought back.
    mask.invert();
    EXPECT_EQ(maskAt(mask.getZUZImage().get(), 25, 55), 60) << "inverting twice restores the canvas";
    EXPECT_EQ(maskAt(mask.getZUZImage().get(), 0, 0), 0);
}

TEST_F(MaskOps, EmptinessAndTheSelectionFollowTheContent)
{
    MaskImageManager* manager = MaskImageManager::instance();
    // This mask outlives the test. The checks marked "new" hold as long as no earlier test has
    // left coverage or an outline in the manager.
    MaskImage* mask = manager->paintCoreSelectionMaskImage();
    EXPECT_EQ(mask, manager->paintCoreSelectionMaskImage()) << "one selection mask";
    EXPECT_TRUE(mask->isEmpty()) << "new";
    EXPECT_FALSE(manager->hasSelection()) << "new";
    mask->maskAll();
    EXPECT_FALSE(mask->isEmpty()) << "after maskAll";
    EXPECT_TRUE(manager->hasSelection()) << "after maskAll";
    EXPECT_EQ(mask->imageTile(), ilTile(0, 0, 0, kWidth, kHeight, 1));
    // The pages may still be there after clear(); isEmpty() has to drop them before it can answer.
    mask->clear();
    EXPECT_TRUE(mask->isEmpty()) << "after clear";
    EXPECT_FALSE(manager->hasSelection()) << "a deselected mask is no selection";

    // The box covers -50 to -31 in both directions. The mask therefore has content, but its bounds
    // do not meet the canvas.
    mask->applyImage(coverage(ilTile(-50, -50, 0, 20, 20, 1), 255).get(), MaskImage::Add);
    EXPECT_FALSE(mask->isEmpty()) << "coverage outside the canvas";
    EXPECT_FALSE(manager->hasSelection()) << "only coverage inside the canvas counts";

    MaskImageManager::Points2D outline;
    // Six floats make three points, so count has to be set to match. The outline owns its array
    // and can be moved into the list but not copied.
    outline.points.reset(new float[6]{1, 1, 5, 1, 5, 5});
    outline.count = 3;
    manager->getTempMaskingBoundaryPoints().push_back(std::move(outline));
    EXPECT_TRUE(manager->hasSelection()) << "a temporary outline";
    manager->clearTempMaskingBoundaryPoints();
    EXPECT_FALSE(manager->hasSelection());
    // Removes the coverage outside the canvas, which would otherwise stay in the shared mask.
    mask->clear();
}

struct FlagCase
{
    const char* name;
    std::function<void(MaskImage&)> change;
};

TEST_F(MaskOps, AnyChangeEndsSelectAll)
{
    // Each edge starts where the one before it ends, and the last returns to (10, 10).
    qo::vector<Masking::SequencePoint> triangle = {{10, 10, 20, 0}, {30, 10, -10, 20}, {20, 30, -10, -20}};
    const std::vector<FlagCase> cases = {
        {"setOffset", [](MaskImage& m) { m.setOffset(3, 4); }},
        {"clear", [](MaskImage& m) { m.clear(); }},
        {"clearImage", [](MaskImage& m) { m.clearImage(); }},
        {"invert", [](MaskImage& m) { m.invert(); }},
        {"applyImage", [](MaskImage& m) { m.applyImage(coverage(ilTile(0, 0, 0, 4, 4, 1), 9).get(), MaskImage::Add); }},
        {"applySequence", [&](MaskImage& m) { m.applySequence(triangle, MaskImage::Add, true); }},
        {"setZUZImage", [](MaskImage& m) { m.setZUZImage(emptyMask().get()); }},
    };
    for (const FlagCase& test : cases) {
        MaskImage mask;
        mask.maskAll();
        ASSERT_TRUE(mask.isSelectedAll()) << test.name;
        // maskAll() has raised the flag itself; lowering it here makes the later check prove that
        // the change under test raised it.
        mask.clearModified();
        test.change(mask);
        EXPECT_FALSE(mask.isSelectedAll()) << test.name;
        EXPECT_TRUE(mask.modified()) << test.name;
    }

    MaskImage mask;
    mask.maskAll();
    mask.clearModified();
    mask.resetOffset();
    EXPECT_FALSE(mask.modified()) << "resetOffset at (0, 0) changes nothing";
    EXPECT_TRUE(mask.isSelectedAll());
    mask.setOffset(2, 0);
    // setOffset() has marked the mask modified, so the flag is lowered to show that moving the
    // pixels raises it again.
    mask.clearModified();
    mask.resetOffset();
    EXPECT_TRUE(mask.modified()) << "resetOffset that moves pixels";
    // The canvas columns 0 to 299 now stand at 2 to 301, so column 1 is bare and column 301 holds
    // coverage.
    EXPECT_EQ(maskAt(mask.getZUZImage().get(), 1, 5), 0);
    EXPECT_EQ(maskAt(mask.getZUZImage().get(), 2, 5), 255);
    EXPECT_EQ(maskAt(mask.getZUZImage().get(), kWidth + 1, 5), 255) << "moving keeps what leaves the canvas";
}

TEST_F(MaskOps, PolygonsAreFilledAndSoftened)
{
    // A thin wedge, so that softening has long stair steps to smooth.
    qo::vector<Masking::SequencePoint> wedge = {{10, 10, 100, 0}, {110, 10, 0, 20}, {110, 30, -100, -20}};
    MaskImage hard, soft;
    hard.applySequence(wedge, MaskImage::Replace, false);
    soft.applySequence(wedge, MaskImage::Replace, true);
    // Encloses the wedge with room to spare, so coverage added around its outline is compared too.
    const ilTile box(0, 0, 0, 128, 40, 1);
    const std::vector<uint8_t> h = maskBytes(hard.getZUZImage().get(), box);
    const std::vector<uint8_t> s = maskBytes(soft.getZUZImage().get(), box);
    int hardSoftValues = 0, softValues = 0;
    for (size_t i = 0; i < h.size(); ++i) {
        hardSoftValues += h[i] != 0 && h[i] != 255;
        softValues += s[i] != 0 && s[i] != 255;
        // Both arrays cover the same box, so index i is the same pixel in each.
        EXPECT_GE(s[i], h[i]) << "softening only adds coverage at " << i;
    }
    EXPECT_EQ(hardSoftValues, 0);
    EXPECT_GT(softValues, 20);
    EXPECT_EQ(maskAt(hard.getZUZImage().get(), 10, 10), 255);
    EXPECT_EQ(maskAt(hard.getZUZImage().get(), 109, 29), 255);

    MaskImage both;
    qo::vector<qo::vector<Masking::SequencePoint>> two = {
        {{0, 0, 5, 0}, {5, 0, 0, 5}, {5, 5, -5, 0}, {0, 5, 0, -5}},
        {{50, 50, 5, 0}, {55, 50, 0, 5}, {55, 55, -5, 0}, {50, 55, 0, -5}}};
    both.applyBoundaries(two, MaskImage::Add, false);
    EXPECT_EQ(maskAt(both.getZUZImage().get(), 2, 2), 255);
    EXPECT_EQ(maskAt(both.getZUZImage().get(), 52, 52), 255);
    // The flag is lowered after the two squares were added, so the empty list below would have to
    // raise it by itself.
    both.clearModified();
    both.applyBoundaries({}, MaskImage::Add, false);
    EXPECT_FALSE(both.modified()) << "an empty list changes nothing";
}

MaskImageManager::Points2D outlineOf(const std::vector<float>& xy)
{
    MaskImageManager::Points2D outline;
    // Two floats make one point: {1, 1, 9, 9} gives a count of 2, too few for a polygon.
    outline.count = int(xy.size() / 2);
    outline.points.reset(new float[xy.size()]);
    std::copy(xy.begin(), xy.end(), outline.points.get());
    return outline;
}

TEST_F(MaskOps, TemporaryOutline)
{
    MaskImageManager* manager = MaskImageManager::instance();
    manager->clearTempMaskingBoundaryPoints();
    EXPECT_EQ(manager->getTempMaskingBoundary(), ilTile());
    // Needs an empty image cache as well as no outlines, because a cached image is returned before
    // the outlines are looked at.
    EXPECT_TRUE(manager->getTempMaskingImage().isNull());

    manager->getTempMaskingBoundaryPoints().push_back(outlineOf({1, 1, 9, 9}));
    // A valid second outline does not help the box, which depends on the first having three
    // points; the polygon list still takes it.
    manager->getTempMaskingBoundaryPoints().push_back(outlineOf({0, 0, 50, 0, 50, 50, 0, 50}));
    EXPECT_EQ(manager->getTempMaskingBoundary(), ilTile()) << "a first outline of 2 points";
    qo::vector<qo::vector<Masking::SequencePoint>> polygons;
    manager->getTempSequenceBoundaries(polygons);
    EXPECT_EQ(polygons.size(), 1) << "outlines of fewer than 3 points are skipped";
    manager->clearTempMaskingBoundaryPoints();

    manager->getTempMaskingBoundaryPoints().push_back(outlineOf({10.4f, 20.6f, 30.5f, 20, -3.5f, 40.2f}));
    manager->getTempMaskingBoundaryPoints().push_back(outlineOf({5, 5, 60, 5, 60, 7}));
    // The rounded points span x -4 to 60 and y 5 to 40 over both outlines, hence 64 and 35. The
    // depth keeps its default of 0.
    EXPECT_EQ(manager->getTempMaskingBoundary(), ilTile(-4, 5, 0, 64, 35, 0));
    // getTempSequenceBoundaries() appends, so the polygon of the earlier call has to go first.
    polygons.clear();
    manager->getTempSequenceBoundaries(polygons);
    ASSERT_EQ(polygons.size(), 2);
    ASSERT_EQ(polygons[0].size(), 3);
    // The points round to (10, 21), (31, 20) and (-4, 40). The third edge leads back to the first
    // point: 10 - (-4) = 14 and 21 - 40 = -19.
    const Masking::SequencePoint expected[3] = {{10, 21, 21, -1}, {31, 20, -35, 20}, {-4, 40, 14, -19}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(polygons[0][i].x, expected[i].x) << "edge " << i;
        EXPECT_EQ(polygons[0][i].y, expected[i].y) << "edge " << i;
        EXPECT_EQ(polygons[0][i].dx, expected[i].dx) << "edge " << i;
        EXPECT_EQ(polygons[0][i].dy, expected[i].dy) << "edge " << i;
    }
    manager->clearTempMaskingBoundaryPoints();

    manager->getTempMaskingBoundaryPoints().push_back(outlineOf({20, 20, 60, 20, 60, 60, 20, 60}));
    qo::Reference<ilSmartImage> image = manager->getTempMaskingImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.get(), manager->getTempMaskingImage().get()) << "made once";
    EXPECT_EQ(maskAt(image.get(), 40, 40), 255);
    EXPECT_EQ(maskAt(image.get(), 10, 10), 0);
    // Both calls are needed: with the outlines gone but the image kept, the next request would
    // still return the old image.
    manager->clearTempMaskingImage();
    manager->clearTempMaskingBoundaryPoints();
    EXPECT_TRUE(manager->getTempMaskingImage().isNull());
}

TEST(MaskImageManagerFlags, StartFalseAndHoldWhatIsSet)
{
    MaskImageManager* manager = MaskImageManager::instance();
    // The initial values can be seen just once per process, so this relies on other tests leaving
    // the flags alone.
    EXPECT_FALSE(manager->needSyncMaskImageFromPaintCore());
    EXPECT_FALSE(manager->needKeepTempMask());
    EXPECT_FALSE(manager->isUsingTempMask());
    manager->setNeedSyncMaskImageFromPaintCore(true);
    manager->setKeepTempMask(true);
    manager->setUsingTempMask(true);
    EXPECT_TRUE(manager->needSyncMaskImageFromPaintCore());
    EXPECT_TRUE(manager->needKeepTempMask());
    EXPECT_TRUE(manager->isUsingTempMask());
    // Back to the starting state for whatever uses the shared manager next.
    manager->setNeedSyncMaskImageFromPaintCore(false);
    manager->setKeepTempMask(false);
    manager->setUsingTempMask(false);
}

} // namespace
