/*
 * Makes drawing buffers and builds the simpler operations on the drawing calls that a platform
 * subclass supplies. Create checks the size, allocates the pixels and hands them to that subclass.
 * A value box takes two passes: the text is measured in a small scratch image, then a box of the
 * resulting size is made, cleared and drawn between BeginDrawing and EndDrawing.
 */
#include "TpDrawImage.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "PaintManager.h"
#include "TpCocoaDrawImage.h"
#include "TpColor.h"

TpDrawImage::TpDrawImage(void* pixels, int width, int height)
    : ilVQMemoryImg(pixels, ilSize(width, height, 1, 4), ilUChar, ilInterleaved)
{
}

// The byte count is reckoned in size_t and the size held to the canvas
// limits, so that no product wraps into a small allocation.
qo::Reference<TpDrawImage> TpDrawImage::Create(int width, int height)
{
    if (!PaintCore.isValidSize(width, height))
        return nullptr;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // The trailing parentheses zero the pixels, and nothrow turns a failed allocation into the
    // null tested next.
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[bytes]());
    if (!pixels)
        return nullptr;
    return qo::Reference<TpDrawImage>(new TpCocoaDrawImage(std::move(pixels), width, height));
}

const char* TpDrawImage::getDefaultDescription() const
{
    return "DrawBuffer Image";
}

const ilClassList* TpDrawImage::getClassId() const
{
    return &classList;
}

void TpDrawImage::fillTile(int x, int y, int width, int height, const PaintColor& colour)
{
    const std::uint32_t packed = TpColor::GetPacked(colour);
    fillTile3D(x, y, 0, width, height, 1, &packed, nullptr, nullptr);
}

TpDrawImage::Rect TpDrawImage::MeasureText(const qoString::IString& text, float size,
                                           const qoString::IString* fontName)
{
    Rect rect;
    // Left alignment keeps the box's x at 0; centre and right would move it back by the width.
    Text(text, 0, 0, size, nullptr, kAlignLeft, fontName, &rect);
    return rect;
}

qo::Reference<TpDrawImage> TpDrawImage::updateTextOverlayImage(TpDrawImage* image, const qoString::IString& text,
                                                               float scale)
{
    return updateTextOverlayImage(image, text, 18.0f * scale, kAlignCentre);
}

qo::Reference<TpDrawImage> TpDrawImage::updateTextOverlayImage(TpDrawImage* image, const qoString::IString& text,
                                                               float size, TextAlignment alignment)
{
    const qoString::IString font(L"Arial");
    qo::Reference<TpDrawImage> box = image;
    if (!box) {
        qo::Reference<TpDrawImage> scratch = Create(32, 32);
        if (!scratch)
            return nullptr;
        Rect measured;
        scratch->BeginDrawing();
        scratch->Text(text, 0, 0, size, nullptr, alignment, &font, &measured);
        scratch->EndDrawing();
        // A text measured at 50.2 x 21.5 gives a box of 51 + 23 = 74 by 22 + 8 = 30 pixels.
        box = Create(int(std::ceil(measured.width)) + 23, int(std::ceil(measured.height)) + 8);
        if (!box)
            return nullptr;
    }
    const int width = box->getWidth(), height = box->getHeight();
    // A given image may still hold an earlier value, so the whole of it is cleared before drawing.
    box->fillTile(0, 0, width, height, PaintColor(0, 0, 0, 0));
    const PaintColor light(222 / 255.0f, 230 / 255.0f, 235 / 255.0f, 1);
    const PaintColor dark(92 / 255.0f, 103 / 255.0f, 109 / 255.0f, 1);
    box->BeginDrawing();
    Rect frame;
    // The frame is inset by one pixel on each side: in a box 74 wide it runs from 1 to 73.
    frame.x = 1;
    frame.y = 1;
    frame.width = float(width - 2);
    frame.height = float(height - 2);
    box->Rectangle(frame, &dark, &light, 1, nullptr, 0);
    box->Text(text, 4, 4, size, &dark, alignment, &font, nullptr);
    box->EndDrawing();
    return box;
}
