// The copies between a tiled image and a smart image, page by page.  Pages and
// tiles are both 128 x 128 at multiples of 128, so page (px, py) is tile
// (px / 128, py / 128) and page-local offsets are tile-local ones.

#include "ilQOTiledImage.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "PageData.h"
#include "PageIterator.h"
#include "SmartImageLock.h"
#include "ilSmartImage.h"

using qoTiledImage::Pos;
using qoTiledImage::Rect;
using qoTiledImage::Tile;
using qoTiledImage::TileNode;

namespace {

constexpr int kSide = qoTiledImage::kTileSize;

Pos tileOfPage(int px, int py)
{
    return qoTiledImage::Image::pixelSpcToTileSpc(Pos(px, py));
}

// The solid value of page data in memory order (one or four bytes).
void solidBytes(const PageData* data, uint8_t out[4])
{
    // The word is copied as it lies in memory, always four bytes, so out needs room for four even
    // for masks, where only the first byte counts. The result has a meaning only for data in the
    // Solid state.
    const uint32_t value = data->solidPixel();
    std::memcpy(out, &value, 4);
}

// Copies or sets the rows of part (image pixels) between two 128-wide blocks
// of c-byte pixels whose first pixel is (px, py).
void copyRows(uint8_t* to, const uint8_t* from, const Rect& part, int px, int py, int c)
{
    const ptrdiff_t stride = ptrdiff_t(kSide) * c;
    // Both blocks share one layout, so a single offset serves source and target. For a page at
    // (128, 0), a part starting at (138, 5) and c = 4 it is (5 * 128 + 10) * 4 = 2600 bytes. The
    // part must lie inside the page.
    const ptrdiff_t start = (ptrdiff_t(part.y - py) * kSide + (part.x - px)) * c;
    // At full width the rows follow each other without gaps, so one copy moves them all.
    if (part.w == kSide) {
        std::memcpy(to + start, from + start, size_t(part.h) * size_t(stride));
        return;
    }
    for (int row = 0; row < part.h; ++row)
        std::memcpy(to + start + row * stride, from + start + row * stride, size_t(part.w) * size_t(c));
}

void setRows(uint8_t* to, const uint8_t* value, const Rect& part, int px, int py, int c)
{
    // The offset is the one of copyRows, but the stride handed on stays that of the whole block,
    // so the columns beside part are skipped.
    const ptrdiff_t start = (ptrdiff_t(part.y - py) * kSide + (part.x - px)) * c;
    qoTiledImage::FillBuffer(to + start, kSide * c, part.w, part.h, value, c);
}

} // namespace

ilStatus ilQOTiledImage::copyFromSmartImage(ilSmartImage* s, const ilTile& box)
{
    // Held until the return, so the pages and the data pointers taken from them are used under the
    // lock throughout.
    SmartImageLock lock;
    const ilStatus usable = checkUsable(nullptr);
    if (usable != ilOKAY)
        return usable;
    if (!s)
        return ilMISSING_TARGET;
    const int c = pixelBytes();
    // Bytes are moved as they are, so a source with another channel count or type is refused
    // before any tile changes.
    if (s->getNumChans() != c || s->getType() != ilUChar)
        return ilBAD_INPUT;
    // The tiles grow to hold the box; those the image has keep their pixels.
    m_image->reserve(qoTiledImage::unionRect(m_image->reservedRect(), Rect(box)));
    // The part of the box outside the smart image's bounds is not touched; tiles newly added there
    // read as the fill.
    const Rect region = qoTiledImage::intersectRect(Rect(s->getBounds()), Rect(box));
    if (region.isEmpty())
        return ilOKAY;

    ilStatus result = ilOKAY;
    {
        PageIterator pages(&s->pageTable(), region.x, region.y, region.w, region.h, 0, 0);
        int px = 0, py = 0;
        while (SmartImgPage* page = pages.GetNext(px, py)) {
            page->WalkPage(nullptr);
            TileNode* node = m_image->container().getTileNode(tileOfPage(px, py));
            if (!node)
                continue;
            qoTiledImage::TileNodeWriter writer(node);
            const Rect part = qoTiledImage::intersectRect(region, Rect(px, py, kSide, kSide));
            const bool whole = part.w == kSide && part.h == kSide;
            // A whole page without data says that nothing is there, so the tile gives up its
            // former pixels and reads as the fill.
            if (whole && !page->data()) {
                node->convertTileType(Tile::Empty, *m_image, false);
                continue;
            }
            if (!page->data())
                continue;
            // A solid page is described by its one value, so it is not realized and no pixel
            // memory is asked for on its behalf.
            ilStatus status = page->data()->m_state == PageData::Solid ? ilOKAY : page->Realize(SmartImgPage::kRead);
            if (status != ilOKAY) {
                result = status;
                break;
            }
            // Fetched after Realize, so that it is the data the page holds from then on.
            const PageData* data = page->data();
            uint8_t solid[4];
            solidBytes(data, solid);
            if (whole && data->m_state == PageData::Solid) {
                // Nothing of the old tile is preserved, so the colour has to follow at once; until
                // then the new solid tile does not have the page's value.
                node->convertTileType(Tile::Solid, *m_image, false);
                node->setColor(solid, *m_image);
                continue;
            }
            // A whole page overwrites each pixel, so preserving would be wasted work. A partly
            // covered one has to keep what lies outside part.
            if (!node->convertTileType(Tile::Filled, *m_image, !whole)) {
                result = ilOUT_OF_MEMORY;
                break;
            }
            uint8_t* pixels = static_cast<uint8_t*>(node->tile()->data());
            if (data->m_state == PageData::Solid)
                setRows(pixels, solid, part, px, py, c);
            else if (whole)
                std::memcpy(pixels, data->m_pixels, data->byteSize());
            else
                copyRows(pixels, static_cast<const uint8_t*>(data->m_pixels), part, px, py, c);
        }
    }
    // The size only grows: 300 x 200 with a region ending at (400, 150) becomes 400 x 200. m_size
    // is what the base class sees and is set to the same values.
    m_imageSize.x = std::max(m_imageSize.x, region.x + region.w);
    m_imageSize.y = std::max(m_imageSize.y, region.y + region.h);
    m_size.x = m_imageSize.x;
    m_size.y = m_imageSize.y;
    return result;
}

