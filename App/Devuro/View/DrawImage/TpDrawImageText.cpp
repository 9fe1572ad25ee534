/*
 * Turns the text object of a layer into pixels and puts them into that layer. GetTextSize lays the
 * text out at a factor, draws it piece by piece and trims the result. RenderText takes that image
 * together with the factor it was drawn at, has Transform apply whatever scale and rotation
 * remain, and hands the result to the paint manager. The static getTargetSizeAndOffset works out
 * the box of a turned rectangle by arithmetic alone, without an image.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "LayerStack.h"
#include "LayerTextObj.h"
#include "PaintManager.h"
#include "TpDrawImage.h"
#include "TpTextLayout.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

// The largest text image, and the largest transformed one.
constexpr float kTextLimit = 4096;
constexpr int kTransformLimit = 4095;

} // namespace

void TpDrawImage::GetTextSize(const LayerTextObj* text, float& width, float& height,
                              qo::Reference<TpDrawImage>* image, float* scale)
{
    // The outputs are set before anything can fail, so each early return leaves zero sizes, no
    // image and a scale of 1.
    width = height = 0;
    if (image)
        image->reset();
    if (scale)
        *scale = 1;
    if (!text)
        return;

    float scaleX = 1, scaleY = 1;
    text->getScales(scaleX, scaleY);
    // Enlarged text is laid out at its larger scale, so its glyphs are drawn big instead of being
    // stretched later. Scales 2 and 3 give 3; scales 0.5 and 0.8 give 1, and RenderText does the
    // shrinking.
    const float laidOut = std::max({scaleX, scaleY, 1.0f});

    qo::Reference<TpDrawImage> scratch = Create(10, 10);
    if (!scratch)
        return;
    scratch->BeginDrawing();
    const TpTextLayout layout = TpTextLayout::measure(*text, laidOut, *scratch);
    scratch->EndDrawing();

    // Beyond the limit the text is drawn smaller when it was to be enlarged,
    // else cut.
    float w = layout.width, h = layout.height, drawn = laidOut;
    // A layout of 8192 x 600 at factor 3 becomes 4096 x 300 at factor 1.5. The height is tested
    // afterwards, on the value already reduced here.
    if (w > kTextLimit) {
        if (drawn > 1) {
            h = h * kTextLimit / w;
            drawn = drawn * kTextLimit / w;
        }
        w = kTextLimit;
    }
    if (h > kTextLimit) {
        if (drawn > 1) {
            w = w * kTextLimit / h;
            drawn = drawn * kTextLimit / h;
        }
        h = kTextLimit;
    }

    // Adding 1 before truncating leaves room for a fraction: a width of 120.4 gives 121 pixels.
    qo::Reference<TpDrawImage> canvas = Create(int(w + 1), int(h + 1));
    if (!canvas)
        return;
    canvas->fillTile(0, 0, canvas->getWidth(), canvas->getHeight(), PaintColor(0, 0, 0, 0));
    canvas->BeginDrawing();
    // The layout's heights were measured at laidOut, so r brings them to the factor really drawn:
    // 1.5 / 3 = 0.5.
    const float r = drawn / laidOut;
    float y = h;
    for (const TpTextLayout::Line& line : layout.lines) {
        // y counts upwards, so lines descend from h. At r 1, a line of height 43 and descent 4
        // moves y down by 43 - 4 - 10 = 29.
        y = y - line.height * r + line.descent * r + 10 * r;
        float x = 0;
        for (const TpTextLayout::Piece& piece : line.pieces) {
            if (piece.text.empty())
                continue;
            const TxtStyle& style = *piece.style;
            const PaintColor colour(style.red, style.green, style.blue, style.alpha);
            const qoString::IString font = TpTextLayout::wide(style.fontName);
            canvas->TextWithTraits(TpTextLayout::wide(piece.text), x, y, style.size * drawn, &colour, kAlignLeft,
                                   &font, nullptr, style.bold != 0, style.italic != 0, style.underline != 0,
                                   style.strikethrough != 0, 0);
            // The piece is measured again at the drawn factor, which may be smaller than the
            // layout's, so that the next piece starts where this one ends.
            x += TpTextLayout::measurePiece(*canvas, piece.text, style, drawn, nullptr, nullptr);
        }
    }
    canvas->EndDrawing();

    // Only the pages that hold text are kept.
    qo::Reference<ilSmartImage> trimmed(new ilSmartImage(canvas.get(), 0, 0, 0, 0));
    trimmed->ForceShrinkAttempt(false);
    // The bounds are in canvas coordinates, so their x and y serve below as the source position of
    // the copy.
    const ilTile bounds = trimmed->getBounds();
    width = float(std::max(bounds.nx, 0));
    height = float(std::max(bounds.ny, 0));
    if (scale)
        *scale = drawn;
    // With no pixels the image stays null, which RenderText takes as nothing to place.
    if (image && bounds.nx > 0 && bounds.ny > 0) {
        *image = Create(bounds.nx, bounds.ny);
        if (*image) {
            (*image)->fillTile(0, 0, bounds.nx, bounds.ny, PaintColor(0, 0, 0, 0));
            (*image)->copyTile3D(0, 0, 0, bounds.nx, bounds.ny, 1, trimmed.get(), bounds.x, bounds.y, 0, nullptr,
                                 1);
        }
    }
}

void TpDrawImage::RenderText(void* layer)
{
    LayerTextObj* text = PaintCore.GetLayerTextObject(layer, -2);
    if (!text) {
        int current = -2;
        LayerStack* stack = PaintCore.LayerStackFromHandle(current);
        if (!stack)
            return;
        const ilTile canvas = *stack->GetCanvasBounds();
        const int w = canvas.nx, h = canvas.ny;
        qo::Reference<TpDrawImage> clear = Create(w, h);
        if (!clear)
            return;
        clear->fillTile(0, 0, w, h, PaintColor(0, 0, 0, 0));
        PaintCore.ReplaceLayerImage(clear.get(), layer, -2, false, true);
        return;
    }

    float width = 0, height = 0, drawn = 1;
    qo::Reference<TpDrawImage> image;
    GetTextSize(text, width, height, &image, &drawn);
    if (!image)
        return;
    float scaleX = 1, scaleY = 1;
    text->getScales(scaleX, scaleY);
    // Only the scale that drawing did not already apply is left. Scales 2 and 3 drawn at 3 leave
    // 2/3 and 1; drawn at 1.5 they leave 4/3 and 2.
    const float sx = scaleX / drawn, sy = scaleY / drawn;
    qo::Reference<ilVQMemoryImg> result = image;
    // A scale divided by itself is exactly 1, so unturned text drawn at its own scale skips the
    // resampling.
    if (sx != 1 || sy != 1 || text->getRotation() != 0) {
        int offsetX = 0, offsetY = 0;
        result = Transform(image.get(), sx, sy, text->getRotation(), width / 2, height / 2, offsetX, offsetY, 1, 1);
        if (!result)
            return;
    }
    PaintCore.ReplaceLayerImage(result.get(), layer, -2, false, true);
}

qo::Reference<ilVQMemoryImg> TpDrawImage::Transform(ilVQMemoryImg* source, float scaleX, float scaleY,
                                                    float rotation, float centreX, float centreY, int& offsetX,
                                                    int& offsetY, int filterX, int filterY)
{
    offsetX = offsetY = 0;
    if (!source)
        return nullptr;
    // Callers give radians, while SetScaleAndRotation is given degrees.
    const float degrees = float(rotation * 180.0 / M_PI);
    // These settings go onto source itself and are not put back here, so whoever uses that image
    // afterwards must expect them.
    source->SetScale(scaleX, scaleY);
    source->SetFilterModes(filterX, filterY);
    source->SetScaleAndRotation(scaleX, scaleY, degrees, centreX, centreY);
    const int w = source->getWidth(), h = source->getHeight();
    int targetWidth = 0, targetHeight = 0;
    source->getTargetSizeAndOffset(0, 0, w, h, targetWidth, targetHeight, offsetX, offsetY);
    // The limit applies before the extra row and column are added, so the largest target is 4096 x
    // 4096.
    if (targetWidth > kTransformLimit || targetHeight > kTransformLimit || targetWidth < 0 || targetHeight < 0)
        return nullptr;

    qo::Reference<ilVQMemoryImg> target(
        new ilVQMemoryImg(ilSize(targetWidth + 1, targetHeight + 1, 1, source->getNumChans()), ilUChar,
                          ilInterleaved));
    std::uint8_t bytes[4] = {};
    // The minimum keeps the copy within the four bytes; with fewer channels the remaining bytes
    // stay 0.
    std::memcpy(bytes, source->getFill().getData(), size_t(std::min(source->getNumChans(), 4)));
    target->fillTile3D(0, 0, 0, targetWidth + 1, targetHeight + 1, 1, bytes, nullptr, nullptr);
    source->getScaleTile(0, 0, float(w), float(h), target->getData(), targetWidth + 1, targetHeight + 1);
    return target;
}

void TpDrawImage::getTargetSizeAndOffset(const FloatPoint& origin, const FloatPoint& size, const FloatPoint& scale,
                                         float rotation, const FloatPoint& centre, FloatPoint& position,
                                         FloatPoint& extent)
{
    const float xs[4] = {origin.x, origin.x + size.x, origin.x, origin.x + size.x};
    const float ys[4] = {origin.y, origin.y, origin.y + size.y, origin.y + size.y};
    // Through degrees and back, as the layer transform tool reckons the angle.
    const double radians = double(float(rotation * 180.0 / M_PI)) * 0.017453292942065223;
    const double c = std::cos(radians), s = std::sin(radians);
    float tx[4], ty[4];
    for (int i = 0; i < 4; ++i) {
        // Each corner is scaled and turned relative to the centre, then moved back. A 4 x 2
        // rectangle at (0, 0), unscaled and turned 90 degrees about (2, 1), sends (0, 0) to (3,
        // -1); its box is at (1, -1) and measures 2 x 4.
        const double x = double((xs[i] - centre.x) * scale.x), y = double((ys[i] - centre.y) * scale.y);
        tx[i] = float(x * c - y * s) + centre.x;
        ty[i] = float(x * s + y * c) + centre.y;
    }
    position = FloatPoint(*std::min_element(tx, tx + 4), *std::min_element(ty, ty + 4));
    extent = FloatPoint(*std::max_element(tx, tx + 4) - position.x, *std::max_element(ty, ty + 4) - position.y);
}
