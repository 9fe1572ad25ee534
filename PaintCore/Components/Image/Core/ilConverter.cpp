/*
 * Copies pixels between two described buffers, converting element type, channel order and channel
 * mapping on the way. Each ilConverter describes one side, and assigning one to another moves the
 * pixels of the region they share. The assignment trims that region, cuts out an excluded box and
 * gives each remaining box to an ilConvIter. The iterator tries block or row copies first and
 * falls back to a loop compiled for the pair of element types. Positions and strides count
 * elements, not bytes, until memory is touched.
 */
#include "ilConverter.h"

#include <cstring>

#include "ilConvertRuns.h"
#include "ilNumeric.h"

ilConverter::ilConverter(const void* data_, ilType type_, ilOrder order_, int nchans_, const int* chanList_,
                         int nx, int ny, int nz, int x, int y, int z, int chanOffset_)
    // A source side is only ever read; the pointer is shared with destinations.
    : data(const_cast<void*>(data_)), box(x, y, z, nx, ny, nz), xStride(0), yStride(0), zStride(0),
      chanOffset(chanOffset_), chanStride(0), nchans(nchans_), type(type_), order(order_),
      chanList(chanList_), clip(0), mirrorX(0), mirrorY(0), transposed(0), constant(0)
{
    // Must come after the members are set, as the strides derive from the box, channel count,
    // order and flags.
    resetStrides();
}

// A constant side refers to the pixel object instead of copying it, so the pixel has to outlive
// the converter. Its box is not used to trim a transfer.
ilConverter::ilConverter(const ilPixel& pixel, const ilTile* exclude_, const int* chanList_, int chanOffset_)
    : data(const_cast<ilPixel*>(&pixel)), xStride(0), yStride(0), zStride(0), chanOffset(chanOffset_),
      chanStride(1), nchans(pixel.getNumChans()), type(pixel.getType()), order(ilSeparate),
      chanList(chanList_), clip(0), mirrorX(0), mirrorY(0), transposed(0), constant(1)
{
    if (exclude_)
        exclude = *exclude_;
    resetStrides();
}

// Derives the strides from the current layout, so it has to run again after a change to the box,
// order, channel count, mirroring or transposition. For a 4 by 3 by 1 box with 2 channels, the x,
// y, z and channel strides are 2, 8, 24, 1 interleaved, 1, 8, 24, 4 sequential and 1, 4, 12, 12
// separate. Transposed layouts step through y faster than x.
void ilConverter::resetStrides()
{
    // Zero strides make every position read the same pixel; only the channel moves the read.
    if (constant) {
        xStride = yStride = zStride = 0;
        chanStride = 1;
        return;
    }
    // With one channel the three orders describe the same memory. Using one name for them lets
    // fastCopy see equal orders.
    if (nchans < 2)
        order = ilSeparate;
    const int64_t nx = box.nx, ny = box.ny, nz = box.nz, nc = nchans;
    int64_t xs, ys, zs, cs;
    switch (order) {
    case ilInterleaved:
        xs = transposed ? nc * ny : nc;
        ys = transposed ? nc : nc * nx;
        zs = nc * nx * ny;
        cs = 1;
        break;
    case ilSequential:
        xs = transposed ? nc * ny : 1;
        ys = transposed ? 1 : nc * nx;
        zs = nc * nx * ny;
        cs = transposed ? ny : nx;
        break;
    default: // ilSeparate; an unknown order is read the same way
        xs = transposed ? ny : 1;
        ys = transposed ? 1 : nx;
        zs = nx * ny;
        cs = nx * ny * nz;
        break;
    }
    xStride = int32_t(mirrorX ? -xs : xs);
    yStride = int32_t(mirrorY ? -ys : ys);
    zStride = int32_t(zs);
    chanStride = int32_t(cs);
}

// The inverse of imageChannel, giving -1 when the buffer lacks channel j. With offset 2 and 3
// channels, image channel 4 is buffer channel 2 and channel 5 gives -1. If a list repeats a
// channel, the first entry wins.
int ilConverter::bufferChannel(int j) const
{
    if (j < 0)
        return -1;
    if (chanList) {
        for (int k = 0; k < nchans; ++k)
            if (chanList[k] == j)
                return k;
        return -1;
    }
    int k = j - chanOffset;
    return (k >= 0 && k < nchans) ? k : -1;
}

