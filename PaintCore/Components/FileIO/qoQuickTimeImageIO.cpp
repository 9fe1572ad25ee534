#include "qoQuickTimeImageIO.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include "ilPixelRuns.h"
#include "qoPathText.h"

namespace {

using Bytes = std::vector<unsigned char>;

bool readWholeFile(const qoString::IString& path, Bytes& bytes)
{
    std::ifstream in(qoOS::toUTF8(path), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool startsWith(const Bytes& bytes, const char* magic, size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// A blank image of the given size, or null when its memory cannot be had.
qo::Reference<ilVQMemoryImg> makeImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    if (!image->getData())
        return nullptr;
    return image;
}

// Start of file row y in a bottom-up image.
unsigned char* fileRow(ilVQMemoryImg* image, int y)
{
    const int width = image->getWidth();
    return image->getData() + size_t(image->getHeight() - 1 - y) * size_t(width) * 4;
}

qo::Reference<ilVQMemoryImg> readPNG(const Bytes& bytes)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return nullptr;
    // Channels of 16 bits are not narrowed; such files are refused.
    if (png.format & PNG_FORMAT_FLAG_LINEAR) {
        png_image_free(&png);
        return nullptr;
    }
    png.format = PNG_FORMAT_RGBA;
    qo::Reference<ilVQMemoryImg> image = makeImage(int(png.width), int(png.height));
    if (!image) {
        png_image_free(&png);
        return nullptr;
    }
    // A negative stride stores the first file row last: bottom-up.
    const png_int_32 stride = -png_int_32(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_finish_read(&png, nullptr, image->getData(), stride, nullptr)) {
        png_image_free(&png);
        return nullptr;
    }
    return image;
}

struct JPEGError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JPEGError*>(info->err)->jump, 1);
}

// Warnings about damaged data are not printed; the decoder carries on.
void jpegQuiet(j_common_ptr)
{
}

// Colour of one decoded sample of 4 channels; Adobe files store CMYK inverted.
void cmykToRGB(const unsigned char* cmyk, bool inverted, unsigned char* rgb)
{
    const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int i = 0; i < 3; ++i) {
        const unsigned c = inverted ? cmyk[i] : 255u - cmyk[i];
        rgb[i] = static_cast<unsigned char>((c * k + 127) / 255);
    }
}

// Fills image, whose size the header gave, from the decoder; false when the
// data is unusable.  Kept free of objects with destructors because the
// decoder's errors leave through longjmp.
bool decodeJPEGRows(jpeg_decompress_struct* info, JPEGError* error, ilVQMemoryImg* image, unsigned char* row)
{
    if (setjmp(error->jump))
        return false;
    jpeg_start_decompress(info);
    const int width = int(info->output_width);
    const int channels = info->output_components;
    const bool inverted = info->saw_Adobe_marker;
    while (info->output_scanline < info->output_height) {
        const int y = int(info->output_scanline);
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(info, rows, 1) != 1)
            return false;
        unsigned char* out = fileRow(image, y);
        for (int x = 0; x < width; ++x, out += 4) {
            const unsigned char* in = row + size_t(x) * size_t(channels);
            if (channels == 4)
                cmykToRGB(in, inverted, out);
            else
                std::memcpy(out, in, 3);
            out[3] = 255;
        }
    }
    jpeg_finish_decompress(info);
    return true;
}

