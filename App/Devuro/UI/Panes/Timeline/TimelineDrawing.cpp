/*
 * Keeps picture buffers at a wanted size and writes centred text by way of a transparent label
 * laid over the target.
 */
#include "TimelineDrawing.h"

#include "TpDrawImage.h"
#include "TpPaneResources.h"
#include "ilVQMemoryImg.h"
#include "qoUIImageUtil.h"

namespace Timeline {

void createImage(qo::Reference<qoUI::Image>& image, int width, int height)
{
    // A picture that already fits keeps its old pixels, so callers can't expect an empty one.
    if (image && image->width() == width && image->height() == height)
        return;
    image = new qoUI::Image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved), 1.0f);
}

void drawText(qoUI::Image* target, const qoString::IString& text, const qoUI::Rectangle& rect,
              const PaintColor& colour)
{
    // Fractions are cut off, so a rectangle 0.9 wide counts as 0 and draws nothing.
    const int width = int(rect.width()), height = int(rect.height());
    if (!target || width <= 0 || height <= 0)
        return;
    qo::Reference<TpDrawImage> pixels = TpDrawImage::Create(width, height);
    if (!pixels)
        return;
    // The label shares these pixels, so clearing it has to come before the text is written.
    qo::Reference<qoUI::Image> label(new qoUI::Image(pixels.get(), 1.0f));
    qoUIImageUtil::fillColor(label.get(), qoUI::Color::fromRGBA(0, 0, 0, 0).get(), true);
    const qoString::IString font(L"Helvetica Light");
    pixels->BeginDrawing();
    pixels->Text(text, 0, 0, TpPaneResources::isHDMode() ? 20.0f : 10.0f, &colour, TpDrawImage::kAlignCentre, &font,
                 nullptr);
    pixels->EndDrawing();
    qoUIImageUtil::drawImage(target, label.get(), int(rect.x()), int(rect.y()));
}

} // namespace Timeline
