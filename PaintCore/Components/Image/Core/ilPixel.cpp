/*
 * Stores, compares and converts the channel values of one pixel in a fixed byte array. Single
 * elements are read by getElem and written by storeElem, with double as the common type between
 * them, so 64-bit integers beyond 2^53 may be rounded on the way. set() replaces the whole content
 * and clears the array first, which keeps unused bytes and bits zero for the byte-wise comparison.
 */
#include "ilPixel.h"

#include <algorithm>
#include <cstring>

#include "ilNumeric.h"

const ilPixel NullPixel;
const ilPixel NullMaskPixel(ilUChar, 1);

ilPixel::ilPixel(ilType type, int nchans, const void* data) : m_data{}, m_nchans(0), m_type(type)
{
    set(type, nchans, data);
}

ilPixel::ilPixel(const ilPixel& other) : m_data{}, m_nchans(0), m_type(other.m_type)
{
    set(other.m_type, other.m_nchans, other.m_data);
}

ilPixel& ilPixel::operator=(const ilPixel& other)
{
    if (this != &other)
        set(other.m_type, other.m_nchans, other.m_data);
    return *this;
}

void ilPixel::set(ilType type, int nchans, const void* data)
{
    // data may point into this pixel.
    uint8_t copy[kBytes];
    int n = clampedCount(type, nchans);
    int64_t bytes = std::min<int64_t>(ilDataSize(type, n), kBytes);
    if (data && bytes > 0)
        std::memcpy(copy, data, size_t(bytes));
    std::memset(m_data, 0, sizeof m_data);
    m_type = type;
    m_nchans = n;
    // Without data the channels simply stay at the zeros written above.
    if (data && bytes > 0) {
        std::memcpy(m_data, copy, size_t(bytes));
        // A partial last byte of bits keeps only the bits in use.
        if (type == ilBit && n % 8 != 0)
            m_data[n / 8] &= uint8_t(0xff00 >> (n % 8));
    }
}

bool ilPixel::operator==(const ilPixel& other) const
{
    if (m_type != other.m_type || m_nchans != other.m_nchans)
        return false;
    int64_t bytes = std::min<int64_t>(ilDataSize(m_type, m_nchans), kBytes);
    // Bytes are compared, not values: 0.0 and -0.0 differ, while NaNs with the same bits are
    // equal.
    return bytes <= 0 || std::memcmp(m_data, other.m_data, size_t(bytes)) == 0;
}

double ilPixel::getElem(int i) const
{
    if (m_nchans == 0)
        return 0;
    i = std::clamp(i, 0, m_nchans - 1);
    switch (m_type) {
    // Element 10 is in byte 1, shifted down by 5.
    case ilBit: return (m_data[i / 8] >> (7 - i % 8)) & 1;
    // An ilChar stored as -1 therefore reads back as 255.
    case ilUChar: case ilChar: return m_data[i];
    // memcpy is used because the byte array guarantees no alignment for wider types.
    case ilUShort: { uint16_t v; std::memcpy(&v, m_data + 2 * i, 2); return v; }
    case ilShort: { int16_t v; std::memcpy(&v, m_data + 2 * i, 2); return v; }
    case ilULong: { uint64_t v; std::memcpy(&v, m_data + 8 * i, 8); return double(v); }
    case ilLong: { int64_t v; std::memcpy(&v, m_data + 8 * i, 8); return double(v); }
    case ilFloat: { float v; std::memcpy(&v, m_data + 4 * i, 4); return v; }
    case ilDouble: { double v; std::memcpy(&v, m_data + 8 * i, 8); return v; }
    default: return 0;
    }
}

bool ilPixel::setElem(double value, int i)
{
    if (i < 0)
        return false;
    if (i >= m_nchans) {
        ilType type = m_type == ilNoType ? ilDouble : m_type;
        // Growth stops at the 32 bytes: a larger count would make every later
        // read run past the storage.
        if (i >= capacity(type))
            return false;
        // Nothing is modified before the capacity check has passed, so a refused index leaves type
        // and count as they were.
        m_type = type;
        int old = m_nchans;
        m_nchans = i + 1;
        // Channels skipped by the growth become 0: going from 2 channels to index 5 clears 2, 3
        // and 4.
        for (int k = old; k < i; ++k)
            storeElem(0, k);
    }
    storeElem(value, i);
    return true;
}

void ilPixel::storeElem(double value, int i)
{
    switch (m_type) {
    case ilBit: {
        uint8_t mask = uint8_t(0x80 >> (i % 8));
        // The value is truncated first, so 0.5 clears the bit while -3 sets it.
        if (ilFloatToInt<int64_t>(value) != 0)
            m_data[i / 8] |= mask;
        else
            m_data[i / 8] &= uint8_t(~mask);
        break;
    }
    // Low bits are kept rather than clamped: 300 is stored as 44 and -1 as 255.
    case ilUChar: m_data[i] = ilFloatToInt<uint8_t>(value); break;
    case ilChar: { int8_t v = ilFloatToInt<int8_t>(value); std::memcpy(m_data + i, &v, 1); break; }
    case ilUShort: { uint16_t v = ilFloatToInt<uint16_t>(value); std::memcpy(m_data + 2 * i, &v, 2); break; }
    case ilShort: { int16_t v = ilFloatToInt<int16_t>(value); std::memcpy(m_data + 2 * i, &v, 2); break; }
    case ilULong: { uint64_t v = ilFloatToInt<uint64_t>(value); std::memcpy(m_data + 8 * i, &v, 8); break; }
    case ilLong: { int64_t v = ilFloatToInt<int64_t>(value); std::memcpy(m_data + 8 * i, &v, 8); break; }
    case ilFloat: { float v = float(value); std::memcpy(m_data + 4 * i, &v, 4); break; }
    case ilDouble: std::memcpy(m_data + 8 * i, &value, 8); break;
    default: break;
    }
}

double ilPixel::extremeElem(bool largest) const
{
    if (m_nchans == 0)
        return 0;
    double v = getElem(0);
    // A NaN in element 0 stays the result, since comparisons with it are false; a later NaN is
    // passed over.
    for (int i = 1; i < m_nchans; ++i)
        v = largest ? std::max(v, getElem(i)) : std::min(v, getElem(i));
    return v;
}

void ilPixel::convert(const ilPixel& src, ilType type, int nchans, const int* chanMap)
{
    const ilPixel from(src); // src may be this pixel
    int n = nchans != 0 ? nchans : from.m_nchans;
    set(type, 0);
    m_type = type;
    // getElem clamps its index, so a source with fewer channels repeats its last one: one grey
    // channel fills all four of a wider pixel. Channels past the capacity of type are refused by
    // setElem, so eight floats converted to ilDouble keep the first four.
    for (int k = 0; k < n; ++k)
        setElem(from.getElem(chanMap ? chanMap[k] : k), k);
}
