/*
 * Turns manifest text into entries and answers whether a point lies in an entry's picture. read()
 * tells the form of a line from its word count and its fourth word, fills one Entry and leaves
 * shape words to readShapes(). inShape() later applies those shapes in the order they were
 * written, so the order is part of the picture. Nothing is kept between calls; the entries belong
 * to the caller.
 */
#include "ArtworkManifest.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

namespace ArtworkManifest {

namespace {

bool inDisc(double x, double y, double cx, double cy, double r)
{
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Reads the shape words from words[first] on; false when they do not parse.
bool readShapes(const QStringList& words, int first, Entry& e)
{
    // The loop has no step of its own: each branch moves i past the words it used, four or three.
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

} // namespace

// Entries already in the list stay, and so do those of the lines before a bad one.
bool read(const QString& path, QVector<Entry>& entries, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QString("cannot read %1").arg(path);
        return false;
    }
    const QString area = QFileInfo(path).completeBaseName();
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        // Blank and comment lines count too, so the number in an error is that of the line in the
        // file.
        ++number;
        const QString line = in.readLine().section('#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        Entry e;
        e.area = area;
        // The count alone would not do: a disc and a hole after the size also make 3 + 4 + 4 = 11
        // words.
        e.isPad = words.size() == 11 && words[3] == "pad";
        const bool shaped = !e.isPad && words.size() > 3 && !words[3].at(0).isDigit();
        // A line with a single disc has seven words as well, so shaped lines are ruled out here.
        e.isNineSlice = words.size() == 7 && !shaped;
        bool ok = words.size() == 3 || e.isNineSlice || e.isPad || shaped;
        if (ok) {
            e.name = words[0];
            Pad& p = e.pad;
            int* frame[] = {&e.width, &e.height, &e.left, &e.right, &e.top, &e.bottom};
            // Word i fills slot i - 1; the null slot skips the word "pad" itself.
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
            error = QString("%1:%2: expected \"name width height [left right top bottom]\", shape words or \"name "
                            "width height pad cx cy ring disc bx by button\"")
                        .arg(path)
                        .arg(number);
            return false;
        }
        entries.append(e);
    }
    return true;
}

bool inShape(const Entry& e, double x, double y)
{
    if (e.isPad) {
        const Pad& p = e.pad;
        return inDisc(x, y, p.cx, p.cy, p.ring) || inDisc(x, y, p.bx, p.by, p.button);
    }
    if (e.shapes.isEmpty())
        return true;
    // Starts outside, so a hole or half before the first disc has nothing to cut.
    bool in = false;
    for (const Shape& s : e.shapes) {
        if (s.kind == Shape::kDisc)
            in = in || inDisc(x, y, s.x, s.y, s.r);
        else if (s.kind == Shape::kHole)
            in = in && !inDisc(x, y, s.x, s.y, s.r);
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

QString variant(const QString& name, int scale)
{
    if (scale == 1)
        return name;
    // A leading dot is no extension: ".png" becomes ".png@2x".
    const int dot = name.lastIndexOf('.');
    return dot <= 0 ? name + "@2x" : name.left(dot) + "@2x" + name.mid(dot);
}

} // namespace ArtworkManifest
