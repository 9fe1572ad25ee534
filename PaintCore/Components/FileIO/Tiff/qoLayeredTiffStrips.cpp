#include "qoLayeredTiffStrips.h"

#include <libdeflate.h>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <memory>

#include "ThreadPool.h"
#include "ilImage.h"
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

// A strip of the reader: the bytes of the file, then the pixels.
struct ReadStrip
{
    std::vector<unsigned char> raw;
    std::vector<unsigned char> pixels;
    // The fast decoder took it; else libtiff reads it again.
    bool decoded = false;
    npc::TaskFuture done{nullptr};
};

// Inflates a strip and undoes the predictor; false for data libtiff should
// judge.
bool decodeStrip(ReadStrip& strip, int width, int rows, bool predictor)
{
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor)
        return false;
    size_t produced = 0;
    const libdeflate_result result = libdeflate_zlib_decompress(
        decompressor.get(), strip.raw.data(), strip.raw.size(), strip.pixels.data(), strip.pixels.size(), &produced);
    if (result != LIBDEFLATE_SUCCESS && result != LIBDEFLATE_SHORT_OUTPUT)
        return false;
    std::fill(strip.pixels.begin() + long(produced), strip.pixels.end(), 0);
    if (!predictor) {
        swapRedBlue(strip.pixels.data(), strip.pixels.size());
        return true;
    }
    const qoTiffStripRowsKernels& kernels = qoTiffStripRowsKernelsChosen();
    const size_t rowBytes = size_t(width) * 4;
    for (int r = 0; r < rows; ++r)
        kernels.decodeRow(strip.pixels.data() + size_t(r) * rowBytes, unsigned(width));
    return true;
}

} // namespace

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
    std::deque<std::unique_ptr<ReadStrip>> flight;
    std::vector<std::unique_ptr<ReadStrip>> spare;
    uint32_t next = 0, done = 0;
    bool ok = true;

    const auto finishOldest = [&]() {
        std::unique_ptr<ReadStrip> strip = std::move(flight.front());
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
        const int top = y + int(done) * rowsPerStrip;
        image->setSubTile3D(x, top, 0, width, rows, 1, strip->pixels.data(), x, top, 0, width, rows, 1, nullptr);
        ++done;
        spare.push_back(std::move(strip));
        if (progress && done < strips) {
            progress->set(base + float(done * uint32_t(rowsPerStrip)) * step / float(height));
            if (progress->cancelled())
                cancelled = true;
        }
    };

    while (ok && !cancelled && done < strips) {
        if (next < strips && flight.size() < depth) {
            std::unique_ptr<ReadStrip> strip;
            if (spare.empty()) {
                strip.reset(new ReadStrip);
            } else {
                strip = std::move(spare.back());
                spare.pop_back();
            }
            const int rows = rowsOf(next);
            const size_t want = size_t(width) * size_t(rows) * 4;
            strip->pixels.resize(want);
            strip->decoded = false;
            strip->done = npc::TaskFuture(nullptr);
            // Deflate never grows data by more than a small fraction: a strip
            // that claims more is left to libtiff and its limits.
            const uint64_t stored = fast ? TIFFGetStrileByteCount(m_file, next) : 0;
            if (stored > 0 && stored <= want + want / 8 + 1024) {
                strip->raw.resize(size_t(stored));
                if (TIFFReadRawStrip(m_file, next, strip->raw.data(), tmsize_t(stored)) == tmsize_t(stored)) {
                    ReadStrip* s = strip.get();
                    const bool predicted = predictor == PREDICTOR_HORIZONTAL;
                    const auto decode = [s, width, rows, predicted]() { s->decoded = decodeStrip(*s, width, rows, predicted); };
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
    for (std::unique_ptr<ReadStrip>& strip : flight)
        strip->done.wait();
    return ok;
}
