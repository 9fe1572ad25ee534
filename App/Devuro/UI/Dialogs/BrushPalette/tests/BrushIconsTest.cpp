// Every icon of the factory library as the palette's buttons show it: the
// brush manager's picture turned into a pixmap, drawn over a white and a dark
// ground, against the icon's PNG read by Qt straight from the library file.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "BrushLibraryFixture.h"
#include "PaintColor.h"
#include "TpQt.h"

namespace {

// The picture over a ground of that colour, in plain RGB.
QImage over(const QImage& picture, const QColor& ground)
{
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(ground);
    QPainter painter(&out);
    painter.drawImage(0, 0, picture);
    painter.end();
    return out;
}

// The first pixel of a and b more than one level apart in a channel; empty
// when there is none.
std::string firstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
                std::abs(qBlue(p) - qBlue(q)) > 1)
                return "at " + std::to_string(x) + ", " + std::to_string(y) + ": " +
                       QColor(p).name().toStdString() + " for " + QColor(q).name().toStdString();
        }
    return {};
}

class BrushIcons : public BrushLibrary
{
protected:
    // The icon's PNG as the library file holds it, read by Qt.
    QImage stored(const std::string& id, bool large) const
    {
        const std::string file = m_root + "/icon.png";
        std::remove(file.c_str());
        shell("sqlite3 '" + factory() + "' \"SELECT writefile('" + file + "', " + (large ? "imgHD" : "img") +
              ") FROM Icons WHERE id = '" + id + "'\"");
        return QImage(QString::fromStdString(file));
    }
};

TEST_F(BrushIcons, EachFactoryIconShowsAsTheLibraryStoresIt)
{
    ASSERT_TRUE(brushes.load(prefs()));
    std::vector<IString> ids, names;
    brushes.getIconIds(ids, names, true);
    ASSERT_GE(ids.size(), 8u) << "the factory library's icons";
    const unsigned cmdId = brushes.getBrushIdAt(0, 0);
    const qo::Reference<BrushPreset> brush = brushes.getPresetById(cmdId);
    ASSERT_TRUE(brush);
    brush->setUseTextureIcon(false);
    for (const IString& id : ids) {
        brush->setIconId(id);
        for (bool large : {false, true}) {
            SCOPED_TRACE(utf8(id) + (large ? " @2x" : ""));
            const QImage reference = stored(utf8(id), large);
            ASSERT_FALSE(reference.isNull()) << "the library file's PNG";
            // The palette's path: the manager's picture, bottom row first,
            // made a pixmap.
            const QImage shown =
                TpQt::asQPixmap(brushes.loadIcon(cmdId, large, true, PaintColor(0, 0, 0, 1))).toImage();
            ASSERT_EQ(shown.size(), reference.size());
            for (const QColor& ground : {QColor(Qt::white), QColor(40, 44, 52)})
                EXPECT_EQ(firstDifference(over(shown, ground), over(reference, ground)), "")
                    << "over " << ground.name().toStdString();
        }
    }
}

} // namespace
