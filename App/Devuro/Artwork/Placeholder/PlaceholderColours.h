#pragma once

// The colours of a placeholder image, taken from its file name ("x@2x.png"
// has colours of its own): its corner cells, its body, whose colour steps
// with every pixel across and up, and a pad's ring.  Tests tell the placeholder images apart by them, and tell the
// drawn set from the placeholders by their absence.

#include <QColor>
#include <QString>

namespace PlaceholderColours {

QColor corner(const QString& file);
// The body's colour at pixel (x, y), rows counted downward.
QColor bodyAt(const QString& file, int x, int y);
QColor ring(const QString& file);

} // namespace PlaceholderColours
