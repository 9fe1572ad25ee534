// JPEG through libjpeg: RGB and grey decoded to RGB by the library; CMYK and
// YCCK converted here, with the inverted values that the APP14 marker
// declares.  A file that ends before its data, and one with more scans than
// any real encoder writes, fail, so that a small damaged file cannot make the
// decoder work through a huge picture.  libjpeg leaves through longjmp on
// errors, so the functions that call it hold no objects with destructors.
#include "qoImageCodec.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace qoImageCodec {

namespace {

constexpr long kMemoryLimit = 640L << 20;
constexpr int kScanLimit = 100;

struct JPEGError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JPEGError*>(info->err)->jump, 1); }

// Warnings about damaged data are not printed, and the decoder carries on,
// except at the end of the data.
void jpegMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        jpegFail(info);
}

void jpegScans(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kScanLimit)
        jpegFail(info);
}

void jpegQuiet(j_common_ptr) {}

// One decoded 4-channel sample to RGB; inverted files store 255 - value.
void cmykToRGB(const unsigned char* cmyk, bool inverted, unsigned char* rgb)
{
    const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int i = 0; i < 3; ++i) {
        const unsigned c = inverted ? cmyk[i] : 255u - cmyk[i];
        rgb[i] = static_cast<unsigned char>((c * k + 127) / 255);
    }
}

// Reads the header and sets the output: RGB, or CMYK for files of four
// channels, which the library cannot turn into RGB itself.
bool readHeader(jpeg_decompress_struct* info, JPEGError* error, const Bytes* bytes)
{
    if (setjmp(error->jump))
        return false;
    jpeg_mem_src(info, bytes->data(), static_cast<unsigned long>(bytes->size()));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    const bool fourChannels = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = fourChannels ? JCS_CMYK : JCS_RGB;
    jpeg_calc_output_dimensions(info);
    return isValidSize(info->output_width, info->output_height);
}

bool decodeRows(jpeg_decompress_struct* info, JPEGError* error, Decoded* out, unsigned char* row)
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
        unsigned char* pixel = out->fileRow(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            const unsigned char* in = row + size_t(x) * size_t(channels);
            if (channels == 4)
                cmykToRGB(in, inverted, pixel);
            else
                std::memcpy(pixel, in, 3);
            pixel[3] = 255;
        }
    }
    jpeg_finish_decompress(info);
    return true;
}

struct Reader {
    jpeg_decompress_struct info;
    JPEGError error;
    jpeg_progress_mgr progress;

    Reader()
    {
        info.err = jpeg_std_error(&error.manager);
        error.manager.error_exit = jpegFail;
        error.manager.emit_message = jpegMessage;
        error.manager.output_message = jpegQuiet;
        jpeg_create_decompress(&info);
        info.mem->max_memory_to_use = kMemoryLimit;
        progress.progress_monitor = jpegScans;
        info.progress = &progress;
    }
    ~Reader() { jpeg_destroy_decompress(&info); }
};

// Pixels per inch from the JFIF density, 0 when it states none.
double densityToDPI(unsigned density, int unit)
{
    if (unit == 1)
        return density;
    if (unit == 2)
        return density * 2.54;
    return 0;
}


bool writeRows(jpeg_compress_struct* info, JPEGError* error, RowSource* source, unsigned char* row, FILE* out,
               int quality)
{
    if (setjmp(error->jump))
        return false;
    jpeg_stdio_dest(info, out);
    info->image_width = JDIMENSION(source->width());
    info->image_height = JDIMENSION(source->height());
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    const int width = source->width();
    for (int y = 0; y < source->height(); ++y) {
        // Premultiplied colour plus white where the pixel lets it through.
        const unsigned char* in = source->storedRow(y);
        for (int x = 0; x < width; ++x) {
            const unsigned white = 255u - in[4 * x + 3];
            for (int c = 0; c < 3; ++c) {
                const unsigned v = in[4 * x + c] + white;
                row[3 * x + c] = static_cast<unsigned char>(v > 255 ? 255 : v);
            }
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(info, rows, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

} // namespace

bool decodeJPEG(const Bytes& file, Decoded& out)
{
    if (sniff(file.data(), file.size()) != Format::kJPEG)
        return false;
    Reader reader;
    if (!readHeader(&reader.info, &reader.error, &file))
        return false;
    if (!out.allocate(int(reader.info.output_width), int(reader.info.output_height)))
        return false;
    out.straightAlpha = false;
    out.opaque = true;
    if (reader.info.saw_JFIF_marker) {
        out.xResolution = densityToDPI(reader.info.X_density, reader.info.density_unit);
        out.yResolution = densityToDPI(reader.info.Y_density, reader.info.density_unit);
    }
    std::vector<unsigned char> row(size_t(reader.info.output_width) * size_t(reader.info.output_components));
    if (!decodeRows(&reader.info, &reader.error, &out, row.data())) {
        out.image = nullptr;
        return false;
    }
    return true;
}

bool sizeJPEG(const Bytes& file, int& width, int& height)
{
    if (sniff(file.data(), file.size()) != Format::kJPEG)
        return false;
    Reader reader;
    if (!readHeader(&reader.info, &reader.error, &file))
        return false;
    width = int(reader.info.output_width);
    height = int(reader.info.output_height);
    return true;
}

bool encodeJPEG(FILE* out, RowSource& source, int quality)
{
    jpeg_compress_struct info;
    JPEGError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.output_message = jpegQuiet;
    jpeg_create_compress(&info);
    std::vector<unsigned char> row(size_t(source.width()) * 3);
    const bool ok = writeRows(&info, &error, &source, row.data(), out, quality);
    jpeg_destroy_compress(&info);
    return ok;
}

} // namespace qoImageCodec