ptrdiff_t ilConverter::position(int px, int py, int pz, int k) const
{
    // A mirrored axis measures from the far edge, and its negative stride makes the result
    // positive again. With box.x 10, nx 4 and xStride -1, px 10 gives dx -3 and offset 3, while px
    // 13 gives offset 0.
    ptrdiff_t dx = ptrdiff_t(px) - box.x - (mirrorX ? box.nx - 1 : 0);
    ptrdiff_t dy = ptrdiff_t(py) - box.y - (mirrorY ? box.ny - 1 : 0);
    ptrdiff_t dz = ptrdiff_t(pz) - box.z;
    return ptrdiff_t(xStride) * dx + ptrdiff_t(yStride) * dy + ptrdiff_t(zStride) * dz +
           ptrdiff_t(chanStride) * k;
}

// Assignment transfers pixels into this side's memory; it does not copy the description. Pixels
// outside the common region, and channels the source lacks, keep their values. It returns without
// writing if either side has no data.
ilConverter& ilConverter::operator=(const ilConverter& source)
{
    if (&source == this || !data || !source.data)
        return *this;
    ilTile region = clip ? ilTile(box, clipBox) : box;
    if (region.isEmpty())
        return *this;

    // A constant pixel with fewer channels than this side is widened first, so
    // that the extra channels repeat its last channel.  Only a constant that
    // holds the image channels from 0 on is widened: one that names its
    // channels (a list or an offset) holds just those, and widening it would
    // spill its value into channels the caller kept out of the transfer.
    const bool widen = source.constant && !source.chanList && source.chanOffset == 0 &&
                       source.pixel().getNumChans() < nchans;
    ilPixel widened;
    if (widen)
        widened.convert(source.pixel(), type, nchans);
    ilConverter widenedSide(widened, &source.exclude, nullptr, 0);
    widenedSide.clip = source.clip;
    widenedSide.clipBox = source.clipBox;
    const ilConverter* src = widen ? &widenedSide : &source;

    // A constant has a value everywhere, so only a real buffer limits the region by its box.
    if (!src->constant)
        region = ilTile(region, src->box);
    if (src->clip)
        region = ilTile(region, src->clipBox);
    if (region.isEmpty())
        return *this;

    ilConvIter iter(*this, *src);
    const ilTile& ex = src->exclude;
    if (ex.isEmpty()) {
        iter.convert(region);
        return *this;
    }
    if (ex.contains(region))
        return *this;
    // From here on only the part of the excluded box inside the region matters; if there is none,
    // the region is converted whole.
    ilTile k(region, ex);
    if (k.isEmpty()) {
        iter.convert(region);
        return *this;
    }
    const ilTile& r = region;
    const int32_t rx1 = r.x + r.nx, ry1 = r.y + r.ny, rz1 = r.z + r.nz;
    const int32_t kx1 = k.x + k.nx, ky1 = k.y + k.ny, kz1 = k.z + k.nz;
    // Six disjoint boxes cover the region minus the hole, so no pixel is converted twice. For a 10
    // by 10 by 1 region at the origin and a 4 by 4 hole at (3, 3), the z slabs are empty and the
    // others hold 30, 12, 12 and 30 pixels, which is 100 - 16.
    const ilTile slabs[6] = {
        ilTile(r.x, r.y, r.z, r.nx, r.ny, k.z - r.z), // below in z
        ilTile(r.x, r.y, k.z, r.nx, k.y - r.y, k.nz), // below in y
        ilTile(r.x, k.y, k.z, k.x - r.x, k.ny, k.nz), // left
        ilTile(kx1, k.y, k.z, rx1 - kx1, k.ny, k.nz), // right
        ilTile(r.x, ky1, k.z, r.nx, ry1 - ky1, k.nz), // above in y
        ilTile(r.x, r.y, kz1, r.nx, r.ny, rz1 - kz1), // above in z
    };
    for (const ilTile& slab : slabs)
        if (!slab.isEmpty())
            iter.convert(slab);
    return *this;
}

