/*
 * Wraps each write in a save and a mix: PreMask stores the old pixels in m_saved, the base class
 * passes the write to the letter, and PostMask mixes the old pixels back and drops them.
 * mixedPieces decides where mixing is needed, both for that final mix and for the previews, which
 * show the result while the target still holds unmasked pixels. A preview is written directly into
 * rows when its box fits one page of each image, and otherwise goes through a scratch image with
 * its own painter. m_hasSaved ties these paths together: without it there is nothing to mix and
 * the target is its own preview.
 */
#include "MaskingPaintOps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "MaskMixRows.h"
#include "ilPage.h"
#include "ilSmartImage.h"

namespace {

constexpr int kReadPage = 0x100;
constexpr int kWritePage = 0x300;

// v rounded down to a multiple of size (size > 0); the pages' sizes are
// powers of two, which round without a division.
int gridOrigin(int v, int size)
{
    // For a power of two, -size is a mask of the high bits, and it rounds down for negative v too:
    // with size 64, 70 gives 64 and -5 gives -64.
    if ((size & (size - 1)) == 0)
        return v & -size;
    // A C++ remainder takes the sign of v, so size is added and the remainder taken again to bring
    // it into 0 .. size - 1: v = -5 with size 48 gives 43, hence the origin -48.
    return v - ((v % size) + size) % size;
}

// The page of an image holding a pixel, locked while the object lives; no
// page when it could not be had.
class LockedPage
{
public:
    LockedPage(ilImage* image, int x, int y, int mode) : m_image(image), m_rowPixels(image->getPageSizeX())
    {
        ilStatus status = ilOKAY;
        m_page = image->lockPage(gridOrigin(x, image->getPageSizeX()), gridOrigin(y, image->getPageSizeY()), 0, 0,
                                 status, mode);
        // A page that came with a bad status or without data must be unlocked here, because
        // clearing m_page makes the destructor skip it.
        if (m_page && (status != ilOKAY || !m_page->isValid() || !m_page->m_data)) {
            image->unlockPage(m_page);
            m_page = nullptr;
        }
    }
    ~LockedPage()
    {
        if (m_page)
            m_image->unlockPage(m_page);
    }
    // A copy would unlock the same page a second time.
    LockedPage(const LockedPage&) = delete;
    LockedPage& operator=(const LockedPage&) = delete;

    explicit operator bool() const { return m_page != nullptr; }
    int rowPixels() const { return m_rowPixels; }
    // The pixel (x, y) of the page, of the given size in bytes, rows of the
    // image's page width.
    uint8_t* at(int x, int y, int pixelBytes) const
    {
        // Coordinates are the image's, so the page's origin is taken off first. In a page at (64,
        // 0) that is 64 pixels wide, pixel (70, 2) of 4 bytes lies at (2 * 64 + 6) * 4 = 536.
        const int64_t row = int64_t(y - m_page->y) * m_rowPixels;
        return m_page->m_data + (row + (x - m_page->x)) * pixelBytes;
    }

private:
    ilImage* m_image;
    int m_rowPixels;
    ilPage* m_page = nullptr;
};

// Whether box lies in one page of each image, all of 4 channels on one grid.
bool onePageOfEach(const ilTile& box, std::initializer_list<ilImage*> images)
{
    // The first image sets the grid that the others must match, so the list may not be empty;
    // callers rule out an empty box beforehand. The first and last pixel must round to the same
    // page origin: with pages 64 wide, x = 60 and nx = 8 give 0 and 64, so the box is refused.
    ilImage* first = *images.begin();
    const int width = first->getPageSizeX(), height = first->getPageSizeY();
    if (width <= 0 || height <= 0 || gridOrigin(box.x, width) != gridOrigin(box.x + box.nx - 1, width) ||
        gridOrigin(box.y, height) != gridOrigin(box.y + box.ny - 1, height))
        return false;
    for (ilImage* image : images) {
        if (!isSmartImage(image) || image->getNumChans() != 4 || image->getType() != ilUChar ||
            image->getPageSizeX() != width || image->getPageSizeY() != height)
            return false;
    }
    return true;
}

// The kernels of a preview written as it is: the bytes of the copy and the
// mix the scratch painter does.
void copyTarget(uint32_t* out, int64_t outStep, const uint32_t* target, int64_t targetStep, unsigned width,
                unsigned rows)
{
    for (unsigned r = 0; r < rows; ++r, out += outStep, target += targetStep)
        std::memcpy(out, target, size_t(width) * 4);
}

// The new pixels go into out first because mixRow works on out in place, laying the saved pixels
// over them by the mask. One step serves target and saved, whose pages have the same width.
void copyMixed(uint32_t* out, int64_t outStep, const uint32_t* target, const uint32_t* saved, int64_t targetStep,
               const uint8_t* mask, int64_t maskStep, unsigned width, unsigned rows)
{
    for (unsigned r = 0; r < rows; ++r, out += outStep, target += targetStep, saved += targetStep, mask += maskStep) {
        std::memcpy(out, target, size_t(width) * 4);
        maskMixRowsKernels().mixRow(out, saved, mask, 0xFFFFFFFFu, width);
    }
}

constexpr MaskingPaintOps::RowKernels kCopying = {copyTarget, copyMixed};

} // namespace

