// BMP by hand: 1-, 4- and 8-bit palettes (the 4- and 8-bit ones also
// run-length coded), 16, 24 and 32 bits with default or BI_BITFIELDS masks,
// the alpha masks of the V4 and V5 headers, top-down rows (negative height).
// Every field is checked against the file's size before it is used.
#include "qoImageCodec.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace qoImageCodec {

namespace {

constexpr uint32_t kRGB = 0;
constexpr uint32_t kRLE8 = 1;
constexpr uint32_t kRLE4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;
constexpr double kInchesPerMetre = 0.0254;

// Assembled byte by byte, so the value is little-endian on any host and p needs no alignment. The
// caller checks that the bytes exist.
uint16_t u16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
int32_t s32(const unsigned char* p) { return int32_t(u32(p)); }

// One channel of a packed pixel: its bits, scaled to 0 .. 255.
struct Mask {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t maximum = 0;

    explicit Mask(uint32_t m = 0) : mask(m)
    {
        if (!m)
            return;
        // Ends because m has at least one bit set. For 0x03e0 the shift is 5 and the maximum 31.
        while (!((m >> shift) & 1))
            ++shift;
        maximum = m >> shift;
    }
    unsigned char operator()(uint32_t pixel) const
    {
        // A channel without a mask reads as 0; this also keeps the division below from dividing by
        // zero.
        if (!maximum)
            return 0;
        const uint64_t value = (pixel & mask) >> shift;
        // Scaled with rounding: a 5-bit level of 16 becomes (4080 + 15) / 31 = 132, and 31 becomes
        // 255. The 64-bit value leaves room for the product when a mask is wide.
        return static_cast<unsigned char>((value * 255u + maximum / 2) / maximum);
    }
};

// The header's fields after readHeader has checked them. Palette fields count only for 1, 4 and 8
// bits; at other depths paletteCount may still hold the file's own number, unchecked.
struct Header {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 0;
    uint32_t compression = kRGB;
    uint32_t pixelOffset = 0;
    size_t paletteAt = 0;
    int paletteEntry = 4;
    uint32_t paletteCount = 0;
    Mask red, green, blue, alpha;
    double xResolution = 0, yResolution = 0;
};

bool readHeader(const Bytes& file, Header& h)
{
    const size_t n = file.size();
    // 26 bytes are the 14-byte file header plus the smallest info header of 12, which covers every
    // field read before infoSize is known to fit.
    if (n < 26 || file[0] != 'B' || file[1] != 'M')
        return false;
    const unsigned char* b = file.data();
    h.pixelOffset = u32(b + 10);
    const uint32_t infoSize = u32(b + 14);
    // The sum is made in 64 bits, so a huge infoSize cannot wrap round and pass.
    if (infoSize < 12 || 14ull + infoSize > n)
        return false;
    const unsigned char* info = b + 14;
    if (infoSize == 12) {
        // The old core header: 16-bit sizes, palette entries of 3 bytes.
        h.width = u16(info + 4);
        h.height = u16(info + 6);
        h.bits = u16(info + 10);
        h.paletteEntry = 3;
    } else {
        if (infoSize < 40)
            return false;
        h.width = s32(info + 4);
        const int32_t height = s32(info + 8);
        // The lowest 32-bit number has no positive counterpart, so negating it below would
        // overflow.
        if (height == INT32_MIN)
            return false;
        h.topDown = height < 0;
        h.height = height < 0 ? -height : height;
        h.bits = u16(info + 14);
        h.compression = u32(info + 16);
        const int32_t xPerMetre = s32(info + 24), yPerMetre = s32(info + 28);
        if (xPerMetre > 0 && yPerMetre > 0) {
            h.xResolution = xPerMetre * kInchesPerMetre;
            h.yResolution = yPerMetre * kInchesPerMetre;
        }
        h.paletteCount = u32(info + 32);
    }
    if (!isValidSize(h.width, h.height))
        return false;

    // Offset of whatever follows the info header: 54 for the 40-byte header, 26 for the core
    // header.
    size_t after = 14 + infoSize;
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        if (h.bits != 16 && h.bits != 32)
            return false;
        // Version 4 and 5 headers hold the masks; the plain header is followed by them.
        const size_t masksAt = infoSize >= 52 ? 14 + 40 : after;
        const size_t count = infoSize >= 56 || h.compression == kAlphaBitFields ? 4 : 3;
        if (masksAt + 4 * count > n)
            return false;
        h.red = Mask(u32(b + masksAt));
        h.green = Mask(u32(b + masksAt + 4));
        h.blue = Mask(u32(b + masksAt + 8));
        if (count == 4)
            h.alpha = Mask(u32(b + masksAt + 12));
        if (infoSize < 52)
            after += 4 * count;
    } else if (h.compression == kRLE8 || h.compression == kRLE4) {
        // Coded rows always run bottom up.
        if (h.bits != (h.compression == kRLE8 ? 8 : 4) || h.topDown)
            return false;
    } else if (h.compression != kRGB) {
        return false;
    } else if (h.bits == 16) {
        // Without stated masks, 16 bits hold 5 bits per channel with the top bit unused. The alpha
        // mask stays 0, which decodeBMP takes as opaque.
        h.red = Mask(0x7c00);
        h.green = Mask(0x03e0);
        h.blue = Mask(0x001f);
    } else if (h.bits == 32) {
        h.red = Mask(0x00ff0000);
        h.green = Mask(0x0000ff00);
        h.blue = Mask(0x000000ff);
    }

