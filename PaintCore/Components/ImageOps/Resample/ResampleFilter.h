#pragma once

#include <cstdint>
#include <cstring>

#include "Resource.h"
#include "qoReference.h"
#include "TypedPixelReader.h"
#include "qoTiledPixelReader.h"

// The filter kinds, by number.
enum EResampleFilterType : int {
    kResampleNearest = 0,
    kResampleBilinear = 1,
    kResampleBicubic = 2,
    kResampleLanczos = 3, // the cubic kernel stretched over a window of any size
    kResampleSolid = 4,   // one colour, for inspection
};

// Turns a continuous source position (u, v), in source pixels, into one output
// pixel, reading texels through a pixel reader of a tiled image: an 8-bit
// pixel for masks, a 32-bit one (four premultiplied bytes, each filtered on
// its own) for colour.  Pixel (x, y) covers [x, x + 1) x [y, y + 1).
//
// A filter is created, optionally sized and given a wrap mode, started on a
// reader and the readable rectangle, sampled any number of times, and
// stopped.  Filters whose clone() is null keep no state while sampling and may
// be shared by threads; the others are cloned per thread.
class ResampleFilter : public Resource {
public:
    // What a texel outside the readable rectangle is.
    enum EWrapMode : int {
        kClampToEdge = 0,   // not read: it counts as 0
        kRepeatEdge = 1,    // the nearest edge texel
        kRepeatPattern = 2, // the rectangle repeats
    };

    ~ResampleFilter() override;

    int getFilterType() const { return m_type; }
    int getWrapMode() const { return m_wrapMode; }
    int filterWidth() const { return m_width; }
    int filterHeight() const { return m_height; }
    bool isStarted() const { return m_started; }

    // Stores the mode; a value other than 0, 1, 2 leaves the addressing as it was.
    void setWrapMode(EWrapMode mode);

    // A new, unreferenced copy for another thread; null when this filter may
    // be shared.
    virtual ResampleFilter* clone() const;
    // The taps per axis; false when the filter has a fixed size.
    virtual bool setFilterSize(int width, int height);

    // False (nothing changes) when already started.  The reader is borrowed.
    bool start(qoTiledImage::PixelReader* reader, int x0, int y0, int x1, int y1);
    // False when not started.
    bool stop();

    // One pixel for the source position; the reader's pixels must be of the
    // output's size.
    virtual void sample(double u, double v, unsigned char* out) = 0;
    virtual void sample(double u, double v, unsigned int* out) = 0;
    // count pixels along a row, the first at (u, v), each next one further by
    // (du, dv) added to the last position: what count calls of sample give
    // for positions stepped so.
    virtual void sampleRow(double u, double v, double du, double dv, int count, unsigned char* out);
    virtual void sampleRow(double u, double v, double du, double dv, int count, unsigned int* out);

    // The wrap modes' texel checks; they may move the coordinates.
    bool checkTexelXYClampToEdge(int& x, int& y) const;
    bool checkTexelXYRepeatEdge(int& x, int& y) const;
    bool checkTexelXYRepeatPattern(int& x, int& y) const;

protected:
    ResampleFilter(int type, int width, int height);
    ResampleFilter(const ResampleFilter&) = default;

    // The texel at (x, y) through the wrap mode's check; 0 when it fails.
    unsigned char texel8(int x, int y) const
    {
        if (!(this->*m_check)(x, y))
            return 0;
        return *(m_reader8 ? m_reader8->getPixel(x, y) : static_cast<const unsigned char*>(m_reader->pixelAt(x, y)));
    }
    unsigned int texel32(int x, int y) const
    {
        if (!(this->*m_check)(x, y))
            return 0;
        unsigned int word;
        std::memcpy(&word, m_reader32 ? static_cast<const void*>(m_reader32->getPixel(x, y)) : m_reader->pixelAt(x, y),
                    sizeof word);
        return word;
    }

    // floor(v) as an int, far outside any image for values beyond its range
    // (and for NaN), so that such positions read as outside.
    static int floorToInt(double v)
    {
        constexpr double kFar = 1 << 30;
        if (!(v > -kFar && v < kFar))
            return -(1 << 30);
        const int i = int(v);
        return v < i ? i - 1 : i;
    }
    // Whether the texels [x0, x1] x [y0, y1] all lie in the readable rectangle,
    // where every wrap mode reads them as they are.
    bool inside(int x0, int y0, int x1, int y1) const
    {
        return x0 >= m_x0 && x1 < m_x1 && y0 >= m_y0 && y1 < m_y1;
    }

    int m_type;
    qoTiledImage::PixelReader* m_reader = nullptr;
    // The reader as a typed one, when it is: its pixels are had without a
    // virtual call.
    const qoTiledImage::TypedPixelReader<unsigned char>* m_reader8 = nullptr;
    const qoTiledImage::TypedPixelReader<unsigned int>* m_reader32 = nullptr;
    int m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0; // readable: [x0, x1) x [y0, y1)
    int m_boundsWidth = 0, m_boundsHeight = 0;
    int m_width, m_height; // taps
    int m_wrapMode = kClampToEdge;
    bool (ResampleFilter::*m_check)(int&, int&) const = &ResampleFilter::checkTexelXYClampToEdge;
    bool m_started = false;
};

// A new filter of the type with its initial size and the wrap mode; null for a
// type other than 0 to 4.
qo::Reference<ResampleFilter> createResampleFilter(EResampleFilterType type, ResampleFilter::EWrapMode mode);
