/*
 * Checks shape layers that hold no shapes and draw from a geometry image alone. The fixture builds
 * such a layer with a small box as geometry; the tests then render it, ask for bounds, try to move
 * or invert it and copy it. The layer's own image and the geometry image are separate, and
 * painting into the former before a call shows whether that call touched it.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "LayerImages.h"
#include "LayerPixelsSupport.h"
#include "ShapeLayer.h"
#include "ilConstImg.h"

namespace {

class Shapes : public ::testing::Test
{
protected:
    // A paint shape layer whose geometry image holds a 20 x 10 box at (0, 0),
    // placed at (30, 40).
    qo::Reference<ShapeLayer> shapeLayer(bool mask = false)
    {
        // A mask layer needs one-channel images, so both the layer's image and its geometry follow
        // the flag. The geometry stays in the fixture, and a second call puts a new image in its
        // place.
        m_geometry = colourImage(mask ? 1 : 4);
        fillBox(m_geometry.get(), ilTile(0, 0, 0, 20, 10, 1), mask ? 0xffu : 0xff0000ffu);
        return qo::Reference<ShapeLayer>(
            new ShapeLayer(colourImage(mask ? 1 : 4).get(), nullptr, m_geometry.get(), mask, false, ShapeType(0), 30, 40));
    }

    FakeHost host;
    qo::Reference<ilSmartImage> m_geometry;
};

TEST_F(Shapes, RenderingDrawsTheGeometryImageAtItsOffset)
{
    qo::Reference<ShapeLayer> layer = shapeLayer();
    EXPECT_FALSE(layer->IsGeometryImgChanged());
    fillBox(layer->GetImage(), ilTile(0, 0, 0, 5, 5, 1), 0xff00ff00u);
    // With no dirty shape to draw, this returns without clearing, so the green box survives and no
    // change of the geometry image is reported.
    layer->RenderShapes(false, false);
    EXPECT_EQ(pixelAt(layer->GetImage(), 2, 2), 0xff00ff00u) << "no dirty shape: untouched";
    EXPECT_FALSE(layer->IsGeometryImgChanged());

    // Here the first argument is true, and the image is wiped and drawn anew even though no shape
    // is dirty. Pixel (35, 45) comes from geometry pixel (5, 5) moved by (30, 40).
    layer->RenderLayer(true, false);
    EXPECT_EQ(pixelAt(layer->GetImage(), 2, 2), 0u) << "cleared";
    EXPECT_EQ(pixelAt(layer->GetImage(), 35, 45), 0xff0000ffu) << "the geometry image at its offset";
    EXPECT_EQ(LayerImages::bounds(layer->GetImage()), ilTile(30, 40, 0, 20, 10, 1));
    EXPECT_TRUE(layer->IsGeometryImgChanged());
    // The flag stays up until it is cleared by this call; reading it does not reset it.
    layer->ClearGeometryImgIsChanged();
    EXPECT_FALSE(layer->IsGeometryImgChanged());
}

TEST_F(Shapes, BoundsComeFromTheShapes)
{
    qo::Reference<ShapeLayer> plain(
        new ShapeLayer(colourImage().get(), nullptr, nullptr, false, false, ShapeType(0), 0, 0));
    EXPECT_EQ(plain->GetShapesBound(), ilTile()) << "nothing: the all-zero tile";
    qo::Reference<ilConstImg> constant(new ilConstImg(ilPixel(ilUChar, 4)));
    qo::Reference<ShapeLayer> constantGeometry(
        new ShapeLayer(colourImage().get(), nullptr, constant.get(), false, false, ShapeType(0), 0, 0));
    EXPECT_EQ(constantGeometry->GetGeometryImage(), nullptr) << "only image-store images are taken";

    qo::Reference<ShapeLayer> layer = shapeLayer();
    fillBox(layer->GetImage(), ilTile(0, 0, 0, 5, 5, 1), 0xff00ff00u);
    // Nothing has been rendered yet: the box comes from the geometry's content, 20 x 10 at (0, 0),
    // moved by (30, 40). The green box in the layer's image counts only when getLayerBounds is
    // given false.
    EXPECT_EQ(layer->GetShapesBound(), ilTile(30, 40, 0, 20, 10, 1));
    EXPECT_EQ(layer->getLayerBounds(true), ilTile(30, 40, 0, 20, 10, 1));
    EXPECT_EQ(layer->getLayerBounds(false), ilTile(0, 0, 0, 5, 5, 1)) << "the image's own";
}

TEST_F(Shapes, NoOffsetAndNoMove)
{
    qo::Reference<ShapeLayer> layer = shapeLayer();
    fillBox(layer->GetImage(), ilTile(64, 64, 0, 8, 8, 1), 0xffffffffu);
    layer->SetOffset(12, 13);
    // Starting at 1 shows that GetOffset really writes the zeros.
    int x = 1, y = 1;
    layer->GetOffset(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    layer->ShrinkAndNormalizeLayerImages();
    EXPECT_EQ(LayerImages::bounds(layer->GetImage()), ilTile(64, 64, 0, 8, 8, 1)) << "not moved";
}

TEST_F(Shapes, InvertingAPaintShapeLayerDoesNothing)
{
    qo::Reference<ShapeLayer> layer = shapeLayer();
    fillBox(layer->GetImage(), ilTile(0, 0, 0, 5, 5, 1), 0xff00ff00u);
    layer->InvertMask();
    EXPECT_EQ(pixelAt(layer->GetImage(), 2, 2), 0xff00ff00u);

    qo::Reference<ShapeLayer> mask = shapeLayer(true);
    // The mask is rendered first so that 0xff stands at (35, 45). Inverting the pixels would turn
    // it to 0; a redraw is left to dirty shapes, and there are none.
    mask->RenderLayer(true, false);
    mask->InvertMask();
    EXPECT_EQ(pixelAt(mask->GetImage(), 35, 45) & 0xffu, 0xffu) << "pixels follow the shapes, none dirty";
}

TEST_F(Shapes, CopiesShareTheGeometryImage)
{
    qo::Reference<ShapeLayer> layer = shapeLayer();
    layer->RenderLayer(true, false);
    qo::Reference<Layer> copy = layer->Clone();
    ShapeLayer* shapes = ShapeLayer::As_ShapeLayer(copy.get());
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->GetGeometryImage(), layer->GetGeometryImage());
    // The source was rendered and its flag never cleared; the clone reports the change as well.
    EXPECT_TRUE(shapes->IsGeometryImgChanged());
    EXPECT_EQ(shapes->GetShapeCount(), 0);
    EXPECT_EQ(shapes->GetBottomShape(), nullptr);
    EXPECT_TRUE(copy->GetLayerFlags() & LayerFlag::kShape);
    int x = 0, y = 0;
    shapes->GetGeometryImageOffset(x, y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);

    qo::Reference<Layer> plain = paintLayer();
    // Built from a plain layer, the result has no geometry but still gets the shape flag.
    qo::Reference<ShapeLayer> fromPlain(new ShapeLayer(plain.get()));
    EXPECT_EQ(fromPlain->GetGeometryImage(), nullptr);
    EXPECT_TRUE(fromPlain->GetLayerFlags() & LayerFlag::kShape);
}

TEST_F(Shapes, DebugLinesOnlyForTheDiagnosticCode)
{
    qo::Reference<ShapeLayer> layer = shapeLayer();
    testing::internal::CaptureStdout();
    layer->debug();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    host.setCellDebug(0x2016);
    testing::internal::CaptureStdout();
    layer->debug();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("\t ShapeLayer-> numShape[0] topShape["), std::string::npos) << output;
    // Searching backwards from position 0 can match only at the very start, so the general layer
    // line must come before the shape line.
    EXPECT_EQ(output.rfind("Layer[PaintShapeLayer-", 0), 0u) << output;
}

} // namespace
