/*
 * Holds what the single format codecs share: the size limits, recognition by leading bytes,
 * loading a file into memory, and the image buffer with its alpha conversions. A decoder calls
 * allocate, which applies the limits, and then fills rows through fileRow. An encoder pulls rows
 * from a RowSource, which scans the alpha once when it is built. Both count rows from the top
 * while the buffer stores the bottom row first, so the flip is done here.
 */
#include "qoImageCodec.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qoImageCodec {

bool isValidSize(long long width, long long height)
{
    // The side limits are tested first, which keeps the product small enough for long long. 8192 x
    // 8192 is exactly the pixel limit and passes; 30000 x 30000 passes both sides but fails on the
    // product.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

Format sniff(const unsigned char* b, size_t n)
{
    const auto is = [&](const char* magic, size_t length) { return n >= length && std::memcmp(b, magic, length) == 0; };
    if (is("\x89PNG\r\n\x1a\n", 8))
        return Format::kPNG;
    if (is("\xff\xd8\xff", 3))
        return Format::kJPEG;
    if (is("GIF87a", 6) || is("GIF89a", 6))
        return Format::kGIF;
    if (is("BM", 2))
        return Format::kBMP;
    if (is("II*\0", 4) || is("MM\0*", 4))
        return Format::kTIFF;
    return Format::kUnknown;
}

bool readFile(const char* path, Bytes& bytes)
{
    bytes.clear();
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the S_ISREG test then
    // turns the pipe away.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd == -1)
        return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        bytes.resize(size_t(info.st_size));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            // A read of 0 bytes means the file became shorter than fstat said, which counts as
            // failure. An empty file skips the loop and succeeds with no bytes.
            ok = n > 0;
            if (ok)
                done += size_t(n);
        }
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

bool Decoded::allocate(int width, int height)
{
    if (!isValidSize(width, height))
        return false;
    image = new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved);
    if (!image->getData()) {
        image = nullptr;
        return false;
    }
    return true;
}

unsigned char* Decoded::fileRow(int y) const
{
    const size_t width = size_t(image->getWidth());
    // In an image 3 rows high, row 0 of the picture is stored row 2.
    return image->getData() + size_t(image->getHeight() - 1 - y) * width * 4;
}

RowSource::RowSource(ilVQMemoryImg* image)
    : m_pixels(image->getData()),
      m_width(image->getWidth()),
      m_height(image->getHeight()),
      m_opaque(true),
      m_row(size_t(m_width) * 4)
{
    const size_t count = size_t(m_width) * size_t(m_height);
    for (size_t i = 0; i < count && m_opaque; ++i)
        m_opaque = m_pixels[4 * i + 3] == 255;
}

const unsigned char* RowSource::storedRow(int y) const
{
    return m_pixels + size_t(m_height - 1 - y) * size_t(m_width) * 4;
}

void premultiply(ilVQMemoryImg& image)
{
    unsigned char* p = image.getData();
    const size_t count = size_t(image.getWidth()) * size_t(image.getHeight());
    for (size_t i = 0; i < count; ++i, p += 4) {
        const unsigned a = p[3];
        if (a == 255)
            continue;
        // Alpha 128 turns 200 into (25600 + 127) / 255 = 100; alpha 0 turns any colour into 0.
        for (int c = 0; c < 3; ++c)
            p[c] = static_cast<unsigned char>((p[c] * a + 127) / 255);
    }
}

const unsigned char* RowSource::straightRow(int y)
{
    const unsigned char* in = storedRow(y);
    unsigned char* out = m_row.data();
    for (int x = 0; x < m_width; ++x, in += 4, out += 4) {
        const unsigned a = in[3];
        if (a == 255 || a == 0) {
            std::memcpy(out, in, 4);
            if (a == 0)
                out[0] = out[1] = out[2] = 0;
            continue;
        }
        // Rounded: the inverse of premultiply for every level it makes.
        for (int c = 0; c < 3; ++c) {
            // Level 100 at alpha 128 gives (25500 + 64) / 128 = 199, which premultiplies to 100
            // again. A stored colour above its alpha would exceed 255, hence the clamp.
            const unsigned v = (in[c] * 255u + a / 2) / a;
            out[c] = static_cast<unsigned char>(v > 255 ? 255 : v);
        }
        out[3] = static_cast<unsigned char>(a);
    }
    return m_row.data();
}

} // namespace qoImageCodec
