/*
 * Paints a cell by filling rectangles in an image it keeps between updates, then hands that image
 * to the base class to show. An update reads the cell's state once, clears the image, and paints
 * the header, the thumbnail area and the separator in that order; later fills cover earlier ones,
 * and the markings depend on this. The header is placed down from the image's top edge and the
 * thumbnail area up from row 0, so at normal density the parts meet exactly in a cell 87 high: 64
 * + 1 + 22.
 */
#include "TpFrameThumbLayoutItemRep.h"

#include <cstdio>

#include "TpFrameThumbLayoutItem.h"
#include "TpPaneResources.h"
#include "qoUIColor.h"
#include "qoUIImageUtil.h"

namespace {

// The density's scale and the cell's sizes in its pixels.
struct Sizes
{
    // Read anew for each Sizes made, so a change of density takes effect at the next drawing
    // without any cached size to refresh.
    int s = TpPaneResources::isHDMode() ? 2 : 1;
    int header = 22 * s;
    int thumbArea = 64 * s;
    int line = s;
    int leftStrip = s;
    int marker = 3 * s;
};

qo::Reference<qoUI::Color> headerGrey() { return qoUI::Color::fromRGBA(248, 248, 248, 255); }
qo::Reference<qoUI::Color> tickGrey() { return qoUI::Color::fromRGBA(209, 206, 206, 255); }
qo::Reference<qoUI::Color> selectionBlue() { return qoUI::Color::fromRGBA(24, 141, 251, 255); }
qo::Reference<qoUI::Color> white() { return qoUI::Color::fromRGBA(255, 255, 255, 255); }
qo::Reference<qoUI::Color> separatorGrey() { return qoUI::Color::fromRGBA(210, 210, 210, 255); }

} // namespace

TpFrameThumbLayoutItemRep::TpFrameThumbLayoutItemRep() : WindowLayoutItemRep("frame.thumb.rep") {}

TpFrameThumbLayoutItemRep::~TpFrameThumbLayoutItemRep() = default;

int TpFrameThumbLayoutItemRep::GetHeaderBarHeight()
{
    return Sizes().header;
}

void TpFrameThumbLayoutItemRep::update(const qoUI::WindowLayoutItem* item)
{
    if (!isDirty())
        return;
    const auto* cell = static_cast<const TpFrameThumbLayoutItem*>(item);
    const Sizes z;
    double w = 0, h = 0;
    cell->getSize(w, h);
    Timeline::createImage(m_pixels, int(w * z.s), int(h * z.s));
    // The image may be the one from the last update, or a new one with undefined pixels; without
    // this clearing, old markings would show through where nothing is painted now.
    qoUIImageUtil::fillColor(m_pixels.get(), qoUI::Color::fromRGBA(0, 0, 0, 0).get(), true);

    const bool selected = cell->isSelected();
    const bool keyFrame = cell->isKeyFrame();
    drawHeader(selected, keyFrame, cell->isExpandedFrame(), cell->isCurrentKeyFrame(), cell->isPrevFrameSelected(),
               cell->getFrameIndex());
    qo::Reference<ilVQMemoryImg> thumbnail;
    if (keyFrame) {
        // In drag mode the picture shrinks to leave room for the drop markings. At normal density
        // with an average width of 40 it is asked for at 33 x 58, otherwise at 39 x 64, which
        // matches the areas drawThumbnail fills in a cell 40 wide.
        const int inset = cell->isDragMode() ? 6 * z.s : 0;
        thumbnail = cell->getFrameThumbnail(cell->getAvgWidth() - z.s - inset, z.thumbArea - inset);
    }
    Timeline::DropMode mode = Timeline::DropOnto;
    // Drop marks need drag mode as well, so a mark left on a cell stays hidden outside a drag.
    const bool dropTarget = cell->isDragMode() && cell->isDropTarget(mode);
    drawThumbnail(selected, thumbnail.get(), cell->isDragMode(), dropTarget, mode);
    qoUIImageUtil::fillColor(m_pixels.get(), separatorGrey().get(),
                             qoUI::Rectangle(0, z.thumbArea, m_pixels->width(), z.s), true);
    // Kept for the strip, which compares it with the present selection to find the cells whose
    // look is out of date.
    m_wasSelected = selected;
    setImage(m_pixels.get());
    WindowLayoutItemRep::update(item);
}

