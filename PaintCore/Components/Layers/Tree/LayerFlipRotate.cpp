/*
 * Mirrors a layer's pixels or turns them by a quarter, moving whole pages and rearranging the
 * pixels inside each one. PageMover lifts the content out of the colour image into a saved copy,
 * so save has to run before the first move; Flip and SimpleRotate then loop over a page-aligned
 * box and pair each source page with its destination. Flip afterwards brings the content back to
 * its old bounds by writing the difference into the layer offset, which NormalizeLayerOffset turns
 * into a real pixel shift.
 */
#include "Layer.h"

#include <cstdio>

#include "LayerImages.h"
#include "ilPage.h"
#include "ilPageGeometry.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

constexpr int kPage = kSmartPageSize;

// One of the in-place rearrangements of a page-sized memory image.
using PageTurn = void (ilVQMemoryImg::*)();

// Moves the pages of a saved copy of the content into the colour image, each
// rearranged in place: a solid page as it is, a page whose memory can be had
// turned in that memory, any other through a scratch image (the slow path).
class PageMover
{
public:
    // The saved copy takes over the colour image's fill, so parts of a page outside the saved box
    // read as background when that page is moved.
    PageMover(ilImage* colour, PageTurn turn)
        : m_colour(colour),
          m_channels(colour->getNumChans()),
          m_saved(new ilSmartImage(colour->getFill())),
          m_scratch(new ilVQMemoryImg(ilSize(kPage, kPage, 1, m_channels), ilUChar, ilInterleaved)),
          m_turn(turn)
    {
        // The fast path lays a kPage by kPage memory image straight over a page's data, which fits
        // only if the saved copy's pages have exactly that size.
        m_fastPath = m_saved->getPageSizeX() == kPage && m_saved->getPageSizeY() == kPage;
    }

    // Takes the box's content out of the colour image, leaving fill behind.
    void save(const ilTile& box)
    {
        m_saved->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, m_colour, box.x, box.y, 0, nullptr, 1);
        // Clearing follows the copy; without it, old pixels would show wherever no moved page
        // lands.
        m_colour->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, m_colour->getFill().getData(), nullptr, nullptr);
    }

    // Uses up the source page: unless solid, it is turned in place or zeroed in m_saved, so a
    // source may be moved only once per save.
    void move(int sourceX, int sourceY, int destinationX, int destinationY)
    {
        const ilTile page(sourceX, sourceY, 0, kPage, kPage, 1);
        // A page of one value looks the same after any rearrangement, so it is copied without
        // being turned.
        if (m_saved->IsTileSolid(page, false)) {
            copyAcross(sourceX, sourceY, destinationX, destinationY);
            return;
        }
        ilPage* locked = nullptr;
        if (m_fastPath) {
            ilStatus status = ilOKAY;
            locked = m_saved->lockPage(sourceX, sourceY, 0, m_channels, status, 0x200);
            if (locked && locked->x == sourceX && locked->y == sourceY && locked->isValid() && locked->m_data) {
                qo::Reference<ilVQMemoryImg> memory(
                    new ilVQMemoryImg(locked->m_data, ilSize(kPage, kPage, 1, m_channels), ilUChar, ilInterleaved));
                (memory.get()->*m_turn)();
                m_saved->unlockPage(locked);
                copyAcross(sourceX, sourceY, destinationX, destinationY);
                return;
            }
        }
        m_scratch->copyTile3D(0, 0, 0, kPage, kPage, 1, m_saved.get(), sourceX, sourceY, 0, nullptr, 1);
        const std::uint32_t zero[8] = {};
        m_saved->fillTile3D(sourceX, sourceY, 0, kPage, kPage, 1, zero, nullptr, nullptr);
        (m_scratch.get()->*m_turn)();
        m_colour->copyTile3D(destinationX, destinationY, 0, kPage, kPage, 1, m_scratch.get(), 0, 0, 0, nullptr, 1);
        // A page that was locked but failed the checks above is still held here and has to be
        // released.
        if (locked)
            m_saved->unlockPage(locked);
        m_slowPath = true;
    }

    bool tookSlowPath() const { return m_slowPath; }

private:
    void copyAcross(int sourceX, int sourceY, int destinationX, int destinationY)
    {
        m_colour->copyTile3D(destinationX, destinationY, 0, kPage, kPage, 1, m_saved.get(), sourceX, sourceY, 0,
                             nullptr, 1);
    }

    // Borrowed, not owned: the image must outlive the mover.
    ilImage* m_colour;
    int m_channels;
    qo::Reference<ilSmartImage> m_saved;
    qo::Reference<ilVQMemoryImg> m_scratch;
    PageTurn m_turn;
    bool m_fastPath = false;
    bool m_slowPath = false;
};

// The box widened outward to page boundaries.
ilTile pageBox(ilTile box)
{
    SnapOutTile(box);
    return box;
}

} // namespace

