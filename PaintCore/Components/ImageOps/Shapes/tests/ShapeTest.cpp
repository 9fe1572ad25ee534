/*
 * Renders whole Shapes into a small in-memory layer and checks the masks, the painted pixels, the
 * bounds and the change flags. A test typically builds a shape from curves that ShapeHost makes,
 * gives it a TestLayer as its owner, sets colours or parameters and calls Render(), which gets its
 * painter and stack bounds from the owner. Results are read from the renderers' masks, for
 * coverage alone, or from the layer's image, for the paint.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FakeWarpFeatures.h"
#include "PaintOps.h"
#include "Shape.h"
#include "ShapeFillRenderer.h"
#include "ShapeHost.h"
#include "ShapeImageParms.h"
#include "ShapeOwner.h"
#include "ShapeStrokeRenderer.h"
#include "ShapeType.h"
#include "ShapeWarpRenderer.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

// Packed words with red in the lowest byte and alpha in the highest.
const std::uint32_t kRed = 0xff0000ffu;
const std::uint32_t kBlue = 0xffff0000u;

// The layer a shape draws into: an empty smart image of one or four
// channels, its painter, and the stack's bounds in its pixels.
class TestLayer : public ShapeOwner
{
public:
    explicit TestLayer(int channels, ilTile stack = ilTile(0, 0, 0, 100, 80, 1)) : m_stack(stack)
    {
        const std::uint8_t zeros[4] = {};
        m_image = new ilSmartImage(ilPixel(ilUChar, channels, zeros));
        m_painter = new PaintOps(m_image.get(), 1);
    }

    PaintOps* GetShapePainter() override { return m_painter.get(); }
    ilTile GetShapeStackBounds() override { return m_stack; }

    // The pixel as a packed word (one channel: its byte).
    std::uint32_t at(int x, int y) const
    {
        // Starts at 0 because a one-channel read fills one byte and leaves the rest.
        std::uint32_t value = 0;
        const int channels = m_image->getNumChans();
        m_image->getSubTile3D(x, y, 0, 1, 1, 1, &value, x, y, 0, 1, 1, 1, nullptr);
        return channels == 1 ? value & 0xff : value;
    }

    qo::Reference<ilSmartImage> m_image;
    qo::Reference<PaintOps> m_painter;
    // Public so that a test can change the stack between two renders.
    ilTile m_stack;
};

std::uint8_t maskAt(ilSmartImage* mask, int x, int y)
{
    std::uint8_t value = 0;
    mask->getSubTile3D(x, y, 0, 1, 1, 1, &value, x, y, 0, 1, 1, 1, nullptr);
    return value;
}

class ShapeTest : public ::testing::Test
{
protected:
    // A filled rectangle (no stroke) drawn into the layer, with the fill colour.
    qo::Reference<Shape> filled(double x0, double y0, double x1, double y1, std::uint32_t colour = kRed)
    {
        // The two null curves after the outline are the stroke and the warp curve, so nothing but
        // the fill can draw.
        qo::Reference<Shape> shape(new Shape(0, ShapeHost::rectangle(x0, y0, x1, y1), nullptr, nullptr));
        shape->SetOwner(&m_layer);
        solidOf(shape->GetShapeParms()->GetFillTextureController())->setColour(colour);
        return shape;
    }

    ShapeImageParms& parms(Shape& shape) { return *shape.GetShapeParms(); }
    ilSmartImage* fillMask(Shape& shape) { return shape.GetFillRenderer()->m_mask.get(); }

    // Declared before the layer and so destroyed after it; curves are deleted through it.
    ShapeHost m_host;
    TestLayer m_layer{4};
};

TEST_F(ShapeTest, FillOpacityScalesTheCoverageBelowAlmostOpaque)
{
    struct Case { const char* name; float opacity; unsigned factor; };
    // The factor is the opacity x 256, or 0 for a negative one, and 256 marks a mask that must
    // equal the reference. At half opacity a full pixel gives (128 x 255) >> 8 = 127 and a side
    // pixel of 127 gives 63.
    const Case cases[] = {
        {"half: (128 b) >> 8", 0.5f, 128},
        {"a quarter", 0.25f, 64},
        {"0.997 leaves it", 0.997f, 256},
        {"opaque leaves it", 1.0f, 256},
        {"negative covers nothing", -0.5f, 0},
    };
    // Half-pixel borders give the edges partial coverage, so the scaling is tried on more than 0
    // and 255.
    qo::Reference<Shape> reference = filled(10.5, 10.5, 20.5, 20.5);
    reference->Render(false, false);
    ilSmartImage* full = fillMask(*reference);
    ASSERT_TRUE(full);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<Shape> shape = filled(10.5, 10.5, 20.5, 20.5);
        parms(*shape).SetFillOpacity(c.opacity);
        shape->Render(false, false);
        ilSmartImage* mask = fillMask(*shape);
        ASSERT_TRUE(mask);
        int partial = 0;
        for (int y = 5; y < 26; ++y) {
            for (int x = 5; x < 26; ++x) {
                const unsigned b = maskAt(full, x, y);
                partial += b > 0 && b < 255;
                const unsigned expected = c.factor == 256 ? b : (c.factor * b) >> 8;
                ASSERT_EQ(maskAt(mask, x, y), expected) << x << "," << y;
            }
        }
        EXPECT_GT(partial, 0) << "the edges carry partial coverage";
    }
}

TEST_F(ShapeTest, AnInvertedFillCoversTheStackOutsideTheOutline)
{
    qo::Reference<Shape> shape = filled(30, 20, 50, 40);
    parms(*shape).SetInverse(true);
    shape->Render(false, true);
    ilSmartImage* mask = fillMask(*shape);
    ASSERT_TRUE(mask);
    EXPECT_EQ(maskAt(mask, 40, 30), 0) << "inside the outline";
    EXPECT_EQ(maskAt(mask, 5, 5), 255) << "far away in the stack";
    // The inverted mask does not end at the stack: it reads 255 at (500, -300) too, while the
    // paint checked below stops at the stack's bounds.
    EXPECT_EQ(maskAt(mask, 500, -300), 255) << "far away beyond it";

    EXPECT_EQ(m_layer.at(40, 30), 0u);
    EXPECT_EQ(m_layer.at(5, 5), kRed);
    EXPECT_EQ(m_layer.at(99, 79), kRed);
    EXPECT_EQ(m_layer.at(100, 40), 0u) << "the stack's bounds hold the paint";
    EXPECT_EQ(m_layer.at(40, 80), 0u);

    ilTile bound;
    ASSERT_TRUE(shape->GetShapeBound(bound));
    EXPECT_EQ(bound, m_layer.m_stack);
}

TEST_F(ShapeTest, AStackThatGrowsRebuildsAnInvertedMask)
{
    qo::Reference<Shape> shape = filled(30, 20, 50, 40);
    parms(*shape).SetInverse(true);
    shape->Render(false, true);
    // The shape is not told of the new size; the second Render() has to find it out from its
    // owner. Column 150 lies outside the first stack and inside the second.
    m_layer.m_stack = ilTile(0, 0, 0, 200, 80, 1);
    shape->Render(false, true);
    EXPECT_EQ(m_layer.at(150, 40), kRed);
    EXPECT_FALSE(parms(*shape).IsMaskChanged()) << "cleared once drawn";
}

TEST_F(ShapeTest, TheStrokeLiesBelowTheFillOnlyWhenAskedTo)
{
    struct Case { const char* name; bool below; std::uint32_t onTheEdge; };
    const Case cases[] = {
        {"stroke above the fill", false, kBlue},
        {"stroke below the fill", true, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh layer for each case, so paint of the one before cannot show.
        TestLayer layer(4);
        // The stroke runs down the rectangle's left side at x = 20 and reaches about 4 pixels to
        // each side. Pixel 20 thus has both, 18 the stroke, 40 the fill and 10 neither.
        qo::Reference<Shape> shape(new Shape(0, ShapeHost::rectangle(20, 20, 60, 60),
                                             ShapeHost::polyline({{20, 10}, {20, 70}}), nullptr));
        shape->SetOwner(&layer);
        solidOf(parms(*shape).GetFillTextureController())->setColour(kRed);
        solidOf(parms(*shape).GetStrokeTextureController())->setColour(kBlue);
        parms(*shape).SetStrokeBelowFill(c.below);
        shape->Render(false, false);
        EXPECT_EQ(layer.at(20, 40), c.onTheEdge) << "covered by both";
        EXPECT_EQ(layer.at(18, 40), kBlue) << "the stroke alone";
        EXPECT_EQ(layer.at(40, 40), kRed) << "the fill alone";
        EXPECT_EQ(layer.at(10, 40), 0u);
    }
}

TEST_F(ShapeTest, TheStrokeIsClippedToTheStack)
{
    // Without an outline there is no fill; the line overshoots the stack by 40 pixels at each end.
    qo::Reference<Shape> shape(new Shape(0, nullptr, ShapeHost::polyline({{-40, 40}, {140, 40}}), nullptr));
    shape->SetOwner(&m_layer);
    solidOf(parms(*shape).GetStrokeTextureController())->setColour(kBlue);
    shape->Render(false, true);
    EXPECT_EQ(m_layer.at(0, 40), kBlue);
    EXPECT_EQ(m_layer.at(99, 40), kBlue);
    EXPECT_EQ(m_layer.at(-1, 40), 0u);
    EXPECT_EQ(m_layer.at(100, 40), 0u);
    EXPECT_EQ(m_layer.at(50, 46), 0u) << "beyond the radius of 4";
}

TEST_F(ShapeTest, AOneChannelTargetTakesTheTexturesLuminance)
{
    TestLayer mask(1);
    qo::Reference<Shape> shape = filled(10, 10, 30, 30, 0xff3264c8u);
    // Replaces the four-channel layer that filled() set as the owner.
    shape->SetOwner(&mask);
    shape->Render(false, false);
    // Red 200, green 100, blue 50, each weighted on its own.
    const unsigned luminance = ((77 * 200) >> 8) + ((151 * 100) >> 8) + ((28 * 50) >> 8);
    // The terms are 60 + 58 + 5 = 123. Shifting once after adding the products would give 124, so
    // the order of rounding matters.
    EXPECT_EQ(mask.at(20, 20), luminance);
    EXPECT_EQ(mask.at(5, 5), 0u);
}

TEST_F(ShapeTest, ShapeBoundsFollowWhatIsEnabled)
{
    struct Case { const char* name; bool fill, stroke; bool bounded; ilTile bound; };
    // Outline 10..20 and stroke 10..20 with radius 4 (r = 5).
    const ilTile fill(8, 8, 0, 16, 16, 1), stroke(3, 3, 0, 32, 32, 1);
    // The fill's tile spans 8 to 24 and lies within the stroke's, 3 to 35, so the union equals the
    // stroke's tile.
    const Case cases[] = {
        {"neither: no bound", false, false, false, ilTile()},
        {"fill only", true, false, true, fill},
        {"stroke only", false, true, true, stroke},
        {"both: the union", true, true, true, ilTileUnion(fill, stroke)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<Shape> shape(new Shape(0, ShapeHost::rectangle(10, 10, 20, 20),
                                             ShapeHost::polyline({{10, 10}, {20, 20}}), nullptr));
        parms(*shape).SetFillEnabled(c.fill);
        parms(*shape).SetStrokeEnabled(c.stroke);
        ilTile bound;
        ASSERT_EQ(shape->GetShapeBound(bound), c.bounded);
        if (c.bounded) {
            EXPECT_EQ(bound, c.bound);
        }
    }
}

TEST_F(ShapeTest, SettingAValueAgainMarksNothingChanged)
{
    struct Case { const char* name; void (*set)(ShapeImageParms&); };
    const Case cases[] = {
        {"inverse", [](ShapeImageParms& p) { p.SetInverse(true); }},
        {"image bound", [](ShapeImageParms& p) { p.SetImageBnd(ilTile(1, 2, 0, 30, 40, 1)); }},
        {"use image bound", [](ShapeImageParms& p) { p.SetUseImageBnd(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeImageParms p(0u);
        // Cleared first, so that flags set by construction cannot pass for the setter's.
        p.ClearChangeFlags();
        c.set(p);
        EXPECT_TRUE(p.IsParmsChanged());
        EXPECT_TRUE(p.IsMaskChanged());
        p.ClearChangeFlags();
        c.set(p);
        EXPECT_FALSE(p.IsParmsChanged());
        EXPECT_FALSE(p.IsMaskChanged());
    }
    ShapeImageParms p(0u);
    p.SetImageBnd(ilTile(1, 2, 0, 30, 40, 1));
    p.ClearChangeFlags();
    // Origin and size in the plane are the same; the depth start and count differ, 5 and 7 against
    // 0 and 1.
    p.SetImageBnd(ilTile(1, 2, 5, 30, 40, 7));
    EXPECT_FALSE(p.IsMaskChanged()) << "the depth is not compared";
}

TEST_F(ShapeTest, ACopySharesTheMasksUntilItRebuildsThem)
{
    qo::Reference<Shape> shape(new Shape(0, ShapeHost::rectangle(10, 10, 20, 20),
                                         ShapeHost::polyline({{10, 10}, {20, 20}}), nullptr));
    shape->SetOwner(&m_layer);
    shape->SetName("outline");
    shape->Render(false, false);
    ASSERT_TRUE(fillMask(*shape));

    // Copying a shape duplicates its curves and parameters but shares the mask objects, which is
    // why the masks are compared by address below.
    qo::Reference<Shape> copy(new Shape(shape.get()));
    EXPECT_EQ(m_host.copies(), 2) << "the outline and the stroke curve, through the host";
    EXPECT_NE(copy->GetOutlineCurve(), shape->GetOutlineCurve());
    EXPECT_NE(copy->GetStrokeCurve(), shape->GetStrokeCurve());
    EXPECT_EQ(copy->GetWarpCurve(), nullptr);
    EXPECT_NE(copy->GetShapeParms(), shape->GetShapeParms());
    EXPECT_EQ(copy->GetOwner(), shape->GetOwner());
    EXPECT_STREQ(copy->GetName(), "outline");
    EXPECT_EQ(fillMask(*copy), fillMask(*shape));
    EXPECT_EQ(copy->GetStrokeRenderer()->m_mask, shape->GetStrokeRenderer()->m_mask);
    EXPECT_EQ(solidOf(parms(*copy).GetFillTextureController())->colour(),
              solidOf(parms(*shape).GetFillTextureController())->colour());

    // With true as the first argument the copy makes a new mask although nothing changed; the
    // original keeps its own, and both read the same at the centre.
    copy->Render(true, false);
    EXPECT_NE(fillMask(*copy), fillMask(*shape));
    EXPECT_EQ(maskAt(fillMask(*copy), 15, 15), maskAt(fillMask(*shape), 15, 15));

    // Counted from here, the deletes are the outline and stroke curve of two shapes, 2 x 2 = 4;
    // the missing warp curves add none.
    const int deletesBefore = m_host.deletes();
    copy = nullptr;
    shape = nullptr;
    EXPECT_EQ(m_host.deletes() - deletesBefore, 4) << "every curve, through the host";
}

TEST_F(ShapeTest, WithoutATextureGeneratorTheLayerStaysAsItWas)
{
    qo::Reference<Shape> shape(new Shape(0, ShapeHost::rectangle(10, 10, 20, 20),
                                         ShapeHost::polyline({{10, 10}, {20, 20}}), nullptr));
    shape->SetOwner(&m_layer);
    // An unknown type leaves the controllers without a generator: the coverage is still worked
    // out, but there is no colour to paint with.
    parms(*shape).GetFillTextureController().SetGeneratorType("ImageGeneratorUnknown");
    parms(*shape).GetStrokeTextureController().SetGeneratorType("ImageGeneratorUnknown");
    shape->Render(false, false);
    EXPECT_TRUE(fillMask(*shape)) << "the masks are made";
    EXPECT_TRUE(m_layer.m_image->getBounds().isEmpty());
    EXPECT_EQ(m_layer.at(15, 15), 0u);
}

TEST_F(ShapeTest, WithoutCurveServicesNothingIsDrawn)
{
    m_host.withoutCurveServices();
    qo::Reference<Shape> shape(new Shape(0, ShapeHost::rectangle(10, 10, 20, 20),
                                         ShapeHost::polyline({{10, 10}, {20, 20}}), nullptr));
    shape->SetOwner(&m_layer);
    shape->Render(false, false);
    EXPECT_TRUE(m_layer.m_image->getBounds().isEmpty());
}

TEST_F(ShapeTest, AnInactiveShapeOrOneWithoutAPainterDrawsNothing)
{
    qo::Reference<Shape> shape = filled(10, 10, 20, 20);
    shape->SetActive(false);
    shape->Render(false, false);
    EXPECT_TRUE(parms(*shape).IsParmsChanged()) << "not drawn, so still changed";
    shape->SetActive(true);
    // This overload takes the painter as its first argument in place of the owner's, and null
    // draws nothing.
    shape->Render(nullptr, false, false);
    EXPECT_TRUE(m_layer.m_image->getBounds().isEmpty());
    shape->Render(false, false);
    EXPECT_EQ(m_layer.at(15, 15), kRed);
}

TEST_F(ShapeTest, AWarpShapeGoesToTheWarpRendererOverTheStack)
{
    // One pair of points, (40, 40) and (44, 40), is served to the renderer. The service is
    // declared before the shape and so outlives it.
    FakeWarpFeatures features({{40, 40}}, {{44, 40}});
    qo::Reference<Shape> shape(new Shape(kShapeWarp, nullptr, nullptr, nullptr));
    shape->SetOwner(&m_layer);
    parms(*shape).SetFillEnabled(false);
    parms(*shape).SetStrokeEnabled(false);
    ilTile bound;
    ASSERT_TRUE(shape->GetShapeBound(bound)) << "whatever fill and stroke say";
    EXPECT_EQ(bound, ShapeWarpRenderer(m_layer.m_stack).GetCrvBounds(shape.get()));
    EXPECT_FALSE(bound.isEmpty());
    // Taken after the bounds were worked out, so that the increase belongs to Render() alone.
    const int calls = features.calls();
    shape->Render(false, true);
    EXPECT_GT(features.calls(), calls) << "the renderer asked for the feature pairs";
    EXPECT_FALSE(parms(*shape).IsParmsChanged());
}

TEST_F(ShapeTest, DebugLinesOnlyForTheirCodes)
{
    struct Case { const char* name; int code; const char* line; };
    // Code 8110 stands twice, once for the line when a renderer is created and once for the line
    // when it draws; with code 0 nothing may be printed.
    const Case cases[] = {
        {"shape list", 8214, "\tShape["},
        {"renderers", 8110, "Creating shape Renderer - count = "},
        {"renderers drawing", 8110, "Rendering Shape "},
        {"none", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.setCellDebug(c.code);
        // Capturing spans the inner block, so it takes in output from the shape's construction,
        // drawing and destruction.
        testing::internal::CaptureStdout();
        {
            qo::Reference<Shape> shape = filled(10, 10, 20, 20);
            shape->SetName("box");
            shape->debug();
            shape->Render(false, false);
        }
        const std::string output = testing::internal::GetCapturedStdout();
        if (c.line) {
            EXPECT_NE(output.find(c.line), std::string::npos) << output;
        } else {
            EXPECT_EQ(output, "");
        }
    }
    m_host.setCellDebug(0);
}

} // namespace