void TpFrameThumbLayoutItemRep::drawHeader(bool selected, bool keyFrame, bool expanded, bool currentKeyFrame,
                                           bool prevFrameSelected, unsigned int frameIndex)
{
    (void)keyFrame; // a key frame's header looks like any other
    // Both drawing methods are public and can be called before the first update has made the
    // image.
    if (!m_pixels)
        return;
    qoUI::Image* image = m_pixels.get();
    const Sizes z;
    const int W = image->width(), H = image->height();
    const int top = H - z.header;
    auto fill = [image](const qo::Reference<qoUI::Color>& colour, int x, int y, int w, int h) {
        qoUIImageUtil::fillColor(image, colour.get(), qoUI::Rectangle(x, y, w, h), true);
    };
    fill(headerGrey(), 0, top, z.leftStrip, z.header);
    // The left strip shows the right edge of a selected neighbour in blue; otherwise it carries
    // only a short tick, six units high and one below the top.
    if (prevFrameSelected)
        fill(selectionBlue(), 0, top, z.leftStrip, z.header);
    else
        fill(tickGrey(), 0, H - 7 * z.s, z.s, 6 * z.s);
    // The blue starts at x 0 and so covers the strip and tick just drawn, while the grey starts
    // after them and leaves them visible.
    if (selected)
        fill(selectionBlue(), 0, top, W, z.header);
    else
        fill(headerGrey(), z.leftStrip, top, W - z.leftStrip, z.header);

    // Room enough for a 32-bit frame number: ten digits, the f and the terminator take 12 bytes.
    char label[16];
    std::snprintf(label, sizeof label, "%uf", frameIndex);
    Timeline::drawText(image, qoString::IString(label, qoString::UTF8),
                       qoUI::Rectangle(z.leftStrip, H - 17 * z.s, W - z.leftStrip, 17 * z.s),
                       selected ? PaintColor(1, 1, 1, 1) : PaintColor(0, 0, 0, 1));
    // The header is already blue all over, so the outline below would not show.
    if (selected)
        return;
    // The current key frame's header is framed on its left, top and bottom;
    // the frames it extends to carry the top and bottom lines on.
    if (expanded || currentKeyFrame) {
        fill(selectionBlue(), 0, top, W, z.line);
        fill(selectionBlue(), 0, H - z.line, W, z.line);
    }
    if (currentKeyFrame)
        fill(selectionBlue(), 0, top + z.line, z.line, z.header - 2 * z.line);
}

void TpFrameThumbLayoutItemRep::drawThumbnail(bool selected, ilVQMemoryImg* thumbnail, bool dragMode, bool dropTarget,
                                              Timeline::DropMode mode)
{
    if (!m_pixels)
        return;
    qoUI::Image* image = m_pixels.get();
    const Sizes z;
    const int W = image->width(), TH = z.thumbArea, M = z.marker, L = z.line, ls = z.leftStrip;
    auto fill = [image](const qo::Reference<qoUI::Color>& colour, int x, int y, int w, int h) {
        qoUIImageUtil::fillColor(image, colour.get(), qoUI::Rectangle(x, y, w, h), true);
    };
    if (thumbnail) {
        // Margins of 4 on the left and 3 on the right make the 7 taken from the width; 3 below and
        // 58 of picture leave 3 above in the 64 of the area.
        const qoUI::Rectangle area = dragMode ? qoUI::Rectangle(4 * z.s, 3 * z.s, W - 7 * z.s, 58 * z.s)
                                              : qoUI::Rectangle(ls, 0, W - ls, TH);
        fill(white(), int(area.x()), int(area.y()), int(area.width()), int(area.height()));
        qo::Reference<qoUI::Image> picture = TpPaneResources::wrap(thumbnail);
        qoUIImageUtil::drawImage(image, picture.get(), int(area.x()), int(area.y()));
    }
    if (dropTarget) {
        switch (mode) {
        // Four wide: the left strip plus a marker's three. With the three-wide bar DropAfter
        // paints in the cell to the left, the gap shows as one band of seven.
        case Timeline::DropBefore:
            fill(selectionBlue(), 0, 0, 4 * z.s, TH);
            break;
        case Timeline::DropAfter:
            fill(selectionBlue(), W - M, 0, M, TH);
            break;
        case Timeline::DropOnto:
            fill(selectionBlue(), ls, 0, W - ls, M);
            fill(selectionBlue(), ls, TH - M, W - ls, M);
            // The sides stop short of the top and bottom bars, which already cover the corners.
            fill(selectionBlue(), ls, M, M, TH - 2 * M);
            fill(selectionBlue(), W - M, M, M, TH - 2 * M);
            break;
        }
    }
    if (selected) {
        fill(selectionBlue(), ls, 0, W - ls, L);
        fill(selectionBlue(), ls, TH - L, W - ls, L);
        fill(selectionBlue(), ls, L, L, TH - 2 * L);
        fill(selectionBlue(), W - L, L, L, TH - 2 * L);
    }
}
