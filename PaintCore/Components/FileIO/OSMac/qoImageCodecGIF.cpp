// GIF through giflib: the first frame only, on the logical screen at its
// frame offset, with its palette and transparent index; what the frame
// leaves uncovered is transparent.  The records are walked by hand so that
// no frame is held beyond the first and every size is checked before giflib
// allocates for it.
#include "qoImageCodec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

namespace qoImageCodec {

namespace {

// A read cursor over bytes owned by the caller, which must outlive it. readBytes never moves the
// offset past the size, so size minus offset cannot wrap.
struct Source {
    const Bytes* bytes;
    size_t offset;
};

// giflib's read callback. Near the end it hands over what is left and returns the shorter count,
// which giflib treats as a failed read: with 10 bytes left and 16 asked for, it copies 10 and
// returns 10.
int readBytes(GifFileType* gif, GifByteType* buffer, int count)
{
    Source* source = static_cast<Source*>(gif->UserData);
    const size_t left = source->bytes->size() - source->offset;
    const size_t n = count < 0 ? 0 : std::min(left, size_t(count));
    std::memcpy(buffer, source->bytes->data() + source->offset, n);
    source->offset += n;
    return int(n);
}

// Owns the giflib handle for one decode. giflib keeps the address of m_source, so an open GifFile
// must stay where it is and must not be copied, as two copies would close one handle.
class GifFile
{
public:
    explicit GifFile(const Bytes& bytes) : m_source{&bytes, 0}
    {
        int error = 0;
        // Opening already reads the signature and the screen descriptor through readBytes, so
        // m_source has to be filled in first. A failure leaves m_gif null, and the callers test
        // for that.
        m_gif = DGifOpen(&m_source, readBytes, &error);
    }
    ~GifFile()
    {
        int error = 0;
        if (m_gif)
            DGifCloseFile(m_gif, &error);
    }
    GifFileType* get() const { return m_gif; }

private:
    Source m_source;
    GifFileType* m_gif = nullptr;
};

// Rows of an interlaced frame arrive in four passes.
std::vector<int> rowOrder(int height, bool interlaced)
{
    std::vector<int> order;
    order.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    // Element n of the result is the picture row that the nth stored line belongs to. For a height
    // of 10 the passes give 0 8, then 4, then 2 6, then 1 3 5 7 9.
    const int starts[] = {0, 4, 2, 1};
    const int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            order.push_back(y);
    return order;
}

} // namespace

bool sizeGIF(const Bytes& file, int& width, int& height)
{
    if (sniff(file.data(), file.size()) != Format::kGIF)
        return false;
    GifFile gif(file);
    if (!gif.get() || !isValidSize(gif.get()->SWidth, gif.get()->SHeight))
        return false;
    width = gif.get()->SWidth;
    height = gif.get()->SHeight;
    return true;
}

bool decodeGIF(const Bytes& file, Decoded& out)
{
    if (sniff(file.data(), file.size()) != Format::kGIF)
        return false;
    GifFile gifFile(file);
    GifFileType* gif = gifFile.get();
    if (!gif || !isValidSize(gif->SWidth, gif->SHeight))
        return false;

    // NO_TRANSPARENT_COLOR is -1, which no pixel index equals, so without a control block no pixel
    // is skipped as transparent.
    int transparent = NO_TRANSPARENT_COLOR;
    // Walks the records up to the first image descriptor. Reaching the terminator before that
    // means there is no picture, and the decode fails.
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) != GIF_OK || record == TERMINATE_RECORD_TYPE)
            return false;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                return false;
            while (block) {
                GraphicsControlBlock control;
                // A giflib block starts with its own length, so a graphics control block has 4 in
                // block[0] and its data from block + 1.
                if (code == GRAPHICS_EXT_FUNC_CODE && block[0] == 4 &&
                    DGifExtensionToGCB(4, block + 1, &control) == GIF_OK)
                    transparent = control.TransparentColor;
                if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                    return false;
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK)
            return false;
        break;
    }

    const GifImageDesc& desc = gif->Image;
    // The frame's own palette takes precedence over the one shared by the whole file.
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!colours || !isValidSize(desc.Width, desc.Height))
        return false;
    if (!out.allocate(gif->SWidth, gif->SHeight))
        return false;
    out.straightAlpha = true;
    std::vector<GifPixelType> line(size_t(desc.Width));
    for (const int fy : rowOrder(desc.Height, desc.Interlace)) {
        // Each line is read even when its row lies off the screen, because the compressed lines
        // can only be taken in sequence. With Top 5 and a screen 100 high, frame row 98 falls on
        // 103: it is read, then dropped.
        if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) {
            out.image = nullptr;
            return false;
        }
        const int y = desc.Top + fy;
        if (y < 0 || y >= gif->SHeight)
            continue;
        unsigned char* row = out.fileRow(y);
        for (int fx = 0; fx < desc.Width; ++fx) {
            const int x = desc.Left + fx;
            const int index = line[size_t(fx)];
            // An index past the palette is left unpainted like a transparent one: with 4 colours,
            // index 5 writes nothing and never reaches Colors.
            if (x < 0 || x >= gif->SWidth || index == transparent || index >= colours->ColorCount)
                continue;
            const GifColorType& c = colours->Colors[index];
            unsigned char* pixel = row + size_t(x) * 4;
            pixel[0] = c.Red;
            pixel[1] = c.Green;
            pixel[2] = c.Blue;
            pixel[3] = 255;
        }
    }
    return true;
}

} // namespace qoImageCodec
