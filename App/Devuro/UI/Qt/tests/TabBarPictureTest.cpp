#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include "TpQTabBar.h"
#include "TpQt.h"
#include "qoMacResourceManager.h"

namespace {

// A placeholder image of the resources at the application's density.
QPixmap artwork(const char* trunk)
{
    const bool dense = qApp->devicePixelRatio() > 1;
    QPixmap pixmap(QStringLiteral(DEVURO_PLACEHOLDERS "/%1%2.png").arg(trunk, dense ? "@2x" : ""));
    pixmap.setDevicePixelRatio(dense ? 2 : 1);
    return pixmap;
}

bool hasColour(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// The two-tab bar with the left tab current, against a picture composed from
// the placeholder artwork: the right tab's own image from 6 points left of
// it, then the pressed left image across both tabs; the texts in their
// colours in their halves.  Runs at scale 1 and at 2.
TEST(TabBarPictureTest, TheCurrentTabIsDrawnAcrossTheBarAtEitherScale)
{
    qoResourceManager::install(nullptr);
    auto* platform = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    ASSERT_NE(platform, nullptr);
    platform->setResourceFolder(TpQt::asIString(QStringLiteral(DEVURO_PLACEHOLDERS)));
    const QPixmap right = artwork("BrushProperty_tabR");
    const QPixmap pressed = artwork("BrushProperty_tabL_pressed");
    ASSERT_FALSE(right.isNull());
    ASSERT_FALSE(pressed.isNull());

    TpQTabBar bar;
    bar.addTab("Brush");
    bar.addTab("Detail");
    bar.setCurrentIndex(0);
    bar.resize(bar.sizeHint());
    bar.show(); // lays the tabs out at that size
    ASSERT_EQ(bar.tabRect(0), QRect(0, 0, 155, 31));
    ASSERT_EQ(bar.tabRect(1), QRect(155, 0, 155, 31));

    const int ratio = int(qApp->devicePixelRatio());
    const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shot.size(), QSize(310, 31) * ratio);

    QImage reference(shot.size(), QImage::Format_ARGB32);
    reference.setDevicePixelRatio(ratio);
    reference.fill(Qt::transparent);
    {
        QPainter painter(&reference);
        painter.drawPixmap(QPoint(155 - 6, 0), right);
        painter.drawPixmap(QPoint(0, 0), pressed);
    }
    // The images cover x 0 to 303; the text sits in the middle rows.
    const int textTop = 7 * ratio, textBottom = 24 * ratio;
    for (int y = 0; y < shot.height(); ++y) {
        if (y >= textTop && y < textBottom)
            continue;
        for (int x = 0; x < 304 * ratio; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            ASSERT_EQ(shot.pixel(x, y), reference.pixel(x, y));
        }
    }
    const QRect currentText(40 * ratio, textTop, 75 * ratio, textBottom - textTop);
    const QRect otherText(195 * ratio, textTop, 75 * ratio, textBottom - textTop);
    EXPECT_TRUE(hasColour(shot, currentText, QColor("#2b2d30")));
    EXPECT_FALSE(hasColour(shot, currentText, QColor("#6b6171")));
    EXPECT_TRUE(hasColour(shot, otherText, QColor("#6b6171")));
    EXPECT_FALSE(hasColour(shot, otherText, QColor("#2b2d30")));
}

} // namespace
