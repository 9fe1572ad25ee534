// Several 4096 x 4096 images under random writes, fills, copies and merges at
// the 32 MiB budget, checked pixel for pixel against plain arrays; with the
// memory manager on and off.  DEVURO_SMART_STRESS_ROUNDS sets the number of
// operations (default 150).

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "PCoreMemMgr.h"
#include "PCoreMemSetup.h"
#include "SmartTestSupport.h"

namespace {

// A side is 32 pages of 128 pixels, so an image whose pixels all take memory, at four bytes each,
// needs 64 MiB, and the three together 192 MiB.
constexpr int kSide = 4096;
constexpr int kImages = 3;

// Text that is not a number comes out of atoi as 0, so an unset, unreadable, zero or negative
// setting falls back to 150.
int rounds()
{
    const char* text = std::getenv("DEVURO_SMART_STRESS_ROUNDS");
    const int asked = text ? std::atoi(text) : 0;
    return asked > 0 ? asked : 150;
}

// The expected pixels of one image: everything outside is the fill, 0.
struct Model {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kSide) * kSide, 0);
    // There is no range check here: callers must stay inside the 4096 square, which the boxes
    // drawn by Stress::box do.
    uint32_t& at(int x, int y) { return pixels[size_t(y) * kSide + size_t(x)]; }
};

struct Box {
    int x, y, w, h;
    ilTile tile() const { return ilTile(x, y, 0, w, h, 1); }
};

class Stress {
public:
    explicit Stress(unsigned seed) : m_random(seed) {}

    // Gives 0 to n - 1. n must be at least 1, since the remainder by zero is undefined; callers
    // add 1 to a span that may be 0.
    int below(int n) { return int(m_random() % unsigned(n)); }

    // A box inside the image; now and then snapped to whole pages.
    Box box(int maxSide)
    {
        // A braced list is evaluated from left to right, so the width is drawn before the height.
        // maxSide must not exceed kSide, or no position would be left below.
        Box b{0, 0, 1 + below(maxSide), 1 + below(maxSide)};
        if (below(4) == 0) {
            // Rounding up keeps the side a multiple of 128: 300 becomes 384. There are then (4096
            // - 384) / 128 + 1 = 30 page positions, the last at 3712, where the box ends exactly
            // at 4096.
            b.w = ((b.w + 127) / 128) * 128;
            b.h = ((b.h + 127) / 128) * 128;
            b.x = below((kSide - b.w) / 128 + 1) * 128;
            b.y = below((kSide - b.h) / 128 + 1) * 128;
        } else {
            b.x = below(kSide - b.w + 1);
            b.y = below(kSide - b.h + 1);
        }
        return b;
    }

    uint32_t value()
    {
        // Often the fill, so that pages go solid and return their memory.
        return below(5) == 0 ? 0u : (0xff000000u | (m_random() & 0x00ffffffu));
    }

    std::mt19937& random() { return m_random; }

private:
    std::mt19937 m_random;
};

// A failed assertion leaves only this helper, with the model already changed. The caller goes on
// until the test's loop looks at HasFailure.
void write(ilSmartImage* image, Model& model, Stress& stress)
{
    const Box b = stress.box(300);
    std::vector<uint32_t> pixels(size_t(b.w) * size_t(b.h));
    const uint32_t base = stress.random()();
    for (int j = 0; j < b.h; ++j)
        for (int i = 0; i < b.w; ++i) {
            const uint32_t pixel = 0xff000000u | ((base + uint32_t(i) * 977u + uint32_t(j) * 7919u) & 0xffffffu);
            pixels[size_t(j) * size_t(b.w) + size_t(i)] = pixel;
            model.at(b.x + i, b.y + j) = pixel;
        }
    ASSERT_EQ(writePixels(image, b.tile(), pixels), ilOKAY);
}

void fill(ilSmartImage* image, Model& model, Stress& stress)
{
    const Box b = stress.box(700);
    const uint32_t value = stress.value();
    const bool excluding = stress.below(3) == 0;
    // The exclusion is the middle half of the box: with x = 100 and w = 8, columns 102 to 105 keep
    // their pixels. A box one pixel wide gives a width of 0, and the model then excludes nothing.
    const Box e = excluding ? Box{b.x + b.w / 4, b.y + b.h / 4, b.w / 2, b.h / 2} : Box{0, 0, 0, 0};
    const ilTile exclude = e.tile();
    ASSERT_EQ(image->fillTile3D(b.x, b.y, 0, b.w, b.h, 1, &value, nullptr, excluding ? &exclude : nullptr), ilOKAY);
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x)
            if (!(x >= e.x && x < e.x + e.w && y >= e.y && y < e.y + e.h))
                model.at(x, y) = value;
}

void copy(ilSmartImage* target, Model& targetModel, ilSmartImage* source, const Model& sourceModel,
          Stress& stress)
{
    Box to = stress.box(600);
    // Page-aligned offsets share pages; others copy pixels.
    const bool aligned = stress.below(2) == 0;
    // Moving left by at most to.x / 128 pages and right by at most the pages free on the right
    // keeps the source inside the image. For to.x = 300 and w = 500 the range is 44 to 3500, at a
    // multiple of 128 from 300.
    int sx = aligned ? to.x - 128 * stress.below(to.x / 128 + 1) + 128 * stress.below((kSide - to.x - to.w) / 128 + 1)
                     : stress.below(kSide - to.w + 1);
    int sy = aligned ? to.y - 128 * stress.below(to.y / 128 + 1) + 128 * stress.below((kSide - to.y - to.h) / 128 + 1)
                     : stress.below(kSide - to.h + 1);
    // The last argument, 1, brings pixels from the other image into this one; 0 would send them
    // the other way.
    ASSERT_EQ(target->copyTile3D(to.x, to.y, 0, to.w, to.h, 1, source, sx, sy, 0, nullptr, 1), ilOKAY);
    Model& m = targetModel;
    for (int j = 0; j < to.h; ++j)
        for (int i = 0; i < to.w; ++i)
            m.at(to.x + i, to.y + j) = const_cast<Model&>(sourceModel).at(sx + i, sy + j);
}

