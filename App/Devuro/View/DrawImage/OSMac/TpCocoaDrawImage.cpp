/*
 * Draws lines, shapes and text with QPainter straight into the image's own pixel memory. Calls
 * belong between BeginDrawing and EndDrawing, which flip the rows there and back. Shapes build a
 * path, open a painter that counts y upwards and share fillAndStroke. Text takes another way: it
 * uses an untransformed painter and works out its own top edge, since a mirrored painter would
 * turn the letters over. Asked for a rectangle, the text functions measure and draw nothing.
 */
#include "TpCocoaDrawImage.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QVector>

#include "qoNSString.h"

namespace {

// 72 dots per inch: a point of a font is a pixel, as in the image's bitmap.
constexpr int kDotsPerMeter = 2835;

// No colour means opaque black. Components are clamped to 0..1 because QColor::fromRgbF expects
// that range, so a red of 1.4 becomes 1.
QColor colourOf(const PaintColor* colour)
{
    if (!colour)
        return QColor(0, 0, 0, 255);
    auto clamp = [](float v) { return std::min(std::max(double(v), 0.0), 1.0); };
    return QColor::fromRgbF(clamp(colour->r), clamp(colour->g), clamp(colour->b), clamp(colour->a));
}

// A newline ends a line and draws nothing, so a trailing one is not measured.
QString textOf(const qoString::IString& text)
{
    QString s = qoNSString::stringWithIString(text);
    // Takes off one newline only: "a\n\n" keeps its inner one, and "\n" alone becomes empty.
    if (s.endsWith(QLatin1Char('\n')))
        s.chop(1);
    return s;
}

QFont fontOf(const qoString::IString* name, float size, bool bold, bool italic, bool underline, bool strikethrough)
{
    QFont font;
    if (name && name->length() > 0)
        font.setFamily(qoNSString::stringWithIString(*name));
    // Qt refuses point sizes of zero or less, so these become 0.01.
    font.setPointSizeF(std::max(double(size), 0.01));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikethrough);
    return font;
}

} // namespace

// The base takes the raw pointer before the move empties the parameter. The surface wraps the same
// memory without owning it, so m_pixels has to stay declared before m_surface: it is then set
// first and freed last.
TpCocoaDrawImage::TpCocoaDrawImage(std::unique_ptr<std::uint8_t[]> pixels, int width, int height)
    : TpDrawImage(pixels.get(), width, height),
      m_pixels(std::move(pixels)),
      m_surface(m_pixels.get(), width, height, width * 4, QImage::Format_RGBA8888_Premultiplied)
{
    m_surface.setDotsPerMeterX(kDotsPerMeter);
    m_surface.setDotsPerMeterY(kDotsPerMeter);
}

TpCocoaDrawImage::~TpCocoaDrawImage() = default;

const char* TpCocoaDrawImage::getDefaultDescription() const
{
    return "Cocoa DrawBuffer Image";
}

const ilClassList* TpCocoaDrawImage::getClassId() const
{
    return &classList;
}

// Must be paired with EndDrawing. One flip without the other leaves the rows upside down.
void TpCocoaDrawImage::BeginDrawing()
{
    VerticalFlip();
}

void TpCocoaDrawImage::EndDrawing()
{
    VerticalFlip();
}

void TpCocoaDrawImage::beginPainter(QPainter& painter)
{
    painter.begin(&m_surface);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Maps y to height - y: in an image 100 high, y 10 lands on surface row coordinate 90.
    painter.setTransform(QTransform(1, 0, 0, -1, 0, m_surface.height()));
}

