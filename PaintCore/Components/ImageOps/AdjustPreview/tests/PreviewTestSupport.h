#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "FakeHost.h"
#include "ImageAdjustPreviewGenerator.h"
#include "ImageAdjustPreviewGeneratorDelegate.h"
#include "PSDBlendMode.h"
#include "ViewerParms.h"
#include "ilTile.h"
#include "qoReference.h"

class LayerStack;
class ilImage;
class ilSmartImage;
class ilVQMemoryImg;

// The dialog side as the tests play it: the copy's viewer takes the size of
// the canvas image it is given, the copy is rendered by flattening it over its
// background, and the preview goes to a viewer stack of its own.
class FakePreviewDelegate : public ImageAdjustPreviewGeneratorDelegate
{
public:
    void setCanvasImage(ViewerParms* parms, qo::Reference<ilVQMemoryImg> image) override;
    qo::Reference<ilVQMemoryImg> getCanvasImage(ViewerParms* parms) override;
    int getViewerLayerStack() override { return viewerStack; }

    int viewerStack = -1;
    // The stack getCanvasImage renders (the generator's copy).
    int renderedStack = -1;
    qo::Reference<ilVQMemoryImg> canvasImage;
    int canvasImageCalls = 0;
};

// The fake host, a document canvas, the preview's viewer stack and the
// delegate; PaintCore is put back as at start-up afterwards.
class PreviewTest : public ::testing::Test
{
protected:
    void TearDown() override;

    // A document canvas of width x height, current, with the viewer stack.
    void makeDocument(int width, int height);
    LayerStack* document() const;
    // A layer above the current one (inside group when given), made current,
    // holding pixel over box; its handle.
    void* addLayer(const ilTile& box, std::uint32_t pixel, PSDBlendMode mode = kPSDBlendNormal,
                   float opacity = 1, void* group = nullptr);
    void* addGroup(PSDBlendMode mode, void* group = nullptr);
    // The document's selection lets work through only inside box.
    void selectBox(const ilTile& box);
    ImageAdjustPreviewGenerator& makeGenerator(int width, int height, qo::Reference<ilSmartImage> foreground = nullptr,
                                              qo::Reference<ilSmartImage> background = nullptr);
    void destroyGenerator() { m_generator.reset(); }
    // The pixels the viewer stack's current layer shows at (x, y).
    std::uint32_t viewerPixel(int x, int y) const;

    FakeHost m_host;
    FakePreviewDelegate m_delegate;
    ViewerParms m_parms;
    int m_document = -1;
    qo::Reference<ImageAdjustPreviewGenerator> m_generator;
};

// A paged colour image holding pixel over box.
qo::Reference<ilSmartImage> boxImage(const ilTile& box, std::uint32_t pixel);
std::uint32_t pixelOf(ilVQMemoryImg* image, int x, int y);
std::uint32_t pixelOf(ilImage* image, int x, int y);
// Whether every channel of a and b differs by at most tolerance.
bool nearPixel(std::uint32_t a, std::uint32_t b, int tolerance);
std::string hexPixel(std::uint32_t pixel);
// Packed premultiplied words, red in the low byte.
constexpr std::uint32_t rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a)
{
    return r | g << 8 | b << 16 | a << 24;
}
// src over dst, both premultiplied.
std::uint32_t over(std::uint32_t src, std::uint32_t dst);
