// Writes the placeholder images that a manifest names, each in its plain and
// its "@2x" form, into a resource folder:
//
//   devuro_artwork <folder> <manifest>...
//
// A manifest line is "name width height [left right top bottom]": the image's
// size in points and, for a nine-slice frame, the widths of its left and right
// columns and the heights of its top and bottom rows.  "#" starts a comment.
// A round picture is "name width height" followed by shape words, in points
// with y upward from the lower-left corner as the canvas controls measure:
// "disc x y r" adds a disc, "hole x y r" clears one, and "half left|right|
// lower|upper c" keeps only the part left of x = c, right of it, below y = c
// or above it.  Outside the shape the picture is transparent.
//
// Every file gets colours of its own, taken from its file name: a corner
// colour in its four corner cells (one point square without insets) and a
// body whose colour steps with every pixel across and up, so that a test can
// tell which image was drawn where, whether a corner kept its size, and
// where a tiling started.  All pixels of the shape are opaque.
//
// A round pad over the canvas is "name width height pad cx cy ring disc bx by
// button": a ring of radius ring about (cx, cy), an inner disc of radius disc
// in the body's colours, and a button of radius button about (bx, by) in the
// corner colour, in points from the lower left corner (y up, as pads measure);
// outside the ring and the button the image is transparent.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <cstdint>
#include <cstdio>

namespace {

struct Shape
{
    enum Kind { kDisc, kHole, kHalf } kind;
    double x = 0, y = 0, r = 0;
    QString side; // of a half
};

struct Pad
{
    int cx = 0, cy = 0, ring = 0, disc = 0, bx = 0, by = 0, button = 0;
};

struct Entry
{
    QString name;
    int width = 0, height = 0;
    int left = 1, right = 1, top = 1, bottom = 1;
    QVector<Shape> shapes; // none: the whole rectangle
    bool isPad = false;
    Pad pad;
};

// Whether the point (in points, y up) lies in the entry's shape.
bool inShape(const Entry& e, double x, double y)
{
    if (e.shapes.isEmpty())
        return true;
    bool in = false;
    for (const Shape& s : e.shapes) {
        const bool inDisc = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y) <= s.r * s.r;
        if (s.kind == Shape::kDisc)
            in = in || inDisc;
        else if (s.kind == Shape::kHole)
            in = in && !inDisc;
        else if (s.side == "left")
            in = in && x < s.x;
        else if (s.side == "right")
            in = in && x >= s.x;
        else if (s.side == "lower")
            in = in && y < s.x;
        else
            in = in && y >= s.x;
    }
    return in;
}

// Reads the shape words from words[first] on; false when they do not parse.
bool readShapes(const QStringList& words, int first, Entry& e)
{
    for (int i = first; i < words.size();) {
        Shape s;
        bool ok = true;
        if ((words[i] == "disc" || words[i] == "hole") && i + 3 < words.size()) {
            s.kind = words[i] == "disc" ? Shape::kDisc : Shape::kHole;
            s.x = words[i + 1].toDouble(&ok);
            s.y = ok ? words[i + 2].toDouble(&ok) : 0;
            s.r = ok ? words[i + 3].toDouble(&ok) : 0;
            i += 4;
        } else if (words[i] == "half" && i + 2 < words.size()) {
            s.kind = Shape::kHalf;
            s.side = words[i + 1];
            ok = s.side == "left" || s.side == "right" || s.side == "lower" || s.side == "upper";
            s.x = ok ? words[i + 2].toDouble(&ok) : 0;
            i += 3;
        } else {
            return false;
        }
        if (!ok)
            return false;
        e.shapes.append(s);
    }
    return true;
}

