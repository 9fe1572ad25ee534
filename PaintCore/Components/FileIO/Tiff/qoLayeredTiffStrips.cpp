#include "qoLayeredTiffStrips.h"

#include <libdeflate.h>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>

#include "PageData.h"
#include "SmartImgPage.h"
#include "ThreadPool.h"
#include "ilImage.h"
#include "ilSmartImage.h"
#include "qoTiffStripRows.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

std::atomic<int> sm_threads{0};

// A strip on its way: the pixels read, then the bytes to write.
struct Strip
{
    std::vector<unsigned char> pixels;
    std::vector<unsigned char> coded;
    bool encoded = false;
    npc::TaskFuture done{nullptr};
};

struct CompressorDeleter
{
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

struct DecompressorDeleter
{
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

void swapRedBlue(unsigned char* pixels, size_t bytes)
{
    for (size_t i = 0; i < bytes; i += 4)
        std::swap(pixels[i], pixels[i + 2]);
}

// Inflates a strip's bytes into its pixels and undoes the predictor; false
// for data libtiff should judge.
bool decodeStrip(const std::vector<unsigned char>& raw, std::vector<unsigned char>& pixels, int width, int rows,
                 bool predictor)
{
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        return false;
    size_t produced = 0;
    const libdeflate_result result = libdeflate_zlib_decompress(decompressor.get(), raw.data(), raw.size(),
                                                                pixels.data(), pixels.size(), &produced);
    if (result != LIBDEFLATE_SUCCESS && result != LIBDEFLATE_SHORT_OUTPUT)
        return false;
    std::fill(pixels.begin() + long(produced), pixels.end(), 0);
    if (!predictor) {
        swapRedBlue(pixels.data(), pixels.size());
        return true;
    }
    const qoTiffStripRowsKernels& kernels = qoTiffStripRowsKernelsChosen();
    const size_t rowBytes = size_t(width) * 4;
    for (int r = 0; r < rows; ++r)
        kernels.decodeRow(pixels.data() + size_t(r) * rowBytes, unsigned(width));
    return true;
}

// Whether every pixel of the block (columns x rows from left, in a strip of
// rowBytes per row) is value.
bool blockIs(const unsigned char* pixels, size_t rowBytes, int left, int columns, int rows, uint32_t value)
{
    for (int r = 0; r < rows; ++r) {
        const unsigned char* p = pixels + size_t(r) * rowBytes + size_t(left) * 4;
        for (int c = 0; c < columns; ++c, p += 4) {
            uint32_t pixel;
            std::memcpy(&pixel, p, 4);
            if (pixel != value)
                return false;
        }
    }
    return true;
}

// The origin of the page row or column that holds coordinate c.
int pageOrigin(int c)
{
    int x = 0, y = 0;
    SmartImgPage::FindOrigin(c, 0, x, y);
    return x;
}

// The rows of a strip (rows from top) that fill whole page rows, [first, end);
// both top + rows when there are none.
void wholePageRows(int top, int rows, int& first, int& end)
{
    first = pageOrigin(top + PageData::kSide - 1);
    end = pageOrigin(top + rows);
    if (end <= first)
        first = end = top + rows;
}

// Where a strip goes: a box of rows of an image, from a buffer of width
// pixels that holds rows rows from top.
struct StripBox
{
    int x, top, width, rows;

