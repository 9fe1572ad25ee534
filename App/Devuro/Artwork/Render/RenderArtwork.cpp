// Renders the drawn artwork into the resource folder, each image in its
// plain and its "@2x" form, after checking that the SVG set and the
// manifests match one for one:
//
//   devuro_render_artwork <svg folder> <resource folder> <manifest>...

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

#include "ArtworkManifest.h"
#include "SvgArtwork.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: devuro_render_artwork <svg folder> <resource folder> <manifest>...\n");
        return 2;
    }
    const QString svgFolder = QString::fromLocal8Bit(argv[1]), folder = QString::fromLocal8Bit(argv[2]);
    QVector<ArtworkManifest::Entry> entries;
    for (int i = 3; i < argc; ++i) {
        QString error;
        if (!ArtworkManifest::read(QString::fromLocal8Bit(argv[i]), entries, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    const QStringList problems = SvgArtwork::checkSet(svgFolder, entries);
    for (const QString& problem : problems)
        std::fprintf(stderr, "devuro_render_artwork: %s\n", qPrintable(problem));
    if (!problems.isEmpty())
        return 1;
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "devuro_render_artwork: cannot make %s\n", argv[2]);
        return 1;
    }
    for (const ArtworkManifest::Entry& e : entries) {
        for (int scale : {1, 2}) {
            QString error;
            const QImage image = SvgArtwork::render(svgFolder, e, scale, error);
            const QString file = QDir(folder).filePath(ArtworkManifest::variant(e.name, scale));
            if (image.isNull() || !image.save(file, "PNG")) {
                std::fprintf(stderr, "devuro_render_artwork: %s\n",
                             qPrintable(image.isNull() ? error : "cannot write " + file));
                return 1;
            }
        }
    }
    return 0;
}