uint32_t hashOf(const QString& text, uint32_t seed)
{
    uint32_t h = 2166136261u ^ seed;
    for (const QChar c : text) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

QColor colourOf(const QString& file, uint32_t seed)
{
    const uint32_t h = hashOf(file, seed);
    return QColor(int(h & 0xff), int(h >> 8 & 0xff), int(h >> 16 & 0xff));
}

QString variant(const QString& name, int scale)
{
    if (scale == 1)
        return name;
    const int dot = name.lastIndexOf('.');
    return dot <= 0 ? name + "@2x" : name.left(dot) + "@2x" + name.mid(dot);
}

QColor bodyAt(const QColor& body, int x, int y)
{
    return QColor((body.red() + 17 * x) & 0xff, (body.green() + 29 * y) & 0xff, body.blue());
}

// Whether the centre of pixel (x, y), at the scale, lies within radius
// points of (cx, cy) in points from the lower left corner.
bool within(int x, int y, int h, int scale, int cx, int cy, int radius)
{
    const double px = (x + 0.5) / scale - cx, py = (h - y - 0.5) / scale - cy;
    return px * px + py * py <= double(radius) * radius;
}

bool write(const QString& folder, const Entry& e, int scale)
{
    const QString file = variant(e.name, scale);
    const int w = e.width * scale, h = e.height * scale;
    QImage image(w, h, QImage::Format_RGBA8888);
    const QColor corner = colourOf(file, 0x9e3779b9u), body = colourOf(file, 0x7f4a7c15u);
    const QColor ring = colourOf(file, 0x3c6ef372u);
    const int l = e.left * scale, r = e.right * scale, t = e.top * scale, b = e.bottom * scale;
    const Pad& p = e.pad;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (e.isPad) {
                if (within(x, y, h, scale, p.bx, p.by, p.button))
                    image.setPixelColor(x, y, corner);
                else if (within(x, y, h, scale, p.cx, p.cy, p.disc))
                    image.setPixelColor(x, y, bodyAt(body, x, y));
                else if (within(x, y, h, scale, p.cx, p.cy, p.ring))
                    image.setPixelColor(x, y, ring);
                else
                    image.setPixelColor(x, y, Qt::transparent);
                continue;
            }
            const bool inColumn = x < l || x >= w - r;
            const bool inRow = y < t || y >= h - b;
            // Pixel centres against the shape; PNG rows run downward.
            if (!inShape(e, (x + 0.5) / scale, (h - y - 0.5) / scale))
                image.setPixelColor(x, y, Qt::transparent);
            else
                image.setPixelColor(x, y, inColumn && inRow ? corner : bodyAt(body, x, y));
        }
    }
    return image.save(QDir(folder).filePath(file), "PNG");
}

bool readManifest(const QString& path, QVector<Entry>& entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "devuro_artwork: cannot read %s\n", qPrintable(path));
        return false;
    }
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        ++number;
        const QString line = in.readLine().section('#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        Entry e;
        e.isPad = words.size() == 11 && words[3] == "pad";
        const bool shaped = !e.isPad && words.size() > 3 && !words[3].at(0).isDigit();
        bool ok = words.size() == 3 || words.size() == 7 || e.isPad || shaped;
        if (ok) {
            e.name = words[0];
            Pad& p = e.pad;
            int* frame[] = {&e.width, &e.height, &e.left, &e.right, &e.top, &e.bottom};
            int* pad[] = {&e.width, &e.height, nullptr, &p.cx, &p.cy, &p.ring, &p.disc, &p.bx, &p.by, &p.button};
            const int numbers = shaped ? 3 : words.size();
            for (int i = 1; i < numbers && ok; ++i)
                if (int* value = e.isPad ? pad[i - 1] : frame[i - 1])
                    *value = words[i].toInt(&ok);
            ok = ok && (!shaped || readShapes(words, 3, e));
            ok = ok && e.width > 0 && e.height > 0 && e.left >= 0 && e.right >= 0 && e.top >= 0 && e.bottom >= 0 &&
                 p.ring >= 0 && p.disc >= 0 && p.button >= 0;
        }
        if (!ok) {
            std::fprintf(stderr,
                         "%s:%d: expected \"name width height [left right top bottom]\", shape words or \"name width "
                         "height pad cx cy ring disc bx by button\"\n",
                         qPrintable(path), number);
            return false;
        }
        entries.append(e);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: devuro_artwork <folder> <manifest>...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "devuro_artwork: cannot make %s\n", argv[1]);
        return 1;
    }
    QVector<Entry> entries;
    for (int i = 2; i < argc; ++i)
        if (!readManifest(QString::fromLocal8Bit(argv[i]), entries))
            return 1;
    for (const Entry& e : entries) {
        for (int scale : {1, 2}) {
            if (!write(folder, e, scale)) {
                std::fprintf(stderr, "devuro_artwork: cannot write %s\n", qPrintable(variant(e.name, scale)));
                return 1;
            }
        }
    }
    return 0;
}
