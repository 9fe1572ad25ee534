// PNG through libpng: every layout expanded to 8-bit RGBA (palettes, grey,
// transparency chunks; 16-bit channels scaled to 8 bits), interlacing handled,
// the resolution from pHYs.  libpng leaves through longjmp on errors, so the
// functions that call it hold no objects with destructors.
#include "qoImageCodec.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

namespace qoImageCodec {

namespace {

// 8 MiB, the most memory libpng may take for a single chunk.
constexpr png_alloc_size_t kChunkLimit = 8 << 20;

struct MemoryInput {
    const Bytes* bytes;
    size_t offset;
};

// libpng expects exactly count bytes and has no way to be told of a short read, so running out has
// to go through png_error, which does not return. The offset never passes the size, so the
// subtraction cannot wrap.
void readMemory(png_structp png, png_bytep out, png_size_t count)
{
    MemoryInput* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (count > input->bytes->size() - input->offset)
        png_error(png, "file cut off");
    std::memcpy(out, input->bytes->data() + input->offset, count);
    input->offset += count;
}

// libpng requires its error callback not to return. The jump lands at the setjmp in readPNG or
// writePNG, whichever is running.
void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngQuiet(png_structp, png_const_charp) {}

// Sets the limits before any input is read, so that they already hold when readPNG parses the
// header. Returns null when the struct cannot be made.
png_structp makeReader()
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
    if (png) {
        png_set_user_limits(png, kMaxSide, kMaxSide);
        png_set_chunk_malloc_max(png, kChunkLimit);
        png_set_chunk_cache_max(png, 1000);
    }
    return png;
}

// The header, and with rows the pixels too.
bool readPNG(png_structp png, png_infop info, MemoryInput* input, Decoded* out, png_bytepp rows, int* width,
             int* height)
{
    // An error in any libpng call below comes back here and returns false. The structs are left
    // for the caller to destroy.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, input, readMemory);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    if (!isValidSize(w, h))
        return false;
    *width = int(w);
    *height = int(h);
    if (!out)
        return true;

    const int type = png_get_color_type(png, info);
    // The conversions requested from here on only take effect through png_read_update_info, so
    // they must all come before it.
    if (png_get_bit_depth(png, info) == 16)
        png_set_scale_16(png);
    // Turns palette entries into RGB, grey of fewer than 8 bits into 8, and a tRNS chunk into an
    // alpha channel.
    png_set_expand(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // A palette image has no alpha bit in its type but can still carry tRNS, so both are checked.
    // Opaque images then get a filler byte of 255 to reach four channels.
    out->opaque = !(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS);
    if (out->opaque)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Confirms that the conversions really give four bytes a pixel before libpng writes into the
    // image rows: a width of 100 must give 400.
    if (png_get_rowbytes(png, info) != size_t(w) * 4)
        return false;
    if (!out->allocate(int(w), int(h)))
        return false;
    // rows must hold at least h entries; runReader sized it from an earlier reading of the same
    // header.
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = out->fileRow(int(y));
    png_read_image(png, rows);

    png_uint_32 xPerUnit = 0, yPerUnit = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &xPerUnit, &yPerUnit, &unit) && unit == PNG_RESOLUTION_METER) {
        // Pixels per metre to pixels per inch: 2835 becomes about 72.
        out->xResolution = xPerUnit * 0.0254;
        out->yResolution = yPerUnit * 0.0254;
    }
    return true;
}

// Without out, one pass over the header gives the size. With out, a first reader finds the height,
// the row table is made, and a second reader decodes. The vector lives here because readPNG may be
// left by longjmp.
bool runReader(const Bytes& file, Decoded* out, int& width, int& height)
{
    if (sniff(file.data(), file.size()) != Format::kPNG)
        return false;
    png_structp png = makeReader();
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    MemoryInput input{&file, 0};
    // Row pointers for every row, as interlaced images are read in passes.
    std::vector<png_bytep> rows;
    bool ok = info != nullptr;
    if (ok && out) {
        // The header is read twice, once to size the row table.
        int w = 0, h = 0;
        ok = readPNG(png, info, &input, nullptr, nullptr, &w, &h);
        // Also sets png and info to null, so the early return below leaves nothing behind.
        png_destroy_read_struct(&png, &info, nullptr);
        if (!ok)
            return false;
        rows.resize(size_t(h));
        png = makeReader();
        info = png ? png_create_info_struct(png) : nullptr;
        // The first reader has consumed the header, so the new one must start again from the first
        // byte.
        input.offset = 0;
        ok = info != nullptr;
    }
    ok = ok && readPNG(png, info, &input, out, rows.data(), &width, &height);
    // Reached on success and failure alike. If the second makeReader failed, png is null and the
    // call does nothing.
    png_destroy_read_struct(&png, &info, nullptr);
    // A failure part way through the rows would otherwise leave a half-filled image in out.
    if (!ok && out)
        out->image = nullptr;
    return ok;
}

struct PNGWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
};

bool writePNG(png_structp png, png_infop info, FILE* out, RowSource* source)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, out);
    const bool opaque = source->opaque();
    png_set_IHDR(png, info, png_uint_32(source->width()), png_uint_32(source->height()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // On writing, the filler setting makes libpng drop the fourth byte of each pixel, so four-byte
    // rows can feed an RGB file. It comes after png_write_info, which sets the channel count from
    // the header.
    if (opaque)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    // Stored rows serve only the opaque case, where premultiplied and straight colour are the
    // same; otherwise PNG needs straight alpha.
    for (int y = 0; y < source->height(); ++y)
        png_write_row(png, const_cast<png_bytep>(opaque ? source->storedRow(y) : source->straightRow(y)));
    png_write_end(png, info);
    return true;
}

} // namespace

bool decodePNG(const Bytes& file, Decoded& out)
{
    int width = 0, height = 0;
    out.straightAlpha = true;
    return runReader(file, &out, width, height);
}

bool sizePNG(const Bytes& file, int& width, int& height) { return runReader(file, nullptr, width, height); }

bool encodePNG(FILE* out, RowSource& source)
{
    PNGWrite w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
    if (!w.png)
        return false;
    w.info = png_create_info_struct(w.png);
    // If the info struct could not be made, writing is skipped and the write struct is still
    // destroyed below.
    const bool ok = w.info && writePNG(w.png, w.info, out, &source);
    png_destroy_write_struct(&w.png, &w.info);
    return ok;
}

} // namespace qoImageCodec