    ilStatus write(ilImage& image, const unsigned char* pixels, int left, int right, int from, int to) const
    {
        if (left >= right || from >= to)
            return ilOKAY;
        return image.setSubTile3D(left, from, 0, right - left, to - from, 1, pixels, x, top, 0, width, rows, 1,
                                  nullptr);
    }
};

// Rows [from, to) of a strip, whole page rows of a smart image.  The whole
// pages that hold one value, where the image's page is solid with that value
// already, are left as they are: a painted layer is often transparent over
// much of the canvas, and writing those pages would only make memory that the
// page cache scans and frees again.  The first and last page columns are
// always written, so that bounds and changed region grow by the box as a
// write of all of it would grow them.
ilStatus placeOnPages(ilSmartImage& image, const unsigned char* pixels, const StripBox& box, int from, int to)
{
    const int side = PageData::kSide;
    const int first = pageOrigin(box.x) + side, last = pageOrigin(box.x + box.width - 1);
    const size_t rowBytes = size_t(box.width) * 4;
    for (int row = from; row < to; row += side) {
        const unsigned char* band = pixels + size_t(row - box.top) * rowBytes;
        int left = box.x;
        for (int page = first; page < last; page += side) {
            uint32_t value = 0, solid = 0;
            std::memcpy(&value, band + size_t(page - box.x) * 4, 4);
            if (!blockIs(band, rowBytes, page - box.x, side, side, value) || !image.SolidPageValue(page, row, solid) ||
                solid != value)
                continue;
            if (const ilStatus status = box.write(image, pixels, left, page, row, row + side); status != ilOKAY)
                return status;
            left = page + side;
        }
        if (const ilStatus status = box.write(image, pixels, left, box.x + box.width, row, row + side);
            status != ilOKAY)
            return status;
    }
    return ilOKAY;
}

} // namespace

// A strip of the reader: the bytes of the file, then the pixels.
struct qoLayeredTiffStripReader::Strip
{
    std::vector<unsigned char> raw;
    std::vector<unsigned char> pixels;
    // The fast decoder took it; else libtiff reads it again.
    bool decoded = false;
    // The worker that decoded it also wrote its whole page rows into the
    // image, with this result.
    bool placed = false;
    ilStatus placement = ilOKAY;
    npc::TaskFuture done{nullptr};
};

void qoLayeredTiffStripWriter::setThreads(int threads) { sm_threads.store(std::max(0, threads)); }

int qoLayeredTiffStripWriter::threads()
{
    const int wanted = sm_threads.load();
    return wanted > 0 ? wanted : std::max(1, int(npc::ThreadPool::inst().getNumberOfThreads()));
}

bool qoLayeredTiffStripWriter::encodeStrip(unsigned char* pixels, int width, int rows, std::vector<unsigned char>& out)
{
    const size_t rowBytes = size_t(width) * 4;
    const size_t bytes = rowBytes * size_t(rows);
    const qoTiffStripRowsKernels& kernels = qoTiffStripRowsKernelsChosen();
    for (int r = 0; r < rows; ++r)
        kernels.encodeRow(pixels + size_t(r) * rowBytes, unsigned(width));
    // One compressor per thread: making one costs more than a strip's
    // compression at this size, and a compressor keeps no state between calls.
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor;
    if (!compressor)
        compressor.reset(libdeflate_alloc_compressor(kDeflateLevel));
    if (!compressor)
        return false;
    out.resize(libdeflate_zlib_compress_bound(compressor.get(), bytes));
    const size_t written = libdeflate_zlib_compress(compressor.get(), pixels, bytes, out.data(), out.size());
    out.resize(written);
    return written > 0;
}

bool qoLayeredTiffStripWriter::write(ilImage* image, const ilTile& box, int rowsPerStrip,
                                     qoUtil::AsyncTaskProgress* progress, float base, float step, bool& cancelled)
{
    const int threads = qoLayeredTiffStripWriter::threads();
    // Strips in flight: enough to keep every worker busy while this thread
    // reads the next one and writes the oldest.
    const size_t depth = threads > 1 ? size_t(threads) + 2 : 1;
    std::deque<std::unique_ptr<Strip>> flight;
    std::vector<std::unique_ptr<Strip>> spare;
    int nextStrip = 0, written = 0;
    const int strips = (box.ny + rowsPerStrip - 1) / rowsPerStrip;
    bool ok = true;

    const auto rowsOf = [&](int strip) { return std::min(rowsPerStrip, box.ny - strip * rowsPerStrip); };
    const auto writeOldest = [&]() {
        std::unique_ptr<Strip> strip = std::move(flight.front());
        flight.pop_front();
        strip->done.wait();
        ok = ok && strip->encoded &&
             TIFFWriteRawStrip(m_file, uint32_t(written), strip->coded.data(), tmsize_t(strip->coded.size())) >= 0;
        ++written;
        spare.push_back(std::move(strip));
        if (progress) {
            progress->set(base + float(std::min(box.ny, written * rowsPerStrip)) * step / float(box.ny));
            if (progress->cancelled())
                cancelled = true;
        }
    };

    while (ok && !cancelled && written < strips) {
        if (nextStrip < strips && flight.size() < depth) {
            std::unique_ptr<Strip> strip;
            if (spare.empty()) {
                strip.reset(new Strip);
            } else {
                strip = std::move(spare.back());
                spare.pop_back();
            }
            const int row = nextStrip * rowsPerStrip, rows = rowsOf(nextStrip);
            strip->pixels.assign(size_t(box.nx) * size_t(rows) * 4, 0);
            image->getSubTile3D(box.x, box.y + row, 0, box.nx, rows, 1, strip->pixels.data(), box.x, box.y + row, 0,
                                box.nx, rows, 1, nullptr);
            Strip* s = strip.get();
            const int width = box.nx;
            const auto encode = [s, width, rows]() { s->encoded = encodeStrip(s->pixels.data(), width, rows, s->coded); };
            if (threads > 1) {
                s->done = npc::ThreadPool::inst().addTask(encode, npc::kPriorityNormal);
            } else {
                encode();
                s->done = npc::TaskFuture(nullptr);
            }
            flight.push_back(std::move(strip));
            ++nextStrip;
            continue;
        }
        writeOldest();
    }
    // Tasks still running after a failure or cancel use these buffers.
    for (std::unique_ptr<Strip>& strip : flight)
        strip->done.wait();
    return ok;
}

qoLayeredTiffStripReader::qoLayeredTiffStripReader(tiff* file) : m_file(file) {}

qoLayeredTiffStripReader::~qoLayeredTiffStripReader() = default;

bool qoLayeredTiffStripReader::read(ilImage* image, int x, int y, int width, int height, int rowsPerStrip,
                                    qoUtil::AsyncTaskProgress* progress, float base, float step, bool& cancelled)
{
    uint16_t compression = COMPRESSION_NONE, predictor = PREDICTOR_NONE, fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(m_file, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(m_file, TIFFTAG_PREDICTOR, &predictor);
    TIFFGetFieldDefaulted(m_file, TIFFTAG_FILLORDER, &fillOrder);
    const bool fast = (compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE) &&
                      (predictor == PREDICTOR_NONE || predictor == PREDICTOR_HORIZONTAL) &&
                      fillOrder == FILLORDER_MSB2LSB;
    const int threads = fast ? qoLayeredTiffStripWriter::threads() : 1;
    const size_t depth = threads > 1 ? size_t(threads) + 2 : 1;
    const uint32_t strips = uint32_t((height + rowsPerStrip - 1) / rowsPerStrip);
    const auto rowsOf = [&](uint32_t s) { return std::min(rowsPerStrip, height - int(s) * rowsPerStrip); };
    std::deque<std::unique_ptr<Strip>> flight;
    uint32_t next = 0, done = 0;
    bool ok = true;

    // A smart image takes whole page rows page by page; their copying (and
    // the first touch of the pages' memory) costs about as much as the
    // decoding, so the workers do it where they decode: a smart image copies
    // outside its page lock, and the whole page rows of different strips are
    // different pages.  The rows a strip shares with a page row of its
    // neighbours are written by this thread, in order.
    ilSmartImage* pages = isSmartImage(image);
    const bool placeOnWorkers = threads > 1 && pages;
    const auto middle = [pages](const unsigned char* pixels, const StripBox& box) {
        int from = 0, to = 0;
        wholePageRows(box.top, box.rows, from, to);
        return placeOnPages(*pages, pixels, box, from, to);
    };
    const auto place = [&](const unsigned char* pixels, const StripBox& box, bool middleDone) {
        const int right = x + width, end = box.top + box.rows;
        if (!pages)
            return box.write(*image, pixels, x, right, box.top, end);
        int from = 0, to = 0;
        wholePageRows(box.top, box.rows, from, to);
        ilStatus status = box.write(*image, pixels, x, right, box.top, from);
        if (status == ilOKAY && !middleDone)
            status = middle(pixels, box);
        if (status == ilOKAY)
            status = box.write(*image, pixels, x, right, to, end);
        return status;
    };

    const auto finishOldest = [&]() {
        std::unique_ptr<Strip> strip = std::move(flight.front());
        flight.pop_front();
        strip->done.wait();
        const int rows = rowsOf(done);
        const tmsize_t want = tmsize_t(width) * rows * 4;
        if (!strip->decoded) {
            // libtiff's own reading, for codings and data the fast path leaves.
            const tmsize_t got = TIFFReadEncodedStrip(m_file, done, strip->pixels.data(), want);
            if (got <= 0) {
                ok = false;
                return;
            }
            std::fill(strip->pixels.begin() + got, strip->pixels.begin() + want, 0);
            swapRedBlue(strip->pixels.data(), size_t(want));
        }
        const StripBox box{x, y + int(done) * rowsPerStrip, width, rows};
        if (strip->placement == ilOKAY)
            strip->placement = place(strip->pixels.data(), box, strip->placed);
        if (strip->placement != ilOKAY) {
            ok = false;
            return;
        }
        ++done;
        m_spare.push_back(std::move(strip));
        if (progress && done < strips) {
            progress->set(base + float(done * uint32_t(rowsPerStrip)) * step / float(height));
            if (progress->cancelled())
                cancelled = true;
        }
    };

    while (ok && !cancelled && done < strips) {
        if (next < strips && flight.size() < depth) {
            std::unique_ptr<Strip> strip;
            if (m_spare.empty()) {
                strip.reset(new Strip);
            } else {
                strip = std::move(m_spare.back());
                m_spare.pop_back();
            }
            const int rows = rowsOf(next);
            const size_t want = size_t(width) * size_t(rows) * 4;
            strip->pixels.resize(want);
            strip->decoded = false;
            strip->placed = false;
            strip->placement = ilOKAY;
            strip->done = npc::TaskFuture(nullptr);
            // Deflate never grows data by more than a small fraction: a strip
            // that claims more is left to libtiff and its limits.
            const uint64_t stored = fast ? TIFFGetStrileByteCount(m_file, next) : 0;
            if (stored > 0 && stored <= want + want / 8 + 1024) {
                strip->raw.resize(size_t(stored));
                if (TIFFReadRawStrip(m_file, next, strip->raw.data(), tmsize_t(stored)) == tmsize_t(stored)) {
                    Strip* s = strip.get();
                    const bool predicted = predictor == PREDICTOR_HORIZONTAL;
                    const StripBox box{x, y + int(next) * rowsPerStrip, width, rows};
                    const auto decode = [s, width, rows, predicted, placeOnWorkers, middle, box]() {
                        s->decoded = decodeStrip(s->raw, s->pixels, width, rows, predicted);
                        if (s->decoded && placeOnWorkers) {
                            s->placement = middle(s->pixels.data(), box);
                            s->placed = true;
                        }
                    };
                    if (threads > 1)
                        s->done = npc::ThreadPool::inst().addTask(decode, npc::kPriorityNormal);
                    else
                        decode();
                }
            }
            flight.push_back(std::move(strip));
            ++next;
            continue;
        }
        finishOldest();
    }
    for (std::unique_ptr<Strip>& strip : flight) {
        strip->done.wait();
        m_spare.push_back(std::move(strip));
    }
    return ok;
}