// Reads the header and sets the decoder's output: RGB, or CMYK for files of
// four channels, which the decoder cannot turn into RGB itself.
bool readJPEGHeader(jpeg_decompress_struct* info, JPEGError* error, const Bytes& bytes)
{
    if (setjmp(error->jump))
        return false;
    jpeg_mem_src(info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    const bool fourChannels = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = fourChannels ? JCS_CMYK : JCS_RGB;
    jpeg_calc_output_dimensions(info);
    return true;
}

qo::Reference<ilVQMemoryImg> readJPEG(const Bytes& bytes)
{
    jpeg_decompress_struct info;
    JPEGError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.output_message = jpegQuiet;
    jpeg_create_decompress(&info);

    qo::Reference<ilVQMemoryImg> image;
    if (readJPEGHeader(&info, &error, bytes))
        image = makeImage(int(info.output_width), int(info.output_height));
    if (image) {
        std::vector<unsigned char> row(size_t(info.output_width) * size_t(info.output_components));
        if (!decodeJPEGRows(&info, &error, image.get(), row.data()))
            image = nullptr;
    }
    jpeg_destroy_decompress(&info);
    return image;
}

struct GIFSource {
    const Bytes* bytes;
    size_t offset;
};

int readGIFBytes(GifFileType* gif, GifByteType* buffer, int count)
{
    GIFSource* source = static_cast<GIFSource*>(gif->UserData);
    const size_t left = source->bytes->size() - source->offset;
    const size_t n = count < 0 ? 0 : std::min(left, size_t(count));
    std::memcpy(buffer, source->bytes->data() + source->offset, n);
    source->offset += n;
    return int(n);
}

// The first frame on the logical screen; what the frame leaves uncovered and
// its transparent colour are transparent.
qo::Reference<ilVQMemoryImg> decodeFirstGIFFrame(GifFileType* gif)
{
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1)
        return nullptr;
    const SavedImage& frame = gif->SavedImages[0];
    const ColorMapObject* colours = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    if (!colours || !frame.RasterBits)
        return nullptr;
    int transparent = NO_TRANSPARENT_COLOR;
    GraphicsControlBlock control;
    if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK)
        transparent = control.TransparentColor;

    qo::Reference<ilVQMemoryImg> image = makeImage(gif->SWidth, gif->SHeight);
    if (!image)
        return nullptr;
    const GifImageDesc& desc = frame.ImageDesc;
    for (int fy = 0; fy < desc.Height; ++fy) {
        const int y = desc.Top + fy;
        if (y < 0 || y >= gif->SHeight)
            continue;
        unsigned char* row = fileRow(image.get(), y);
        const GifByteType* indices = frame.RasterBits + size_t(fy) * size_t(desc.Width);
        for (int fx = 0; fx < desc.Width; ++fx) {
            const int x = desc.Left + fx;
            const int index = indices[fx];
            if (x < 0 || x >= gif->SWidth || index == transparent || index >= colours->ColorCount)
                continue;
            const GifColorType& c = colours->Colors[index];
            unsigned char* out = row + size_t(x) * 4;
            out[0] = c.Red;
            out[1] = c.Green;
            out[2] = c.Blue;
            out[3] = 255;
        }
    }
    return image;
}

qo::Reference<ilVQMemoryImg> readGIF(const Bytes& bytes)
{
    GIFSource source{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readGIFBytes, &error);
    if (!gif)
        return nullptr;
    qo::Reference<ilVQMemoryImg> image = decodeFirstGIFFrame(gif);
    DGifCloseFile(gif, &error);
    return image;
}

} // namespace

qo::Reference<ilVQMemoryImg> qoQuickTimeImageIO::toIlVQMemoryImg(const qoString::IString& path)
{
    Bytes bytes;
    if (!readWholeFile(path, bytes))
        return nullptr;

    qo::Reference<ilVQMemoryImg> image;
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n", 8))
        image = readPNG(bytes);
    else if (startsWith(bytes, "\xff\xd8\xff", 3))
        image = readJPEG(bytes);
    else if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6))
        image = readGIF(bytes);
    if (!image)
        return nullptr;

    // The codecs give unpremultiplied colour; the image store's pixels carry
    // colour premultiplied by alpha.
    const int width = image->getWidth();
    for (int y = 0; y < image->getHeight(); ++y)
        PreMultiplyPixels(reinterpret_cast<unsigned*>(fileRow(image.get(), y)), width);
    return image;
}
