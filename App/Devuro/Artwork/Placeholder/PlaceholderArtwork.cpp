// Writes the placeholder images that manifests name, each in its plain and
// its "@2x" form, into a folder of their own, for the tests that tell images
// apart by their colours:
//
//   devuro_placeholder_artwork <folder> <manifest>...
//
// Every file gets colours of its own, taken from its file name: a corner
// colour in its four corner cells (one point square without insets) and a
// body whose colour steps with every pixel across and up, so that a test can
// tell which image was drawn where, whether a corner kept its size, and
// where a tiling started.  All pixels of the shape are opaque.  A pad has its
// button in the corner colour, its inner disc in the body's colours and the
// rest of its ring in a ring colour.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

#include "ArtworkManifest.h"
#include "PlaceholderColours.h"

namespace {

using ArtworkManifest::Entry;

bool write(const QString& folder, const Entry& e, int scale)
{
    const QString file = ArtworkManifest::variant(e.name, scale);
    const int w = e.width * scale, h = e.height * scale;
    QImage image(w, h, QImage::Format_RGBA8888);
    const QColor corner = PlaceholderColours::corner(file), ring = PlaceholderColours::ring(file);
    const int l = e.left * scale, r = e.right * scale, t = e.top * scale, b = e.bottom * scale;
    const ArtworkManifest::Pad& p = e.pad;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixel centres against the shape, in points; PNG rows run downward.
            const double px = (x + 0.5) / scale, py = (h - y - 0.5) / scale;
            const auto within = [&](int cx, int cy, int radius) {
                return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= double(radius) * radius;
            };
            if (!ArtworkManifest::inShape(e, px, py))
                image.setPixelColor(x, y, Qt::transparent);
            else if (e.isPad)
                image.setPixelColor(x, y,
                                    within(p.bx, p.by, p.button)  ? corner
                                    : within(p.cx, p.cy, p.disc) ? PlaceholderColours::bodyAt(file, x, y)
                                                                  : ring);
            else
                image.setPixelColor(x, y, (x < l || x >= w - r) && (y < t || y >= h - b) ? corner : PlaceholderColours::bodyAt(file, x, y));
        }
    }
    return image.save(QDir(folder).filePath(file), "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: devuro_placeholder_artwork <folder> <manifest>...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "devuro_placeholder_artwork: cannot make %s\n", argv[1]);
        return 1;
    }
    QVector<Entry> entries;
    for (int i = 2; i < argc; ++i) {
        QString error;
        if (!ArtworkManifest::read(QString::fromLocal8Bit(argv[i]), entries, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    for (const Entry& e : entries) {
        for (int scale : {1, 2}) {
            if (!write(folder, e, scale)) {
                std::fprintf(stderr, "devuro_placeholder_artwork: cannot write %s\n",
                             qPrintable(ArtworkManifest::variant(e.name, scale)));
                return 1;
            }
        }
    }
    return 0;
}
