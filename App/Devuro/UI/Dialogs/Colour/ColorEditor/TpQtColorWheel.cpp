/*
 * Draws a hue ring around a saturation and lightness diamond and turns mouse presses and drags on
 * them into colours. The picked state is held twice, as m_color and as separate hue, saturation
 * and lightness numbers, so that the hue outlasts greys, which have none of their own. Mouse
 * handlers update both and emit colorChanged; setColor updates them without emitting and respects
 * a drag in progress. TpColorWheelCalculator holds the whole-pixel geometry used for hit tests,
 * and updateWheelSize must refresh it whenever the widget changes size.
 */
#include "TpQtColorWheel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include "TpColorEditorImages.h"
#include "qoColorUtil.h"

namespace {

const QColor kTickGrey(173, 173, 173);
const QColor kJitterBlue(24, 141, 251);

QPoint rounded(const QMouseEvent* event)
{
    return QPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
}

int nearest(double v)
{
    return int(std::lround(v));
}

} // namespace

TpQtColorWheel::TpQtColorWheel(QWidget* parent) : QFrame(parent), m_color(QColor::fromHslF(0, 0, 0))
{
    // The images must be registered before the pixmaps below are loaded by resource path; a pixmap
    // that fails to load stays null and is skipped when painting.
    registerColorEditorImages();
    m_hueWheelImage = QPixmap(QStringLiteral(":/Images/QColorEditor/hue_wheel.png")).scaled(192, 192);
    m_diamondImage = QPixmap(QStringLiteral(":/Images/QColorEditor/gradient_diamond.png")).scaled(106, 106);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // Moves must arrive without a button held, so that the snap point under the pointer can be
    // highlighted.
    setMouseTracking(true);
    updateWheelSize(width());
}

TpQtColorWheel::~TpQtColorWheel() = default;

QSize TpQtColorWheel::sizeHint() const
{
    const int side = int(2 * m_margin + m_ringDiameter);
    return QSize(side, side);
}

// Only the width sets the radii; the height affects just the centre. A ring diameter of 180 gives
// an outer radius of 90, a ring width of about 28.8 and an inner radius of about 61.2, which the
// calculator receives as 90 and 61.
void TpQtColorWheel::updateWheelSize(int width)
{
    m_ringDiameter = width - 2 * m_margin;
    m_outerRadius = m_ringDiameter * 0.5;
    m_ringWidth = m_ringDiameter * 0.16015625;
    m_innerRadius = m_outerRadius - m_ringWidth;
    m_diamondRadius = m_innerRadius - m_diamondGap;
    m_calculator.setOuterRadius(int(m_outerRadius + 0.5));
    m_calculator.setInnerRadius(int(m_innerRadius + 0.5));
    m_calculator.setDiamondRadius(int(m_diamondRadius + 0.5));
    m_calculator.setCenter(QPoint(this->width() / 2, height() / 2));
}

void TpQtColorWheel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    updateWheelSize(width());
    setColor(m_color);
}

// Inverse of updateColorFromDiamond. Lightness picks the row and saturation the place across it,
// and rows narrow towards the tips. With a diamond radius of 50, lightness 75 and saturation 100
// lie 25 pixels above the centre and 25 to its right, exactly on the edge.
QPoint TpQtColorWheel::indicatorPos() const
{
    const QPoint c = m_calculator.center();
    const double d = 2 * m_calculator.diamondRadius();
    const double e = m_lightness / 100.0 * d - d / 2;
    const int x = int(c.x() + (d / 2 - std::abs(e)) * (m_saturation / 100.0 * d - d / 2) / d * 2);
    const int y = int(c.y() - e);
    return QPoint(x, y);
}

void TpQtColorWheel::setColor(const QColor& colour)
{
    m_color = colour.toHsl();
    const double h = m_color.hslHueF() * 360, s = m_color.hslSaturationF() * 100, l = m_color.lightnessF() * 100;
    // QColor gives greys a hue of -1, so a grey leaves the previous hue and its marker in place. A
    // diamond drag also holds the hue, and a hue drag holds saturation and lightness, so a colour
    // sent back meanwhile cannot disturb the part not being dragged.
    if (h >= 0 && !m_diamondDragging) {
        m_hue = int(h);
        m_hueAngle = qoColorUtil::getAngleFromHue(m_hue);
    }
    if (!m_hueDragging) {
        if (s >= 0)
            m_saturation = int(s);
        if (l >= 0)
            m_lightness = int(l);
    }
    update();
}

