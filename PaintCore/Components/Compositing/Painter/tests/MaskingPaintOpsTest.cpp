#include <gtest/gtest.h>

#include <random>

#include "BlendTestSupport.h"
#include "MaskingPaintOps.h"
#include "PainterTestSupport.h"
#include "ilSmartImage.h"

using namespace BlendTestSupport;
using namespace PainterTestSupport;

namespace {

const uint32_t kOld = pack(10, 20, 30, 255);
const uint32_t kNew = pack(200, 100, 50, 255);

// A layer of kOld over 0 .. 63 square, its painter, and a mask whose box of
// the given value lies at (16, 16) to (47, 47) in its own coordinates, fill
// outside it; the masking painter reads the mask at target + offset.
struct Scene
{
    Scene(uint32_t fill, uint32_t inside, int offsetX = 0, int offsetY = 0)
        : layer(smartImage(0, 0, 64, 64, 4, [](int, int) { return kOld; })),
          inner(new PaintOps(layer.get(), 1)),
          maskImage(smartImage(1, fill))
    {
        std::vector<uint8_t> box(32 * 32, uint8_t(inside));
        maskImage->setSubTile3D(16, 16, 0, 32, 32, 1, box.data(), 16, 16, 0, 32, 32, 1, nullptr);
        masking = new MaskingPaintOps(inner.get(), maskImage.get(), offsetX, offsetY);
    }
    uint32_t at(int x, int y) { return pixelOf(layer.get(), x, y); }

    qo::Reference<ilSmartImage> layer;
    qo::Reference<PaintOps> inner;
    qo::Reference<ilSmartImage> maskImage;
    qo::Reference<MaskingPaintOps> masking;
};

// Per channel (new * (256 - m) + old * m) >> 8: how the mask mixes back; a
// weight of 255 gives the old pixel itself.
uint32_t mixed(uint32_t painted, uint32_t old, uint32_t m)
{
    if (m == 255)
        return old;
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i)
        out |= ((channel(painted, i) * (256 - m) + channel(old, i) * m) >> 8) << (8 * i);
    return out;
}

// Where the mask protects, the old pixels come back;
// where it does not, the painted ones stay; a mask that protects everything
// the write touches skips it.
TEST(MaskingPaintOps, WritesThroughTheMask)
{
    const struct
    {
        const char* name;
        uint32_t fill, inside;
        int x, y, nx, ny;   // the fill written
        int px, py;         // a pixel inside the mask's box and the write
        uint32_t atInside;
        int qx, qy;         // a pixel of the write outside the mask's box
        uint32_t atOutside;
    } cases[] = {
        {"fill 0, box of 255: the box keeps the old pixels", 0, 255, 8, 8, 20, 20, 20, 20, mixed(kNew, kOld, 255),
         10, 10, kNew},
        {"fill 0, box of 0: everything painted", 0, 0, 8, 8, 20, 20, 20, 20, kNew, 10, 10, kNew},
        {"fill 255, box of 0: only the box is painted", 255, 0, 8, 8, 20, 20, 20, 20, kNew, 10, 10,
         mixed(kNew, kOld, 255)},
        {"fill 255, box of 128: half inside", 255, 128, 8, 8, 20, 20, 20, 20, mixed(kNew, kOld, 128), 10, 10,
         mixed(kNew, kOld, 255)},
    };
    for (const auto& c : cases) {
        Scene scene(c.fill, c.inside);
        uint32_t colour = kNew;
        EXPECT_EQ(scene.masking->rect_fill(c.x, c.y, c.nx, c.ny, &colour, nullptr), 0) << c.name;
        EXPECT_EQ(scene.at(c.px, c.py), c.atInside) << c.name;
        EXPECT_EQ(scene.at(c.qx, c.qy), c.atOutside) << c.name;
        EXPECT_EQ(scene.at(40, 40), kOld) << c.name << ": outside the write";
        EXPECT_EQ(scene.masking->GetMaskedTargetImg(ilTile(0, 0, 0, 8, 8, 1)), scene.layer.get())
            << c.name << ": nothing stays saved";
    }
}

// A pixel the mask protects fully keeps its value through any number of
// writes: a darker paint must not pull it down a level at each one.
TEST(MaskingPaintOps, FullyProtectedPixelsKeepTheirValueThroughManyWrites)
{
    Scene scene(0, 255);
    uint32_t black = pack(0, 0, 0, 255);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(scene.masking->rect_fill(8, 8, 40, 40, &black, nullptr), 0);
    EXPECT_EQ(scene.at(20, 20), kOld);
    EXPECT_EQ(scene.at(47, 47), kOld);
    EXPECT_EQ(scene.at(10, 10), black);
}

