/*
 * Turns a box or a region's tiles into pieces that blend_piece can run on several threads. Both
 * blend overloads end in blend_, which works in phases: measure each slot's pages, point
 * conflicting readers at copies, clip and lock while walking from the last slot down to slot 0,
 * run the pieces, then unlock. The phases hand data on through member vectors that the next
 * submission refills, so one blender can run only one blend at a time. Buffer addresses point into
 * locked pages, so the locks must outlive the run.
 */
#include "Blender.h"

#include <algorithm>
#include <utility>

#include "ThreadPool.h"
#include "ilPage.h"
#include "ilSmartImage.h"
#include "ilTypes.h"
#include "ilVQMemoryImg.h"

namespace npc {

namespace {

constexpr int kCell = 128;     // side of a cell of the block grid
constexpr int kBlockCells = 256; // cells a block may cover
constexpr size_t kRegionBatch = 256; // dirty tiles per submission
constexpr int64_t kTasksPerThread = 4;

// The first multiple of step above v (step > 0), for negative v too.
int64_t nextGridLine(int64_t v, int64_t step)
{
    // Integer division truncates toward zero, so negative values are rounded down by hand. With
    // step 128, v = -1 and v = -128 both give 0, and v = 128 gives 256. The result is strictly
    // above v, which keeps the loops in iterate_piece moving.
    const int64_t q = v >= 0 ? v / step : -((-v + step - 1) / step);
    return (q + 1) * step;
}

} // namespace

Blender::Blender() = default;

Blender::~Blender() = default;

// Slot 0 keeps its image and offset; on a blender without slots, resize creates an empty slot 0.
void Blender::reset()
{
    m_images.resize(1);
    m_images[0].written = true;
    m_realValues.clear();
}

void Blender::setImage(int index, qo::Reference<ilImage> image, int x, int y, bool written)
{
    if (index < 0)
        return;
    // Slots skipped over by a high index stay without an image, and the walk passes over them.
    if (size_t(index) >= m_images.size())
        m_images.resize(size_t(index) + 1);
    if (index == 0)
        written = true;
    if (image) {
        if (!written) {
            // setImage keeps slots with the same image agreed on the flag, so the first match
            // decides.
            for (const ImageValue& slot : m_images) {
                if (slot.image == image) {
                    written = slot.written;
                    break;
                }
            }
        } else {
            for (ImageValue& slot : m_images) {
                if (slot.image == image)
                    slot.written = true;
            }
        }
    }
    ImageValue& slot = m_images[size_t(index)];
    slot.image = std::move(image);
    slot.written = written;
    slot.x = x;
    slot.y = y;
}

void Blender::setRealValue(int index, float value)
{
    if (index < 0)
        return;
    if (size_t(index) >= m_realValues.size())
        m_realValues.resize(size_t(index) + 1, 0.0f);
    m_realValues[size_t(index)] = value;
}

float Blender::getRealValue(int index) const
{
    return index >= 0 && size_t(index) < m_realValues.size() ? m_realValues[size_t(index)] : 0.0f;
}

void Blender::blend(const ilTile& tile)
{
    const int64_t w = tile.nx, h = tile.ny;
    if (w <= 0 || h <= 0)
        return;
    // Cells are counted from the box's corner, not from a page grid, and a part cell counts whole:
    // 300 pixels make 3 cells.
    const int64_t cx = (w + kCell - 1) / kCell, cy = (h + kCell - 1) / kCell;
    // A box of one block (every brush stamp but the largest) goes straight in.
    if (cx * cy <= kBlockCells) {
        blend_(tile);
        return;
    }
    int64_t bx, by;
    if (w + kCell - 1 >= 17 * kCell && h + kCell - 1 >= 17 * kCell) {
        // Large areas go in square blocks, so that few pages of each image
        // are held at a time.
        bx = by = 16;
    } else if (cx <= cy) {
        // The test above took the boxes with both sides over 16 cells, so the shorter side here
        // has at most 16 and the division gives at least 16. A 1000 x 5000 box is 8 x 40 cells and
        // gets blocks 8 cells wide and 32 high.
        bx = cx;
        by = kBlockCells / cx;
    } else {
        bx = kBlockCells / cy;
        by = cy;
    }

    // Summed in 64 bits, so a box near the end of the int range does not overflow.
    const int64_t right = tile.x + w, bottom = tile.y + h;
    const auto band = [&](int64_t y, int64_t rows, int64_t blockWidth) {
        for (int64_t x = tile.x; x < right; x += blockWidth)
            blend_(ilTile(int32_t(x), int32_t(y), 0, int32_t(std::min(blockWidth, right - x)), int32_t(rows), 1));
    };
    int64_t y = tile.y;
    for (; y + by * kCell <= bottom; y += by * kCell)
        band(y, by * kCell, bx * kCell);
    // The leftover band is lower than a full one, so its blocks can be wider within the same 256
    // cells: 1088 rows are 9 cells, 256 / 9 gives 28, and the blocks are 3584 pixels wide.
    if (y < bottom) {
        const int64_t rows = bottom - y;
        band(y, rows, kBlockCells / ((rows + kCell - 1) / kCell) * kCell);
    }
}

void Blender::blend(const ilPageTileManager& region)
{
    if (region.isEmpty())
        return;
    const std::vector<ilTile>* tiles = &region.getTiles();
    ilPageTileManager synced;
    // The region is const, so its tile list is brought up to date on a copy. The copy must live as
    // long as the loop below, because tiles points into it.
    if (!region.isInSync()) {
        synced = region;
        synced.forceSyncPagsAndTiles();
        tiles = &synced.getTiles();
    }
    // Each batch locks, runs, waits and unlocks before the next one starts, which bounds the pages
    // held: 600 tiles go as 256, 256 and 88.
    for (size_t first = 0; first < tiles->size(); first += kRegionBatch) {
        const size_t last = std::min(tiles->size(), first + kRegionBatch);
        blend_(tiles->data() + first, last - first);
    }
}

void Blender::blend_(const ilTile& block)
{
    blend_(&block, 1);
}

void Blender::blend_(const std::vector<ilTile>& boxes)
{
    blend_(boxes.data(), boxes.size());
}

void Blender::blend_(const ilTile* boxes, size_t count)
{
    if (count == 0)
        return;
    const size_t slots = m_images.size();
    m_pieces.clear();
    m_pieceBuffers.clear();
    m_pieceStrides.clear();
    // Emptied by the last unlockAll; their storage serves the next blend.
    m_locks.resize(slots);
    m_currentPages.assign(slots, nullptr);
    m_pageWidth.assign(slots, 0);
    m_pageHeight.assign(slots, 0);
    m_bytesPerPixel.assign(slots, 0);
    for (size_t k = 0; k < slots; ++k)
        setPageGeometry(k);

    findSlotsReadingWrittenPixels(m_copiedSlots);
    const std::vector<size_t>& copied = m_copiedSlots;
    const std::vector<ImageValue> original = copied.empty() ? std::vector<ImageValue>() : m_images;
    for (const ilTile* box = boxes; box != boxes + count; ++box) {
        const ilTile clipped = clipToFlatImages(*box);
        if (clipped.isEmpty())
            continue;
        for (size_t k : copied)
            readFromCopy(k, clipped);
        iterate_piece(clipped, int(slots) - 1);
    }
    // The slots are the caller's again before any piece runs.
    for (size_t k : copied) {
        m_images[k] = original[k];
        setPageGeometry(k);
    }
    runPieces();
    unlockAll();
    m_pieces.clear();
    // Dropped only after unlockAll, because m_locks holds bare pointers to these images.
    m_snapshots.clear();
}

void Blender::setPageGeometry(size_t k)
{
    if (ilImage* image = m_images[k].image.get()) {
        // At least 1, since nextGridLine divides by the page size.
        m_pageWidth[k] = std::max(1, image->getPageSizeX());
        m_pageHeight[k] = std::max(1, image->getPageSizeY());
        m_bytesPerPixel[k] = ilDataSize(image->getType(), image->getNumChans());
    }
}

void Blender::findSlotsReadingWrittenPixels(std::vector<size_t>& slots) const
{
    slots.clear();
    for (size_t k = 0; k < m_images.size(); ++k) {
        const ImageValue& reader = m_images[k];
        if (!reader.image)
            continue;
        // Only lower slots are compared, so slot 0 is never listed and goes on writing to its real
        // image. With one image at (0, 0) in slot 0 and at (5, 0) in slot 1, slot 1 is listed. At
        // equal offsets a piece reads the very pixels it writes and needs no copy.
        for (size_t j = 0; j < k; ++j) {
            const ImageValue& other = m_images[j];
            if (other.image == reader.image && other.written && (other.x != reader.x || other.y != reader.y)) {
                slots.push_back(k);
                break;
            }
        }
    }
}

// The copy's pixel (0, 0) sits at the box's corner: for a slot at x = 5 and a box at x = 50,
// reading starts at source column 45 and the slot moves to x = 50. The page geometry is read again
// because the copy may be paged differently.
void Blender::readFromCopy(size_t k, const ilTile& box)
{
    ImageValue& slot = m_images[k];
    ilImage* source = slot.image.get();
    qo::Reference<ilImage> copy(
        new ilVQMemoryImg(ilSize(box.nx, box.ny, 1, source->getNumChans()), source->getType(), source->getOrder()));
    copy->copyTile3D(0, 0, 0, box.nx, box.ny, 1, source, box.x - slot.x, box.y - slot.y, 0, nullptr, 1);
    slot.image = copy;
    slot.written = false;
    slot.x = box.x;
    slot.y = box.y;
    setPageGeometry(k);
    m_snapshots.push_back(std::move(copy));
}

// One flat image that misses the block empties it, an input as much as the output.
ilTile Blender::clipToFlatImages(const ilTile& block)
{
    ilTile box(block.x, block.y, 0, block.nx, block.ny, 1);
    for (const ImageValue& slot : m_images) {
        // A smart image has no fixed edges; every other image clips the block.
        if (!slot.image || isSmartImage(slot.image.get()))
            continue;
        const ilSize size = slot.image->getSize();
        box = ilTile(box, ilTile(slot.x, slot.y, 0, size.x, size.y, 1));
        if (box.isEmpty())
            return ilTile(block.x, block.y, 0, 0, 0, 1);
    }
    return box;
}

// Each level cuts its box along one slot's page grid and passes the parts to the slot below. When
// no image is left, the box lies in one page of every image, and m_currentPages names those pages.
// A lower slot's page may be locked several times, once per part that reaches it; each lock has
// its own entry in m_locks, so the unlocks match.
void Blender::iterate_piece(const ilTile& box, int slot)
{
    int i = slot;
    while (i >= 0 && !m_images[size_t(i)].image)
        --i;
    if (i < 0) {
        appendPiece(box);
        return;
    }
    const ImageValue& value = m_images[size_t(i)];
    ilImage* image = value.image.get();
    const int64_t pw = m_pageWidth[size_t(i)], ph = m_pageHeight[size_t(i)];
    // Page grids start at the image's own origin, so the walk uses image coordinates. With box.x =
    // 50, value.x = 13 and pages 100 wide, it starts at 37 and the first stretch ends at 100,
    // blend position 113.
    const int64_t left = int64_t(box.x) - value.x, top = int64_t(box.y) - value.y;
    const int64_t right = left + box.nx, bottom = top + box.ny;
    // Every stretch ends on the page grid, whether or not its page came
    // back, so that a missing page costs only its own stretch.
    for (int64_t y = top, nextY; y < bottom; y = nextY) {
        nextY = std::min(nextGridLine(y, ph), bottom);
        for (int64_t x = left, nextX; x < right; x = nextX) {
            nextX = std::min(nextGridLine(x, pw), right);
            ilLockRequest request;
            request.x = int32_t(x);
            request.y = int32_t(y);
            image->lockPageSet(&request, value.written ? kLockReadWrite : kLockRead, 1);
            if (!request.page)
                continue;
            // Recorded before the part is tested, so the page is given back even if no piece uses
            // it.
            m_locks[size_t(i)].emplace_back(image, request);
            const ilTile stretch(int32_t(x + value.x), int32_t(y + value.y), 0, int32_t(nextX - x),
                                 int32_t(nextY - y), 1);
            const ilTile page(request.page->x + value.x, request.page->y + value.y, 0, int32_t(pw), int32_t(ph), 1);
            const ilTile part(stretch, page);
            if (part.isEmpty())
                continue;
            m_currentPages[size_t(i)] = request.page;
            iterate_piece(part, i - 1);
        }
    }
}

// Every slot adds an entry, null or not, because getBuffer looks it up at piece * slot count +
// slot. An unusable page gives a null buffer but the piece is still appended, so blend_piece has
// to expect null.
void Blender::appendPiece(const ilTile& box)
{
    m_pieces.push_back(BlendPiece{box.nx, box.ny});
    for (size_t k = 0; k < m_images.size(); ++k) {
        const ImageValue& value = m_images[k];
        const ilPage* page = value.image ? m_currentPages[k] : nullptr;
        uint8_t* buffer = nullptr;
        uint64_t stride = 0;
        if (page && page->isValid() && page->m_data) {
            const int64_t pw = m_pageWidth[k];
            const int64_t dx = int64_t(box.x) - value.x - page->x, dy = int64_t(box.y) - value.y - page->y;
            // For a box at (70, 50), a slot at (0, 0), a 64 x 48 page at (64, 48) and 4 bytes per
            // pixel, dx = 6 and dy = 2, so the offset is (2 * 64 + 6) * 4 = 536.
            buffer = page->m_data + (dy * pw + dx) * m_bytesPerPixel[k];
            stride = uint64_t(pw);
        }
        m_pieceBuffers.push_back(buffer);
        m_pieceStrides.push_back(stride);
    }
}

void Blender::runPieces()
{
    if (m_pieces.empty())
        return;
    // Waking a worker costs more than blending a few thousand pixels: small
    // work (a brush stamp, mostly) runs on the calling thread.
    int64_t pixels = 0;
    for (const BlendPiece& piece : m_pieces)
        pixels += piece.width * piece.height;
    if (m_pieces.size() == 1 || pixels < kInlinePixels) {
        for (size_t i = 0; i < m_pieces.size(); ++i)
            blend_piece(int(i));
        return;
    }
    ThreadPool& pool = m_pool ? *m_pool : ThreadPool::inst();
    // A task takes a run of pieces: a task per page would cost a wake-up of
    // the waiting thread per page, and a few tasks per thread (the caller
    // takes part) still balance the load.
    const int64_t threads = int64_t(pool.getNumberOfThreads()) + 1;
    // With 8 threads, 2048 x 2048 pixels give a share of 131072, or eight 128 x 128 pieces per
    // task. The lower bound keeps tasks from getting too small to be worth a wake-up.
    const int64_t share = std::max(kInlinePixels, pixels / (threads * kTasksPerThread));
    std::vector<TaskFuture> futures;
    for (size_t first = 0; first < m_pieces.size();) {
        size_t last = first;
        // run starts at 0, below share, so a task takes at least one piece, however large, and the
        // outer loop ends.
        for (int64_t run = 0; last < m_pieces.size() && run < share; ++last)
            run += m_pieces[last].width * m_pieces[last].height;
        futures.push_back(pool.addTask(
            [this, first, last] {
                for (size_t i = first; i < last; ++i)
                    blend_piece(int(i));
            },
            kPriorityNormal));
        first = last;
    }
    // The tasks use this object and the locked pages, so the caller may not unlock before the last
    // one is done.
    for (TaskFuture& f : futures)
        f.wait();
}

void Blender::unlockAll()
{
    for (auto& locks : m_locks) {
        for (auto& [image, request] : locks)
            image->unlockPageSet(&request, 1);
        locks.clear();
    }
}

} // namespace npc
