#pragma once

// The drawn artwork: each image a manifest names is an SVG file of its own,
// "<svg folder>/<area>/<name>.svg" (the manifest "zavedu.artwork" is the area
// "zavedu", the image "Nub.png" the file "Nub.svg"), rendered at 1x and 2x.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include "ArtworkManifest.h"

namespace SvgArtwork {

// The SVG file that draws the entry.
QString sourceOf(const QString& svgFolder, const ArtworkManifest::Entry& e);

// What is wrong with the set: an entry without its SVG, an SVG no manifest
// line names, a name two lines give.  Empty when the set is whole.
QStringList checkSet(const QString& svgFolder, const QVector<ArtworkManifest::Entry>& entries);

// Renders the entry's SVG at the scale; on failure a null image and the
// reason: an SVG that does not parse, whose view box is not the entry's size
// in points, that embeds a bitmap or names a font other than DejaVu, or that
// paints a pixel lying wholly outside the entry's shape.
QImage render(const QString& svgFolder, const ArtworkManifest::Entry& e, int scale, QString& error);

} // namespace SvgArtwork