void TpCocoaDrawImage::fillAndStroke(QPainter& painter, const QPainterPath& path, const PaintColor* stroke,
                                     const PaintColor* fill, float width, const float* dashes, int dashCount)
{
    if (fill)
        painter.fillPath(path, colourOf(fill));
    // A fill without a stroke colour has no outline. With neither colour the path is still
    // stroked, in black, which is also what PolyLine draws when given no colour.
    if (fill && !stroke)
        return;
    const double lineWidth = std::min(std::max(double(width), 0.5), 100.0);
    QPen pen(colourOf(stroke));
    pen.setWidthF(lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (dashes && dashCount > 0) {
        // The pen measures dashes in line widths.
        QVector<qreal> pattern;
        // Dividing by the clamped line width keeps dash lengths in pixels: 6 and 3 at width 2
        // become 3 and 1.5. Negative lengths count as zero.
        for (int i = 0; i < dashCount; ++i)
            pattern.push_back(std::max(double(dashes[i]), 0.0) / lineWidth);
        // Qt wants an even number of entries, alternating dash and gap. Doubling an odd list keeps
        // its sequence: 3, 1, 2 becomes 3, 1, 2, 3, 1, 2.
        if (pattern.size() % 2)
            pattern += pattern;
        pen.setDashPattern(pattern);
        pen.setDashOffset(0);
    }
    painter.strokePath(path, pen);
}

void TpCocoaDrawImage::PolyLine(int count, const Point* points, const PaintColor* stroke, float width, bool closed,
                                const float* dashes, int dashCount)
{
    if (!points || count < 2)
        return;
    QPainterPath path(QPointF(points[0].x, points[0].y));
    for (int i = 1; i < count; ++i)
        path.lineTo(points[i].x, points[i].y);
    // Joins the last point to the first with a mitred corner instead of two flat ends.
    if (closed)
        path.closeSubpath();
    QPainter painter;
    beginPainter(painter);
    fillAndStroke(painter, path, stroke, nullptr, width, dashes, dashCount);
}

void TpCocoaDrawImage::Rectangle(const Rect& rect, const PaintColor* stroke, const PaintColor* fill, float width,
                                 const float* dashes, int dashCount)
{
    QPainterPath path;
    path.addRect(rect.x, rect.y, rect.width, rect.height);
    QPainter painter;
    beginPainter(painter);
    fillAndStroke(painter, path, stroke, fill, width, dashes, dashCount);
}

void TpCocoaDrawImage::Circle(float x, float y, float radius, float scaleX, float scaleY, float angle,
                              const PaintColor* stroke, const PaintColor* fill, float width, const float* dashes,
                              int dashCount)
{
    // Written as a negated range test so that NaN also becomes 0.
    if (!(angle >= 0 && angle <= 360))
        angle = 0;
    // Half a turn leaves an ellipse unchanged, so 135 and 315 draw the same shape.
    if (angle > 90 && angle < 180)
        angle += 180;
    // Cuts to tenths after the lower limit and before the upper one: 12.37 becomes 12.3, and
    // anything under 0.25 ends up as 0.2.
    radius = std::min(std::trunc(std::max(radius, 0.25f) * 10.0f) / 10.0f, 2048.0f);
    // scaleY is capped at 1 and cut to hundredths, so 0.456 becomes 0.45. The negated test then
    // lifts zero, negative and NaN values to 0.01, so the ellipse never collapses to a line.
    scaleY = std::trunc(std::min(scaleY, 1.0f) * 100.0f) / 100.0f;
    if (!(scaleY >= 0.01f))
        scaleY = 0.01f;
    angle = std::trunc(angle * 10.0f) / 10.0f;
    scaleX = std::min(std::max(scaleX, 0.01f), 10.0f);

    // The ellipse is placed by its own transform, which does not reach the
    // pen: the line keeps its width.
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), radius, radius);
    QTransform place;
    // Qt applies the last call first: the circle is scaled along its own axes, then turned, then
    // moved to its centre.
    place.translate(x, y);
    place.rotate(angle);
    place.scale(scaleX, scaleY);
    QPainter painter;
    beginPainter(painter);
    fillAndStroke(painter, place.map(circle), stroke, fill, width, dashes, dashCount);
}

void TpCocoaDrawImage::Text(const qoString::IString& text, float x, float y, float size, const PaintColor* colour,
                            TextAlignment alignment, const qoString::IString* fontName, Rect* outRect)
{
    TextWithTraits(text, x, y, size, colour, alignment, fontName, outRect, false, false, false, false, 0);
}

void TpCocoaDrawImage::TextWithTraits(const qoString::IString& text, float x, float y, float size,
                                      const PaintColor* colour, TextAlignment alignment,
                                      const qoString::IString* fontName, Rect* outRect, bool bold, bool italic,
                                      bool underline, bool strikethrough, float)
{
    // Reset before the early return, so empty text hands back a default rectangle rather than the
    // caller's old values.
    if (outRect)
        *outRect = Rect();
    const QString string = textOf(text);
    if (string.isEmpty())
        return;
    const QFont font = fontOf(fontName, size, bold, italic, underline, strikethrough);
    // Measured against the surface so that its 72 dots per inch apply, not the screen's
    // resolution.
    const QSizeF measured = QFontMetricsF(font, &m_surface).size(0, string);
    const float w = float(measured.width()), h = float(measured.height());
    const float drawY = y - 2;

    // When drawing, alignment refers to the image: right alignment ignores x, and centring uses it
    // as an offset from the middle.
    if (!outRect) {
        const int imageWidth = m_surface.width();
        float drawX = x;
        if (alignment == kAlignRight)
            drawX = imageWidth - w;
        else if (alignment == kAlignCentre)
            drawX = x + (imageWidth - w) / 2;
        // The box's lower edge lies at drawY, counted up from the bottom.
        const double top = m_surface.height() - drawY - h;
        QPainter painter(&m_surface);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(font);
        painter.setPen(colourOf(colour));
        painter.drawText(QRectF(drawX, top, w, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, string);
    }
    if (outRect) {
        // When measuring, x is the anchor itself: a width of 40 centred on x 100 starts at 80, and
        // right aligned at 60.
        if (alignment == kAlignCentre)
            x -= w / 2;
        else if (alignment == kAlignRight)
            x -= w;
        outRect->x = x;
        outRect->y = drawY;
        outRect->width = w;
        outRect->height = h;
    }
}

void TpCocoaDrawImage::GetFontInformation(float& first, float& descent, const qoString::IString*, float size, bool,
                                          bool, bool, bool)
{
    // Neither value looks at the font: the first is a constant -1 and the descent a fifth of the
    // size, so 20 gives 4.
    first = -1;
    descent = size * 0.2f;
}
