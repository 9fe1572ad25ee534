#pragma once

#include <cstdint>

#include "ilTypes.h"

// One pixel of any element type: up to 32 bytes of channel values, packed at
// their natural size from the first byte (bits from the most significant bit of
// the first byte).  The channel count never exceeds what fits in the 32 bytes,
// and bytes past the used elements stay zero.
class ilPixel {
public:
    static constexpr int kBytes = 32;

    // Four unsigned 8-bit channels of 0.
    constexpr ilPixel() : m_data{}, m_nchans(4), m_type(ilUChar) {}
    // nchans zeroed channels; type ilNoType or nchans 0 makes an empty pixel.
    constexpr ilPixel(ilType type, int nchans)
        : m_data{}, m_nchans(clampedCount(type, nchans)), m_type(type) {}
    // As above, then the elements are copied from data when it is given.
    ilPixel(ilType type, int nchans, const void* data);
    ilPixel(const ilPixel& other);
    ilPixel& operator=(const ilPixel& other);

    void set(ilType type, int nchans, const void* data = nullptr);

    ilType getType() const { return m_type; }
    int getNumChans() const { return m_nchans; }
    bool isEmpty() const { return m_nchans == 0; }
    const uint8_t* getData() const { return m_data; }
    uint8_t* getData() { return m_data; }

    // Same type, same count and equal element bytes.
    bool operator==(const ilPixel& other) const;
    bool operator!=(const ilPixel& other) const { return !(*this == other); }

    // Element i as a double, i clamped into 0 .. nchans - 1; 0 for an empty
    // pixel.  Both 8-bit types read as unsigned bytes.
    double getElem(int i) const;
    // Stores value as element i, growing the pixel to i + 1 channels when i is
    // at or past the end (an empty pixel of no type becomes ilDouble).  Integer
    // types truncate toward zero and keep the low bits; out-of-range, infinite
    // and NaN values saturate (NaN gives 0).  Returns false, changing nothing,
    // for a negative i or one whose element would not fit in the 32 bytes.
    bool setElem(double value, int i);
    double minElem() const { return extremeElem(false); }
    double maxElem() const { return extremeElem(true); }

    // This pixel becomes src converted to type with nchans channels (src's
    // count when nchans is 0); element k is src's element chanMap[k] (or k).
    // src may be this pixel.
    void convert(const ilPixel& src, ilType type, int nchans, const int* chanMap = nullptr);

    // The most elements of type that fit in the 32 bytes.
    static constexpr int capacity(ilType type) {
        switch (type) {
        case ilBit: return kBytes * 8;
        case ilUChar: case ilChar: return kBytes;
        case ilUShort: case ilShort: return kBytes / 2;
        case ilFloat: return kBytes / 4;
        case ilULong: case ilLong: case ilDouble: return kBytes / 8;
        default: return kBytes;
        }
    }

private:
    static constexpr int clampedCount(ilType type, int nchans) {
        if (type == ilNoType || nchans <= 0)
            return 0;
        return nchans < capacity(type) ? nchans : capacity(type);
    }
    void storeElem(double value, int i);
    // The smallest or the largest element; 0 for an empty pixel.
    double extremeElem(bool largest) const;

    uint8_t m_data[kBytes];
    int32_t m_nchans;
    ilType m_type;
};

// Transparent black: four unsigned 8-bit channels of 0.
extern const ilPixel NullPixel;
// One unsigned 8-bit channel of 0.
extern const ilPixel NullMaskPixel;
