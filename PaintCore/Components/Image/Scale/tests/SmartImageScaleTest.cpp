/*
 * Checks how smart images are scaled, rotated and resampled, first by the numbers and then by
 * pixels. The early tests fix the stored transform, the rounding of target boxes, the choice of
 * filter and the triangles; the later ones draw small synthetic images and read back chosen
 * pixels. Case tables run in one loop, where SCOPED_TRACE names the failing row. Resampled output
 * starts at the reported placed position, counted from the target offset, so that position is
 * subtracted before a target pixel is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../../Smart/tests/SmartTestSupport.h"
#include "LanczosFilter.h"
#include "ilSmartImageScale.h"
#include "ilVQMemoryImg.h"

namespace {

using SmartImageScaleTest = SmartImageFixture;
using ilSmartImageScale::Point;
using ilSmartImageScale::Points;

constexpr uint32_t kRed = 0xff0000ffu, kBlue = 0xffff0000u;

SmartImageRef filledImage(const ilTile& box, uint32_t colour)
{
    SmartImageRef image = colourImage();
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and would not
    // compile here. A failed fill still fails the calling test.
    EXPECT_EQ(fillBox(image.get(), box, colour), ilOKAY);
    return image;
}

TEST_F(SmartImageScaleTest, AnglesAreBroughtIntoOneTurn)
{
    struct Case { const char* name; float angle, stored; };
    // A positive angle loses whole turns until at most 360 is left, and a negative one gains turns
    // until it reaches 0 or more, so 720 gives 360 but -720 gives 0. In float, 3.6e9 is exactly
    // ten million turns and also ends at 360.
    const Case cases[] = {
        {"720 stops at 360", 720, 360},   {"360 stays", 360, 360},           {"370", 370, 10},
        {"minus 90", -90, 270},           {"minus 720", -720, 0},            {"tiny is none", 0.0005f, 0},
        {"not a number is none", NAN, 0}, {"infinite is none", INFINITY, 0}, {"a huge angle ends", 3.6e9f, 360},
    };
    SmartImageRef image = colourImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetScaleAndRotation(2, 3, c.angle, 4, 5);
        const ilSmartImage::ScaleRotateInfo& info = image->scaleRotateInfo();
        EXPECT_FLOAT_EQ(info.angle, c.stored);
        // Scale and pivot are stored even when the angle given with them, such as NAN, is replaced
        // by 0.
        EXPECT_EQ(info.scaleX, 2);
        EXPECT_EQ(info.scaleY, 3);
        EXPECT_EQ(info.pivotX, 4);
        EXPECT_EQ(info.pivotY, 5);
    }
}

TEST_F(SmartImageScaleTest, TheTransformScalesAboutThePivotThenRotates)
{
    SmartImageRef image = colourImage();
    const ilSmartImage::ScaleRotateInfo& fresh = image->scaleRotateInfo();
    EXPECT_EQ(fresh.scaleX, 1);
    EXPECT_EQ(fresh.minifyMode, 1u);
    EXPECT_EQ(fresh.magnifyMode, 1u);

    const Point identity = image->transformPoint(Point(12.25f, -7.5f));
    EXPECT_EQ(identity, Point(12.25f, -7.5f));
    float fw, fh, fx, fy;
    image->getTargetSizeAndOffset(10, 20, 30, 40, fw, fh, fx, fy);
    EXPECT_EQ(fw, 30);
    EXPECT_EQ(fh, 40);
    EXPECT_EQ(fx, 10);
    EXPECT_EQ(fy, 20);

    image->SetScaleAndRotation(2, 2, 90, 0, 0);
    const Point turned = image->transformPoint(Point(1, 0));
    // Doubling (1, 0) and turning it by 90 degrees gives (0, 2). The cosine is not exactly 0 in
    // floating point, hence the tolerance on x.
    EXPECT_NEAR(turned.x, 0, 2e-7);
    EXPECT_FLOAT_EQ(turned.y, 2);

    // Pivot (10, 10): T(p) = R S (p - o) + S o.
    image->SetScaleAndRotation(0.5f, 0.25f, 30, 10, 10);
    // By that formula the pivot does not stay put under a scale: (10, 10) lands at S o = (5, 2.5).
    // The inverse has to undo this shift as well as the rotation.
    for (const Point& p : {Point(0, 0), Point(123.5f, -40), Point(999, 699)}) {
        const Point back = image->inverseTransformPoint(image->transformPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}

TEST_F(SmartImageScaleTest, TargetBoxesRoundOffsetsHalfAwayAndFarEdgesToNearest)
{
    struct Case { const char* name; float scale; int x, y, w, h; int width, height, offsetX, offsetY; };
    // A size is the difference of two rounded edges, not a rounded length, so 3 pixels at half
    // scale can become 2, 1 or 3. At offset 5 the near edge 2.5 goes to 3 and the far edge is 8 *
    // 0.5 = 4, which leaves a width of 1.
    const Case cases[] = {
        {"identity", 1, 10, 20, 30, 40, 30, 40, 10, 20},
        {"halves: 1.5 wide at 0", 0.5f, 0, 0, 3, 3, 2, 2, 0, 0},
        {"halves: offset 2.5 rounds to 3", 0.5f, 5, 5, 3, 3, 1, 1, 3, 3},
        // The far edge -1 + 0.5 truncates to 0, three pixels from -3.
        {"negative offset -2.5 rounds to -3", 0.5f, -5, -5, 3, 3, 3, 3, -3, -3},
    };
    SmartImageRef image = colourImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetScaleAndRotation(c.scale, c.scale, 0, 0, 0);
        int width, height, offsetX, offsetY;
        image->getTargetSizeAndOffset(c.x, c.y, c.w, c.h, width, height, offsetX, offsetY);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(offsetX, c.offsetX);
        EXPECT_EQ(offsetY, c.offsetY);
    }
}

TEST_F(SmartImageScaleTest, TheFilterFollowsTheScaleAndTheModes)
{
    struct Case { const char* name; float sx, sy; unsigned minify, magnify; int type, width, height; };
    // The two modes differ in every row, so the filter type shows which one was taken: minify
    // while both scales are below 1, magnify once an axis exceeds 1. Mode 1 is bilinear, 2
    // bicubic, 3 Lanczos. The Lanczos window widens as the scale falls, from 4 when enlarging to 9
    // at one half, and stops at 255 for a scale near 0.
    const Case cases[] = {
        {"reduction, stretched cubic", 0.5f, 0.5f, 3, 1, kResampleLanczos, 9, 9},
        {"enlargement asks (1, 1): at least 4", 2, 2, 1, 3, kResampleLanczos, 4, 4},
        {"one axis above 1 takes the magnify mode", 0.5f, 2, 3, 2, kResampleBicubic, 4, 4},
        {"reduction, bilinear", 0.3f, 0.3f, 1, 3, kResampleBilinear, 2, 2},
        {"other modes are nearest", 0.3f, 0.3f, 7, 3, kResampleNearest, 1, 1},
        {"a vanishing scale keeps the window finite", 0.0f, 0.0001f, 3, 1, kResampleLanczos, 255, 255},
    };
    SmartImageRef image = colourImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetScaleFactors(c.sx, c.sy);
        image->SetMinifyScaleMode(c.minify);
        image->SetMagnifyScaleMode(c.magnify);
        qo::Reference<ResampleFilter> filter = ilSmartImageScale::createResampleFilter(*image);
        ASSERT_TRUE(filter);
        EXPECT_EQ(filter->getFilterType(), c.type);
        EXPECT_EQ(filter->filterWidth(), c.width);
        EXPECT_EQ(filter->filterHeight(), c.height);
    }
}

TEST_F(SmartImageScaleTest, TransformTrianglesStartAtTheOrigin)
{
    SmartImageRef image = colourImage();
    image->SetScaleAndRotation(0.5f, 0.5f, 0, 0, 0);
    // Positions are counted from the transformed corner of the box, while u and v stay in source
    // pixels. The far corner (110, 80) is 100 by 60 away from (10, 20), which at half scale gives
    // (50, 30); without the shift the first vertex would sit at (5, 10).
    const ilSmartImageScale::Triangles t = ilSmartImageScale::getTransformTriangles(*image, 10, 20, 100, 60, 0, 0);
    ASSERT_EQ(t.size(), 2);
    const PolygonShader::Vertex& a = t[0].vertex[0];
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.u, 10);
    EXPECT_EQ(a.v, 20);
    const PolygonShader::Vertex& c = t[0].vertex[2];
    EXPECT_EQ(c.x, 50);
    EXPECT_EQ(c.y, 30);
    EXPECT_EQ(c.u, 110);
    EXPECT_EQ(c.v, 80);
    EXPECT_EQ(t[1].vertex[2].u, 10);
}

TEST_F(SmartImageScaleTest, ScaledImagesNeedATargetAndAtLeastAPixel)
{
    SmartImageRef image = filledImage(ilTile(0, 0, 0, 64, 64, 1), kRed);
    SmartImageRef target = colourImage();
    EXPECT_EQ(ilSmartImageScale::getScaleImage(*image, 0, 0, 64, 64, nullptr, 0, 0, nullptr, Points(), 1, false),
              ilMISSING_TARGET);
    // A box narrower than one pixel is not an error: the call succeeds and leaves the target
    // empty.
    EXPECT_EQ(ilSmartImageScale::getScaleImage(*image, 0, 0, 0.5f, 64, target.get(), 0, 0, nullptr, Points(), 1,
                                               false),
              ilOKAY);
    EXPECT_TRUE(target->getBounds().isEmpty());
    EXPECT_EQ(ilSmartImageScale::getScaleTile(*image, 0, 0, 64, 64, nullptr, 8, 8), ilMISSING_TARGET);
    ilXYobj<ilXYstruct<int>, int> placed;
    EXPECT_EQ(ilSmartImageScale::getResampleImage(*image, nullptr, ilTile(0, 0, 0, 64, 64, 1), Point(), Point(),
                                                  placed, nullptr, 1, Points(), false),
              ilMISSING_TARGET);
}

TEST_F(SmartImageScaleTest, AnUnscaledImageComesThroughUnchanged)
{
    SmartImageRef image = colourImage();
    const ilTile box(0, 0, 0, 300, 200, 1);
    std::vector<uint32_t> pixels;
    // Neighbours differ by 7 across and 13 down, so a shift of a single pixel fails the
    // comparison. The box also touches six 128 x 128 pages, which brings page borders into the
    // copy.
    for (int y = 0; y < box.ny; ++y)
        for (int x = 0; x < box.nx; ++x)
            pixels.push_back(0xff000000u | uint32_t(x * 7 + y * 13) % 0xffffffu);
    ASSERT_EQ(writePixels(image.get(), box, pixels), ilOKAY);
    SmartImageRef target = colourImage();
    ASSERT_EQ(ilSmartImageScale::getScaleImage(*image, 0, 0, 300, 200, target.get(), 0, 0, nullptr, Points(), 1,
                                               false),
              ilOKAY);
    EXPECT_EQ(readPixels(target.get(), box), pixels);
}

TEST_F(SmartImageScaleTest, ScaleTilesAverageWhatTheyReduce)
{
    // Columns of 0 and 200 (grey, opaque) halved: every pixel is their blend.
    SmartImageRef image = colourImage();
    const ilTile box(0, 0, 0, 64, 32, 1);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < box.ny; ++y)
        for (int x = 0; x < box.nx; ++x)
            pixels.push_back(x % 2 ? 0xffc8c8c8u : 0xff000000u);
    ASSERT_EQ(writePixels(image.get(), box, pixels), ilOKAY);
    image->SetScaleFactors(0.5f, 0.5f);
    // One element more than the 32 x 16 output. It holds a marker that must survive, which catches
    // a write running just past the end of the buffer.
    std::vector<uint32_t> buffer(32 * 16 + 1, 0x5a5a5a5au);
    ASSERT_EQ(ilSmartImageScale::getScaleTile(*image, 0, 0, 64, 32, reinterpret_cast<unsigned char*>(buffer.data()),
                                              32, 16),
              ilOKAY);
    // 200 * 127 >> 8 = 99 (the halfway weight is 127 of 256).
    EXPECT_EQ(buffer[5 * 32 + 10], 0xff636363u);
    EXPECT_EQ(buffer[32 * 16], 0x5a5a5a5au);
}

TEST_F(SmartImageScaleTest, ThumbnailsHalveFirstThenFit)
{
    SmartImageRef image = filledImage(ilTile(0, 0, 0, 1024, 512, 1), kRed);
    qo::Reference<ilVQMemoryImg> thumbnail(new ilVQMemoryImg(ilSize(100, 80, 1, 4), ilUChar, ilInterleaved));
    // The call changes the image's own scale and leaves it at 0.25, so a caller that needs the
    // earlier scale has to set it again.
    ASSERT_EQ(ilSmartImageScale::CalculateThumbnail(*image, thumbnail.get()), ilOKAY);
    // Halved twice, to 256 x 128; then 0.390625 makes it 100 x 50.
    EXPECT_EQ(image->scaleRotateInfo().scaleX, 0.25f);
    // Four interleaved bytes form one 32-bit pixel, in rows of 100. The picture fills rows 0 to
    // 49, so row 60 must read as 0.
    const uint32_t* pixels = reinterpret_cast<const uint32_t*>(thumbnail->getData());
    EXPECT_EQ(pixels[10 * 100 + 10], kRed);
    EXPECT_EQ(pixels[48 * 100 + 98], kRed);
    EXPECT_EQ(pixels[60 * 100 + 10], 0u);

    // A one-channel thumbnail is refused, whereas a null one counts as success, unlike a null
    // target in getScaleImage.
    qo::Reference<ilVQMemoryImg> mask(new ilVQMemoryImg(ilSize(10, 10, 1, 1), ilUChar, ilInterleaved));
    EXPECT_EQ(ilSmartImageScale::CalculateThumbnail(*image, mask.get()), ilBAD_INPUT);
    EXPECT_EQ(ilSmartImageScale::CalculateThumbnail(*image, nullptr), ilOKAY);
}

TEST_F(SmartImageScaleTest, ResampledLayersAreClippedAndPlaced)
{
    struct Case {
        const char* name;
        float angle, scale;
        Point targetOffset;
        ilTile clipBox;
        int placedX, placedY;
        // The boxes keep clear of the drawn lower and right edges, where filtering may blend: in
        // the first case 90 rows are drawn, rows 0 to 87 must be red and rows from 92 on must be
        // empty.
        ilTile inside;  // target pixels (relative to placed) that must be red
        ilTile outside; // and ones that must stay empty
    };
    // A quarter turn sends (x, y) to (-y, x), so in the second case the 200 x 100 image covers x
    // from -100 to 0 and y from 0 to 200.
    const Case cases[] = {
        // The quad (50, 30) - (250, 130) cut to (70, 40) - (171.5, 130); placed
        // is counted from the target offset.
        {"moved and cut by the clip box", 0, 1, Point(50, 30), ilTile(70, 40, 0, 100, 100, 1), 20, 10,
         ilTile(0, 0, 0, 100, 88, 1), ilTile(0, 92, 0, 50, 5, 1)},
        // The smallest x is -100 (and a hair): truncate(-99.5) gives -99.
        {"rotated a quarter turn about the origin", 90, 1, Point(0, 0), ilTile(-500, -500, 0, 1000, 1000, 1), -99, 0,
         ilTile(2, 2, 0, 96, 196, 1), ilTile(101, 0, 0, 20, 20, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartImageRef image = filledImage(ilTile(0, 0, 0, 200, 100, 1), kRed);
        image->SetScaleAndRotation(c.scale, c.scale, c.angle, 0, 0);
        SmartImageRef target = colourImage();
        ilXYobj<ilXYstruct<int>, int> placed;
        ASSERT_EQ(ilSmartImageScale::getResampleImage(*image, target.get(), c.clipBox, Point(), c.targetOffset, placed,
                                                      nullptr, 1, Points(), false),
                  ilOKAY);
        EXPECT_EQ(placed.x, c.placedX);
        EXPECT_EQ(placed.y, c.placedY);
        for (uint32_t p : readPixels(target.get(), c.inside))
            ASSERT_EQ(p, kRed);
        for (uint32_t p : readPixels(target.get(), c.outside))
            ASSERT_EQ(p, 0u);
    }
}

TEST_F(SmartImageScaleTest, AReducedDrawingIsEnlargedToTheTarget)
{
    SmartImageRef image = filledImage(ilTile(0, 0, 0, 256, 256, 1), kBlue);
    image->SetScaleAndRotation(1, 1, 20, 128, 128);
    // The expected positions are the same for each reduction, because the reduced drawing is
    // enlarged again. At scale 1 the pivot (128, 128) stays in place, and (100, 150) is about 36
    // pixels from it, well inside the square at any angle.
    for (float reduce : {1.0f, 2.0f, 4.0f}) {
        SCOPED_TRACE(reduce);
        SmartImageRef target = colourImage();
        ilXYobj<ilXYstruct<int>, int> placed;
        ASSERT_EQ(ilSmartImageScale::getResampleImage(*image, target.get(), ilTile(-200, -200, 0, 800, 800, 1),
                                                      Point(), Point(), placed, nullptr, reduce, Points(), false),
                  ilOKAY);
        // The centre of the turned square.
        EXPECT_EQ(pixelAt(target.get(), 128 - placed.x, 128 - placed.y), kBlue);
        EXPECT_EQ(pixelAt(target.get(), 100 - placed.x, 150 - placed.y), kBlue);
    }
}

TEST_F(SmartImageScaleTest, AStandInSourceIsReadAtItsOwnScale)
{
    // The image is 200 x 200; its stand-in, at half the size, is red left and
    // blue right.  Drawn unscaled, the stand-in's halves fill the image's.
    SmartImageRef image = filledImage(ilTile(0, 0, 0, 200, 200, 1), 0xff00ff00u);
    SmartImageRef proxy = filledImage(ilTile(0, 0, 0, 50, 100, 1), kRed);
    ASSERT_EQ(fillBox(proxy.get(), ilTile(50, 0, 0, 50, 100, 1), kBlue), ilOKAY);
    SmartImageRef target = colourImage();
    ASSERT_EQ(ilSmartImageScale::getScaleImage(*image, 0, 0, 200, 200, target.get(), 0, 0, proxy.get(), Points(), 1,
                                               false),
              ilOKAY);
    EXPECT_EQ(pixelAt(target.get(), 20, 100), kRed);
    EXPECT_EQ(pixelAt(target.get(), 180, 100), kBlue);
}

TEST_F(SmartImageScaleTest, MasksResampleTooAndKeepTheirValue)
{
    SmartImageRef mask = maskImage();
    const uint8_t value = 180;
    // With every source pixel at 180, blending neighbours far from the edge must give 180 again,
    // so a deviation at the centre comes from the filter's arithmetic.
    ASSERT_EQ(mask->fillTile3D(0, 0, 0, 300, 300, 1, &value, nullptr, nullptr), ilOKAY);
    mask->SetScaleAndRotation(0.5f, 0.5f, 45, 0, 0);
    SmartImageRef target = maskImage();
    ilXYobj<ilXYstruct<int>, int> placed;
    ASSERT_EQ(ilSmartImageScale::getResampleImage(*mask, target.get(), ilTile(-500, -500, 0, 1000, 1000, 1), Point(),
                                                  Point(), placed, nullptr, 1, Points(), false),
              ilOKAY);
    uint8_t centre = 0;
    // The centre of the source, (150, 150), lands at (0, 106) before placing.
    ASSERT_EQ(target->getSubTile3D(-placed.x, 106 - placed.y, 0, 1, 1, 1, &centre, -placed.x, 106 - placed.y, 0, 1, 1,
                                   1, nullptr),
              ilOKAY);
    EXPECT_EQ(centre, value);
}

} // namespace
