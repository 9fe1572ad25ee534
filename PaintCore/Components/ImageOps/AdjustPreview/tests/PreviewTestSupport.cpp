/*
 * Plays the host side of the adjustment preview for tests and supplies the pixel helpers their
 * checks use. A test calls makeDocument first, adds layers, groups or a selection to that
 * document, then calls makeGenerator, which ties the generator to the document and the delegate.
 * The delegate answers the generator's requests by flattening the stack named in renderedStack,
 * while viewerPixel reads what arrived in viewerStack. Both indices refer to stacks held by the
 * global PaintCore, so they mean nothing after TearDown.
 */
#include "PreviewTestSupport.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>

#include "Layer.h"
#include "LayerStack.h"
#include "LayerTypes.h"
#include "PaintManager.h"
#include "ShapeType.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoIString.h"

void FakePreviewDelegate::setCanvasImage(ViewerParms* parms, qo::Reference<ilVQMemoryImg> image)
{
    // The copy's viewer is made for the image it is given.
    canvasImage = image;
    ++canvasImageCalls;
    parms->m_viewer = nullptr;
    parms->m_canvasImage = image;
    // A null image gives a 0 x 0 view instead of being dereferenced.
    parms->m_viewWidth = image ? image->getWidth() : 0;
    parms->m_viewHeight = image ? image->getHeight() : 0;
}

qo::Reference<ilVQMemoryImg> FakePreviewDelegate::getCanvasImage(ViewerParms*)
{
    LayerStack* stack = PaintCore.GetLayerStack(renderedStack);
    if (!stack)
        return nullptr;
    const ilTile canvas = *stack->GetCanvasBounds();
    qo::Reference<ilSmartImage> flat = stack->CompositeAll(0xffffffffu);
    // Four interleaved bytes per pixel let pixelOf read each pixel as one 32-bit word.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(canvas.nx, canvas.ny, 1, 4), ilUChar, ilInterleaved));
    // The canvas may start away from the origin, so its corner (canvas.x, canvas.y) is moved to
    // (0, 0) of the result.
    image->copyTile3D(0, 0, 0, canvas.nx, canvas.ny, 1, flat.get(), canvas.x, canvas.y, 0, nullptr, 1);
    return image;
}

void PreviewTest::TearDown()
{
    // The generator is let go while the stacks it was built on still exist; the reset then clears
    // them.
    m_generator.reset();
    PaintCore.ResetForTests();
}

void PreviewTest::makeDocument(int width, int height)
{
    m_delegate.viewerStack = PaintCore.AddLayerStack(FakeHost::viewerParms(64, 64));
    m_document = PaintCore.AddLayerStack(FakeHost::viewerParms(width, height));
    ASSERT_NE(m_delegate.viewerStack, -1);
    ASSERT_NE(m_document, -1);
    // The viewer shows the preview as its one layer.
    ASSERT_NE(PaintCore.GetLayerStack(m_delegate.viewerStack)
                  ->AddLayer(nullptr, nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0, false,
                             nullptr, true),
              -1);
    PaintCore.SetCurrentLayerStack(m_document);
}

LayerStack* PreviewTest::document() const { return PaintCore.GetLayerStack(m_document); }

void* PreviewTest::addLayer(const ilTile& box, std::uint32_t pixel, PSDBlendMode mode, float opacity, void* group)
{
    qo::Reference<ilSmartImage> image = boxImage(box, pixel);
    LayerStack* stack = document();
    if (stack->AddLayer(image.get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0, false, group,
                        true) == -1)
        return kNoLayerHandle;
    // Relies on AddLayer having made the new layer current.
    Layer* layer = stack->GetCurrentLayerObject();
    layer->SetLayerBlendMode(mode);
    layer->SetOpacity(opacity);
    return layer->GetHandle();
}

void* PreviewTest::addGroup(PSDBlendMode mode, void* group)
{
    void* handle = document()->AddLayerGroup(qoString::IString("G", qoString::UTF8), group, -2, true);
    document()->GetLayerFromHandle(handle)->SetLayerBlendMode(mode);
    return handle;
}

