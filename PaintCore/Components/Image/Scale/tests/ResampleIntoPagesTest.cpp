// Drawing straight into the target's pages against the tiled drawing copied in
// that it replaces: the same triangles from the same randomised pixels give the
// same bytes, bounds and status in every case.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "../../Smart/tests/SmartTestSupport.h"
#include "ilSmartImageScale.h"

namespace {

using ResampleIntoPagesTest = SmartImageFixture;
using ilSmartImageScale::Point;
using ilSmartImageScale::Points;

// Noise over box, with a solid block and a hole of fill, so that the source
// has in-memory, solid and missing pages.
SmartImageRef noiseImage(const ilTile& box, bool mask, unsigned seed)
{
    SmartImageRef image = mask ? maskImage() : colourImage();
    // A fixed seed makes repeated calls give identical pixels, which lets two separately built
    // targets be compared byte for byte.
    std::mt19937 rng(seed);
    // Masks hold one byte per pixel and return early, so they are noise throughout, without the
    // solid block or the hole.
    if (mask) {
        std::vector<uint8_t> bytes(size_t(box.nx) * size_t(box.ny));
        for (uint8_t& b : bytes)
            b = uint8_t(rng());
        EXPECT_EQ(image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, bytes.data(), box.x, box.y, 0, box.nx,
                                      box.ny, 1, nullptr),
                  ilOKAY);
        return image;
    }
    std::vector<uint32_t> pixels(size_t(box.nx) * size_t(box.ny));
    for (uint32_t& p : pixels)
        p = uint32_t(rng());
    EXPECT_EQ(writePixels(image.get(), box, pixels), ilOKAY);
    // Both boxes lie inside the 600 x 500 source. For the smaller images, whose noise ends at x =
    // 300 and y = 250, the block reaches past the noise and the hole lies wholly below it.
    EXPECT_EQ(fillBox(image.get(), ilTile(128, 128, 0, 256, 128, 1), 0x80402010u), ilOKAY);
    EXPECT_EQ(fillBox(image.get(), ilTile(0, 256, 0, 128, 128, 1), 0), ilOKAY);
    return image;
}

// What one drawing left behind. Only one of pixels and bytes is filled, depending on the kind of
// image; the other stays empty and so compares equal.
struct Drawn {
    ilStatus status;
    ilTile bounds;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> bytes;
};

bool operator==(const Drawn& a, const Drawn& b)
{
    return a.status == b.status && a.bounds == b.bounds && a.pixels == b.pixels && a.bytes == b.bytes;
}

// Each case draws one list of triangles twice, through a tiled copy and through pages, into
// targets prepared alike. The tiled result serves as the reference, so the test shows that the two
// paths agree, not that the pixels are right in themselves.
TEST_F(ResampleIntoPagesTest, PagesGetWhatATiledDrawingCopiedInGives)
{
    struct Case {
        const char* name;
        float scaleX, scaleY, angle;
        unsigned mode;     // 0 nearest, 1 bilinear, 2 bicubic, 3 stretched cubic
        bool standIn;      // read from a half-size stand-in
        bool clipped;      // a boundary that leaves tiles out
        bool written;      // a target holding pixels in and around the box
        bool mask;
    };
    const Case cases[] = {
        {"moved", 1, 1, 0, 0, false, false, false, false},
        {"turned", 1, 1, 30, 0, false, false, false, false},
        {"quarter turn", 1, 1, 90, 0, false, false, true, false},
        {"enlarged", 1.7f, 1.7f, 0, 0, false, false, false, false},
        {"reduced and turned", 0.6f, 0.6f, 200, 0, false, true, false, false},
        {"flipped", -1, 1, 0, 0, false, false, true, false},
        {"flipped both ways and turned", -1, -1, 12, 0, false, false, false, false},
        {"bilinear", 1.3f, 0.8f, 17, 1, false, false, true, false},
        {"bicubic", 1.2f, 1.2f, 45, 2, false, true, false, false},
        {"stretched cubic", 0.5f, 0.5f, 10, 3, false, false, false, false},
        {"from a stand-in", 0.5f, 0.5f, 33, 0, true, true, false, false},
        {"mask", 1, 1, 21, 0, false, false, true, true},
    };
    // The negative x origin makes the source span x from -70 to 530, so coordinates on both sides
    // of zero are read.
    const ilTile sourceBox(-70, 30, 0, 600, 500, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartImageRef image = noiseImage(sourceBox, c.mask, 1);
        SmartImageRef standIn = noiseImage(ilTile(0, 0, 0, 300, 250, 1), c.mask, 2);
        // Both modes are set because the scale decides which one applies: 1.3 by 0.8 takes the
        // magnify mode, 0.5 the minify mode.
        image->SetMinifyScaleMode(c.mode);
        image->SetMagnifyScaleMode(c.mode);
        image->SetScaleAndRotation(c.scaleX, c.scaleY, c.angle, 130.25f, 170.5f);
        Points clip;
        if (c.clipped)
            for (const Point& p : {Point(-300, -200), Point(900, -100), Point(300, 400)})
                clip.append(p);
        // Must follow SetScaleAndRotation, since the target corners are worked out from the
        // image's current transform. Both draws share the list.
        const ilSmartImageScale::Triangles triangles = ilSmartImageScale::getTransformTriangles(
            *image, float(sourceBox.x), float(sourceBox.y), float(sourceBox.nx), float(sourceBox.ny), 0, 0);
        // Builds a new target on every call, so the second draw never sees pixels from the first.
        const auto draw = [&](bool throughPages) {
            SmartImageRef target = noiseImage(ilTile(-200, -150, 0, 500, 400, 1), c.mask, 3);
            // An unwritten case swaps the noise for an empty image, so its bounds come from the
            // drawing alone.
            if (!c.written)
                target = c.mask ? maskImage() : colourImage();
            Drawn d;
            // The status is stored rather than asserted here, so that it takes part in the
            // comparison of the two paths.
            d.status = ilSmartImageScale::resampleTriangles(*image, triangles, target.get(),
                                                            c.standIn ? standIn.get() : nullptr, clip, 1, false,
                                                            throughPages);
            // Read before the pixels, because the area to compare is derived from it: 130 more on
            // each side, so bounds of 600 x 500 are read as 860 x 760. Stray writes just outside
            // the bounds would show up there.
            d.bounds = target->getBounds();
            // Beyond the bounds too, where the target reads as fill.
            const ilTile read(d.bounds.x - 130, d.bounds.y - 130, 0, d.bounds.nx + 260, d.bounds.ny + 260, 1);
            if (c.mask) {
                d.bytes.assign(size_t(read.nx) * size_t(read.ny), 0);
                EXPECT_EQ(target->getSubTile3D(read.x, read.y, 0, read.nx, read.ny, 1, d.bytes.data(), read.x, read.y,
                                               0, read.nx, read.ny, 1, nullptr),
                          ilOKAY);
            } else {
                d.pixels = readPixels(target.get(), read);
            }
            return d;
        };
        const Drawn tiled = draw(false);
        const Drawn pages = draw(true);
        // Without these two checks, a pair of equal failures or of nearly empty drawings would
        // pass as a match.
        EXPECT_EQ(tiled.status, ilOKAY);
        EXPECT_GT(tiled.bounds.nx, 100);
        // A mismatch ends the whole test at that case, and the trace set above names it.
        ASSERT_TRUE(pages == tiled);
    }
}

} // namespace
