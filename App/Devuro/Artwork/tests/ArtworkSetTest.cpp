/*
 * Checks the drawn images in two ways. The ArtworkSet tests read the finished PNG files and hold
 * them against the manifest entries: present, of the right size, not placeholders, and even across
 * a nine-slice's middle bands. The ArtworkRenderer tests run the renderer as a process of its own
 * over a small set written to a temporary folder, and judge it by its exit code, its error output
 * and the files it leaves. The folders and the renderer's path come in as macros from the build.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "ArtworkManifest.h"
#include "PlaceholderColours.h"

namespace {

using ArtworkManifest::Entry;

// One vector is handed to the reader for one manifest after another. A manifest that cannot be
// read marks the test as failed but does not stop the loop, so the failures of several manifests
// show in one run.
QVector<Entry> manifestEntries()
{
    QVector<Entry> entries;
    const QDir folder(ARTWORK_SOURCES);
    for (const QString& manifest : folder.entryList({"*.artwork"}, QDir::Files)) {
        QString error;
        EXPECT_TRUE(ArtworkManifest::read(folder.filePath(manifest), entries, error)) << error.toStdString();
    }
    return entries;
}

// Whether an opaque pixel of the image is its placeholder's: the corner
// colour, or the body's colour at that pixel.
bool holdsPlaceholderColours(const QImage& image, const QString& file)
{
    // Converted so that a scan line can be read as an array of QRgb, whatever format the PNG was
    // loaded in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb corner = PlaceholderColours::corner(file).rgb();
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        // Partly transparent pixels are passed over, and one opaque match settles the answer. The
        // body colour is asked for at each pixel because it depends on the position, while the
        // corner colour is one for the whole file.
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) == 255 && (row[x] == corner || row[x] == PlaceholderColours::bodyAt(file, x, y).rgb()))
                return true;
    }
    return false;
}

// Whether two pixels look the same: within 2 in every channel.
bool alike(QRgb a, QRgb b)
{
    // 100 and 102 in a channel are alike, 100 and 103 are not. Likeness does not carry along a
    // chain (100, 102, 104), so callers compare with one fixed pixel and not with the neighbour;
    // otherwise a slow gradient would pass.
    return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 && qAbs(qBlue(a) - qBlue(b)) <= 2 &&
           qAbs(qAlpha(a) - qAlpha(b)) <= 2;
}

TEST(ArtworkSet, EveryManifestImageIsRenderedAtItsSizeInBothForms)
{
    const QVector<Entry> entries = manifestEntries();
    // Without an entry the loops below would check nothing and the test would pass.
    ASSERT_FALSE(entries.isEmpty());
    for (const Entry& e : entries) {
        for (int scale : {1, 2}) {
            const QString file = ArtworkManifest::variant(e.name, scale);
            const QImage image(QDir(DEVURO_RESOURCES_FOLDER).filePath(file));
            // A missing image ends the test here, since its size would mean nothing; a wrong size
            // is only noted and the loop goes on.
            ASSERT_FALSE(image.isNull()) << file.toStdString() << " is not in the resource folder";
            // The entry's size is in points: 20 by 20 asks for 20 by 20 pixels at scale 1 and 40
            // by 40 at scale 2.
            EXPECT_EQ(image.size(), QSize(e.width * scale, e.height * scale)) << file.toStdString();
        }
    }
}

// Every image of the resource folder, the program's and the install's, is
// drawn: none holds its placeholder's colours.  The same look finds them in
// every placeholder, so it can see one.
TEST(ArtworkSet, NoResourceImageIsAPlaceholder)
{
    // The second folder is the control: if the colour check stopped recognising placeholders, the
    // first case would still pass but this one would fail.
    struct Case
    {
        const char* folder;
        bool placeholders;
    } const cases[] = {{DEVURO_RESOURCES_FOLDER, false}, {DEVURO_ARTWORK_FOLDER, true}};
    for (const Case& c : cases) {
        const QDir folder(c.folder);
        const QStringList files = folder.entryList({"*.png"}, QDir::Files);
        // Two files for an entry, one per scale, so 30 entries need at least 60. The folder may
        // hold more, which is why this is not an equality; it also keeps an empty folder from
        // passing.
        EXPECT_GE(files.size(), 2 * manifestEntries().size()) << c.folder;
        for (const QString& file : files)
            EXPECT_EQ(holdsPlaceholderColours(QImage(folder.filePath(file)), file), c.placeholders)
                << c.folder << "/" << file.toStdString();
    }
}

// A nine-slice frame stretches its middle band and keeps its corners: across
// the middle columns every row is one colour, and down the middle rows every
// column, so stretching changes nothing a user can see.
TEST(ArtworkSet, NineSliceFramesStretchEvenlyBetweenTheirInsets)
{
    // Counts the nine-slice entries, so that the test fails if there are none and the loops
    // compared nothing.
    int frames = 0;
    for (const Entry& e : manifestEntries()) {
        if (!e.isNineSlice)
            continue;
        ++frames;
        for (int scale : {1, 2}) {
            const QString file = ArtworkManifest::variant(e.name, scale);
            const QImage image =
                QImage(QDir(DEVURO_RESOURCES_FOLDER).filePath(file)).convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(image.isNull()) << file.toStdString();
            // The insets are in points and are scaled to pixels; r and b are the first column and
            // row past the middle band. With insets of 6 left and right, a 20 point wide frame at
            // scale 2 is 40 pixels wide, l is 12, r is 28, and columns 12 to 27 are compared.
            const int l = e.left * scale, r = image.width() - e.right * scale;
            const int t = e.top * scale, b = image.height() - e.bottom * scale;
            // Runs over the full height, so the top and bottom edges are held to the rule as well,
            // not just the centre. Each pixel is compared with the band's first column.
            for (int y = 0; y < image.height(); ++y)
                for (int x = l; x < r; ++x)
                    ASSERT_TRUE(alike(image.pixel(x, y), image.pixel(l, y))) << file.toStdString() << " row " << y;
            // The same check turned round: the left and right edges are included, and row t is the
            // reference.
            for (int x = 0; x < image.width(); ++x)
                for (int y = t; y < b; ++y)
                    ASSERT_TRUE(alike(image.pixel(x, y), image.pixel(x, t))) << file.toStdString() << " column " << x;
        }
    }
    EXPECT_GT(frames, 0);
}

// The build's renderer over a small set of its own, in a folder of its own.
class RenderedSet
{
public:
    // The name is relative to the temporary folder and may hold subfolders, which are made first
    // because opening a QFile for writing does not create them. A failed assertion here leaves
    // only this function, not the calling test.
    void write(const QString& name, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(m_folder.filePath(name)).path());
        QFile file(m_folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Runs the renderer; its exit code, its complaints in errors.
    int render(QString& errors)
    {
        QProcess process;
        // The manifest must have been written as "area.artwork", since that name is fixed here,
        // and its drawings belong under "svg/area/".
        process.start(RENDER_PROGRAM,
                      {m_folder.filePath("svg"), m_folder.filePath("out"), m_folder.filePath("area.artwork")});
        EXPECT_TRUE(process.waitForFinished(-1));
        errors = QString::fromLocal8Bit(process.readAllStandardError());
        // A crash becomes -1, so it cannot be taken for the exit code 1 that the refusal test
        // expects.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString path(const QString& name) const { return m_folder.filePath(name); }

private:
    // Removed with its contents when the set goes out of scope, so one set's files cannot reach
    // another.
    QTemporaryDir m_folder;
};

// The radius of 7 matters: the disc fits the manifest shape "disc 10 10 8", but paints outside
// "disc 10 10 5", which one of the refusal cases relies on.
const QByteArray kDisc =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20' viewBox='0 0 20 20'>"
    "<circle cx='10' cy='10' r='7' fill='#333'/></svg>";

// One manifest line must give two files, the plain name and the "@2x" one with doubled sides.
TEST(ArtworkRenderer, RendersAWholeSetAtBothSizes)
{
    RenderedSet set;
    set.write("area.artwork", "dot.png 20 20 disc 10 10 8\n");
    set.write("svg/area/dot.svg", kDisc);
    QString errors;
    ASSERT_EQ(set.render(errors), 0) << errors.toStdString();
    EXPECT_EQ(QImage(set.path("out/dot.png")).size(), QSize(20, 20));
    EXPECT_EQ(QImage(set.path("out/dot@2x.png")).size(), QSize(40, 40));
}

// Each case breaks one rule and names a part of the complaint it must draw. The 24 by 24 case, for
// example, uses the 20 by 20 disc, so the view box is what fails.
TEST(ArtworkRenderer, RefusesSetsAndDrawingsThatBreakTheRules)
{
    struct Case
    {
        const char* what;
        QByteArray manifest;
        const char* svgName;
        QByteArray svg;
        const char* complaint;
    } const cases[] = {
        {"an SVG without its manifest line", "dot.png 20 20 disc 10 10 8\n", "svg/area/stray.svg", kDisc,
         "stray.svg draws an image no manifest line names"},
        {"a manifest line without its SVG", "dot.png 20 20 disc 10 10 8\nnone.png 20 20\n", nullptr, "",
         "none.png has no drawing"},
        {"a view box of another size", "dot.png 24 24\n", nullptr, "", "not 0 0 24 24"},
        {"paint outside the shape", "dot.png 20 20 disc 10 10 5\n", nullptr, "", "paints outside its shape"},
        {"an embedded bitmap", "pic.png 20 20\n", "svg/area/pic.svg",
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 20'><image href='x.png' width='20' "
         "height='20'/></svg>",
         "an embedded bitmap"},
        {"another font", "word.png 20 20\n", "svg/area/word.svg",
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 20'><text font-family='Helvetica' y='10'>A"
         "</text></svg>",
         "the font \"Helvetica\""},
    };
    for (const Case& c : cases) {
        RenderedSet set;
        set.write("area.artwork", c.manifest);
        // Cases that name dot.png get its proper drawing, so that a missing SVG is not reported in
        // place of the fault under test.
        if (c.manifest.startsWith("dot.png"))
            set.write("svg/area/dot.svg", kDisc);
        // A null name means that the case adds no further file.
        if (c.svgName)
            set.write(c.svgName, c.svg);
        QString errors;
        EXPECT_EQ(set.render(errors), 1) << c.what;
        EXPECT_TRUE(errors.contains(c.complaint)) << c.what << ": " << errors.toStdString();
    }
}

} // namespace