void PreviewTest::selectBox(const ilTile& box)
{
    LayerStack* stack = document();
    stack->ClearSelectionMask();
    // The mask holds what is shut out: it is filled everywhere, then the box is subtracted,
    // leaving only the box open.
    stack->FillSelectionMask();
    qo::Reference<ilSmartImage> cut(new ilSmartImage(ilPixel(ilUChar, 1)));
    const std::uint8_t full = 255;
    cut->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, &full, nullptr, nullptr);
    stack->SubtractFromSelection(cut.get(), 0, 0);
    stack->SetSelectionMaskActive(true);
    ASSERT_TRUE(stack->ExistsSelection());
}

ImageAdjustPreviewGenerator& PreviewTest::makeGenerator(int width, int height,
                                                        qo::Reference<ilSmartImage> foreground,
                                                        qo::Reference<ilSmartImage> background)
{
    // Drops the previous generator before m_parms, which it was built with, is overwritten; a
    // reference returned by an earlier call must not be used afterwards.
    m_generator.reset();
    m_parms = FakeHost::viewerParms(width, height);
    m_generator = new ImageAdjustPreviewGenerator(width, height, m_parms, m_document, &m_delegate, foreground,
                                                  background);
    // The copy's index can be asked for only once the generator exists, so getCanvasImage renders
    // this copy only from here on.
    m_delegate.renderedStack = m_generator->copyStackIndex();
    return *m_generator;
}

std::uint32_t PreviewTest::viewerPixel(int x, int y) const
{
    LayerStack* viewer = PaintCore.GetLayerStack(m_delegate.viewerStack);
    int lx = 0, ly = 0;
    ilImage* image = viewer->GetRawLayerImage(lx, ly, kCurrentLayerHandle);
    // The marker value makes a missing image stand out from a transparent pixel, which would read
    // as 0.
    return image ? pixelOf(image, x, y) : 0xdeadbeefu;
}

qo::Reference<ilSmartImage> boxImage(const ilTile& box, std::uint32_t pixel)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    if (!box.isEmpty())
        image->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, &pixel, nullptr, nullptr);
    return image;
}

std::uint32_t pixelOf(ilVQMemoryImg* image, int x, int y)
{
    // No bounds check: x and y must lie inside the image. At width 64, (3, 2) is word 131.
    return reinterpret_cast<const std::uint32_t*>(image->getData())[x + y * image->getWidth()];
}

std::uint32_t pixelOf(ilImage* image, int x, int y)
{
    std::uint32_t pixel = 0;
    image->getSubTile3D(x, y, 0, 1, 1, 1, &pixel, x, y, 0, 1, 1, 1, nullptr);
    return pixel;
}

bool nearPixel(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        // The casts to int keep the difference signed; 0x10 - 0x12 gives -2, not a huge unsigned
        // value.
        if (std::abs(int((a >> shift) & 0xffu) - int((b >> shift) & 0xffu)) > tolerance)
            return false;
    }
    return true;
}

std::string hexPixel(std::uint32_t pixel)
{
    char text[16];
    // Alpha is printed first and red last: rgba(1, 2, 3, 255) gives "ff030201".
    std::snprintf(text, sizeof text, "%08x", pixel);
    return text;
}

std::uint32_t over(std::uint32_t src, std::uint32_t dst)
{
    const std::uint32_t alpha = src >> 24;
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t s = (src >> shift) & 0xffu, d = (dst >> shift) & 0xffu;
        // Adding 127 rounds the division to nearest, and the cap keeps a channel larger than its
        // alpha from spilling into the next one. For example, 0x80000080 over 0xffffffff adds 127
        // to each channel, giving 0xff7f7fff.
        result |= std::min<std::uint32_t>(255u, s + (d * (255u - alpha) + 127u) / 255u) << shift;
    }
    return result;
}