// ---------------------------------------------------------------------------
// The walk

namespace {

// The value of one bit element, so that casts can tell it from a byte.
struct BitValue {
    uint8_t v;
};

// Element access through memcpy, so the buffer need not be aligned for T. Positions are in
// elements and may be negative relative to base.
template <class T>
struct Elem {
    static T read(const uint8_t* base, ptrdiff_t pos)
    {
        T v;
        std::memcpy(&v, base + pos * ptrdiff_t(sizeof(T)), sizeof(T));
        return v;
    }
    static void write(uint8_t* base, ptrdiff_t pos, T v)
    {
        std::memcpy(base + pos * ptrdiff_t(sizeof(T)), &v, sizeof(T));
    }
};

// Bits: bit k of a byte array is bit 7 - k % 8 of byte k / 8.
template <>
struct Elem<BitValue> {
    static BitValue read(const uint8_t* base, ptrdiff_t pos)
    {
        // Position 10 is byte 1, shifted right by 5, so the first bit of a byte is its highest.
        return BitValue{uint8_t((base[pos >> 3] >> (7 - (pos & 7))) & 1)};
    }
    // Changes a single bit and keeps its seven neighbours, which may belong to other pixels or
    // channels.
    static void write(uint8_t* base, ptrdiff_t pos, BitValue v)
    {
        uint8_t mask = uint8_t(0x80 >> (pos & 7));
        if (v.v)
            base[pos >> 3] |= mask;
        else
            base[pos >> 3] &= uint8_t(~mask);
    }
};

// Converts one value. A bit is set when the low byte of the integer value is nonzero, so 1 sets it
// and 256 clears it. Integer narrowing keeps the low bits: 300 becomes 44 as an unsigned byte.
// Floats go to integers through ilFloatToInt, because a plain cast of an out-of-range float is
// undefined in C++.
template <class D, class S>
inline D castElem(S s)
{
    constexpr bool kSrcBit = std::is_same_v<S, BitValue>;
    if constexpr (std::is_same_v<D, BitValue>) {
        if constexpr (kSrcBit)
            return s;
        else if constexpr (std::is_floating_point_v<S>)
            return BitValue{uint8_t((ilFloatToInt<int64_t>(double(s)) & 0xff) != 0)};
        else
            return BitValue{uint8_t((uint64_t(s) & 0xff) != 0)};
    } else if constexpr (kSrcBit) {
        return D(s.v);
    } else if constexpr (std::is_integral_v<D> && std::is_floating_point_v<S>) {
        return ilFloatToInt<D>(double(s));
    } else {
        return static_cast<D>(s);
    }
}

// Elements of one run, count long, at the given positions and steps.
template <class D, class S>
void convertRun(uint8_t* dst, ptrdiff_t dp, ptrdiff_t ds, const uint8_t* src, ptrdiff_t sp, ptrdiff_t ss,
                int64_t count)
{
    // Bits are left out because a run may start inside a byte, which a byte pointer cannot
    // express.
    if constexpr (!std::is_same_v<D, BitValue> && !std::is_same_v<S, BitValue>) {
        if (ds == 1 && ss == 1) {
            uint8_t* d = dst + dp * ptrdiff_t(sizeof(D));
            const uint8_t* s = src + sp * ptrdiff_t(sizeof(S));
            // A false result means no kernel fits or the memory overlaps; nothing has been written
            // yet, so the loop below does the whole run.
            if (ilConvertRuns::run<D, S>(d, s, count))
                return;
            for (int64_t i = 0; i < count; ++i)
                Elem<D>::write(d, i, castElem<D>(Elem<S>::read(s, i)));
            return;
        }
    }
    // General steps: a source step of 0 repeats a constant, and negative steps walk mirrored rows.
    for (int64_t i = 0; i < count; ++i, dp += ds, sp += ss)
        Elem<D>::write(dst, dp, castElem<D>(Elem<S>::read(src, sp)));
}

// True when elements can be copied as raw bytes. Signed and unsigned partners match, since
// converting between them keeps the bit pattern. An unlisted type is in group 0 and matches
// nothing, not even itself.
bool sameWidth(ilType a, ilType b)
{
    auto group = [](ilType t) {
        switch (t) {
        case ilBit: return 1;
        case ilUChar: case ilChar: return 2;
        case ilUShort: case ilShort: return 3;
        case ilULong: case ilLong: return 4;
        case ilFloat: return 5;
        case ilDouble: return 6;
        default: return 0;
        }
    };
    return group(a) != 0 && group(a) == group(b);
}

// Same channel count and every buffer channel holding the same image channel.
// A channel that holds none must stay untouched, so it breaks the match.
bool sameMapping(const ilConverter& a, const ilConverter& b)
{
    if (a.nchans != b.nchans)
        return false;
    for (int k = 0; k < a.nchans; ++k) {
        int j = a.imageChannel(k);
        if (j < 0 || j != b.imageChannel(k))
            return false;
    }
    return true;
}

} // namespace