MaskingPaintOps::MaskingPaintOps(PaintOps* inner, ilSmartImage* mask, int offsetX, int offsetY)
    : m_inner(inner), m_mask(mask), m_offsetX(offsetX), m_offsetY(offsetY)
{
    // The inner painter is also the letter, so whatever this class does not override is forwarded
    // to it by the base class.
    set_rep_(inner, 0);
}

MaskingPaintOps::~MaskingPaintOps()
{
    // Ending an open operation here mixes back what is saved while the inner painter and the mask
    // are still held.
    if (m_operationOpen)
        EndOperation();
}

unsigned int MaskingPaintOps::maskFill()
{
    const ilPixel& fill = m_mask->getFill();
    return fill.getData()[0];
}

ilTile MaskingPaintOps::maskBoundsInTarget()
{
    return inTarget(m_mask->getBounds());
}

ilTile MaskingPaintOps::inTarget(const ilTile& maskTile) const
{
    // The inverse of adding the offset: with m_offsetX = 10, a mask box at x = 30 lies at x = 20
    // in the target.
    return ilTile(maskTile.x - m_offsetX, maskTile.y - m_offsetY, 0, maskTile.nx, maskTile.ny, 1);
}

ilTile MaskingPaintOps::protectable(const ilTile& box, const ilTile& maskBounds)
{
    // Any fill above 0 can bring back some of the old pixel outside the bounds, so only a fill of
    // 0 allows the box to be cut down.
    return maskFill() != 0 ? box : ilTile(box, inTarget(maskBounds));
}

MaskingPaintOps::Mixed MaskingPaintOps::mixedPieces(const ilTile& region)
{
    Mixed mixed;
    if (!m_mask)
        return mixed;
    // The bounds once: each look locks the mask.
    const ilTile bounds = m_mask->getBounds();
    // Empty bounds give no pieces whatever the fill is, and callers read an empty list as nothing
    // to mix.
    if (bounds.isEmpty())
        return mixed;
    mixed.region = protectable(region, bounds);
    const ilTile& g = mixed.region;
    if (g.isEmpty())
        return mixed;
    const int pageWidth = std::max(1, m_mask->getPageSizeX()), pageHeight = std::max(1, m_mask->getPageSizeY());
    const ilTile box(g.x + m_offsetX, g.y + m_offsetY, 0, g.nx, g.ny, 1);
    mixed.whole = true;
    // Walks the mask's pages in mask coordinates, top band first and left to right, the order
    // mixInto depends on. With pages 64 wide, a box over x = 50 .. 149 visits pages 0, 64 and 128
    // and is cut into pieces 14, 64 and 22 wide.
    for (int py = gridOrigin(box.y, pageHeight); py < box.y + box.ny; py += pageHeight) {
        for (int px = gridOrigin(box.x, pageWidth); px < box.x + box.nx; px += pageWidth) {
            const ilTile piece(box, ilTile(px, py, 0, pageWidth, pageHeight, 1));
            // Outside its bounds the mask is its fill, which protects here.
            std::uint32_t value = 255;
            // A piece is dropped only when it lies wholly inside the bounds and its page is known
            // to be solid 0. One that crosses the bounds stays, since part of it takes the fill.
            if (bounds.contains(piece) && m_mask->SolidPageValue(piece.x, piece.y, value) && value == 0)
                mixed.whole = false;
            else
                mixed.pieces.push_back(ilTile(piece.x - m_offsetX, piece.y - m_offsetY, 0, piece.nx, piece.ny, 1));
        }
    }
    return mixed;
}

