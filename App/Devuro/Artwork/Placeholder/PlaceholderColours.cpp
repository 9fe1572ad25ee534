/*
 * Hashes a file name with a fixed seed for each part and takes three bytes of the result as a
 * colour, so a name gives the same colours in every run.
 */
#include "PlaceholderColours.h"

#include <cstdint>

namespace PlaceholderColours {

namespace {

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

} // namespace

QColor corner(const QString& file)
{
    return colourOf(file, 0x9e3779b9u);
}

QColor bodyAt(const QString& file, int x, int y)
{
    const QColor body = colourOf(file, 0x7f4a7c15u);
    // Channels wrap at 256: red 250 at x = 1 gives 267 & 0xff = 11.
    return QColor((body.red() + 17 * x) & 0xff, (body.green() + 29 * y) & 0xff, body.blue());
}

QColor ring(const QString& file)
{
    return colourOf(file, 0x3c6ef372u);
}

} // namespace PlaceholderColours
