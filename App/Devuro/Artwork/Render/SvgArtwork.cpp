/*
 * Checks a folder of SVG drawings against the manifest entries and paints single drawings into
 * images. Both jobs get a drawing's path from sourceOf(), so they agree on where it lies.
 * checkSet() gathers all its findings in a list, while render() stops at the first problem, sets
 * error and returns a null image. render() looks at the source text and the view box before it
 * paints, and then holds the painted pixels against the entry's shape.
 */
#include "SvgArtwork.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>

namespace SvgArtwork {

namespace {

QString trunkOf(const QString& name)
{
    const int dot = name.lastIndexOf('.');
    return dot <= 0 ? name : name.left(dot);
}

// What the source may not hold: pictures come from paths, and text only in
// the fonts every installation has.
QString forbiddenIn(const QByteArray& source)
{
    if (source.contains("<image"))
        return "an embedded bitmap";
    // Matches the attribute and the style form alike: font-family="DejaVu Sans" and font-family:
    // DejaVu Sans; both capture DejaVu Sans.
    static const QRegularExpression font("font-family\\s*[:=]\\s*[\"']?\\s*([^;\"']*)");
    for (auto it = font.globalMatch(QString::fromUtf8(source)); it.hasNext();) {
        const QString family = it.next().captured(1).trimmed();
        if (!family.startsWith("DejaVu"))
            return QString("the font \"%1\"").arg(family);
    }
    return QString();
}

// Whether any point of the pixel's square, grown by a quarter pixel for the
// edge's smoothing, lies in the shape (in points, y up).
bool touchesShape(const ArtworkManifest::Entry& e, int x, int y, int heightPixels, int scale)
{
    constexpr int kSteps = 6;
    for (int j = 0; j <= kSteps; ++j) {
        for (int i = 0; i <= kSteps; ++i) {
            // Seven steps each way run from -0.25 to 1.25 in quarters of a pixel, 49 samples in
            // all.
            const double px = x - 0.25 + 1.5 * i / kSteps, py = y - 0.25 + 1.5 * j / kSteps;
            // Pixel rows run downward and shapes upward, so y is flipped before it is scaled to
            // points.
            if (ArtworkManifest::inShape(e, px / scale, (heightPixels - py) / scale))
                return true;
        }
    }
    return false;
}

} // namespace

QString sourceOf(const QString& svgFolder, const ArtworkManifest::Entry& e)
{
    return QDir(svgFolder).filePath(e.area + "/" + trunkOf(e.name) + ".svg");
}

QStringList checkSet(const QString& svgFolder, const QVector<ArtworkManifest::Entry>& entries)
{
    QStringList problems;
    // Names are compared without their area, because the areas share one output folder and equal
    // names would overwrite each other there.
    QSet<QString> named, sources;
    for (const ArtworkManifest::Entry& e : entries) {
        if (named.contains(e.name))
            problems << QString("%1 is named twice").arg(e.name);
        named.insert(e.name);
        // Both sides are cleaned the same way, since the set compares paths as plain text.
        const QString source = QDir::cleanPath(sourceOf(svgFolder, e));
        sources.insert(source);
        if (!QFileInfo::exists(source))
            problems << QString("%1 has no drawing: %2 is missing").arg(e.name, source);
    }
    // Needs the complete set of sources, so it runs after the loop over the entries.
    for (QDirIterator it(svgFolder, {"*.svg"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString source = QDir::cleanPath(it.next());
        if (!sources.contains(source))
            problems << QString("%1 draws an image no manifest line names").arg(source);
    }
    return problems;
}

QImage render(const QString& svgFolder, const ArtworkManifest::Entry& e, int scale, QString& error)
{
    const QString path = sourceOf(svgFolder, e);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QString("cannot read %1").arg(path);
        return QImage();
    }
    const QByteArray source = file.readAll();
    const QString forbidden = forbiddenIn(source);
    if (!forbidden.isEmpty()) {
        error = QString("%1 holds %2").arg(path, forbidden);
        return QImage();
    }
    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        error = QString("%1 is not an SVG drawing").arg(path);
        return QImage();
    }
    // One unit of the drawing must be one point of the manifest; otherwise the picture would be
    // stretched to fit and its shape measured wrongly. A 44 by 44 entry needs the box 0 0 44 44
    // and fills 88 by 88 pixels at scale 2.
    if (renderer.viewBoxF() != QRectF(0, 0, e.width, e.height)) {
        const QRectF box = renderer.viewBoxF();
        error = QString("%1 has the view box %2 %3 %4 %5, not 0 0 %6 %7")
                    .arg(path)
                    .arg(box.x())
                    .arg(box.y())
                    .arg(box.width())
                    .arg(box.height())
                    .arg(e.width)
                    .arg(e.height);
        return QImage();
    }
    QImage image(e.width * scale, e.height * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and any left over would count as paint below.
    image.fill(Qt::transparent);
    {
        // The scope ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, image.width(), image.height()));
    }
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Fully transparent pixels may lie anywhere, and testing alpha first spares them the
            // sampling.
            if (qAlpha(row[x]) != 0 && !touchesShape(e, x, y, image.height(), scale)) {
                error = QString("%1 paints outside its shape at pixel %2, %3 of the %4x form")
                            .arg(path)
                            .arg(x)
                            .arg(y)
                            .arg(scale);
                return QImage();
            }
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace SvgArtwork
