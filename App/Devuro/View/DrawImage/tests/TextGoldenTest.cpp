#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <QImage>

#include "LayerTextObj.h"
#include "TpDrawImage.h"

namespace {

// The image as it shows on screen: its last memory row on top.
QImage onScreen(TpDrawImage& image)
{
    const QImage rows(image.getData(), image.getWidth(), image.getHeight(), image.getWidth() * 4,
                      QImage::Format_RGBA8888_Premultiplied);
    return rows.mirrored(false, true);
}

// Regression guards made by the program on this platform and looked at once:
// a value box and a two-line text layer.  Fonts differ a little between
// installations, so the images are compared on their size and their mean
// difference.  DEVURO_WRITE_GOLDEN=1 writes them anew.
TEST(TextGolden, TextLooksAsItDidWhenTheGuardsWereMade)
{
    qo::Reference<TpDrawImage> box = TpDrawImage::updateTextOverlayImage(nullptr, qoString::IString(L"Size 42"), 1.0f);
    const char* strings[] = {"Text", "\n", "layer"};
    TxtStyle styles[3];
    for (TxtStyle& style : styles)
        style.size = 24;
    styles[2].bold = 1;
    const qo::Reference<LayerTextObj> text(new LayerTextObj(strings, styles, 3, 1, 1, 0, LayerTextObj::Point(0, 0)));
    float width = 0, height = 0;
    qo::Reference<TpDrawImage> layer;
    TpDrawImage::GetTextSize(text.get(), width, height, &layer, nullptr);
    ASSERT_TRUE(box && layer);

    struct Case
    {
        const char* file;
        QImage image;
    };
    const Case cases[] = {{"ValueBox.png", onScreen(*box)}, {"TextLayer.png", onScreen(*layer)}};
    for (const Case& c : cases) {
        const QString path = QString(VIEW_DRAW_IMAGE_DATA) + "/" + c.file;
        if (std::getenv("DEVURO_WRITE_GOLDEN")) {
            ASSERT_TRUE(c.image.save(path, "PNG")) << c.file;
            continue;
        }
        const QImage golden = QImage(path).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        ASSERT_FALSE(golden.isNull()) << c.file;
        ASSERT_EQ(golden.size(), c.image.size()) << c.file;
        double difference = 0;
        for (int y = 0; y < golden.height(); ++y) {
            const uchar* a = golden.constScanLine(y);
            const uchar* b = c.image.constScanLine(y);
            for (int i = 0; i < golden.width() * 4; ++i)
                difference += std::abs(int(a[i]) - int(b[i]));
        }
        EXPECT_LE(difference / (golden.width() * golden.height() * 4.0), 4.0) << c.file;
    }
}

} // namespace