void TpQtColorWheel::setHueRandom(int hue)
{
    // Degrees to each side of the hue, stored in radians: 30 gives an arc of 60 degrees, and 180
    // the full circle.
    m_hueJitterAngle = hue / 180.0 * M_PI;
    update();
}

void TpQtColorWheel::setSaturationRandom(int saturation)
{
    m_saturationJitter = saturation;
    update();
}

void TpQtColorWheel::setLuminanceRandom(int lightness)
{
    m_lightnessJitter = lightness;
    update();
}

// Index of the first snap point within 12 pixels, looked for only in the 12 pixel band just
// outside the ring; -1 when there is none. The same index is used for snapPoints() and
// snapAngles(), so the two must stay parallel.
int TpQtColorWheel::snapAt(const QPoint& p) const
{
    const QPoint c = m_calculator.center();
    const double dist = std::hypot(p.x() - c.x(), p.y() - c.y());
    const double outer = m_calculator.outerRadius();
    if (!(outer < dist && dist < outer + 12))
        return -1;
    const std::vector<QPoint>& points = m_calculator.snapPoints();
    for (size_t k = 0; k < points.size(); ++k)
        if (std::hypot(p.x() - points[k].x(), p.y() - points[k].y()) <= 12)
            return int(k);
    return -1;
}

double TpQtColorWheel::pointerAngle(const QPoint& p) const
{
    const QPoint c = m_calculator.center();
    // Screen y grows downwards, so it is flipped to make angles run counter-clockwise from the
    // right. Straight below the centre atan2 gives -pi/2, which becomes 3*pi/2.
    double angle = std::atan2(double(c.y() - p.y()), double(p.x() - c.x()));
    if (angle < 0)
        angle += 2 * M_PI;
    return angle;
}

void TpQtColorWheel::setHueFromAngle(double angle)
{
    // The exact angle is kept for the marker while the hue is rounded to a whole degree. A hue of
    // 359.6 rounds to 360, which fmod wraps to 0.
    m_hueAngle = angle;
    m_hue = int(qoColorUtil::getHueFromAngle(angle) + 0.5);
    // Saturation and lightness carry over, so a grey stays grey whatever the hue, and alpha 1
    // makes a transparent colour opaque.
    m_color = QColor::fromHslF(std::fmod(m_hue, 360) / 360.0, std::max(0.0, m_color.hslSaturationF()),
                               std::max(0.0, m_color.lightnessF()), 1);
    emit colorChanged(m_color);
}

void TpQtColorWheel::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = rounded(event);
    const QPoint c = m_calculator.center();
    const double dist = std::hypot(p.x() - c.x(), p.y() - c.y());
    // Targets are tried from the outside in: snap points, ring, then diamond. In each case
    // wheelPressed goes out before the first colorChanged.
    m_snapIndex = snapAt(p);
    if (m_snapIndex >= 0) {
        m_hueAngle = m_calculator.snapAngles()[size_t(m_snapIndex)];
        emit wheelPressed();
        m_hue = int(qoColorUtil::getHueFromAngle(m_hueAngle) + 0.5);
        // A snap point sets the pure hue, with saturation 100 and lightness 50, and starts no
        // drag.
        m_color = QColor::fromHsv(m_hue % 360, 255, 255).toHsl();
        m_saturation = 100;
        m_lightness = 50;
        emit colorChanged(m_color);
        update();
        return;
    }
    if (m_calculator.innerRadius() < dist && dist < m_calculator.outerRadius()) {
        emit wheelPressed();
        setHueFromAngle(pointerAngle(p));
        update();
        m_hueDragging = true;
        return;
    }
    const QPoint ind = indicatorPos();
    // The marker can overhang the edge of the diamond, so its own 10 by 10 pixel box can be
    // grabbed too.
    const bool onIndicator = p.x() >= ind.x() - 5 && p.x() <= ind.x() + 4 && p.y() >= ind.y() - 5 &&
                             p.y() <= ind.y() + 4;
    // The sum of the horizontal and vertical distances is at most the radius exactly within a
    // diamond.
    if (std::abs(c.y() - p.y()) + std::abs(p.x() - c.x()) <= m_calculator.diamondRadius() || onIndicator) {
        m_indicatorPos = p;
        m_calculator.adjustSatLumIndicatorPos(m_indicatorPos);
        m_diamondDragging = true;
        emit wheelPressed();
        updateColorFromDiamond(m_indicatorPos);
    }
}

