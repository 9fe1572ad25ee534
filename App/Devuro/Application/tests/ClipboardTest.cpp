// The clipboard on the offscreen platform: an asymmetric image goes up upright
// and comes back as it was; text alone is no image; a picture past the canvas
// limits is refused by its header.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <zlib.h>

#include "ShellTestSupport.h"
#include "TpClipboard.h"
#include "ilSmartImage.h"

namespace {

// 3 x 2, rows bottom-up as the engine keeps them: red, green, blue below,
// yellow, cyan, magenta above.  Pixels are 0xAABBGGRR.
const uint32_t kPixels[6] = {0xff0000ff, 0xff00ff00, 0xffff0000, 0xff00ffff, 0xffffff00, 0xffff00ff};

qo::Reference<ilSmartImage> asymmetricImage()
{
    const uint32_t none = 0;
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4, &none)));
    EXPECT_EQ(image->setSubTile3D(0, 0, 0, 3, 2, 1, kPixels, 0, 0, 0, 3, 2, 1, nullptr), ilOKAY);
    return image;
}

// A PNG whose header claims a picture of width x height and holds no pixels:
// the header, an empty data chunk and the end.
QByteArray pngHeader(uint32_t width, uint32_t height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray chunk("IHDR");
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.append(char(value >> shift));
    chunk.append("\x08\x06\x00\x00\x00", 5);
    const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), chunk.size());
    png.append(QByteArray("\x00\x00\x00\x0d", 4)).append(chunk);
    for (int shift = 24; shift >= 0; shift -= 8)
        png.append(char(crc >> shift));
    for (const char* type : {"IDAT", "IEND"}) {
        const uint32_t empty = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
        png.append(QByteArray("\x00\x00\x00\x00", 4)).append(type);
        for (int shift = 24; shift >= 0; shift -= 8)
            png.append(char(empty >> shift));
    }
    return png;
}

TEST(ShellClipboard, CopiedImageIsUprightAndReadsBack)
{
    qo::Reference<ilSmartImage> image = asymmetricImage();
    ASSERT_TRUE(TpClipboard::theOne().copyImgToClipboard(*image, ilSize(3, 2, 1, 4)));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat("image/png"));
    const QImage shown = QImage::fromData(data->data("image/png"), "PNG");
    ASSERT_EQ(shown.size(), QSize(3, 2));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 255, 0)) << "the top row on top";
    EXPECT_EQ(shown.pixel(2, 0), qRgb(255, 0, 255));
    EXPECT_EQ(shown.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(2, 1), qRgb(0, 0, 255)) << "not mirrored";

    EXPECT_TRUE(TpClipboard::theOne().hasImage());
    qo::Reference<ilVQMemoryImg> back = TpClipboard::theOne().getImage();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->getWidth(), 3);
    ASSERT_EQ(back->getHeight(), 2);
    EXPECT_EQ(std::vector<uint32_t>(reinterpret_cast<uint32_t*>(back->getData()),
                                    reinterpret_cast<uint32_t*>(back->getData()) + 6),
              std::vector<uint32_t>(kPixels, kPixels + 6));
}

TEST(ShellClipboard, TextAloneIsNoImage)
{
    QGuiApplication::clipboard()->setText("just words");
    EXPECT_FALSE(TpClipboard::theOne().hasImage());
    EXPECT_FALSE(TpClipboard::theOne().getImage());
}

TEST(ShellClipboard, PicturesPastTheCanvasLimitsAreRefusedByTheirHeader)
{
    LogCapture log;
    const struct { const char* name; uint32_t width, height; } cases[] = {
        {"100000 a side", 100000, 100000},
        {"a side past 30000", 30001, 10},
        {"too many pixels", 20000, 20000},
    };
    for (const auto& c : cases) {
        QMimeData* data = new QMimeData();
        data->setData("image/png", pngHeader(c.width, c.height));
        QGuiApplication::clipboard()->setMimeData(data);
        log.lines.clear();
        EXPECT_FALSE(TpClipboard::theOne().getImage()) << c.name;
        EXPECT_EQ(log.count("refused: its size is " + std::to_string(c.width) + "x" + std::to_string(c.height)), 1)
            << c.name;
    }
}

} // namespace