// A mask that protects everything outside its bounds skips a write that
// misses them, reporting success; the offset moves the mask.
TEST(MaskingPaintOps, SkipsWritesTheMaskForbids)
{
    Scene scene(255, 0, 100, 0); // the box covers target x -84 .. -53
    uint32_t colour = kNew;
    EXPECT_EQ(scene.masking->rect_fill(0, 0, 30, 30, &colour, nullptr), 0);
    EXPECT_EQ(scene.at(5, 20), kOld);
    EXPECT_EQ(scene.inner->modified_tile(), ilTile(0, 0, 0, 0, 0, 1)) << "the inner painter was not reached";
    EXPECT_TRUE(scene.masking->MaskObliterates(ilTile(0, 0, 0, 30, 30, 1)));
    EXPECT_FALSE(scene.masking->MaskObliterates(ilTile(-60, 20, 0, 10, 10, 1)));
    // The unmasked bounds: the layer's, under the mask's box.
    EXPECT_TRUE(scene.masking->getUnMaskedBounds().isEmpty());
    scene.masking->mask(scene.maskImage.get(), 0, 0);
    EXPECT_EQ(scene.masking->getUnMaskedBounds(), ilTile(16, 16, 0, 32, 32, 1));

    Scene open(0, 0);
    EXPECT_FALSE(open.masking->MaskObliterates(ilTile(-500, -500, 0, 3, 3, 1))) << "fill 0 protects nothing";
}

// Copies and writes take the same road as fills; a read sees the target.
TEST(MaskingPaintOps, CopiesWritesAndReads)
{
    Scene scene(0, 255);
    qo::Reference<ilSmartImage> source = smartImage(0, 0, 64, 64, 4, [](int, int) { return kNew; });
    EXPECT_EQ(scene.masking->rect_copy(8, 8, 20, 20, source.get(), 8, 8, nullptr, 1, 1), 0);
    EXPECT_EQ(scene.at(20, 20), mixed(kNew, kOld, 255));
    EXPECT_EQ(scene.at(10, 10), kNew);

    uint32_t words[4] = {kNew, kNew, kNew, kNew};
    EXPECT_EQ(scene.masking->rect_write(46, 46, 2, 2, words, nullptr), 0);
    EXPECT_EQ(scene.at(46, 46), mixed(kNew, kOld, 255));
    EXPECT_EQ(scene.at(47, 47), mixed(kNew, kOld, 255));

    uint32_t back[4] = {};
    EXPECT_EQ(scene.masking->rect_read(9, 9, 2, 2, back, nullptr), 0);
    EXPECT_EQ(back[0], kNew);
}

// While pixels are saved, the masked preview shows the target as it will be
// once they are mixed back; an operation's end (or a second begin) mixes them
// back into the target itself.
TEST(MaskingPaintOps, SavedPixelsAndOperations)
{
    for (bool secondBegin : {false, true}) {
        SCOPED_TRACE(secondBegin ? "a second begin" : "the end");
        Scene scene(0, 255);
        scene.masking->BeginOperation();
        const ilTile box(8, 8, 0, 20, 20, 1);
        scene.masking->PreMask(box);
        uint32_t colour = kNew;
        ASSERT_EQ(scene.inner->rect_fill(8, 8, 20, 20, &colour, nullptr), 0); // past the mask
        EXPECT_EQ(scene.at(20, 20), kNew);

        ilImage* preview = scene.masking->GetMaskedTargetImg(box);
        ASSERT_NE(preview, scene.layer.get());
        EXPECT_EQ(pixelOf(preview, 20, 20), mixed(kNew, kOld, 255));
        EXPECT_EQ(pixelOf(preview, 10, 10), kNew);
        uint32_t read = 0;
        EXPECT_EQ(scene.masking->rect_read(20, 20, 1, 1, &read, nullptr), 0);
        EXPECT_EQ(read, mixed(kNew, kOld, 255));

        if (secondBegin) {
            scene.masking->BeginOperation();
            EXPECT_EQ(scene.at(20, 20), mixed(kNew, kOld, 255));
            scene.masking->EndOperation();
        } else {
            scene.masking->EndOperation();
            EXPECT_EQ(scene.at(20, 20), mixed(kNew, kOld, 255));
        }
        EXPECT_EQ(scene.at(10, 10), kNew);
        EXPECT_EQ(PaintOps::InOperation(), 0);
    }
}

