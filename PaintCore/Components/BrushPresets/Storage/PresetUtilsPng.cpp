// PNG blobs through libpng.  libpng reports errors by longjmp, so every function
// that calls into it while it may fail holds only plain values in its frame; the
// images, buffers and references live in the callers, which never set a jump.

#include "PresetUtils.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <png.h>
#include <vector>

#include "ilVQMemoryImg.h"

namespace {

// Bounds on what one blob may make libpng allocate besides the pixels.
constexpr png_alloc_size_t kMaxChunkBytes = 4u << 20;
constexpr png_uint_32 kMaxCachedChunks = 128;

// libpng requires that an error handler never returns, so this jumps to the setjmp of the function
// now calling into the library. The value 1 makes that setjmp yield non-zero, which takes its
// failure branch; the message is dropped.
void failQuietly(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// A read cursor over a blob it does not own. offset never exceeds size, so the subtraction in
// readFromBlob cannot wrap.
struct PngInput {
    const unsigned char* bytes;
    size_t size;
    size_t offset;
};

void readFromBlob(png_structp png, png_bytep out, png_size_t count)
{
    PngInput* input = static_cast<PngInput*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to offset, which could overflow. With size 10
    // and offset 8, a request for 4 exceeds the remaining 2 and png_error jumps away, so the copy
    // below is not reached.
    if (count > input->size - input->offset)
        png_error(png, "blob ends early");
    std::memcpy(out, input->bytes + input->offset, count);
    input->offset += count;
}

struct PngDecoder {
    png_structp png;
    png_infop info;
    png_uint_32 width;
    png_uint_32 height;
    int channels;
};

// Reads the header and sets up the conversion to 8-bit grey or RGBA.
bool readHeader(PngDecoder* d)
{
    // The jump buffer is tied to this stack frame and is dead once the function returns, which is
    // why readRows and writeImage each set their own.
    if (setjmp(png_jmpbuf(d->png)))
        return false;
    // The limits have to be in place before png_read_info, which parses the header and the chunks
    // ahead of the pixels.
    png_set_user_limits(d->png, PresetUtils::kMaxImageSide, PresetUtils::kMaxImageSide);
    png_set_chunk_malloc_max(d->png, kMaxChunkBytes);
    png_set_chunk_cache_max(d->png, kMaxCachedChunks);
    png_read_info(d->png, d->info);
    d->width = png_get_image_width(d->png, d->info);
    d->height = png_get_image_height(d->png, d->info);
    if (d->width == 0 || d->height == 0 || d->width > png_uint_32(PresetUtils::kMaxImageSide) ||
        d->height > png_uint_32(PresetUtils::kMaxImageSide))
        return false;
    const int bitDepth = png_get_bit_depth(d->png, d->info);
    switch (png_get_color_type(d->png, d->info)) {
    case PNG_COLOR_TYPE_GRAY:
        d->channels = 1;
        if (bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(d->png);
        break;
    case PNG_COLOR_TYPE_RGB:
        d->channels = 4;
        // Appends an opaque alpha after each RGB triple, so 1, 2, 3 becomes 1, 2, 3, 255 and the
        // image needs no three-channel form.
        png_set_filler(d->png, 0xFF, PNG_FILLER_AFTER);
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        d->channels = 4;
        break;
    // Palette images and grey with alpha end here.
    default:
        return false;
    }
    if (bitDepth == 16)
        png_set_scale_16(d->png);
    png_set_interlace_handling(d->png);
    // Applies the transformations requested above to info. The depth and row size queried next
    // then describe the converted rows: 12 bytes for three RGB pixels, not the stored 9.
    png_read_update_info(d->png, d->info);
    // The rows must be exactly what the image buffer holds.
    return png_get_bit_depth(d->png, d->info) == 8 &&
           png_get_rowbytes(d->png, d->info) == png_size_t(d->width) * png_size_t(d->channels);
}

// Needs one pointer per image row, each with room for the row size that readHeader verified. After
// a failure some rows may already be written, so the caller must discard the image.
bool readRows(PngDecoder* d, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(d->png)))
        return false;
    png_read_image(d->png, rows);
    return true;
}

// The encoded bytes, grown in a new[] buffer that the result takes over as it is.
struct PngOutput {
    unsigned char* bytes;
    size_t size;
    size_t capacity;
};

void writeToBuffer(png_structp png, png_bytep data, png_size_t count)
{
    PngOutput* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (count > out->capacity - out->size) {
        size_t capacity = out->capacity ? out->capacity : 4096;
        // Doubles until the new data fits. With 4000 of 4096 bytes used and 5000 to add, 8192
        // leaves only 4192 free, so the capacity becomes 16384.
        while (capacity - out->size < count)
            capacity *= 2;
        // The nothrow form keeps a C++ exception from passing through libpng's C frames. On
        // failure the old buffer stays in out, where translateFromImage frees it.
        unsigned char* grown = new (std::nothrow) unsigned char[capacity];
        if (!grown)
            png_error(png, "out of memory");
        if (out->size)
            std::memcpy(grown, out->bytes, out->size);
        delete[] out->bytes;
        out->bytes = grown;
        out->capacity = capacity;
    }
    std::memcpy(out->bytes + out->size, data, count);
    out->size += count;
}

// Given a null flush function, libpng would install its default, which treats the io pointer as a
// FILE.
void flushNothing(png_structp) {}

bool writeImage(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, int colorType,
                png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool PresetUtils::translateToImage(const qoData& png, qo::Reference<ilVQMemoryImg>& image)
{
    // Emptied before any check, so a refusal cannot leave the caller's previous image in place.
    image.reset();
    if (!png.getDataPtr() || png.getDataSize() == 0)
        return false;

    PngInput input{png.getDataPtr(), size_t(png.getDataSize()), 0};
    PngDecoder decoder{};
    decoder.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    if (!decoder.png)
        return false;
    decoder.info = png_create_info_struct(decoder.png);
    bool decoded = false;
    if (decoder.info) {
        png_set_read_fn(decoder.png, &input, readFromBlob);
        if (readHeader(&decoder)) {
            // Created only once readHeader has bounded the sides. The local reference releases the
            // image if reading the rows fails.
            qo::Reference<ilVQMemoryImg> result(
                new ilVQMemoryImg(ilSize(int(decoder.width), int(decoder.height), 1, decoder.channels), ilUChar,
                                  ilInterleaved));
            if (uint8_t* pixels = result->getData()) {
                const size_t rowBytes = size_t(decoder.width) * size_t(decoder.channels);
                std::vector<png_bytep> rows(decoder.height);
                for (png_uint_32 y = 0; y < decoder.height; ++y)
                    rows[y] = pixels + y * rowBytes;
                if (readRows(&decoder, rows.data())) {
                    image = result;
                    decoded = true;
                }
            }
        }
    }
    // Reached from every outcome once the read struct exists, because the helpers report failure
    // by returning false and do not jump past this frame.
    png_destroy_read_struct(&decoder.png, decoder.info ? &decoder.info : nullptr, nullptr);
    return decoded;
}

bool PresetUtils::translateFromImage(ilVQMemoryImg& image, qo::Reference<qoData>& png, bool flip)
{
    const int width = image.getWidth();
    const int height = image.getHeight();
    const int channels = image.getNumChans();
    if (image.getType() != ilUChar || image.getOrder() != ilInterleaved || (channels != 1 && channels != 4) ||
        width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    uint8_t* pixels = image.getData();
    if (!pixels)
        return false;

    const size_t rowBytes = size_t(width) * size_t(channels);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // Flipping only reorders the row pointers; the pixels stay put. For height 3, output rows 0,
    // 1, 2 come from image rows 2, 1, 0.
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = pixels + size_t(flip ? height - 1 - y : y) * rowBytes;

    PngOutput output{nullptr, 0, 0};
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failQuietly, ignoreWarning);
    if (!writer)
        return false;
    png_infop info = png_create_info_struct(writer);
    bool encoded = false;
    if (info) {
        png_set_write_fn(writer, &output, writeToBuffer, flushNothing);
        encoded = writeImage(writer, info, png_uint_32(width), png_uint_32(height),
                             channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB_ALPHA, rows.data());
    }
    png_destroy_write_struct(&writer, info ? &info : nullptr);
    // A failed write may have left a partly filled buffer that nothing else owns yet. The caller's
    // png reference is still untouched here.
    if (!encoded) {
        delete[] output.bytes;
        return false;
    }
    png = new qoData(output.bytes, static_cast<unsigned long>(output.size), true);
    return true;
}