void MaskingPaintOps::mixBack(PaintOps* painter, const Mixed& mixed)
{
    BlendFactor src = kBlendOne, dst = kBlendZero;
    // The painter's factors are read before the mix sets its own pair and are put back at the end,
    // so later writes blend as before. The starting values stand if the painter has none to
    // report.
    painter->get_blend_func(src, dst);
    painter->dst_copy_img(m_saved.get());
    painter->SetMaskBlend(true);
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    // Through the painter's letter: with mask blend on, the target is mixed
    // with the saved copy by the mask.
    const auto mix = [&](const ilTile& g) {
        // The qualified call passes over the override in this class. When painter is this object,
        // the masked rect_copy would call PostMask again and the mix would never end.
        painter->PaintOps::rect_copy(g.x, g.y, g.nx, g.ny, m_mask.get(), g.x + m_offsetX, g.y + m_offsetY, nullptr,
                                     1, 1);
    };
    if (mixed.whole) {
        mix(mixed.region);
    } else {
        for (const ilTile& piece : mixed.pieces)
            mix(piece);
    }
    painter->SetMaskBlend(false);
    painter->blend_func(src, dst);
}

bool MaskingPaintOps::MaskObliterates(ilTile box)
{
    // A fill of 254 would still let a little of the write through, so only 255 counts. The mask's
    // content is not examined: a box that touches its bounds takes the full save and mix even if
    // every mask pixel there is 255.
    if (!m_mask || maskFill() != 255)
        return false;
    return ilTile(box, maskBoundsInTarget()).isEmpty();
}

// Must run before the target changes, as the copy is meant to hold the old pixels.
void MaskingPaintOps::PreMask(const ilTile& box)
{
    ilImage* target = target_img();
    if (!m_mask || !target)
        return;
    const ilTile bounds = m_mask->getBounds();
    if (bounds.isEmpty())
        return;
    ilTile region = protectable(box, bounds);
    if (region.isEmpty())
        return;
    // A further save before the mix goes into the same copy. The saved region is a single box, so
    // it grows to enclose both regions and whatever lies between them.
    if (m_hasSaved) {
        m_saved->ReferenceSeedPages(&region, true);
        add_tile(m_savedRegion, region);
        return;
    }
    m_saved = qo::Reference<ilSmartImage>(new ilSmartImage(target, 0, 0, 0, -1));
    m_saved->ReferenceSeedPages(&region, true);
    m_savedRegion = region;
    m_hasSaved = true;
}

// Takes the old pixels from m_saved without testing for them, so PreMask must have saved something
// first.
void MaskingPaintOps::DoPostMask(PaintOps* painter, const ilTile& region)
{
    const Mixed mixed = mixedPieces(region);
    if (!mixed.pieces.empty())
        mixBack(painter, mixed);
}

void MaskingPaintOps::releaseSaved()
{
    m_saved = nullptr;
    m_savedRegion = ilTile(0, 0, 0, 0, 0, 1);
    m_hasSaved = false;
}

void MaskingPaintOps::PostMask()
{
    // PreMask may have found nothing to protect, so the masked writes can call this
    // unconditionally.
    if (!m_hasSaved)
        return;
    // The mix reads the saved copy, so the release has to come after it.
    DoPostMask(this, m_savedRegion);
    releaseSaved();
}

int MaskingPaintOps::rect_read(int x, int y, int nx, int ny, void* data, const ilConfig* config)
{
    ilImage* image = GetMaskedTargetImg(ilTile(x, y, 0, nx, ny, 1));
    if (!image)
        return -1;
    return image->getSubTile3D(x, y, 0, nx, ny, 1, data, x, y, 0, nx, ny, 1, config);
}

int MaskingPaintOps::rect_write(int x, int y, int nx, int ny, void* data, const ilConfig* config)
{
    const ilTile box(x, y, 0, nx, ny, 1);
    if (MaskObliterates(box))
        return 0;
    PreMask(box);
    // The result is kept while PostMask makes painter calls of its own. PostMask runs even if the
    // write failed, so no saved pixels linger into the next one.
    const int result = PaintOps::rect_write(x, y, nx, ny, data, config);
    PostMask();
    return result;
}