// During an operation a new mask is not taken, only its offset.
TEST(MaskingPaintOps, MaskChangesWaitForTheOperation)
{
    Scene scene(0, 255);
    qo::Reference<ilSmartImage> other = smartImage(1, 255);
    scene.masking->BeginOperation();
    scene.masking->mask(other.get(), 3, 4);
    uint32_t colour = kNew;
    EXPECT_EQ(scene.masking->rect_fill(0, 0, 64, 64, &colour, nullptr), 0);
    scene.masking->EndOperation();
    // The first mask, read 3 and 4 further on: its box covers target 13 .. 44
    // across and 12 .. 43 down.
    EXPECT_EQ(scene.at(13, 12), mixed(kNew, kOld, 255));
    EXPECT_EQ(scene.at(12, 12), kNew);
    EXPECT_EQ(scene.at(44, 43), mixed(kNew, kOld, 255));
    EXPECT_EQ(scene.at(44, 44), kNew);

    // Outside an operation the new mask is taken.
    scene.masking->mask(other.get(), 0, 0);
    EXPECT_EQ(scene.masking->rect_fill(0, 0, 4, 4, &colour, nullptr), 0);
    EXPECT_TRUE(scene.masking->MaskObliterates(ilTile(0, 0, 0, 4, 4, 1)));
}

// Painting through the mask with a locked channel keeps that channel and
// mixes the others back; the mask never lands in the target as coverage.
TEST(MaskingPaintOps, LockedChannel)
{
    Scene scene(0, 255);
    scene.inner->set_writable(1, 0, 1, 1);
    scene.inner->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    uint32_t colour = kNew;
    EXPECT_EQ(scene.masking->rect_fill(8, 8, 20, 20, &colour, nullptr), 0);
    EXPECT_EQ(scene.at(10, 10), pack(200, 20, 50, 255));
    EXPECT_EQ(scene.at(20, 20), mixed(pack(200, 20, 50, 255), kOld, 255));
}

