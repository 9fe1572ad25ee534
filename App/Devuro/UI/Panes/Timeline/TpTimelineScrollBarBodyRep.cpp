/*
 * Keeps one image of the thumb's body and paints into it the picture for the current state, then
 * the two frame numbers. The setters and setState mark the rep dirty on a real change and leave
 * the painting to update, which compares the item's size in pixels with the image it has and
 * returns early when nothing differs.
 */
#include "TpTimelineScrollBarBodyRep.h"

#include <cwchar>

#include "TpDrawImage.h"
#include "TpPaneResources.h"
#include "qoUIImage.h"
#include "qoUIImageUtil.h"
#include "qoUIWindowLayoutItem.h"

namespace {

// A number drawn into its own box of the body.
qo::Reference<qoUI::Image> numberImage(int number, int width, int height, float size,
                                       TpDrawImage::TextAlignment alignment)
{
    // A body too small for its numbers gives a null image here, and update then leaves that number
    // out.
    if (width <= 0 || height <= 0)
        return nullptr;
    qo::Reference<TpDrawImage> image = TpDrawImage::Create(width, height);
    if (!image)
        return nullptr;
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", number);
    const PaintColor white(1, 1, 1, 1);
    const qoString::IString font(L"Helvetica Light");
    image->BeginDrawing();
    image->Text(qoString::IString(text), 0, 0, size, &white, alignment, &font, nullptr);
    image->EndDrawing();
    return qo::Reference<qoUI::Image>(new qoUI::Image(image.get(), 1.0f));
}

} // namespace

TpTimelineScrollBarBodyRep::TpTimelineScrollBarBodyRep() : WindowLayoutItemRep("scroll.body.rep") {}

TpTimelineScrollBarBodyRep::~TpTimelineScrollBarBodyRep() = default;

void TpTimelineScrollBarBodyRep::setStartNumber(int number)
{
    if (number == m_start)
        return;
    m_start = number;
    markDirty();
}

void TpTimelineScrollBarBodyRep::setEndNumber(int number)
{
    if (number == m_end)
        return;
    m_end = number;
    markDirty();
}

qoUI::WindowLayoutItemRep* TpTimelineScrollBarBodyRep::setState(EState state)
{
    // Compared before the base class takes the new state, since the pressed body is painted with a
    // different picture.
    if (state != this->state())
        markDirty();
    return WindowLayoutItemRep::setState(state);
}

void TpTimelineScrollBarBodyRep::update(const qoUI::WindowLayoutItem* item)
{
    const int s = TpPaneResources::isHDMode() ? 2 : 1;
    double w = 0, h = 0;
    item->getSize(w, h);
    const int width = int(w * s), height = int(h * s);
    qoUI::Image* current = currentImage();
    const bool sameSize = current && current->width() == width && current->height() == height;
    if (sameSize && !isDirty())
        return;
    if (width <= 0 || height <= 0) {
        setImage(nullptr);
        WindowLayoutItemRep::update(item);
        return;
    }
    // An image of the right size is painted over instead of allocated again; the fill below covers
    // its whole area, so no old digits stay behind.
    qo::Reference<qoUI::Image> image = sameSize ? qo::Reference<qoUI::Image>(current) : nullptr;
    if (!image) {
        qo::Reference<TpDrawImage> pixels = TpDrawImage::Create(width, height);
        image = new qoUI::Image(pixels.get(), 1.0f);
    }
    // Each picture is kept after its first successful load; a failed load leaves it null and is
    // tried again at the next painting.
    qo::Reference<ilVQMemoryImg>& picture = state() == kPressed ? m_pressedBody : m_body;
    if (!picture)
        picture = TpPaneResources::loadMemImage(
            qoString::IString(state() == kPressed ? L"timeline_scrollbar_drg_mid_pressed.png" : L"timeline_scrollbar_drg_mid.png"));
    if (picture)
        qoUIImageUtil::fillImage(image->memImg(), picture.get(), qoUI::Rectangle(0, 0, width, height), 0, 0, true);
    else
        qoUIImageUtil::fillColor(image.get(), qoUI::Color::fromRGBA(0, 0, 0, 0).get(), true);
    // An item of 120 by 14 units in high density mode is 240 by 28 pixels: each number gets a box
    // of 120 by 20 at a text size of 20, drawn at y 4.
    const int half = width / 2;
    const int boxHeight = height - 4 * s;
    const float size = 10.0f * s;
    if (qo::Reference<qoUI::Image> start = numberImage(m_start, half, boxHeight, size, TpDrawImage::kAlignLeft))
        qoUIImageUtil::drawImage(image.get(), start.get(), 0, 2 * s);
    if (qo::Reference<qoUI::Image> end = numberImage(m_end, half, boxHeight, size, TpDrawImage::kAlignRight))
        qoUIImageUtil::drawImage(image.get(), end.get(), half + 1, 2 * s);
    setImage(image.get());
    WindowLayoutItemRep::update(item);
}
