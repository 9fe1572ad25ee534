/*
 * Checks pixel transfers between two ilConverter sides, and the run kernels in ilConvertRuns that
 * convert rows of elements. Each side describes a buffer or a constant pixel, and assigning one
 * side to another moves the pixels, so the tests build a source and a destination, assign, and
 * then inspect the destination's memory. Destinations are mostly filled beforehand with a marker
 * value, which shows both missing writes and writes outside the intended region. Tests that change
 * a side's mirror or transpose flags call resetStrides() before they use it. The last two tests
 * compare two routes to the same result instead of using expected values written by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "ilConvertRuns.h"
#include "ilConverter.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One element of the given type, held as raw bytes.
std::vector<uint8_t> element(ilType type, double value)
{
    // The value goes through ilPixel::setElem, so it has to be one the type can hold; infinities,
    // NaN and fractions for the float types are built with raw() instead.
    ilPixel p(type, 1);
    p.setElem(value, 0);
    if (type == ilBit)
        return {p.getData()[0]};
    const uint8_t* d = p.getData();
    return std::vector<uint8_t>(d, d + ilDataSize(type, 1));
}

// Raw element bytes for values that setElem would saturate differently.
template <class T>
std::vector<uint8_t> raw(T v)
{
    std::vector<uint8_t> out(sizeof v);
    std::memcpy(out.data(), &v, sizeof v);
    return out;
}

// Every type is read back as a double, which lets one expected field serve all the cases.
double readElem(ilType type, const std::vector<uint8_t>& bytes)
{
    return ilPixel(type, 1, bytes.data()).getElem(0);
}

} // namespace

// One element through a 1 x 1 transfer, for each pair of types that shows a rule.
TEST(ilConverter, ElementValues)
{
    // The source is kept as bytes so that elements of different widths fit in one table; expected
    // is what the destination element reads as afterwards.
    struct Case {
        const char* name;
        ilType srcType;
        std::vector<uint8_t> src;
        ilType dstType;
        double expected;
    };
    // Finite floating values lose their fraction first and integers then keep their low bits: 300
    // into u8 is 300 - 256 = 44, and -2.9 becomes -2 and then 254. A bit takes the lowest bit, so
    // 256 gives 0, 257 gives 1 and 3.7 gives 3 and then 1. A source of type ilChar is read as an
    // unsigned byte, which is why -1 arrives as 255. The u64 limit 18446744073709551615.0 rounds
    // to 2^64 as a double, and so does the stored maximum when it is read back.
    const Case cases[] = {
        {"u8 to float is not normalised", ilUChar, element(ilUChar, 255), ilFloat, 255},
        {"u16 300 to u8 wraps", ilUShort, element(ilUShort, 300), ilUChar, 44},
        {"s16 -1 to u16", ilShort, element(ilShort, -1), ilUShort, 65535},
        {"float 2.9 to u8 truncates", ilFloat, raw(2.9f), ilUChar, 2},
        {"float -2.9 to u8", ilFloat, raw(-2.9f), ilUChar, 254},
        {"float -2.9 to s16", ilFloat, raw(-2.9f), ilShort, -2},
        {"u16 256 to bit is 0", ilUShort, element(ilUShort, 256), ilBit, 0},
        {"u16 257 to bit is 1", ilUShort, element(ilUShort, 257), ilBit, 1},
        {"float 3.7 to bit", ilFloat, raw(3.7f), ilBit, 1},
        {"double 256.5 to bit", ilDouble, raw(256.5), ilBit, 0},
        {"s8 -1 reads 255 into u16", ilChar, raw(int8_t(-1)), ilUShort, 255},
        {"s8 -1 reads 255 into float", ilChar, raw(int8_t(-1)), ilFloat, 255},
        {"u8 200 into s16", ilUChar, element(ilUChar, 200), ilShort, 200},
        {"bit into u8", ilBit, {0x80}, ilUChar, 1},
        {"bit into double", ilBit, {0x80}, ilDouble, 1},
        {"u64 above 2^63 into double", ilULong, raw(uint64_t(1) << 63), ilDouble, 9223372036854775808.0},
        {"s64 -3 into u64", ilLong, raw(int64_t(-3)), ilFloat, -3},
        {"double 1e19 into u64", ilDouble, raw(1e19), ilULong, 1e19},
        {"double into float rounds", ilDouble, raw(0.1), ilFloat, double(0.1f)},
        // Out of range, infinite and NaN values saturate; NaN gives 0.
        {"NaN into u8", ilFloat, raw(float(kNaN)), ilUChar, 0},
        {"infinity into u8", ilFloat, raw(float(kInf)), ilUChar, 255},
        {"minus infinity into u8", ilFloat, raw(float(-kInf)), ilUChar, 0},
        {"huge into s16", ilDouble, raw(1e30), ilShort, 32767},
        {"minus huge into s16", ilDouble, raw(-1e30), ilShort, -32768},
        {"double 2e19 into u64", ilDouble, raw(2e19), ilULong, 18446744073709551615.0},
        {"NaN into s64", ilDouble, raw(kNaN), ilLong, 0},
        {"minus infinity into s64", ilDouble, raw(-kInf), ilLong, -9223372036854775808.0},
        {"NaN into bit", ilDouble, raw(kNaN), ilBit, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight bytes hold one element of the widest type.
        std::vector<uint8_t> dst(8, 0);
        // The arguments run: memory, element type, order, channel count, channel list, size in x,
        // y and z, origin in x, y and z, and channel offset.
        ilConverter d(dst.data(), c.dstType, ilInterleaved, 1, nullptr, 1, 1, 1, 0, 0, 0, 0);
        ilConverter s(c.src.data(), c.srcType, ilInterleaved, 1, nullptr, 1, 1, 1, 0, 0, 0, 0);
        // Assignment is the transfer itself: it converts the pixels of s into the memory of d and
        // does not make d a copy of the description s.
        d = s;
        EXPECT_EQ(readElem(c.dstType, dst), c.expected);
    }
}

namespace {

// A small 4 x 3 image of n channels, value 10 * (pixel index) + channel + 1.
struct Image {
    // The largest image used here has 4 channels, so values run from 1 to 10 * 11 + 4 = 114. They
    // fit in a byte without wrapping, are all different and are never 0.
    int nx = 4, ny = 3, nc;
    std::vector<uint8_t> px;
    explicit Image(int channels) : nc(channels), px(size_t(4 * 3 * channels))
    {
        for (int i = 0; i < nx * ny; ++i)
            for (int k = 0; k < nc; ++k)
                px[size_t(i * nc + k)] = uint8_t(10 * i + k + 1);
    }
    uint8_t at(int x, int y, int k) const { return px[size_t((y * nx + x) * nc + k)]; }
    // The returned side works on px directly, so the Image has to outlive it.
    ilConverter side(ilType type = ilUChar) const
    {
        return ilConverter(px.data(), type, ilInterleaved, nc, nullptr, nx, ny, 1, 0, 0, 0, 0);
    }
};

} // namespace

// No image value is negative, so the fill of -1 would show any element left unwritten. Both sides
// have the same box and order, which lets a single index run over both.
TEST(ilConverter, ImageIntoFloatBuffer)
{
    Image img(4);
    std::vector<float> buf(size_t(4 * 3 * 4), -1);
    ilConverter d(buf.data(), ilFloat, ilInterleaved, 4, nullptr, 4, 3, 1, 0, 0, 0, 0);
    d = img.side();
    for (size_t i = 0; i < buf.size(); ++i)
        ASSERT_EQ(buf[i], float(img.px[i])) << i;
}

TEST(ilConverter, ChannelMapping)
{
    // A destination channel stands for the image channel its list names or, without a list, for
    // dstOffset plus its own index.
    struct Case {
        const char* name;
        std::vector<int> list; // destination list; empty: offset
        int dstOffset, dstChans;
        ilType dstType;
        std::vector<int> imageChannelOf; // per destination channel: the source channel, or -1 kept
    };
    // In {0, 5, 1} the middle entry names channel 5, which a 3-channel source does not have, so
    // that buffer channel keeps its old value. Offset 2 with 3 channels stands for channels 2, 3
    // and 4, of which only 2 exists in the source.
    const Case cases[] = {
        {"list reverses", {2, 1, 0}, 0, 3, ilUChar, {2, 1, 0}},
        {"list reverses into u16", {2, 1, 0}, 0, 3, ilUShort, {2, 1, 0}},
        {"channel the source lacks keeps its value", {0, 5, 1}, 0, 3, ilUChar, {0, -1, 1}},
        {"negative entry holds nothing", {-1, 2}, 0, 2, ilUChar, {-1, 2}},
        {"offset picks the middle channels", {}, 1, 2, ilUChar, {1, 2}},
        {"offset past the source", {}, 2, 3, ilUShort, {2, -1, -1}},
        {"same list as the source order", {0, 1, 2}, 0, 3, ilUChar, {0, 1, 2}},
    };
    Image img(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = c.dstChans;
        // The fills mark untouched elements. Image values here end in the digit 1, 2 or 3, so
        // neither 99 nor 999 can be mistaken for a copied one.
        std::vector<uint16_t> buf(size_t(4 * 3 * n), 999);
        std::vector<uint8_t> bytes(size_t(4 * 3 * n), 99);
        // Only the buffer that matches dstType takes part; the other one stays at its fill.
        void* mem = c.dstType == ilUChar ? static_cast<void*>(bytes.data()) : static_cast<void*>(buf.data());
        ilConverter d(mem, c.dstType, ilInterleaved, n, c.list.empty() ? nullptr : c.list.data(), 4, 3, 1, 0,
                      0, 0, c.dstOffset);
        d = img.side();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                for (int k = 0; k < n; ++k) {
                    // The buffer is interleaved: pixels run row by row, with the n channels of a
                    // pixel side by side.
                    size_t i = size_t((y * 4 + x) * n + k);
                    int got = c.dstType == ilUChar ? bytes[i] : buf[i];
                    int src = c.imageChannelOf[size_t(k)];
                    int want = src < 0 ? (c.dstType == ilUChar ? 99 : 999) : img.at(x, y, src);
                    ASSERT_EQ(got, want) << "pixel " << x << "," << y << " channel " << k;
                }
    }
}

// Equal channel lists with an entry that holds no image channel: that buffer
// channel stays untouched even though whole rows could otherwise be copied.
TEST(ilConverter, ChannelHoldingNothingStaysUntouched)
{
    // Both sides use this list, so buffer channels 0 and 2 correspond while channel 1 names
    // nothing. Of the source 1..6 the values 2 and 5 must therefore not arrive, and the 9s in
    // those places stay.
    const int list[3] = {0, -1, 2};
    // ilChar differs from the source type but has the same element size, so a plain byte copy
    // would be possible there too and has to respect the list as well.
    for (ilType dstType : {ilUChar, ilChar}) {
        SCOPED_TRACE(dstType == ilUChar ? "same type" : "same width");
        uint8_t src[6] = {1, 2, 3, 4, 5, 6}, dst[6] = {9, 9, 9, 9, 9, 9};
        ilConverter d(dst, dstType, ilInterleaved, 3, list, 2, 1, 1, 0, 0, 0, 0);
        d = ilConverter(src, ilUChar, ilInterleaved, 3, list, 2, 1, 1, 0, 0, 0, 0);
        EXPECT_EQ(std::vector<uint8_t>(dst, dst + 6), (std::vector<uint8_t>{1, 9, 3, 4, 9, 6}));
    }
}

// Mirrored sides, through the byte copies and the element loops, with one and
// with several channels per pixel.
TEST(ilConverter, Mirroring)
{
    // The source covers the full 4 x 3 image in every case; only the destination box is narrowed.
    // Its type chooses between equal element types and a conversion.
    struct Case {
        const char* name;
        int nc;
        bool srcMirrorX, dstMirrorX, dstMirrorY;
        ilType dstType;
        int boxX, boxNx; // destination box inside the 4 x 3 image
    };
    // A narrow box matters because a mirrored row then starts neither at the first nor at the last
    // pixel of the source row, and the rows no longer follow each other without gaps.
    const Case cases[] = {
        {"mirror x, one channel, element loop", 1, false, true, false, ilUShort, 0, 4},
        {"mirror x, one channel, byte copy not possible", 1, false, true, false, ilUChar, 0, 4},
        {"both mirrored x, whole rows of 3 channels, element loop", 3, true, true, false, ilUShort, 0, 4},
        {"both mirrored x, whole rows, byte copy", 3, true, true, false, ilUChar, 0, 4},
        {"both mirrored x, narrow box, byte copy per row", 3, true, true, false, ilUChar, 1, 2},
        {"both mirrored x, narrow box, element loop", 2, true, true, false, ilUShort, 1, 2},
        {"mirror y", 2, false, false, true, ilUChar, 0, 4},
        {"mirror x and y", 2, false, true, true, ilUShort, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img(c.nc);
        // The source buffer stored as its side says: mirrored rows hold the
        // pixels right to left.
        std::vector<uint8_t> srcMem(img.px.size());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                for (int k = 0; k < c.nc; ++k) {
                    // In a mirrored row of 4 pixels, image x = 0 is stored at position 3 and x = 3
                    // at position 0.
                    int mx = c.srcMirrorX ? 3 - x : x;
                    srcMem[size_t((y * 4 + mx) * c.nc + k)] = img.at(x, y, k);
                }
        ilConverter s(srcMem.data(), ilUChar, ilInterleaved, c.nc, nullptr, 4, 3, 1, 0, 0, 0, 0);
        s.mirrorX = c.srcMirrorX;
        // The strides depend on the mirror flags, so they are worked out again after the flags
        // change and before the transfer.
        s.resetStrides();

        const int nx = c.boxNx, ny = 3, n = c.nc;
        const size_t size = size_t(nx * ny * n) + 2; // one guard element each side
        std::vector<uint16_t> wide(size, 777);
        std::vector<uint8_t> narrow(size, 77);
        const bool isWide = c.dstType == ilUShort;
        // The side starts one element in, which leaves the first and last elements of the
        // allocation as guards. A mirrored walk that starts or ends one step off would overwrite
        // one of them.
        void* mem = isWide ? static_cast<void*>(wide.data() + 1) : static_cast<void*>(narrow.data() + 1);
        ilConverter d(mem, c.dstType, ilInterleaved, n, nullptr, nx, ny, 1, c.boxX, 0, 0, 0);
        d.mirrorX = c.dstMirrorX;
        d.mirrorY = c.dstMirrorY;
        d.resetStrides();
        d = s;
        auto got = [&](size_t i) { return isWide ? int(wide[i]) : int(narrow[i]); };
        EXPECT_EQ(got(0), isWide ? 777 : 77) << "guard before";
        EXPECT_EQ(got(size - 1), isWide ? 777 : 77) << "guard after";
        for (int y = 0; y < ny; ++y)
            for (int i = 0; i < nx; ++i)
                for (int k = 0; k < n; ++k) {
                    // The loops run over image positions, and this finds where each one lies in
                    // memory. With boxX = 1, nx = 2 and the x mirror set, i = 0 is image x = 1 and
                    // is stored at bx = 1, while i = 1 is image x = 2 at bx = 0.
                    int bx = c.dstMirrorX ? nx - 1 - i : i;
                    int by = c.dstMirrorY ? ny - 1 - y : y;
                    // The leading 1 skips the guard element.
                    size_t pos = 1 + size_t((by * nx + bx) * n + k);
                    ASSERT_EQ(got(pos), img.at(c.boxX + i, y, k)) << "pixel " << c.boxX + i << "," << y << " ch " << k;
                }
    }
}

TEST(ilConverter, ConstantSource)
{
    // A constant source has no box of its own, so the destination alone sets the region, less the
    // exclude box.
    struct Case {
        const char* name;
        ilPixel pixel;
        ilTile exclude; // empty: none
        int dstChans;
        std::vector<double> values; // per destination channel, where written; -1: untouched
        const int* list = nullptr;  // the source's channel list
        int offset = 0;             // the source's channel offset
    };
    uint8_t seven = 7;
    uint8_t rgba[4] = {1, 2, 3, 4};
    const int blue[1] = {2};
    // A one-channel pixel with neither list nor offset spreads over all destination channels; once
    // a list or an offset names its channel, only that one is written. The exclusion {2, 1, 0, 3,
    // 2, 1} leaves out x 2..4 and y 1..2 of the 6 x 5 region, and {-3, 3, 0, 5, 5, 1} reaches
    // beyond it and leaves out just x 0..1 and y 3..4.
    const Case cases[] = {
        {"one channel fills all four", ilPixel(ilUChar, 1, &seven), {}, 4, {7, 7, 7, 7}},
        {"four channels", ilPixel(ilUChar, 4, rgba), {}, 4, {1, 2, 3, 4}},
        {"two of four channels", ilPixel(ilUChar, 4, rgba), {}, 2, {1, 2}},
        {"exclusion inside the region", ilPixel(ilUChar, 1, &seven), {2, 1, 0, 3, 2, 1}, 2, {7, 7}},
        {"exclusion over a corner", ilPixel(ilUChar, 4, rgba), {-3, 3, 0, 5, 5, 1}, 4, {1, 2, 3, 4}},
        {"exclusion equals the region", ilPixel(ilUChar, 1, &seven), {0, 0, 0, 6, 5, 1}, 1, {7}},
        {"exclusion outside the region", ilPixel(ilUChar, 1, &seven), {10, 10, 0, 2, 2, 1}, 1, {7}},
        {"one listed channel fills only that one", ilPixel(ilUChar, 1, &seven), {}, 4, {-1, -1, 7, -1}, blue},
        {"one channel at an offset fills only that one", ilPixel(ilUChar, 1, &seven), {}, 4, {-1, -1, 7, -1},
         nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nx = 6, ny = 5, n = c.dstChans;
        // The fill equals the -1 that the table uses for an untouched channel, so excluded pixels
        // and unwritten channels are checked by the same comparison.
        std::vector<float> buf(size_t(nx * ny * n), -1);
        ilConverter d(buf.data(), ilFloat, ilInterleaved, n, nullptr, nx, ny, 1, 0, 0, 0, 0);
        // An empty exclude box in the table stands for none and is passed as a null pointer.
        ilConverter s(c.pixel, c.exclude.isEmpty() ? nullptr : &c.exclude, c.list, c.offset);
        d = s;
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                bool excluded = !c.exclude.isEmpty() && c.exclude.contains(x, y, 0);
                for (int k = 0; k < n; ++k)
                    ASSERT_EQ(buf[size_t((y * nx + x) * n + k)], excluded ? -1.0f : float(c.values[size_t(k)]))
                        << "pixel " << x << "," << y << " channel " << k;
            }
    }
}

// Only the part the sides share (and the destination's clip box) is written.
TEST(ilConverter, RegionIsTheCommonPart)
{
    // Boxes are given as x, y, z, nx, ny, nz in image coordinates, which both sides share.
    struct Case {
        const char* name;
        ilTile srcBox, dstBox, clip; // clip: empty = none
        ilType dstType;
    };
    // In the overlap cases the source covers x 2..5 and y 1..3 and the destination x 0..4 and y
    // 0..2, so only x 2..4 and y 1..2 are written. The clip box narrows the third case to x 1..2
    // on row y = 1.
    const Case cases[] = {
        {"overlap, byte copy", {2, 1, 0, 4, 3, 1}, {0, 0, 0, 5, 3, 1}, {}, ilUChar},
        {"overlap, element loop", {2, 1, 0, 4, 3, 1}, {0, 0, 0, 5, 3, 1}, {}, ilUShort},
        {"clipped destination", {0, 0, 0, 5, 3, 1}, {0, 0, 0, 5, 3, 1}, {1, 1, 0, 2, 1, 1}, ilUChar},
        {"disjoint", {10, 0, 0, 2, 2, 1}, {0, 0, 0, 5, 3, 1}, {}, ilUChar},
        {"source inside destination, full rows", {0, 1, 0, 5, 1, 1}, {0, 0, 0, 5, 3, 1}, {}, ilUChar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ilTile& sb = c.srcBox;
        const ilTile& db = c.dstBox;
        // The largest source has 5 x 3 pixels of 2 channels, so its values are 1..30 and cannot
        // equal the fills 200 and 500.
        std::vector<uint8_t> src(size_t(sb.nx * sb.ny * 2));
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = uint8_t(i + 1);
        const size_t n = size_t(db.nx * db.ny * 2);
        std::vector<uint8_t> dst8(n, 200);
        std::vector<uint16_t> dst16(n, 500);
        const bool bytes = c.dstType == ilUChar;
        void* mem = bytes ? static_cast<void*>(dst8.data()) : static_cast<void*>(dst16.data());
        ilConverter d(mem, c.dstType, ilInterleaved, 2, nullptr, db.nx, db.ny, 1, db.x, db.y, 0, 0);
        if (!c.clip.isEmpty()) {
            // The clip box is given together with its flag.
            d.clip = 1;
            d.clipBox = c.clip;
        }
        d = ilConverter(src.data(), ilUChar, ilInterleaved, 2, nullptr, sb.nx, sb.ny, 1, sb.x, sb.y, 0, 0);
        for (int y = db.y; y < db.y + db.ny; ++y)
            for (int x = db.x; x < db.x + db.nx; ++x)
                for (int k = 0; k < 2; ++k) {
                    // The clip test applies to the destination, but since both sides use image
                    // coordinates a single point can be tested against both boxes.
                    bool inside = sb.contains(x, y, 0) && (c.clip.isEmpty() || c.clip.contains(x, y, 0));
                    size_t di = size_t(((y - db.y) * db.nx + (x - db.x)) * 2 + k);
                    // Each index first subtracts its own box origin, because a buffer starts at
                    // the first pixel of its box and not at image position 0,0.
                    int want = inside ? src[size_t(((y - sb.y) * sb.nx + (x - sb.x)) * 2 + k)] : (bytes ? 200 : 500);
                    ASSERT_EQ(bytes ? int(dst8[di]) : int(dst16[di]), want) << "pixel " << x << "," << y << " ch " << k;
                }
    }
}

TEST(ilConverter, Strides)
{
    // The fields x, y, z and c are the expected strides in elements. For 3 x 2 x 2 pixels of 3
    // interleaved channels a pixel step is 3, a row 3 * 3 = 9 and a plane 9 * 2 = 18. Transposed,
    // y runs fastest: its step is 3 and an x step passes 2 pixels, so 6. Sequential order puts
    // whole rows of a channel side by side, so the channel step is 3; separate order puts whole
    // channels apart, 3 * 2 * 2 = 12. Mirroring makes the x and y strides negative.
    struct Case {
        const char* name;
        ilOrder order;
        int nchans, transposed, mirrorX, mirrorY;
        int x, y, z, c;
    };
    // Boxes of 3 x 2 x 2.
    const Case cases[] = {
        {"interleaved", ilInterleaved, 3, 0, 0, 0, 3, 9, 18, 1},
        {"interleaved transposed", ilInterleaved, 3, 1, 0, 0, 6, 3, 18, 1},
        {"sequential", ilSequential, 3, 0, 0, 0, 1, 9, 18, 3},
        {"sequential transposed", ilSequential, 3, 1, 0, 0, 6, 1, 18, 2},
        {"separate", ilSeparate, 3, 0, 0, 0, 1, 3, 6, 12},
        {"separate transposed", ilSeparate, 3, 1, 0, 0, 2, 1, 6, 12},
        {"one channel is separate", ilInterleaved, 1, 0, 0, 0, 1, 3, 6, 12},
        {"mirrored", ilInterleaved, 3, 0, 1, 1, -3, -9, 18, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The largest layout needs 3 * 2 * 2 * 3 = 36 bytes; the test looks at the strides only
        // and not at the contents.
        uint8_t mem[64];
        ilConverter v(mem, ilUChar, c.order, c.nchans, nullptr, 3, 2, 2, 0, 0, 0, 0);
        v.transposed = c.transposed;
        v.mirrorX = c.mirrorX;
        v.mirrorY = c.mirrorY;
        v.resetStrides();
        EXPECT_EQ(v.xStride, c.x);
        EXPECT_EQ(v.yStride, c.y);
        EXPECT_EQ(v.zStride, c.z);
        EXPECT_EQ(v.chanStride, c.c);
    }
    // With an x stride of 0 every step along a row stays on the same pixel value, which is how a
    // constant needs no buffer.
    ilConverter constant(NullPixel, nullptr, nullptr, 0);
    EXPECT_EQ(constant.xStride, 0);
    EXPECT_EQ(constant.chanStride, 1);
    EXPECT_EQ(constant.order, ilSeparate);
}

namespace {

// A buffer in any order, filled from a generator per (x, y, z, channel).
struct Layout {
    ilOrder order;
    bool transposed;
};

} // namespace

// Every pair of orders (and transposition) round-trips the same pixels, and
// bits pack most significant first.
TEST(ilConverter, OrdersAndTransposition)
{
    // All 36 pairs of these layouts are tried, including each layout with itself.
    const Layout layouts[] = {{ilInterleaved, false}, {ilSequential, false}, {ilSeparate, false},
                              {ilInterleaved, true},  {ilSequential, true},  {ilSeparate, true}};
    const int nx = 3, ny = 2, nz = 2, nc = 3;
    // The factors 4, 16 and 64 leave x, y, z and k each a range of their own, so every element has
    // a different value. The largest is 1 + 2 + 4 + 16 + 128 = 151, which fits in a byte, and the
    // leading 1 keeps values apart from the zero fill.
    auto value = [](int x, int y, int z, int k) { return uint8_t(1 + x + 4 * y + 16 * z + 64 * k); };
    for (const Layout& from : layouts)
        for (const Layout& to : layouts) {
            SCOPED_TRACE("order " + std::to_string(from.order) + (from.transposed ? "T" : "") + " to " +
                         std::to_string(to.order) + (to.transposed ? "T" : ""));
            std::vector<uint8_t> src(size_t(nx * ny * nz * nc)), dst(src.size(), 0);
            // The side is made before src is filled because its position() is needed to place the
            // values.
            ilConverter s(src.data(), ilUChar, from.order, nc, nullptr, nx, ny, nz, 0, 0, 0, 0);
            s.transposed = from.transposed;
            s.resetStrides();
            for (int z = 0; z < nz; ++z)
                for (int y = 0; y < ny; ++y)
                    for (int x = 0; x < nx; ++x)
                        for (int k = 0; k < nc; ++k)
                            src[size_t(s.position(x, y, z, k))] = value(x, y, z, k);
            // The first type allows bytes to be copied as they are, the second forces a conversion
            // of each element.
            for (ilType type : {ilUChar, ilShort}) {
                std::vector<int16_t> wide(src.size(), 0);
                void* mem = type == ilUChar ? static_cast<void*>(dst.data()) : static_cast<void*>(wide.data());
                ilConverter d(mem, type, to.order, nc, nullptr, nx, ny, nz, 0, 0, 0, 0);
                d.transposed = to.transposed;
                d.resetStrides();
                d = s;
                for (int z = 0; z < nz; ++z)
                    for (int y = 0; y < ny; ++y)
                        for (int x = 0; x < nx; ++x)
                            for (int k = 0; k < nc; ++k) {
                                // The result counts elements, not bytes, so the same index serves
                                // both the byte buffer and the 16-bit one.
                                size_t p = size_t(d.position(x, y, z, k));
                                int got = type == ilUChar ? dst[p] : wide[p];
                                ASSERT_EQ(got, value(x, y, z, k)) << x << "," << y << "," << z << " ch " << k;
                            }
            }
        }
}

TEST(ilConverter, Bits)
{
    // One bit channel, 10 x 1: bits MSB first, rows packed without padding.
    const uint8_t bits[2] = {0xA5, 0x80}; // 1010 0101 10
    // The fill of 9 is neither 0 nor 1, so a pixel that was not unpacked would show.
    std::vector<uint8_t> bytes(10, 9);
    ilConverter d(bytes.data(), ilUChar, ilInterleaved, 1, nullptr, 10, 1, 1, 0, 0, 0, 0);
    d = ilConverter(bits, ilBit, ilInterleaved, 1, nullptr, 10, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 0, 1, 0, 0, 1, 0, 1, 1, 0}));

    // And back, into the middle of a bit row.
    uint8_t out[2] = {0xff, 0xff};
    // The box begins at x = -3, so image x = 0 falls on bit 3 and the ten pixels fill bits 3..12.
    // Bits 0..2 and 13..15 lie outside the source and keep the 1s they started with.
    ilConverter b(out, ilBit, ilInterleaved, 1, nullptr, 16, 1, 1, -3, 0, 0, 0);
    // The side d, a destination so far, now serves as the source.
    b = d;
    EXPECT_EQ(out[0], 0xF4); // 111 10100
    EXPECT_EQ(out[1], 0xB7); // 1011 0111

    // Eight bit channels per pixel copy as whole bytes, mirrored as well.
    uint8_t src[3] = {0x12, 0x34, 0x56}, dst[3] = {0, 0, 0};
    // Eight one-bit channels make each pixel exactly one byte, so pixels begin on byte boundaries
    // and can be addressed singly even when the row is walked backwards.
    ilConverter s8(src, ilBit, ilInterleaved, 8, nullptr, 3, 1, 1, 0, 0, 0, 0);
    ilConverter d8(dst, ilBit, ilInterleaved, 8, nullptr, 3, 1, 1, 0, 0, 0, 0);
    d8.mirrorX = 1;
    d8.resetStrides();
    s8.mirrorX = 1;
    s8.resetStrides();
    // Both sides are mirrored alike, so the two reversals cancel and the bytes end up in the same
    // order.
    d8 = s8;
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 3), std::vector<uint8_t>(src, src + 3));
}

// The byte copies and the typed loops agree: random layouts convert the same
// bytes into u8 (copied where possible) and into u16 (always converted).
TEST(ilConverter, ByteCopiesAgreeWithElementLoops)
{
    // The fixed seed makes each run produce the same rounds, so a failing round number can be
    // reproduced.
    std::mt19937 rng(1234);
    const ilOrder orders[] = {ilInterleaved, ilSequential, ilSeparate};
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        const int nc = 1 + pick(4);
        // Origins 0..2 with sizes from 1 upwards make the boxes overlap fully, partly or not at
        // all: a source at x = 0 of width 1 does not meet a destination at x = 2.
        const int sx = pick(3), sy = pick(3), snx = 1 + pick(6), sny = 1 + pick(5), snz = 1 + pick(2);
        const int dx = pick(3), dy = pick(3), dnx = 1 + pick(6), dny = 1 + pick(5), dnz = 1 + pick(2);
        std::vector<int> list(static_cast<size_t>(nc));
        for (int k = 0; k < nc; ++k)
            list[size_t(k)] = k;
        // About a third of the rounds pass a list. Swapping its first and last entries makes it
        // differ from the plain order, except with one channel, where there is nothing to swap.
        bool useList = pick(3) == 0;
        if (useList && nc > 1)
            std::swap(list[0], list[size_t(nc - 1)]);
        std::vector<uint8_t> src(size_t(snx * sny * snz * nc));
        for (uint8_t& v : src)
            v = uint8_t(rng());
        ilConverter s(src.data(), ilUChar, orders[pick(3)], nc, nullptr, snx, sny, snz, sx, sy, 0, 0);
        s.mirrorX = pick(2);
        s.mirrorY = pick(2);
        s.resetStrides();

        // The order and the mirrors are drawn once and used for both destinations. They have to
        // match, as the check at the end compares the buffers index by index.
        const ilOrder dOrder = orders[pick(3)];
        const int mx = pick(2), my = pick(2);
        // Both buffers start with the same number, so elements outside the shared region compare
        // equal only if neither transfer touches them.
        std::vector<uint8_t> narrow(size_t(dnx * dny * dnz * nc), 0xAB);
        std::vector<uint16_t> wide(narrow.size(), 0xAB);
        ilConverter dn(narrow.data(), ilUChar, dOrder, nc, useList ? list.data() : nullptr, dnx, dny, dnz, dx,
                       dy, 0, 0);
        ilConverter dw(wide.data(), ilUShort, dOrder, nc, useList ? list.data() : nullptr, dnx, dny, dnz, dx,
                       dy, 0, 0);
        for (ilConverter* d : {&dn, &dw}) {
            d->mirrorX = mx;
            d->mirrorY = my;
            d->resetStrides();
            *d = s;
        }
        for (size_t i = 0; i < narrow.size(); ++i)
            ASSERT_EQ(int(narrow[i]), int(wide[i])) << "element " << i;
    }
}

// The SSE2 table's entries give the same bytes as the portable table's, and on
// a build with SSE2 they are its own (else the comparison proves nothing); the
// table callers use is one of the two.
TEST(ilConvertRuns, VectorFormMatchesPortable)
{
    using Entry = void (*ilConvertRunsKernels::*)(uint8_t*, const uint8_t*, int64_t);
    // The entry is a pointer to a member of the kernel table, so the same row of cases can pick
    // the matching function out of either table.
    struct Case {
        const char* name;
        Entry entry;
        int srcSize, dstSize;
    };
    const Case cases[] = {
        {"u16 to u8", &ilConvertRunsKernels::u16ToU8, 2, 1},
        {"u8 to u16", &ilConvertRunsKernels::u8ToU16, 1, 2},
        {"u8 to float", &ilConvertRunsKernels::u8ToFloat, 1, 4},
    };
    const ilConvertRunsKernels& portable = convertRunsPortableKernels();
    const ilConvertRunsKernels& vector = convertRunsSSE2Kernels();
    const ilConvertRunsKernels& chosen = convertRunsKernels();
    // The addresses are compared, so the chosen table has to be one of these two objects and not a
    // copy of one.
    EXPECT_TRUE(&chosen == &portable || &chosen == &vector);
    std::mt19937 rng(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(portable.*c.entry, nullptr);
#if defined(__SSE2__)
        EXPECT_EQ(&chosen, &vector);
        EXPECT_NE(vector.*c.entry, portable.*c.entry);
#endif
        for (int round = 0; round < 200; ++round) {
            // Counts of 0..99 include the empty run and lengths that are no multiple of a vector's
            // width. The offset is in bytes, so the 16-bit and float data are often not aligned to
            // their element size.
            const int count = int(rng() % 100), offset = int(rng() % 7);
            // The 8 spare elements leave room for the largest offset of 6 bytes, even when an
            // element is one byte.
            std::vector<uint8_t> src(size_t((count + 8) * c.srcSize));
            for (uint8_t& v : src)
                v = uint8_t(rng());
            std::vector<uint8_t> a(size_t((count + 8) * c.dstSize), 0x5A), b = a;
            (portable.*c.entry)(a.data() + offset, src.data() + offset, count);
            (vector.*c.entry)(b.data() + offset, src.data() + offset, count);
            // The whole buffers are compared, including the bytes before the offset and after the
            // run, so a kernel that writes beyond its count into the spare elements is noticed.
            ASSERT_EQ(a, b) << "count " << count << " offset " << offset;
        }
    }
}