void TpQtColorWheel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = rounded(event);
    m_snapIndex = snapAt(p);
    if (m_hueDragging) {
        if (m_snapIndex >= 0) {
            // Dragging over a snap point takes only its hue; saturation and lightness stay, unlike
            // on a press.
            setHueFromAngle(m_calculator.snapAngles()[size_t(m_snapIndex)]);
        } else if (p != m_calculator.center()) {
            setHueFromAngle(pointerAngle(p));
        }
    } else if (m_diamondDragging) {
        m_snapIndex = -1;
        m_indicatorPos = p;
        m_calculator.adjustSatLumIndicatorPos(m_indicatorPos);
        updateColorFromDiamond(m_indicatorPos);
    }
    if (m_hueDragging || m_diamondDragging)
        repaint();
    else
        update();
}

void TpQtColorWheel::mouseReleaseEvent(QMouseEvent*)
{
    // Emitted while the drag flags are still set, so a colour set by a listener is still held back
    // as during the drag.
    emit wheelReleased();
    m_hueDragging = false;
    m_diamondDragging = false;
}

// With a diamond radius of 50, a point 20 right of the centre and 10 above it gives lightness 60;
// that row is 40 wide to each side, so saturation is 75.
void TpQtColorWheel::updateColorFromDiamond(const QPoint& p)
{
    const QPoint c = m_calculator.center();
    const double d = 2 * m_calculator.diamondRadius();
    const double dy = c.y() - p.y();
    m_lightness = int(dy / d * 100 + 50 + 0.5);
    const double half = d * 0.5 - std::abs(dy);
    // At a tip the row has no width, and 50 stands in to avoid dividing by zero.
    m_saturation = half != 0 ? int((p.x() - c.x()) / half * 100 * 0.5 + 50 + 0.5) : 50;
    m_lightness = std::clamp(m_lightness, 0, 100);
    m_saturation = std::clamp(m_saturation, 0, 100);
    // Black and white look the same at any saturation, so it is set to 0 there.
    if (m_lightness == 0 || m_lightness == 100)
        m_saturation = 0;
    // The hue comes from m_hue rather than m_color, so passing through a grey does not lose it.
    m_color = QColor::fromHslF(std::fmod(m_hue, 360) / 360.0, m_saturation / 100.0, m_lightness / 100.0, 1);
    emit colorChanged(m_color);
    update();
}

void TpQtColorWheel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    drawHueWheel(painter);
    drawDiamond(painter);
}

void TpQtColorWheel::drawHueWheel(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize square(width() - 24, height() - 24);
    // Scaled again only when the size changes, and from the unscaled-down source rather than the
    // last result, so quality does not decay over resizes.
    if (!m_hueWheelImage.isNull() && m_scaledHueWheel.size() != square)
        m_scaledHueWheel = m_hueWheelImage.scaled(square, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!m_scaledHueWheel.isNull())
        painter.drawPixmap(12, 12, m_scaledHueWheel);
    const QPoint c = m_calculator.center();
    if (m_snapIndex >= 0) {
        const QPoint s = m_calculator.snapPoints()[size_t(m_snapIndex)];
        const int hue = int(qoColorUtil::getHueFromAngle(m_calculator.snapAngles()[size_t(m_snapIndex)]) + 0.5);
        const int t = int(m_tickRadius);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv(hue % 360, 255, 255));
        // A QRect made from two corners includes both, hence the -1: a tick radius of 5 fills 10
        // pixels.
        painter.drawRect(QRect(QPoint(s.x() - t, s.y() - t), QPoint(s.x() + t - 1, s.y() + t - 1)));
    }
    painter.save();
    // Antialiasing would blur the tiny tick marks; save and restore keep this change from the
    // drawing that follows.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kTickGrey);
    painter.setBrush(kTickGrey);
    for (double a : m_calculator.snapAngles()) {
        const int x = c.x() + TpColorWheelCalculator::away((m_outerRadius + 6) * std::cos(a)) - 1;
        const int y = c.y() - TpColorWheelCalculator::away((m_outerRadius + 6) * std::sin(a)) - 1;
        painter.drawRect(QRect(x, y, 1, 1));
    }
    painter.restore();
    // A fully transparent colour shows no marker on the ring.
    if (m_color.alpha() != 0) {
        const double d = int((m_innerRadius + m_outerRadius) / 2) + 1;
        const int x = c.x() + TpColorWheelCalculator::away(d * std::cos(m_hueAngle));
        const int y = c.y() - TpColorWheelCalculator::away(d * std::sin(m_hueAngle));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        // Black inside white keeps the marker visible on light and dark hues alike.
        painter.drawEllipse(QRect(QPoint(x - 5, y - 5), QPoint(x + 4, y + 4)));
        painter.setPen(Qt::white);
        painter.drawEllipse(QRect(QPoint(x - 6, y - 6), QPoint(x + 5, y + 5)));
    }
    if (m_hueJitterAngle >= 0.000001) {
        painter.setPen(QPen(kJitterBlue, 2));
        painter.setBrush(Qt::NoBrush);
        const double start = (m_hueAngle - m_hueJitterAngle) * 180 / M_PI;
        const double span = 2 * m_hueJitterAngle * 180 / M_PI;
        // drawArc counts sixteenths of a degree counter-clockwise from the right, the same
        // direction as pointerAngle. A hue angle of 90 degrees with jitter 30 starts near 960 and
        // spans about 960.
        painter.drawArc(QRect(10, 10, width() - 20, height() - 20), int(start * 16), int(span * 16));
    }
}