// For a constant, data points at the ilPixel object, so the element values have to be fetched
// through getData.
ilConvIter::ilConvIter(const ilConverter& destination, const ilConverter& source)
    : m_dst(destination), m_src(source),
      m_srcData(source.constant ? source.pixel().getData() : static_cast<const uint8_t*>(source.data))
{
}

// Handles one nonempty box. reset selects the first channel pair and fails if the sides share no
// channel; both copying paths rely on that selection already being made.
void ilConvIter::convert(const ilTile& box)
{
    if (box.isEmpty() || !reset(box))
        return;
    if (fastCopy())
        return;
    elementLoops();
}

bool ilConvIter::reset(const ilTile& box)
{
    m_box = box;
    m_dstBase = m_dst.position(box.x, box.y, box.z, 0);
    // A constant has no origin to subtract; its channel index alone gives the position.
    m_srcBase = m_src.constant ? 0 : m_src.position(box.x, box.y, box.z, 0);
    // When both sides interleave the same channels in the same direction, a row is one run of
    // elements: 3 channels and 100 pixels make a single run of 300. Otherwise each channel is
    // walked separately, with the x stride as its step.
    m_wholeRow = sameMapping(m_dst, m_src) && !m_dst.transposed && !m_src.transposed &&
                 m_dst.mirrorX == m_src.mirrorX && m_dst.order == ilInterleaved &&
                 m_src.order == ilInterleaved && !m_src.constant;
    if (m_wholeRow) {
        m_count = int64_t(m_dst.nchans) * box.nx;
        m_dstStep = m_srcStep = m_dst.mirrorX ? -1 : 1;
    } else {
        m_count = box.nx;
        m_dstStep = m_dst.xStride;
        m_srcStep = m_src.xStride;
    }
    // Before the first channel, so that nextChan starts its search at 0.
    m_dstChan = -1;
    return nextChan();
}

// Moves to the next destination channel that the source can supply and sets both start positions.
// Whole-row mode has one pass for all channels, so its second call returns false.
bool ilConvIter::nextChan()
{
    if (m_wholeRow) {
        if (m_dstChan >= 0)
            return false;
        // A mirrored row runs downward from the last channel of its first
        // pixel, so that it covers exactly the row's pixels.
        ptrdiff_t lead = m_dst.mirrorX ? m_dst.nchans - 1 : 0;
        m_dstChan = m_srcChan = 0;
        m_dstStart = m_dstBase + lead;
        m_srcStart = m_srcBase + lead;
        return true;
    }
    for (int k = m_dstChan + 1; k < m_dst.nchans; ++k) {
        int s = m_src.bufferChannel(m_dst.imageChannel(k));
        // A channel with no source is skipped, which leaves its destination elements untouched.
        if (s < 0)
            continue;
        m_dstChan = k;
        m_srcChan = s;
        m_dstStart = m_dstBase + ptrdiff_t(m_dst.chanStride) * k;
        m_srcStart = m_srcBase + ptrdiff_t(m_src.chanStride) * s;
        return true;
    }
    // Parked past the end, so a further call also finds nothing.
    m_dstChan = m_dst.nchans;
    return false;
}