int MaskingPaintOps::rect_copy(int x, int y, int nx, int ny, ilImage* src, int sx, int sy, const ilConfig* config,
                               float fx, float fy)
{
    const ilTile box(x, y, 0, nx, ny, 1);
    if (MaskObliterates(box))
        return 0;
    PreMask(box);
    const int result = PaintOps::rect_copy(x, y, nx, ny, src, sx, sy, config, fx, fy);
    PostMask();
    return result;
}

int MaskingPaintOps::rect_fill(int x, int y, int nx, int ny, void* pixel, const ilConfig* config)
{
    const ilTile box(x, y, 0, nx, ny, 1);
    if (MaskObliterates(box))
        return 0;
    PreMask(box);
    const int result = PaintOps::rect_fill(x, y, nx, ny, pixel, config);
    PostMask();
    return result;
}

void MaskingPaintOps::BeginOperation()
{
    // Operations do not nest here: closing the open one first pairs each begin passed to the base
    // class with one end.
    if (m_operationOpen)
        EndOperation();
    m_operationOpen = true;
    PaintOps::BeginOperation();
}

void MaskingPaintOps::EndOperation()
{
    // The inner painter finishes before the old pixels are mixed over its output. Masked writes
    // mix back by themselves, so what is still saved here comes from a direct PreMask. An end
    // without a begin reaches the base class but mixes nothing.
    PaintOps::EndOperation();
    if (!m_operationOpen)
        return;
    m_operationOpen = false;
    PostMask();
}

ilImage* MaskingPaintOps::GetMaskedTargetImg(const ilTile& box)
{
    ilImage* target = target_img();
    if (!m_hasSaved || !target)
        return target;
    // Where nothing saved is mixed back, the target already holds the result.
    const Mixed mixed = mixedPieces(box);
    if (mixed.pieces.empty())
        return target;
    // The scratch image and its painter are made once and reused, so the image keeps the fill the
    // target had at the first preview.
    if (!m_maskedImage) {
        const ilPixel fill(ilUChar, 4, target->getFill().getData());
        m_maskedImage = qo::Reference<ilSmartImage>(new ilSmartImage(fill));
        m_maskedPainter = qo::Reference<PaintOps>(new PaintOps(m_maskedImage.get(), 1));
        m_maskedPainter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    }
    // Either way the whole box is overwritten, so nothing of an earlier preview shows inside it;
    // outside the box the scratch image may hold old pixels.
    if (!mixIntoScratch(target, box, mixed)) {
        m_maskedImage->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, target, box.x, box.y, 0, nullptr, 1);
        mixBack(m_maskedPainter.get(), mixed);
    }
    return m_maskedImage.get();
}

bool MaskingPaintOps::mixIntoScratch(ilImage* target, const ilTile& box, const Mixed& mixed)
{
    if (box.isEmpty() || !onePageOfEach(box, {target, m_saved.get(), m_maskedImage.get()}))
        return false;
    LockedPage out(m_maskedImage.get(), box.x, box.y, kWritePage);
    return out && mixInto(target, box, mixed, out.at(box.x, box.y, 4), m_maskedImage->getPageSizeX(), kCopying);
}

