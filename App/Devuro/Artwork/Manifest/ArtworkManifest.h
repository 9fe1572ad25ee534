#pragma once

// The artwork manifests ("*.artwork"): one line per image the application
// loads by name, with its size in points and the shape it must keep inside.
//
// A line is "name width height [left right top bottom]": for a nine-slice
// frame, the widths of its left and right columns and the heights of its top
// and bottom rows.  "#" starts a comment.  A round picture is "name width
// height" followed by shape words, in points with y upward from the
// lower-left corner as the canvas controls measure: "disc x y r" adds a disc,
// "hole x y r" clears one, and "half left|right|lower|upper c" keeps only the
// part left of x = c, right of it, below y = c or above it.  A pad over the
// canvas is "name width height pad cx cy ring disc bx by button": a ring of
// radius ring about (cx, cy) with an inner disc of radius disc, and a button
// of radius button about (bx, by).  Outside its shape an image is transparent.

#include <QString>
#include <QVector>

namespace ArtworkManifest {

struct Shape
{
    enum Kind { kDisc, kHole, kHalf } kind = kDisc;
    double x = 0, y = 0, r = 0;
    QString side; // of a half
};

struct Pad
{
    int cx = 0, cy = 0, ring = 0, disc = 0, bx = 0, by = 0, button = 0;
};

struct Entry
{
    QString name;    // the file name the application loads, "x.png"
    QString area;    // the manifest's base name, "zavedu"
    int width = 0, height = 0;
    int left = 1, right = 1, top = 1, bottom = 1;
    bool isNineSlice = false; // the four insets were given
    QVector<Shape> shapes;    // none: the whole rectangle
    bool isPad = false;
    Pad pad;
};

// Appends the lines of the manifest at path; on failure, error says where.
bool read(const QString& path, QVector<Entry>& entries, QString& error);

// Whether the point (in points, y up from the lower-left corner) lies in the
// entry's shape: a pad's ring or button, or the shape words' area.
bool inShape(const Entry& e, double x, double y);

// The file name of an image at the scale: "x.png", "x@2x.png".
QString variant(const QString& name, int scale);

} // namespace ArtworkManifest