// Copies count adjacent elements upward from the given lowest positions. memmove keeps the result
// right when the two ranges overlap.
void ilConvIter::blockCopy(ptrdiff_t dstPos, ptrdiff_t srcPos, int64_t count)
{
    uint8_t* d = static_cast<uint8_t*>(m_dst.data);
    if (m_dst.type == ilBit) {
        // Positions and counts are whole bytes here (see fastCopy).
        std::memmove(d + dstPos / 8, m_srcData + srcPos / 8, size_t(count / 8));
        return;
    }
    int64_t size = ilDataSize(m_dst.type, 1);
    std::memmove(d + dstPos * size, m_srcData + srcPos * size, size_t(count * size));
}

// Tries to move the box as raw memory, in the largest pieces both layouts allow, and returns true
// once the box is done. False means nothing was written and the element loops must do the work.
bool ilConvIter::fastCopy()
{
    const ilConverter& d = m_dst;
    const ilConverter& s = m_src;
    const ilTile& b = m_box;
    // Raw copies need contiguous runs in the same direction: a constant has no run, a transposed
    // row is not contiguous in x, and disagreeing mirrors would reverse the pixels.
    if (s.constant || s.xStride == 0 || d.mirrorX != s.mirrorX || d.transposed || s.transposed)
        return false;
    if (!sameWidth(d.type, s.type))
        return false;
    // With a multiple of 8 interleaved channels each pixel starts on a byte boundary, so whole
    // pixels are whole bytes.
    if (d.type == ilBit && !(d.order == ilInterleaved && s.order == ilInterleaved && d.nchans % 8 == 0 &&
                             s.nchans % 8 == 0))
        return false;

    const bool mirrorYAgree = d.mirrorY == s.mirrorY;
    // Full-width rows leave no gap between one row and the next. Partial heights are still fine
    // for a single plane, as nothing follows it.
    const bool widths = b.nx == d.box.nx && b.nx == s.box.nx;
    const bool heightsOrFlat = (b.ny == d.box.ny && b.ny == s.box.ny) || b.nz == 1;
    const bool mapping = sameMapping(d, s);
    // The lowest element of the box's first channel on each side: mirrored
    // strides run downward from the box's first pixel.
    auto lowest = [&](const ilConverter& c, ptrdiff_t base) {
        // With 4 pixels, stride -1 and a base of 3, the lowest element is 3 - 3 = 0, where a
        // forward copy has to start.
        ptrdiff_t p = base;
        if (c.xStride < 0)
            p += ptrdiff_t(c.xStride) * (b.nx - 1);
        if (c.yStride < 0)
            p += ptrdiff_t(c.yStride) * (b.ny - 1);
        return p;
    };
    const int64_t volume = int64_t(b.nx) * b.ny * b.nz;

    // Sequential and separate both keep a channel's row contiguous, so row copies work between
    // them. Interleaved rows mix the channels and need the element loops.
    if (d.order != s.order) {
        if (d.order == ilInterleaved || s.order == ilInterleaved)
            return false;
        rowCopy();
        return true;
    }
    if (d.order == ilInterleaved || d.order == ilSequential) {
        // Differently mapped interleaved channels are not contiguous runs, so each element has to
        // be placed on its own.
        if (d.order == ilInterleaved && !mapping)
            return false;
        if (mirrorYAgree && widths && heightsOrFlat && mapping)
            blockCopy(lowest(d, m_dstBase), lowest(s, m_srcBase), volume * d.nchans);
        else
            rowCopy();
        return true;
    }
    // Both separate.
    if (!(mirrorYAgree && widths && heightsOrFlat)) {
        rowCopy();
        return true;
    }
    // Separate channels follow each other without gaps only if the box fills each buffer in y and
    // z too; then one copy moves all channels.
    if (b.ny == d.box.ny && b.ny == s.box.ny && b.nz == d.box.nz && b.nz == s.box.nz && mapping) {
        blockCopy(lowest(d, m_dstBase), lowest(s, m_srcBase), volume * d.nchans);
        return true;
    }
    // Otherwise each channel's volume is its own block. The first channel is already selected by
    // reset, hence the test at the end.
    do {
        blockCopy(lowest(d, m_dstStart), lowest(s, m_srcStart), volume);
    } while (nextChan());
    return true;
}

