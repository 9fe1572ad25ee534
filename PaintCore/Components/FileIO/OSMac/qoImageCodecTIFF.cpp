// Flat TIFF through libtiff: the first directory read whole by the RGBA
// interface, which turns every layout (palette, grey, planar, tiled, 16-bit,
// JPEG-coded, unassociated alpha) into associated-alpha RGBA; written as RGB
// or RGBA with unassociated alpha, LZW-coded.  The error and warning handlers
// and the allocation cap are set per file, so nothing process-wide changes.
#include "qoImageCodec.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <vector>

#include <tiffio.h>

#include "qoAtomicOutputFile.h"

namespace qoImageCodec {

namespace {

// 256 MiB for any single allocation by libtiff, so a damaged size tag cannot ask for more.
constexpr tmsize_t kAllocationLimit = tmsize_t(256) << 20;

// A nonzero result tells libtiff that the message is dealt with, so it does not go on to the
// process-wide handler.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Reading from the bytes in memory.
struct MemoryFile {
    const Bytes* bytes;
    // May lie past the end, as memorySeek does not clamp it; memoryRead checks for that.
    toff_t offset;
};

// Returns what is left when less than size remains. In a file of 100 bytes, asking for 20 at
// offset 90 gives 10, and at offset 120 gives 0. The end is tested first because the offset is
// unsigned and the difference would wrap.
tmsize_t memoryRead(thandle_t handle, void* buffer, tmsize_t size)
{
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    const toff_t length = file->bytes->size();
    if (size < 0 || file->offset >= length)
        return 0;
    const tmsize_t n = tmsize_t(length - file->offset) < size ? tmsize_t(length - file->offset) : size;
    std::memcpy(buffer, file->bytes->data() + file->offset, size_t(n));
    file->offset += toff_t(n);
    return n;
}

// The source bytes are read only, so any write is reported as an error.
tmsize_t memoryWrite(thandle_t, void*, tmsize_t) { return -1; }

// toff_t is unsigned, so a step backwards arrives as a huge number and works by wrapping: 50 plus
// the wrapped value of -10 is 40.
toff_t memorySeek(thandle_t handle, toff_t offset, int whence)
{
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    const toff_t base = whence == SEEK_CUR ? file->offset : whence == SEEK_END ? file->bytes->size() : 0;
    file->offset = base + offset;
    return file->offset;
}

// Nothing to close: the bytes, and the output file that shares this callback, belong to the
// caller.
int memoryClose(thandle_t) { return 0; }
toff_t memorySize(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes->size(); }

// Offers the whole buffer as a mapping, so libtiff can read from it directly without copying
// through memoryRead. The bytes must stay unchanged while the TIFF is open.
int memoryMap(thandle_t handle, void** base, toff_t* size)
{
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    *base = const_cast<unsigned char*>(file->bytes->data());
    *size = file->bytes->size();
    return 1;
}

void memoryUnmap(thandle_t, void*, toff_t) {}

// Writing into an atomic output that stays open for its commit.
qoAtomicOutputFile& outputOf(thandle_t handle) { return *static_cast<qoAtomicOutputFile*>(handle); }

tmsize_t outputRead(thandle_t handle, void* buffer, tmsize_t size)
{
    return tmsize_t(outputOf(handle).read(buffer, size_t(size)));
}

// All or nothing: libtiff gets either the full size or -1, never a partial count.
tmsize_t outputWrite(thandle_t handle, void* buffer, tmsize_t size)
{
    return outputOf(handle).write(buffer, size_t(size)) ? size : -1;
}

// A negative position from the file becomes toff_t(-1), all bits set, which is libtiff's sign of a
// failed seek.
toff_t outputSeek(thandle_t handle, toff_t offset, int whence)
{
    const int64_t at = outputOf(handle).seek(int64_t(offset), whence);
    return at < 0 ? toff_t(-1) : toff_t(at);
}

toff_t outputSize(thandle_t handle) { return toff_t(outputOf(handle).size()); }

// Returning 0 declines the mapping, so libtiff uses the read, write and seek callbacks instead.
int noMap(thandle_t, void**, toff_t*) { return 0; }

// Per-file settings for libtiff. They are needed only during the open call, which copies them, so
// a local object is enough.
class Options
{
public:
    Options() : m_options(TIFFOpenOptionsAlloc())
    {
        TIFFOpenOptionsSetMaxSingleMemAlloc(m_options, kAllocationLimit);
        TIFFOpenOptionsSetErrorHandlerExtR(m_options, quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(m_options, quiet, nullptr);
    }
    ~Options() { TIFFOpenOptionsFree(m_options); }
    TIFFOpenOptions* get() const { return m_options; }

private:
    TIFFOpenOptions* m_options;
};

// The first directory of a TIFF in memory; closed when it goes.
class Reader
{
public:
    // libtiff keeps the address of m_file, so the Reader must not be moved or copied while open.
    // If the bytes are not a TIFF, or the open fails, m_tiff stays null and size() returns false.
    explicit Reader(const Bytes& bytes) : m_file{&bytes, 0}
    {
        if (sniff(bytes.data(), bytes.size()) != Format::kTIFF)
            return;
        Options options;
        m_tiff = TIFFClientOpenExt("memory", "r", &m_file, memoryRead, memoryWrite, memorySeek, memoryClose,
                                   memorySize, memoryMap, memoryUnmap, options.get());
    }
    ~Reader()
    {
        if (m_tiff)
            TIFFClose(m_tiff);
    }
    TIFF* get() const { return m_tiff; }