// Where the mask lets everything through the preview is the target itself and
// the end of the operation mixes nothing; elsewhere both mix as before.  Every
// byte is held against the earlier form, which copied the target and mixed
// the saved pixels back through the mask over the whole box.  A box inside
// one page is previewed row by row in the scratch image's page: at the
// pages' edges, over masks moved off the page grid and over runs of 0 and
// 255 with weights between, its bytes are the earlier form's too, and so are
// those of the preview written as rows.
TEST(MaskingPaintOps, MixingBackGivesTheBytesOfCopyingAndMixingEverywhere)
{
    struct Case
    {
        const char* name;
        uint32_t fill;
        ilTile clear;    // mask bytes of 0 (whole pages of them solid)
        ilTile random;   // mask bytes at random (0 and 255 among them)
        ilTile painted;  // the box saved, painted and previewed
        bool lets;       // the preview is the target itself
        int offsetX = 0, offsetY = 0; // the mask's pixel of target pixel (0, 0)
    };
    const ilTile none(0, 0, 0, 0, 0, 1);
    const Case cases[] = {
        {"solid clear pages under the box", 255, ilTile(0, 0, 0, 256, 256, 1), none, ilTile(10, 20, 0, 200, 150, 1),
         true},
        {"solid clear pages, the fill 0 beyond them", 0, ilTile(128, 0, 0, 128, 128, 1), none,
         ilTile(140, 20, 0, 80, 80, 1), true},
        {"the box reaches past the clear pages into the protecting fill", 255, ilTile(0, 0, 0, 128, 128, 1), none,
         ilTile(100, 10, 0, 60, 60, 1), false},
        {"a page of random bytes beside a clear one", 255, ilTile(0, 0, 0, 256, 256, 1),
         ilTile(128, 0, 0, 128, 128, 1), ilTile(60, 30, 0, 150, 60, 1), false},
        {"random bytes under all of the box", 0, none, ilTile(0, 0, 0, 256, 256, 1), ilTile(5, 5, 0, 240, 240, 1),
         false},
        {"random bytes under a box inside one page", 255, none, ilTile(0, 0, 0, 256, 256, 1),
         ilTile(130, 5, 0, 100, 90, 1), false},
        {"one whole page over a mask moved off the page grid", 255, none, ilTile(-64, -64, 0, 384, 384, 1),
         ilTile(128, 128, 0, 128, 128, 1), false, 37, -21},
        {"the last pixel of a page", 255, none, ilTile(0, 0, 0, 256, 256, 1), ilTile(127, 127, 0, 1, 1, 1), false},
        {"the first row of a page, the mask moved", 255, none, ilTile(0, 0, 0, 256, 256, 1),
         ilTile(128, 0, 0, 128, 1, 1), false, -5, 3},
        {"an edge: cleared, then the protecting fill", 255, ilTile(0, 0, 0, 192, 256, 1), ilTile(190, 0, 0, 2, 256, 1),
         ilTile(150, 10, 0, 80, 80, 1), false},
        {"the fill 0 beyond random bytes, the mask moved", 0, none, ilTile(100, 100, 0, 60, 60, 1),
         ilTile(128, 128, 0, 100, 100, 1), false, 9, 17},
        {"a moved mask clear under all of a box inside one page", 255, ilTile(0, 0, 0, 512, 512, 1), none,
         ilTile(140, 140, 0, 50, 50, 1), true, 64, 0},
    };
    std::mt19937 rng(3);
    const auto pixel = [&rng](int, int) {
        const uint32_t alpha = rng() % 256;
        uint32_t p = alpha << 24;
        for (int c = 0; c < 3; ++c)
            p |= (rng() % (alpha + 1)) << (8 * c);
        return p;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilSmartImage> layer = smartImage(0, 0, 256, 256, 4, pixel);
        qo::Reference<ilSmartImage> before = smartImage(4);
        before->copyTile3D(0, 0, 0, 256, 256, 1, layer.get(), 0, 0, 0, nullptr, 1);
        qo::Reference<PaintOps> inner(new PaintOps(layer.get(), 1));
        qo::Reference<ilSmartImage> mask = smartImage(1, c.fill);
        const uint32_t clear = 0;
        if (!c.clear.isEmpty())
            mask->fillTile3D(c.clear.x, c.clear.y, 0, c.clear.nx, c.clear.ny, 1, &clear, nullptr, nullptr);
        if (!c.random.isEmpty()) {
            std::vector<uint8_t> bytes(size_t(c.random.nx) * size_t(c.random.ny));
            for (uint8_t& b : bytes)
                b = uint8_t(rng() % 3 == 0 ? (rng() % 2) * 255 : rng() % 256);
            mask->setSubTile3D(c.random.x, c.random.y, 0, c.random.nx, c.random.ny, 1, bytes.data(), c.random.x,
                               c.random.y, 0, c.random.nx, c.random.ny, 1, nullptr);
        }
        qo::Reference<MaskingPaintOps> masking(new MaskingPaintOps(inner.get(), mask.get(), c.offsetX, c.offsetY));
        const ilTile& box = c.painted;
        masking->BeginOperation();
        masking->PreMask(box);
        qo::Reference<ilSmartImage> fresh = smartImage(box.x, box.y, box.nx, box.ny, 4, pixel);
        layer->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, fresh.get(), box.x, box.y, 0, nullptr, 1);

        // Both asked first: the earlier form's read of the mask below brings
        // its solid pages into memory.
        ilImage* preview = masking->GetMaskedTargetImg(box);
        EXPECT_EQ(preview == layer.get(), c.lets);
        std::vector<uint32_t> rows;
        const MaskingPaintOps::Preview asRows = masking->GetMaskedTargetRows(box, rows);
        qo::Reference<ilSmartImage> expected = smartImage(4);
        expected->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, layer.get(), box.x, box.y, 0, nullptr, 1);
        qo::Reference<PaintOps> mixer(new PaintOps(expected.get(), 1));
        mixer->dst_copy_img(before.get());
        mixer->SetMaskBlend(true);
        mixer->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
        const ilTile bounds = mask->getBounds();
        const ilTile reach =
            c.fill ? box : ilTile(box, ilTile(bounds.x - c.offsetX, bounds.y - c.offsetY, 0, bounds.nx, bounds.ny, 1));
        mixer->rect_copy(reach.x, reach.y, reach.nx, reach.ny, mask.get(), reach.x + c.offsetX, reach.y + c.offsetY,
                         nullptr, 1, 1);

        const auto differing = [&](ilImage* image) {
            int count = 0;
            for (int y = box.y; y < box.y + box.ny; ++y) {
                for (int x = box.x; x < box.x + box.nx; ++x)
                    count += pixelOf(image, x, y) != pixelOf(expected.get(), x, y);
            }
            return count;
        };
        EXPECT_EQ(differing(preview), 0);

        // As rows: the same bytes where the box lies in one page, else the
        // image's preview serves.
        const bool onePage = box.x / 128 == (box.x + box.nx - 1) / 128 && box.y / 128 == (box.y + box.ny - 1) / 128;
        using Preview = MaskingPaintOps::Preview;
        EXPECT_EQ(asRows, c.lets ? Preview::kTarget : onePage ? Preview::kRows : Preview::kUnaligned);
        if (asRows == Preview::kRows) {
            int count = 0;
            for (int y = box.y; y < box.y + box.ny; ++y) {
                const uint32_t* row = rows.data() + size_t(y - box.y) * size_t(box.nx);
                for (int x = box.x; x < box.x + box.nx; ++x)
                    count += row[x - box.x] != pixelOf(expected.get(), x, y);
            }
            EXPECT_EQ(count, 0);
        }
        masking->EndOperation();
        EXPECT_EQ(differing(layer.get()), 0);
    }
}

} // namespace
