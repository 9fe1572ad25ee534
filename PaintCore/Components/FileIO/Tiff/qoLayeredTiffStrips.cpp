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
    for (size_t i = 0; i < bytes; i += 4)
        std::swap(pixels[i], pixels[i + 2]);
    // Horizontal differencing, from the end of each row so that every byte
    // is taken from its undifferenced left neighbour.
    for (int r = 0; r < rows; ++r) {
        unsigned char* row = pixels + size_t(r) * rowBytes;
        for (size_t i = rowBytes; i-- > 4;)
            row[i] = static_cast<unsigned char>(row[i] - row[i - 4]);
    }
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(kDeflateLevel));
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