// Copies row by row, for boxes whose rows are contiguous but do not join into a larger block. With
// step -1, start 3 and count 4, back is 3 and the copy begins at element 0.
void ilConvIter::rowCopy()
{
    // Runs are contiguous here: steps of 1, or of -1 on both sides.
    const ptrdiff_t back = m_dstStep < 0 ? m_count - 1 : 0;
    do {
        for (int z = 0; z < m_box.nz; ++z)
            for (int y = 0; y < m_box.ny; ++y) {
                ptrdiff_t dp = m_dstStart + ptrdiff_t(m_dst.yStride) * y + ptrdiff_t(m_dst.zStride) * z;
                ptrdiff_t sp = m_srcStart + ptrdiff_t(m_src.yStride) * y + ptrdiff_t(m_src.zStride) * z;
                blockCopy(dp - back, sp - back, m_count);
            }
    } while (nextChan());
}

// Picks the destination type here and the source type in typedSwitch, so the inner loop is
// compiled for one pair and does not test types per element. An unlisted type on either side
// writes nothing.
void ilConvIter::elementLoops()
{
    switch (m_dst.type) {
    case ilBit: BitSwitch(); break;
    case ilUChar: uCharSwitch(); break;
    case ilChar: charSwitch(); break;
    case ilUShort: uShortSwitch(); break;
    case ilShort: shortSwitch(); break;
    case ilULong: uLongSwitch(); break;
    case ilLong: longSwitch(); break;
    case ilFloat: floatSwitch(); break;
    case ilDouble: doubleSwitch(); break;
    default: break;
    }
}

void ilConvIter::BitSwitch() { typedSwitch<BitValue>(); }
void ilConvIter::uCharSwitch() { typedSwitch<uint8_t>(); }
void ilConvIter::charSwitch() { typedSwitch<int8_t>(); }
void ilConvIter::uShortSwitch() { typedSwitch<uint16_t>(); }
void ilConvIter::shortSwitch() { typedSwitch<int16_t>(); }
void ilConvIter::uLongSwitch() { typedSwitch<uint64_t>(); }
void ilConvIter::longSwitch() { typedSwitch<int64_t>(); }
void ilConvIter::floatSwitch() { typedSwitch<float>(); }
void ilConvIter::doubleSwitch() { typedSwitch<double>(); }

template <class D>
void ilConvIter::typedSwitch()
{
    // Both 8-bit source types read as unsigned bytes.
    switch (m_src.type) {
    case ilBit: typedLoop<D, BitValue>(); break;
    case ilUChar: case ilChar: typedLoop<D, uint8_t>(); break;
    case ilUShort: typedLoop<D, uint16_t>(); break;
    case ilShort: typedLoop<D, int16_t>(); break;
    case ilULong: typedLoop<D, uint64_t>(); break;
    case ilLong: typedLoop<D, int64_t>(); break;
    case ilFloat: typedLoop<D, float>(); break;
    case ilDouble: typedLoop<D, double>(); break;
    default: break;
    }
}

// Visits each channel, plane and row, and leaves the elements of a row to convertRun. For a
// constant source the y and z strides and the step are 0, so each row reads the same channel
// value.
template <class D, class S>
void ilConvIter::typedLoop()
{
    uint8_t* dst = static_cast<uint8_t*>(m_dst.data);
    // reset has already selected a channel, so the body runs before nextChan is asked for another.
    do {
        for (int z = 0; z < m_box.nz; ++z)
            for (int y = 0; y < m_box.ny; ++y) {
                ptrdiff_t dp = m_dstStart + ptrdiff_t(m_dst.yStride) * y + ptrdiff_t(m_dst.zStride) * z;
                ptrdiff_t sp = m_srcStart + ptrdiff_t(m_src.yStride) * y + ptrdiff_t(m_src.zStride) * z;
                convertRun<D, S>(dst, dp, m_dstStep, m_srcData, sp, m_srcStep, m_count);
            }
    } while (nextChan());
}
