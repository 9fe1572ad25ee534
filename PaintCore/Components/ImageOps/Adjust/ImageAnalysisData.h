#pragma once

#include <cstdint>

#include "ilSmartImage.h"
#include "qoReference.h"

// The hue, saturation, value and alpha of every pixel of an image, computed
// once and shared through a reference that the caller keeps between
// adjustments, so that a preview redrawn for every slider movement analyses
// its image only once.  The data know the image they describe (its size and a
// fingerprint of its pixels) and are made anew for any other.
//
// Counted by hand (ref, unref): held by qo::Reference<ImageAnalysisData>.
class ImageAnalysisData {
public:
    // Analyses the packed, premultiplied pixels (row after row).
    ImageAnalysisData(const unsigned* pixels, unsigned width, unsigned height);
    ImageAnalysisData(const ImageAnalysisData&) = delete;
    ImageAnalysisData& operator=(const ImageAnalysisData&) = delete;

    void ref() { ++m_refCount; }
    // Drops one count; at zero releases the analysis and deletes the object.
    void unref();

    int pixelCount() const { return m_pixelCount; }
    unsigned width() const { return m_width; }
    unsigned height() const { return m_height; }
    // Whether these data were made from an image of this size and these pixels.
    bool describes(const unsigned* pixels, unsigned width, unsigned height) const;
    // Four floats per pixel (hue 0 .. 360, saturation 0 .. 1, value and alpha
    // 0 .. 255) of rows y .. y + rows - 1, row after row; false when the rows
    // lie outside or the analysis could not be read.
    bool readRows(unsigned y, unsigned rows, float* out);
    // The same for the columns x .. x + columns - 1 of those rows alone.
    bool readBox(unsigned x, unsigned y, unsigned columns, unsigned rows, float* out);

    // The data of the image, from the reference when it holds those,
    // otherwise made now and put into the reference.
    static ImageAnalysisData* of(qo::Reference<ImageAnalysisData>& analysis, const unsigned* pixels,
                                 unsigned width, unsigned height);

private:
    ~ImageAnalysisData();

    int m_pixelCount;
    // 4 x width by height pixels of 4 bytes, each the bits of one float.
    qo::Reference<ilSmartImage> m_analysis;
    unsigned m_width, m_height;
    int m_refCount = 0;
    uint64_t m_fingerprint;
};