    bool size(int& width, int& height) const
    {
        uint32_t w = 0, h = 0;
        if (!m_tiff || !TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &h))
            return false;
        // The check runs on the unsigned values, before the casts to int, so a huge side cannot
        // turn negative. The outputs are untouched on failure.
        if (!isValidSize(w, h))
            return false;
        width = int(w);
        height = int(h);
        return true;
    }

private:
    MemoryFile m_file;
    TIFF* m_tiff = nullptr;
};

// Pixels per inch, or 0 when the tag is missing, not positive or has no absolute unit. The test is
// written as !(value > 0) so that NaN is refused too. 100 per centimetre gives 254.
double resolution(TIFF* tiff, uint32_t tag)
{
    float value = 0;
    uint16_t unit = RESUNIT_INCH;
    if (!TIFFGetField(tiff, tag, &value) || !(value > 0))
        return 0;
    // A file without the unit tag gets the TIFF default, inches.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (unit == RESUNIT_CENTIMETER)
        return value * 2.54;
    return unit == RESUNIT_INCH ? value : 0;
}

} // namespace

bool sizeTIFF(const Bytes& file, int& width, int& height) { return Reader(file).size(width, height); }

bool decodeTIFF(const Bytes& file, Decoded& out)
{
    Reader reader(file);
    int width = 0, height = 0;
    // TIFFRGBAImageOK writes its reason here, and libtiff expects room for 1024 characters. The
    // text is not used.
    char message[1024];
    // size() must come first: it is what rules out a null handle before TIFFRGBAImageOK uses it.
    if (!reader.size(width, height) || !TIFFRGBAImageOK(reader.get(), message))
        return false;
    if (!out.allocate(width, height))
        return false;
    out.straightAlpha = false;
    out.xResolution = resolution(reader.get(), TIFFTAG_XRESOLUTION);
    out.yResolution = resolution(reader.get(), TIFFTAG_YRESOLUTION);
    // Bottom-left orientation gives the rows bottom up, as the image keeps them.
    if (!TIFFReadRGBAImageOriented(reader.get(), uint32_t(width), uint32_t(height),
                                   reinterpret_cast<uint32_t*>(out.image->getData()), ORIENTATION_BOTLEFT, 1)) {
        // The last argument of the read asks libtiff to stop at the first error, so the image may
        // be only partly filled and is dropped.
        out.image = nullptr;
        return false;
    }
    return true;
}

// Writes the whole file into out but neither closes nor commits it; that is left to the caller,
// who should do so only on true.
bool encodeTIFF(qoAtomicOutputFile& out, RowSource& source)
{
    Options options;
    TIFF* tiff = TIFFClientOpenExt("output", "w", static_cast<thandle_t>(&out), outputRead, outputWrite, outputSeek,
                                   memoryClose, outputSize, noMap, memoryUnmap, options.get());
    if (!tiff)
        return false;
    const bool opaque = source.opaque();
    const uint16_t channels = opaque ? 3 : 4;
    // The order matters. The predictor tag is known to libtiff only once LZW is chosen, and the
    // default strip size is worked out from the width, bits and channels already set. The first
    // failure stops the chain.
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(source.width())) &&
              TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(source.height())) &&
              TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels) &&
              TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
              TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
              TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) &&
              TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (ok && !opaque) {
        // Declares the fourth channel as alpha that is not multiplied into the colour, matching
        // straightRow below.
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        ok = TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    std::vector<unsigned char> row(size_t(source.width()) * channels);
    for (int y = 0; ok && y < source.height(); ++y) {
        const unsigned char* in = opaque ? source.storedRow(y) : source.straightRow(y);
        // Opaque pixels are packed from four bytes to three: pixel 2 moves from byte 8 to byte 6.
        if (opaque) {
            for (int x = 0; x < source.width(); ++x)
                std::memcpy(row.data() + 3 * size_t(x), in + 4 * size_t(x), 3);
        } else {
            // The row is copied rather than passed on directly because libtiff's horizontal
            // predictor can change the buffer it is given.
            std::memcpy(row.data(), in, row.size());
        }
        ok = TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) == 1;
    }
    // TIFFClose returns nothing, so flushing first is the way to learn that the last strip or the
    // directory could not be written.
    ok = ok && TIFFFlush(tiff) == 1;
    TIFFClose(tiff);
    return ok;
}

} // namespace qoImageCodec