void expectBox(ilSmartImage* image, Model& model, const Box& b, const char* when)
{
    const std::vector<uint32_t> pixels = readPixels(image, b.tile());
    for (int j = 0; j < b.h; ++j)
        for (int i = 0; i < b.w; ++i)
            if (pixels[size_t(j) * size_t(b.w) + size_t(i)] != model.at(b.x + i, b.y + j)) {
                // One report per box is enough; going on could print a message for each of
                // millions of pixels.
                ADD_FAILURE() << when << ": pixel (" << b.x + i << ", " << b.y + j << ") is " << std::hex
                              << pixels[size_t(j) * size_t(b.w) + size_t(i)] << ", expected "
                              << model.at(b.x + i, b.y + j);
                return;
            }
}

// A child over image: written, checked, and merged back.
void merge(ilSmartImage* image, Model& model, Stress& stress)
{
    SmartImageRef child = seededImage(image);
    // The child has a model of its own, so that its writes can be told from the seed's pixels
    // until the merge. Only after the merge does its model replace the seed's.
    Model childModel = model;
    for (int k = 0; k < 4; ++k) {
        write(child.get(), childModel, stress);
        if (k == 2)
            fill(child.get(), childModel, stress);
    }
    expectBox(child.get(), childModel, stress.box(1000), "child");
    expectBox(image, model, stress.box(1000), "seed under a child");
    ASSERT_EQ(child->MergeChangesIntoSeed(), ilOKAY);
    model = std::move(childModel);
}

PCoreMemSetup managerLadder()
{
    return ladderOf({8, 4, 4, 4, 4, 2, 2, 2}, 1, 32);
}

class SmartImageStress : public ManagerOffOrOnFixture {
protected:
    SmartImageStress() : ManagerOffOrOnFixture(&managerLadder) {}
};

TEST_P(SmartImageStress, RandomWorkMatchesPlainArrays)
{
    Stress stress(GetParam() ? 7u : 11u);
    std::vector<SmartImageRef> images;
    std::vector<Model> models(kImages);
    for (int k = 0; k < kImages; ++k)
        images.push_back(colourImage());
    // Every image starts full of pixels, more than the budget holds.
    for (int k = 0; k < kImages; ++k) {
        std::vector<uint32_t> row(size_t(kSide) * 128);
        // Each strip is one row of 32 whole pages, 2 MiB in all. The image number enters the
        // value, so a page mixed up between images would show.
        for (int y = 0; y < kSide; y += 128) {
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = 0xff000000u | ((uint32_t(k) << 20) ^ uint32_t(y) * 4099u ^ uint32_t(i));
            ASSERT_EQ(writePixels(images[size_t(k)].get(), ilTile(0, y, 0, kSide, 128, 1), row), ilOKAY);
            for (int j = 0; j < 128; ++j)
                for (int x = 0; x < kSide; ++x)
                    models[size_t(k)].at(x, y + j) = row[size_t(j) * kSide + size_t(x)];
        }
    }
    // Without pages on the swap list, the rounds below would test no paging at all.
    EXPECT_GT(m_cache->GetSwapListCount(), 0);

    const int count = rounds();
    for (int round = 0; round < count && !HasFailure(); ++round) {
        const int a = stress.below(kImages);
        // Picks another image than a: for a = 2 the sum is 3 or 4, which gives 0 or 1. The copy
        // loop on the models relies on source and target being different.
        const int b = (a + 1 + stress.below(kImages - 1)) % kImages;
        switch (stress.below(10)) {
        case 0: case 1: case 2: write(images[size_t(a)].get(), models[size_t(a)], stress); break;
        case 3: case 4: fill(images[size_t(a)].get(), models[size_t(a)], stress); break;
        case 5: case 6:
            copy(images[size_t(a)].get(), models[size_t(a)], images[size_t(b)].get(), models[size_t(b)], stress);
            break;
        case 7: merge(images[size_t(a)].get(), models[size_t(a)], stress); break;
        // Shrinking may change the bounds but no pixel, so the model stays as it is and later
        // checks compare against it.
        case 8: images[size_t(a)]->ForceShrinkAttempt(false); break;
        default: expectBox(images[size_t(a)].get(), models[size_t(a)], stress.box(800), "spot check"); break;
        }
    }

    // Reading 512 rows at a time keeps each plain buffer at 8 MiB instead of 64.
    for (int k = 0; k < kImages && !HasFailure(); ++k)
        for (int y = 0; y < kSide; y += 512)
            expectBox(images[size_t(k)].get(), models[size_t(k)], Box{0, y, kSide, 512}, "final");
    EXPECT_LE(m_cache->GetUsedBytes(), GetParam() ? 64 * kMiB : kTestBudget);
    EXPECT_EQ(ilSmartImageFlags::GoingDown, 0) << report();
}

INSTANTIATE_TEST_SUITE_P(MemoryManager, SmartImageStress, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Enabled" : "Disabled");
                         });

} // namespace
