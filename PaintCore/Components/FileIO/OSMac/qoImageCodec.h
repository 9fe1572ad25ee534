#pragma once

#include <cstdio>
#include <vector>

#include "ilVQMemoryImg.h"
#include "qoReference.h"

class qoAtomicOutputFile;

// The codec layer under the system image codecs: PNG, JPEG, GIF and flat TIFF
// through the platform's libraries, BMP by hand.  Decoders write straight into
// the flat image (rows bottom-up), encoders read rows of a source; neither
// keeps state between calls.  Every size is checked against the canvas limits
// (30,000 pixels a side, 67,108,864 in all) before anything is allocated, and
// each library's own allocations are capped as far as it allows.
namespace qoImageCodec {

using Bytes = std::vector<unsigned char>;

constexpr int kMaxSide = 30000;
constexpr long long kMaxPixels = 67108864;
bool isValidSize(long long width, long long height);

enum class Format { kUnknown, kPNG, kJPEG, kGIF, kBMP, kTIFF };
// The format the file's first bytes announce.
Format sniff(const unsigned char* bytes, size_t size);

// The whole content of a file; false when it cannot be read or is no regular
// file (a pipe or a device would block).
bool readFile(const char* path, Bytes& bytes);

// What a decoder produces.
struct Decoded
{
    qo::Reference<ilVQMemoryImg> image;
    // Colour not yet multiplied by alpha, as most files store it.
    bool straightAlpha = true;
    // Every pixel has alpha 255, so neither premultiplying nor clamping is needed.
    bool opaque = false;
    // Pixels per inch as the file states them; 0 when it states none.
    double xResolution = 0;
    double yResolution = 0;

    // A blank 4-channel image; false beyond the limits or without memory.
    bool allocate(int width, int height);
    // Row y of the picture counted from the top.
    unsigned char* fileRow(int y) const;
};

bool decodePNG(const Bytes& file, Decoded& out);
bool decodeJPEG(const Bytes& file, Decoded& out);
bool decodeGIF(const Bytes& file, Decoded& out);
bool decodeBMP(const Bytes& file, Decoded& out);
bool decodeTIFF(const Bytes& file, Decoded& out);

// The pixel size a file's header states, without decoding it.
bool sizePNG(const Bytes& file, int& width, int& height);
bool sizeJPEG(const Bytes& file, int& width, int& height);
bool sizeGIF(const Bytes& file, int& width, int& height);
bool sizeBMP(const Bytes& file, int& width, int& height);
bool sizeTIFF(const Bytes& file, int& width, int& height);

// Straight colour of a decoded image premultiplied in place, each channel to
// its nearest level (colour x alpha / 255, rounded).  With straightRow's
// rounded division it makes an exact pair: a level read back from a file
// written from it is the same level, so open and save repeated never drift.
void premultiply(ilVQMemoryImg& image);

// The rows an encoder writes, top first, from a flat image that it leaves as
// it is: as stored (premultiplied) or with colour divided by alpha.
class RowSource
{
public:
    explicit RowSource(ilVQMemoryImg* image);
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Every pixel has alpha 255.
    bool opaque() const { return m_opaque; }
    const unsigned char* storedRow(int y) const;
    // Valid until the next call.
    const unsigned char* straightRow(int y);

private:
    const unsigned char* m_pixels;
    int m_width;
    int m_height;
    bool m_opaque;
    std::vector<unsigned char> m_row;
};

// Each writes the whole image to an open output and reports every failure.
// Opaque images are written without alpha.  JPEG puts transparent pixels over
// white.
bool encodePNG(FILE* out, RowSource& source);
bool encodeJPEG(FILE* out, RowSource& source, int quality);
bool encodeBMP(FILE* out, RowSource& source);
// TIFF writes at positions of the output's own, as libtiff seeks; the output
// stays open.
bool encodeTIFF(qoAtomicOutputFile& out, RowSource& source);

} // namespace qoImageCodec