bool MaskingPaintOps::mixInto(ilImage* target, const ilTile& box, const Mixed& mixed, uint8_t* out,
                              int64_t rowPixels, const RowKernels& kernels)
{
    // The mask must have one 8-bit channel because its rows are addressed below at one byte per
    // pixel.
    if (box.isEmpty() || !onePageOfEach(box, {target, m_saved.get()}) || !isSmartImage(m_mask.get()) ||
        m_mask->getNumChans() != 1 || m_mask->getType() != ilUChar)
        return false;
    LockedPage from(target, box.x, box.y, kReadPage);
    LockedPage saved(m_saved.get(), box.x, box.y, kReadPage);
    if (!from || !saved)
        return false;
    // Every page is had before a row is written: blending kernels write
    // where a second try would blend again.
    std::vector<std::unique_ptr<LockedPage>> masks;
    masks.reserve(mixed.pieces.size());
    for (const ilTile& g : mixed.pieces) {
        // Each piece lies in one page of the mask.
        masks.push_back(std::make_unique<LockedPage>(m_mask.get(), g.x + m_offsetX, g.y + m_offsetY, kReadPage));
        if (!*masks.back())
            return false;
    }
    const int64_t pageRow = from.rowPixels();
    const auto asItIs = [&](int x, int y, int width, int rows) {
        // Gaps between pieces are often empty, and a kernel should not be handed a width or height
        // of 0.
        if (width > 0 && rows > 0)
            kernels.target(reinterpret_cast<uint32_t*>(out + (y * rowPixels + x) * 4), rowPixels,
                           reinterpret_cast<const uint32_t*>(from.at(box.x + x, box.y + y, 4)), pageRow,
                           unsigned(width), unsigned(rows));
    };
    // The pieces come in bands of the mask's pages from the top, those of a
    // band over the same rows and from left to right; what no piece covers
    // shows the target.
    int y = 0;
    // Coordinates here are relative to box. With a box 100 wide and pieces at 0 (14 wide) and 78
    // (22 wide), the loop mixes 0 .. 13, shows the target over 14 .. 77 and mixes 78 .. 99, so
    // each pixel is passed to a kernel exactly once. Blending kernels need that.
    for (size_t k = 0; k < mixed.pieces.size();) {
        const int top = mixed.pieces[k].y - box.y, rows = mixed.pieces[k].ny;
        asItIs(0, y, box.nx, top - y);
        int x = 0;
        for (; k < mixed.pieces.size() && mixed.pieces[k].y - box.y == top; ++k) {
            const ilTile& g = mixed.pieces[k];
            const int at = g.x - box.x;
            asItIs(x, top, at - x, rows);
            kernels.mixed(reinterpret_cast<uint32_t*>(out + (top * rowPixels + at) * 4), rowPixels,
                          reinterpret_cast<const uint32_t*>(from.at(g.x, g.y, 4)),
                          reinterpret_cast<const uint32_t*>(saved.at(g.x, g.y, 4)), pageRow,
                          masks[k]->at(g.x + m_offsetX, g.y + m_offsetY, 1), masks[k]->rowPixels(), unsigned(g.nx),
                          unsigned(rows));
            x = at + g.nx;
        }
        asItIs(x, top, box.nx - x, rows);
        y = top + rows;
    }
    // The rows below the last band have no piece and show the target.
    asItIs(0, y, box.nx, box.ny - y);
    return true;
}

MaskingPaintOps::Preview MaskingPaintOps::GetMaskedTargetRows(const ilTile& box, std::vector<uint32_t>& rows)
{
    // An empty box leaves the vector as it was; it yields no pieces either, so the answer is
    // kTarget.
    if (!box.isEmpty())
        rows.resize(size_t(box.nx) * size_t(box.ny));
    return PutMaskedTargetRows(box, reinterpret_cast<uint8_t*>(rows.data()), box.nx, kCopying);
}

MaskingPaintOps::Preview MaskingPaintOps::PutMaskedTargetRows(const ilTile& box, uint8_t* out, int64_t rowPixels,
                                                              const RowKernels& kernels)
{
    ilImage* target = target_img();
    if (!m_hasSaved || !target)
        return Preview::kTarget;
    const Mixed mixed = mixedPieces(box);
    if (mixed.pieces.empty())
        return Preview::kTarget;
    // kUnaligned also covers a page that could not be locked and a mask of another layout.
    return mixInto(target, box, mixed, out, rowPixels, kernels) ? Preview::kRows : Preview::kUnaligned;
}

ilTile MaskingPaintOps::getUnMaskedBounds()
{
    const ilTile inner = PaintOps::getUnMaskedBounds();
    // With a fill below 255 part of a write still shows outside the mask's bounds, so the inner
    // bounds stand.
    if (!m_mask || maskFill() != 255)
        return inner;
    // The shrink attempt comes before the bounds are read, since it may change them.
    m_mask->ForceShrinkAttempt(false);
    return ilTile(inner, maskBoundsInTarget());
}

void MaskingPaintOps::painter(PaintOps* inner)
{
    // m_inner and the letter must change together, as forwarded calls go through the letter.
    m_inner = inner;
    set_rep_(inner, 0);
}

void MaskingPaintOps::mask(ilSmartImage* mask, int offsetX, int offsetY)
{
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    // Pixels saved during an operation were chosen by the current mask and have to be mixed back
    // through it. A null mask also leaves the current one in place.
    if (!mask || m_operationOpen)
        return;
    m_mask = mask;
    // The shrink is tried once for a newly given mask and skipped when the same one is set again.
    // Holding a reference keeps that address from being reused by another image, which would
    // defeat the comparison.
    if (mask != m_shrunkMask.get()) {
        mask->ForceShrinkAttempt(false);
        m_shrunkMask = mask;
    }
}
