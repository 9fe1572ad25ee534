/*
 * Checks how ImagePaintObj builds its list of reduced images, which entry image() picks from it,
 * and when observers are told. Blank in-memory images suffice, since the tests look at sizes,
 * entry counts and object identity, not at pixels. The tables give the expected results, and
 * SCOPED_TRACE names the failing row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImagePaintObj.h"
#include "ilConstImg.h"
#include "ilVQMemoryImg.h"

namespace {

qo::Reference<ilImage> makeImage(int w, int h)
{
    return qo::Reference<ilImage>(new ilVQMemoryImg(ilSize(w, h, 1, 4), ilUChar, ilInterleaved));
}

// Counts the notices of the object it watches.
struct CountingObserver : Observer
{
    void update(Observable*) override { ++notices; }
    int notices = 0;
};

std::string sizes(const ImagePaintObj& obj)
{
    std::string out;
    for (const qo::Reference<ilImage>& image : obj.images())
        out += std::to_string(image->getWidth()) + "x" + std::to_string(image->getHeight()) + " ";
    return out;
}

} // namespace

TEST(ImagePaintObj, ReducedLevels)
{
    // With m = levels - j, a level adds 2 * (1 + 2 * (m - 1)) = 4m - 2 entries, so five levels
    // give 18 + 14 + 10 + 6 + 2 = 50. The 2 x 40 image has one level with m = 1: itself and its
    // diagonal reduction.
    struct Case { const char* name; int w; int h; int levels; int entries; };
    const Case cases[] = {
        // Level j holds the image, its two squished copies m - 1 times, the
        // diagonal reduction and its squished copies m - 1 times (m = levels - j).
        {"64 x 64: five levels 64 .. 4", 64, 64, 5, 50},
        {"shorter side 2: one level", 2, 40, 1, 2},
        {"shorter side 1, longer 2", 1, 2, 1, 2},
        {"2048 x 2048 is kept only at full size", 2048, 2048, 0, 1},
        {"1025 wide", 1025, 2000, 0, 1},
        {"1 x 1 is kept only at full size", 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qo::Reference<ilImage> image = makeImage(c.w, c.h);
        const qo::Reference<ImagePaintObj> obj(new ImagePaintObj(image.get(), true));
        SCOPED_TRACE(sizes(*obj));
        ASSERT_EQ(obj->images().size(), c.entries);
        EXPECT_EQ(obj->images()[0].get(), image.get());
        // The plain reductions, one per level, halve the size each time.
        int level = 0;
        // One pass is enough because the levels are stored from large to small: each match moves
        // on to the next halved size. An image kept only at full size still matches once, hence
        // the 1 expected for zero levels.
        for (const qo::Reference<ilImage>& entry : obj->images())
            if (entry->getWidth() == (c.w >> level) && entry->getHeight() == (c.h >> level))
                ++level;
        EXPECT_EQ(level, c.levels > 0 ? c.levels : 1);
    }
}

TEST(ImagePaintObj, PicksTheSmallestLargeEnough)
{
    const qo::Reference<ilImage> image = makeImage(64, 64);
    const qo::Reference<ImagePaintObj> obj(new ImagePaintObj(image.get(), true));
    struct Case { const char* name; int w; int h; int expectW; int expectH; };
    // image() searches from the end of the list. For (20, 20) it passes the levels of 4, 8 and 16,
    // then 23x11 and 23x16, which are too low, and stops at 23x23, as 32 * 0.7071 = 22.6 is
    // rounded.
    const Case cases[] = {
        {"(0, 0) is the full image", 0, 0, 64, 64},
        {"larger than the image gives the full image", 100, 100, 64, 64},
        {"exactly a level", 16, 16, 16, 16},
        {"between levels: the diagonal reduction of 32", 20, 20, 23, 23},
        {"squished to half", 16, 8, 16, 8},
        {"small: the last diagonal reduction", 1, 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qo::Reference<ilImage> picked = obj->image(c.w, c.h);
        ASSERT_TRUE(picked);
        EXPECT_EQ(picked->getWidth(), c.expectW);
        EXPECT_EQ(picked->getHeight(), c.expectH);
    }
}

TEST(ImagePaintObj, ChangesAreNotified)
{
    const qo::Reference<ilImage> a = makeImage(8, 8), b = makeImage(4, 4);
    const qo::Reference<ImagePaintObj> obj(new ImagePaintObj(nullptr, true));
    // Attached after construction, so the constructor's own notice is not counted.
    CountingObserver observer;
    obj->attach(&observer);
    EXPECT_TRUE(obj->images().empty());
    EXPECT_TRUE(obj->image(0, 0).isNull());

    // The steps build on each other, and notices is the running total rather than the count for
    // one step. The 8 x 8 image has two levels, 6 + 2 = 8 entries; the 4 x 4 image has one, 2
    // entries.
    struct Step { const char* name; ilImage* image; bool single; int notices; int entries; };
    const Step steps[] = {
        {"null into an empty list: nothing", nullptr, false, 0, 0},
        {"an image", a.get(), false, 1, 8},
        {"the same image again: nothing", a.get(), false, 1, 8},
        {"another image", b.get(), false, 2, 2},
        {"null clears without a notice", nullptr, false, 2, 0},
        {"single image", a.get(), true, 3, 1},
        {"single null clears without a notice", nullptr, true, 3, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.single)
            obj->set_singleImage(s.image);
        else
            obj->set_image(s.image);
        EXPECT_EQ(observer.notices, s.notices);
        EXPECT_EQ(obj->images().size(), s.entries);
    }
    // The observer is declared after obj and so destroyed before it; it must not stay attached.
    obj->detach(&observer);
}

TEST(ImagePaintObj, ImageHeldOnlyByTheListSurvivesBeingSetAgain)
{
    // The temporary reference from makeImage() ends with this statement, which leaves the list as
    // the only owner. Setting the same image again clears that list first, so the setter has to
    // hold its own reference meanwhile.
    const qo::Reference<ImagePaintObj> obj(new ImagePaintObj(makeImage(8, 8).get(), false));
    ASSERT_EQ(obj->images().size(), 1);
    ilImage* only = obj->images()[0].get();
    obj->set_singleImage(only);
    ASSERT_EQ(obj->images().size(), 1);
    EXPECT_EQ(obj->images()[0]->getWidth(), 8);
}