void TpQtColorWheel::drawDiamond(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const int cx = width() / 2, cy = height() / 2;
    const double r = m_diamondRadius;
    QPolygon polygon;
    polygon << QPoint(nearest(cx + 2 - r), cy) << QPoint(cx, nearest(cy + 2 - r)) << QPoint(nearest(cx + r), cy)
            << QPoint(cx, nearest(cy + r));
    painter.setPen(Qt::NoPen);
    // The polygon carries only the full-strength hue; the gradient image is laid over it.
    painter.setBrush(QColor::fromHsv(m_hue % 360, 255, 255));
    painter.drawPolygon(polygon);
    if (!m_diamondImage.isNull())
        painter.drawPixmap(QRect(int(cx + 1 - r), int(cy + 1 - r), nearest(2 * r), nearest(2 * r)), m_diamondImage);
    // For a transparent colour the jitter lines below are left out along with the marker.
    if (m_color.alpha() == 0)
        return;
    const QPoint p = indicatorPos();
    painter.setBrush(m_color);
    painter.setPen(Qt::black);
    painter.drawEllipse(QRect(QPoint(p.x() - 5, p.y() - 5), QPoint(p.x() + 4, p.y() + 4)));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    painter.drawEllipse(QRect(QPoint(p.x() - 6, p.y() - 6), QPoint(p.x() + 5, p.y() + 5)));

    const double rr = m_calculator.diamondRadius();
    const QPoint c(cx, cy);
    // An end outside the diamond shrunk by 2 pixels slides back along its
    // line onto that diamond's edge.
    auto inside = [&](QPoint end, QPoint from) {
        const double limit = rr - 2;
        auto over = [&](QPoint q) { return std::abs(q.x() - c.x()) + std::abs(q.y() - c.y()) > limit; };
        // Each step moves one pixel towards the marker. If the marker itself lies outside the
        // limit, the walk stops there and that half of the line has no length.
        while (over(end) && end != from)
            end += QPoint(from.x() > end.x() ? 1 : from.x() < end.x() ? -1 : 0,
                          from.y() > end.y() ? 1 : from.y() < end.y() ? -1 : 0);
        return end;
    };
    painter.setPen(QPen(kJitterBlue, 2));
    auto span = [](int value, int jitter, int& low, int& high) {
        // Jitter is a percentage of the longer way to 0 or 100. Value 30 with jitter 50 reaches 35
        // each way, giving low 0 after clamping and high 65.
        const double k = jitter / 100.0 * std::max(value, 100 - value);
        low = std::max(0, int(value - k));
        high = std::min(100, int(value + k));
    };
    if (m_saturationJitter > 0) {
        int low = 0, high = 0;
        span(m_saturation, m_saturationJitter, low, high);
        // One unit is a hundredth of the diamond's full width in every row, so near the tips the
        // ends can fall outside, and inside() pulls them back.
        const QPoint a(p.x() - int(2 * rr * (m_saturation - low) / 100), p.y());
        const QPoint b(p.x() + int(2 * rr * (high - m_saturation) / 100), p.y());
        painter.drawLine(inside(a, p), inside(b, p));
    }
    if (m_lightnessJitter > 0) {
        int low = 0, high = 0;
        span(m_lightness, m_lightnessJitter, low, high);
        // Higher lightness lies further up, so the high end is subtracted from y.
        const QPoint a(p.x(), p.y() - int(2 * rr * (high - m_lightness) / 100));
        const QPoint b(p.x(), p.y() + int(2 * rr * (m_lightness - low) / 100));
        painter.drawLine(inside(a, p), inside(b, p));
    }
}