void Layer::Flip(bool horizontal, bool vertical)
{
    if (!horizontal && !vertical) {
        SetThumbnailDirty();
        return;
    }
    CollapseStencil();
    NormalizeLayerOffset();
    ShrinkBounds(false, false);
    if (!m_image)
        return;
    // Measured once the offset is folded into the pixels, since these bounds are the reference the
    // result is aligned to and compared with.
    const ilTile before = LayerImages::bounds(m_image.get());
    if (before.isEmpty())
        return;

    bool slowPath = false;
    const ilTile b = pageBox(before);
    const int columns = b.nx / kPage, rows = b.ny / kPage;
    // Each direction mirrors the pages of the box and the pixels in each page.
    if (vertical) {
        PageMover mover(m_image.get(), &ilVQMemoryImg::VerticalFlip);
        mover.save(before);
        // With two rows, r = 0 takes the page at b.y + kPage to b.y, and r = 1 takes the page at
        // b.y to b.y + kPage.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                mover.move(b.x + kPage * c, b.y + b.ny - kPage * (r + 1), b.x + kPage * c, b.y + kPage * r);
        slowPath = slowPath || mover.tookSlowPath();
    }
    if (horizontal) {
        PageMover mover(m_image.get(), &ilVQMemoryImg::HorizontalFlip);
        // A vertical pass may have shifted the content within the page box, so the area to save is
        // measured again instead of reusing before.
        mover.save(LayerImages::bounds(m_image.get()));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                mover.move(b.x + b.nx - kPage * (c + 1), b.y + kPage * r, b.x + kPage * c, b.y + kPage * r);
        slowPath = slowPath || mover.tookSlowPath();
    }
    ShrinkBounds(false, false);

    // Mirrored within the page box, the content lands off its old place unless
    // the box was whole pages; it is moved back through the offset.
    const ilTile mirrored = LayerImages::bounds(m_image.get());
    if (mirrored.x != before.x || mirrored.y != before.y) {
        // If the content began 10 pixels inside the page box and ended 30 short of its far side,
        // it now begins at 30. The difference of 20 is subtracted from the offset, and normalizing
        // shifts the pixels back by 20.
        SetOffset(m_offsetX - static_cast<float>(mirrored.x - before.x),
                  m_offsetY - static_cast<float>(mirrored.y - before.y));
        NormalizeLayerOffset();
        ShrinkBounds(false, false);
    }
    const ilTile after = LayerImages::bounds(m_image.get());
    // A mismatch is only reported; the flipped pixels stay as they are.
    if (after != before) {
        std::puts("\nError!");
        std::printf("LayerFlip -- Original bounds are %d, %d, %d, %d\n", before.x, before.y, before.nx, before.ny);
        std::printf("LayerFlip -- New bounds are %d, %d, %d, %d\n", after.x, after.y, after.nx, after.ny);
    }
    if (slowPath)
        std::puts("PaintCore: Flip Layer fell into the slow path!");
    SetThumbnailDirty();
}

void Layer::SimpleRotate(bool right)
{
    CollapseStencil();
    ShrinkBounds(false, false);
    if (!m_image)
        return;
    const ilTile content = LayerImages::bounds(m_image.get());
    if (content.isEmpty())
        return;
    const ilTile b = pageBox(content);
    const int columns = b.nx / kPage, rows = b.ny / kPage;
    PageMover mover(m_image.get(), right ? &ilVQMemoryImg::SimpleRotateRight : &ilVQMemoryImg::SimpleRotateLeft);
    mover.save(b);
    // The turned pages fill the box at b's corner with its sides exchanged.
    for (int i = 0; i < columns; ++i) {
        // For a box 3 pages wide and 2 high turned right, i = 0, j = 1 moves the page at column 2,
        // row 1 to column 1, row 0, so the last column becomes the first row. Turned left, the
        // first column becomes the first row.
        for (int j = 0; j < rows; ++j) {
            if (right)
                mover.move(b.x + b.nx - kPage * (i + 1), b.y + kPage * j, b.x + kPage * j, b.y + kPage * i);
            else
                mover.move(b.x + kPage * i, b.y + b.ny - kPage * (j + 1), b.x + kPage * j, b.y + kPage * i);
        }
    }
    ShrinkBounds(false, false);
    SetThumbnailDirty();
    if (mover.tookSlowPath())
        std::puts("PaintCore: Rotate Layer fell into the slow path!");
}

// Folds the layer offset into the pixel positions of the colour image and the stencil, then zeroes
// it. An image that is not a smart image is skipped.
void Layer::NormalizeLayerOffset()
{
    if (m_offsetX == 0 && m_offsetY == 0)
        return;
    for (ilImage* image : {m_image.get(), m_stencil.get()}) {
        ilSmartImage* smart = isSmartImage(image);
        if (!smart)
            continue;
        smart->ShrinkBounds_();
        ilTile box = smart->getBounds();
        qo::Reference<ilSmartImage> wrapper(new ilSmartImage(smart, 0, 0, 0, -1));
        wrapper->ReferenceSeedPages(&box, true);
        // The wrapper holds the content while the original is cleared, so the shifted copy can
        // overlap the old place without leaving remains of it.
        smart->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, smart->getFill().getData(), nullptr, nullptr);
        // The sums are truncated, not the offsets.
        smart->copyTile3D(static_cast<int>(static_cast<float>(box.x) + m_offsetX),
                          static_cast<int>(static_cast<float>(box.y) + m_offsetY), 0, box.nx, box.ny, 1,
                          wrapper.get(), box.x, box.y, 0, nullptr, 1);
        smart->ShrinkBounds_();
    }
    // Fractions are lost here: box.x = -3 with offset 0.5 gives -2.5, which lands at -2.
    m_offsetX = m_offsetY = 0;
}