ilStatus ilQOTiledImage::copyToSmartImage(ilSmartImage* s, const ilTile& box)
{
    SmartImageLock lock;
    const ilStatus usable = checkUsable(nullptr);
    if (usable != ilOKAY)
        return usable;
    if (!s)
        return ilMISSING_TARGET;
    if (box.nx <= 0 || box.ny <= 0 || box.nz <= 0)
        return ilOKAY;
    const int c = pixelBytes();
    if (s->getNumChans() != c || s->getType() != ilUChar)
        return ilBAD_INPUT;
    // The smart image is made to span the box before its pages are walked.
    s->AddToBounds_(ilTile(box.x, box.y, 0, box.nx, box.ny, 1));

    const Rect all(box);
    PageIterator pages(&s->pageTable(), box.x, box.y, box.nx, box.ny, 1, 0);
    int px = 0, py = 0;
    while (SmartImgPage* page = pages.GetNext(px, py)) {
        page->WalkPage(nullptr);
        TileNode* node = m_image->container().getTileNode(tileOfPage(px, py));
        // The reader lives until the end of this round, because colour and pixels point into the
        // node's tile while the page is written. Where no tile lies there is nothing to hold open.
        std::unique_ptr<qoTiledImage::TileNodeReader> reader(node ? new qoTiledImage::TileNodeReader(node) : nullptr);
        const Rect part = qoTiledImage::intersectRect(all, Rect(px, py, kSide, kSide));
        // A filled tile yields the fill here too, but its colour is used only if it turns out to
        // have no pixels. A missing tile is written as the fill, so the whole box in s is defined.
        const uint8_t* colour = static_cast<const uint8_t*>(node ? node->getColor(*m_image) : m_image->fill());
        const bool filled = node && node->tileType() == Tile::Filled && node->tile()->hasPixels();
        const uint8_t* pixels = filled ? static_cast<const uint8_t*>(node->tile()->data()) : nullptr;
        if (part.w == kSide && part.h == kSide) {
            if (!filled) {
                // A solid page of the colour; a page lent out keeps its memory
                // and takes the colour in it.
                uint32_t word = 0;
                // Only c bytes are taken, as a mask's colour is one byte long; the other three
                // bytes of the word stay 0.
                std::memcpy(&word, colour, size_t(c));
                const ilStatus status = page->Realize(SmartImgPage::kOverwriteSolid);
                if (status != ilOKAY)
                    return status;
                page->FillPage(word);
                continue;
            }
            // Each pixel of the page is about to be replaced, so its former content is not asked
            // for.
            const ilStatus status = page->Realize(SmartImgPage::kOverwrite);
            if (status != ilOKAY)
                return status;
            std::memcpy(page->data()->m_pixels, pixels, page->data()->byteSize());
            continue;
        }
        // The pixels of the page outside part have to survive, hence kModify even where the tile
        // has a single colour and the page will not be solid.
        const ilStatus status = page->Realize(SmartImgPage::kModify);
        if (status != ilOKAY)
            return status;
        uint8_t* to = static_cast<uint8_t*>(page->data()->m_pixels);
        if (filled)
            copyRows(to, pixels, part, px, py, c);
        else
            setRows(to, colour, part, px, py, c);
    }
    return ilOKAY;
}