    switch (h.bits) {
    case 1:
    case 4:
    case 8: {
        const uint32_t most = 1u << h.bits;
        // A count of 0 stands for the full table, and a larger count is cut to what an index can
        // reach: 16 entries for 4 bits.
        if (h.paletteCount == 0 || h.paletteCount > most)
            h.paletteCount = most;
        h.paletteAt = after;
        // A palette cut short keeps the entries present; the others are black.
        const size_t fit = after < n ? (n - after) / size_t(h.paletteEntry) : 0;
        // With 46 bytes left and 4-byte entries, 11 entries fit. Lowering the count here is what
        // lets palette() read without checking the file's size again.
        if (fit < h.paletteCount)
            h.paletteCount = uint32_t(fit);
        break;
    }
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    return true;
}

uint32_t palette(const Bytes& file, const Header& h, uint32_t index)
{
    if (index >= h.paletteCount)
        return 0xff000000u;
    const unsigned char* e = file.data() + h.paletteAt + size_t(index) * size_t(h.paletteEntry);
    // Entries are stored blue, green, red. Red goes to the low byte, so that copying the value to
    // memory on a little-endian host gives R, G, B, A.
    return uint32_t(e[2]) | uint32_t(e[1]) << 8 | uint32_t(e[0]) << 16 | 0xff000000u;
}

// Run-length coded indices: pairs of a count and an index (two alternating
// for 4 bits), escapes for line end, image end, a jump and literal runs.
// Pixels the codes skip stay transparent.
bool decodeRunLength(const Bytes& file, const Header& h, Decoded& out)
{
    const bool four = h.compression == kRLE4;
    const unsigned char* p = file.data() + h.pixelOffset;
    const unsigned char* end = file.data() + file.size();
    int x = 0, y = 0;
    const auto put = [&](unsigned index) {
        // Pixels outside the image are dropped but x still advances, so a run or jump past the
        // edge never writes into the neighbouring row.
        if (x < h.width && y < h.height) {
            const uint32_t rgba = palette(file, h, index);
            // Here y counts from the bottom, as the codes run, while fileRow counts from the top.
            std::memcpy(out.fileRow(h.height - 1 - y) + size_t(x) * 4, &rgba, 4);
        }
        ++x;
    };
    while (end - p >= 2 && y < h.height) {
        const unsigned count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            // A run does not carry over to the next line: a count of 10 at x = 0 in a 6-pixel row
            // sets 6 pixels and drops the rest.
            for (unsigned i = 0; i < count && x < h.width; ++i)
                put(four ? (i % 2 ? value & 15 : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (end - p < 2)
                return false;
            // The jump is relative and only goes right and up; the loop condition ends decoding
            // once y has passed the last row.
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            const size_t bytes = four ? (value + 1) / 2 : value;
            // Literal data fills up to an even number of bytes: 5 indices of 4 bits need 3 bytes
            // and take 4. The length is checked with the padding, so the loop and the step after
            // it stay within the file.
            const size_t padded = (bytes + 1) / 2 * 2;
            if (size_t(end - p) < padded)
                return false;
            for (unsigned i = 0; i < value; ++i)
                put(four ? (i % 2 ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
            p += padded;
        }
    }
    // Data that stops short leaves the rest transparent, as a missing end code.
    return true;
}

} // namespace

bool sizeBMP(const Bytes& file, int& width, int& height)
{
    Header h;
    if (!readHeader(file, h))
        return false;
    width = h.width;
    height = h.height;
    return true;
}

bool decodeBMP(const Bytes& file, Decoded& out)
{
    Header h;
    if (!readHeader(file, h))
        return false;
    const bool coded = h.compression == kRLE8 || h.compression == kRLE4;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so (120 + 31) / 32 * 4 = 16
    // bytes.
    const unsigned long long stride = ((unsigned long long)h.width * unsigned(h.bits) + 31) / 32 * 4;
    // The offset is compared first, so the subtraction cannot go below zero. Coded data has no
    // size known beforehand, so decodeRunLength checks its own reads. All this comes before the
    // image is allocated.
    if (h.pixelOffset > file.size() || (!coded && stride * unsigned(h.height) > file.size() - h.pixelOffset))
        return false;
    if (!out.allocate(h.width, h.height))
        return false;
    out.straightAlpha = true;
    // Run-length codes may skip pixels, which stay transparent.
    out.opaque = h.alpha.mask == 0 && !coded;
    out.xResolution = h.xResolution;
    out.yResolution = h.yResolution;
    if (coded) {
        // A broken code drops the partly filled image, so the caller gets either a picture or
        // null.
        if (!decodeRunLength(file, h, out))
            out.image = nullptr;
        return out.image.get() != nullptr;
    }

    const bool hasAlpha = h.alpha.mask != 0;
    for (int row = 0; row < h.height; ++row) {
        const unsigned char* in = file.data() + h.pixelOffset + stride * unsigned(row);
        // Rows are stored bottom up unless the height was negative.
        unsigned char* pixel = out.fileRow(h.topDown ? row : h.height - 1 - row);
        for (int x = 0; x < h.width; ++x, pixel += 4) {
            uint32_t rgba = 0;
            if (h.bits <= 8) {
                const unsigned bitAt = unsigned(x) * unsigned(h.bits);
                const unsigned byte = in[bitAt / 8];
                // The leftmost pixel sits in the highest bits. For 4 bits and x = 3, bitAt is 12:
                // byte 1, shifted by 8 - 4 - 4 = 0, gives the low half.
                const unsigned index = (byte >> (8 - h.bits - bitAt % 8)) & ((1u << h.bits) - 1);
                rgba = palette(file, h, index);
            } else if (h.bits == 24) {
                const unsigned char* p = in + 3 * size_t(x);
                rgba = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16 | 0xff000000u;
            } else {
                const uint32_t v = h.bits == 16 ? u16(in + 2 * size_t(x)) : u32(in + 4 * size_t(x));
                const uint32_t a = hasAlpha ? h.alpha(v) : 255u;
                rgba = uint32_t(h.red(v)) | uint32_t(h.green(v)) << 8 | uint32_t(h.blue(v)) << 16 | a << 24;
            }
            std::memcpy(pixel, &rgba, 4);
        }
    }
    return true;
}

bool encodeBMP(FILE* out, RowSource& source)
{
    // Opaque images as 24 bits with the plain header; others as 32 bits with
    // a version 4 header, whose masks carry alpha.
    const bool opaque = source.opaque();
    const unsigned bytesPerPixel = opaque ? 3 : 4;
    const uint32_t infoSize = opaque ? 40 : 108;
    const unsigned long long stride = ((unsigned long long)source.width() * bytesPerPixel + 3) / 4 * 4;
    const unsigned long long dataSize = stride * unsigned(source.height());
    const unsigned long long fileSize = 14 + infoSize + dataSize;
    // The header stores the file size in 32 bits, so a larger file could not be described; nothing
    // has been written at this point.
    if (fileSize > 0xffffffffull)
        return false;

    unsigned char header[14 + 108] = {};
    const auto put16 = [&](size_t at, uint32_t v) { header[at] = uint8_t(v); header[at + 1] = uint8_t(v >> 8); };
    const auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xffff); put16(at + 2, v >> 16); };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, uint32_t(fileSize));
    put32(10, 14 + infoSize);
    put32(14, infoSize);
    put32(18, uint32_t(source.width()));
    // A positive height announces bottom-up rows, which is why the loop below starts with the
    // picture's last row.
    put32(22, uint32_t(source.height()));
    put16(26, 1);
    put16(28, uint16_t(bytesPerPixel * 8));
    put32(30, opaque ? kRGB : kBitFields);
    put32(34, uint32_t(dataSize));
    put32(38, 2835); // 72 pixels per inch
    put32(42, 2835);
    if (!opaque) {
        // The masks match the byte order written below: blue in the lowest byte, alpha in the
        // highest. They start at offset 54, where readHeader looks for them.
        put32(54, 0x00ff0000);
        put32(58, 0x0000ff00);
        put32(62, 0x000000ff);
        put32(66, 0xff000000);
        put32(70, 0x73524742); // "sRGB"
    }
    if (std::fwrite(header, 1, 14 + infoSize, out) != 14 + infoSize)
        return false;

    // Filled with zeros once; the loop writes only the pixel bytes, so the padding at the row's
    // end stays 0.
    std::vector<unsigned char> row(size_t(stride), 0);
    for (int y = source.height() - 1; y >= 0; --y) {
        // At alpha 255 the stored colour is already the straight one, so the division is needed
        // only for images with transparency. straightRow reuses one buffer, which is enough
        // because each row is written out before the next is asked for.
        const unsigned char* in = opaque ? source.storedRow(y) : source.straightRow(y);
        for (int x = 0; x < source.width(); ++x) {
            unsigned char* p = row.data() + size_t(x) * bytesPerPixel;
            p[0] = in[4 * x + 2];
            p[1] = in[4 * x + 1];
            p[2] = in[4 * x];
            if (!opaque)
                p[3] = in[4 * x + 3];
        }
        if (std::fwrite(row.data(), 1, row.size(), out) != row.size())
            return false;
    }
    return true;
}

} // namespace qoImageCodec
