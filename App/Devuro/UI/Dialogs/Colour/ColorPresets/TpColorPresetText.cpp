/*
 * Converts ids, positions and colours to and from the texts of the preset file. The parsers leave
 * the caller's variable alone when the text is empty or refused, so a caller sets its fallback
 * beforehand. Text after a complete number is ignored: "12abc" reads as the id 12.
 */
#include "TpColorPresetText.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "TpColorSnap.h"
#include "qoCNumericScope.h"

namespace TpColorPresetText {

namespace {

qoString::IString fromBytes(const char* bytes)
{
    return qoString::IString(bytes, qoString::UTF8);
}

// One number at text, as "%f" reads it; false when none begins there or it is
// not a number.  An overflow reads as an infinity, which the colour snaps.
bool readNumber(const char*& text, float& value)
{
    // On success text moves past the number, which lets parseColor walk along its list; on failure
    // text and value are both unchanged.
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    if (end == text || std::isnan(v))
        return false;
    value = v;
    text = end;
    return true;
}

} // namespace

qoString::IString formatId(int id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", id);
    return fromBytes(text);
}

qoString::IString formatNumber(float value)
{
    qoXML::CNumericScope cLocale;
    // The largest float prints as 39 digits, a point and 6 decimals, so 64 bytes suffice even with
    // a sign.
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(value));
    return fromBytes(text);
}

qoString::IString formatColor(const PaintColor& colour)
{
    // In a locale with a decimal comma the numbers could not be told from their separators.
    qoXML::CNumericScope cLocale;
    char text[256];
    std::snprintf(text, sizeof text, "%f,%f,%f,%f", double(colour.r), double(colour.g), double(colour.b),
                  double(colour.a));
    return fromBytes(text);
}

Outcome parseId(const qoString::IString& text, int& id)
{
    if (text.isEmpty())
        return kEmpty;
    const char* bytes = text.asUTF8();
    if (!bytes)
        return kRefused;
    char* end = nullptr;
    // strtol sets errno only on failure, so an old ERANGE must be cleared first. That check
    // matters where long is no wider than int; the comparisons matter where it is wider.
    errno = 0;
    const long v = std::strtol(bytes, &end, 10);
    if (end == bytes)
        return kRefused;
    id = (errno == ERANGE || v < INT_MIN || v > INT_MAX) ? 0 : int(v);
    return kRead;
}

Outcome parseNumber(const qoString::IString& text, float& value)
{
    if (text.isEmpty())
        return kEmpty;
    qoXML::CNumericScope cLocale;
    const char* bytes = text.asUTF8();
    float v = 0;
    // Unlike a colour component, a position has no snapping to bring an infinity into range, so
    // "1e50" is refused.
    if (!bytes || !readNumber(bytes, v) || !std::isfinite(v))
        return kRefused;
    value = v;
    return kRead;
}

Outcome parseColor(const qoString::IString& text, PaintColor& colour)
{
    if (text.isEmpty())
        return kEmpty;
    qoXML::CNumericScope cLocale;
    const char* bytes = text.asUTF8();
    if (!bytes)
        return kRefused;
    float* components[] = {&colour.r, &colour.g, &colour.b, &colour.a};
    for (int i = 0; i < 4; ++i) {
        float v = 0;
        // Only a bad first number refuses the text. "0.5,0.25" sets red and green and stops at the
        // missing comma; "0.5,x" sets red alone and still counts as read.
        if (!readNumber(bytes, v))
            return i == 0 ? kRefused : kRead;
        *components[i] = tpSnapColorComponent(v);
        if (*bytes != ',')
            break;
        ++bytes;
    }
    return kRead;
}

} // namespace TpColorPresetText
