// The transform state of scaled and rotated drawing.

#include <algorithm>
#include <cmath>

#include "ilSmartImage.h"

namespace {

// Degrees to radians as the transform has always used it: the single-precision
// value of pi / 180, widened.
constexpr double kRadiansPerDegree = 0.017453292942065223;

// Ties move away from zero: 2.5 becomes int(3.0) = 3 and -2.5 becomes int(-3.0) = -3. The cast
// cuts towards zero, so the half must carry the sign of v.
int roundHalfAway(float v)
{
    return v < 0 ? int(v - 0.5f) : int(v + 0.5f);
}

} // namespace

// Creates the state on first use, so the reference is valid even before a setter has run. The
// image owns the object.
ilSmartImage::ScaleRotateInfo& ilSmartImage::scaleRotate()
{
    if (!m_scaleRotate)
        m_scaleRotate.reset(new ScaleRotateInfo);
    return *m_scaleRotate;
}

// Reading goes through the creating accessor too, which is why this method cannot be const.
const ilSmartImage::ScaleRotateInfo& ilSmartImage::scaleRotateInfo()
{
    return scaleRotate();
}

void ilSmartImage::SetScaleFactors(float sx, float sy)
{
    ScaleRotateInfo& info = scaleRotate();
    info.scaleX = sx;
    info.scaleY = sy;
}

void ilSmartImage::SetMinifyScaleMode(unsigned mode)
{
    scaleRotate().minifyMode = mode;
}

void ilSmartImage::SetMagnifyScaleMode(unsigned mode)
{
    scaleRotate().magnifyMode = mode;
}

// Stores an angle from 0 to 360 inclusive: -90 becomes 270, 730 becomes 10, and 360 stays 360
// because the first loop stops there.
void ilSmartImage::SetScaleAndRotation(float sx, float sy, float angle, float pivotX, float pivotY)
{
    // Turns are taken off one at a time; an angle so large that this would
    // never end is reduced with a remainder first, and one that is not a
    // number at all is no rotation.
    if (!std::isfinite(angle))
        angle = 0;
    if (std::fabs(angle) > 3600) {
        // fmod keeps the sign: 3700 gives 100, while -3700 gives -100, which the second loop lifts
        // to 260. 7200 gives 0 and is put back to 360, where repeated subtraction would have
        // ended.
        const float turns = std::fmod(angle, 360.0f);
        angle = turns == 0 && angle > 0 ? 360.0f : turns;
    }
    while (angle > 360)
        angle -= 360;
    while (angle < 0)
        angle += 360;
    SetScaleFactors(sx, sy);
    ScaleRotateInfo& info = scaleRotate();
    info.angle = angle < 0.001f ? 0 : angle;
    info.pivotX = pivotX;
    info.pivotY = pivotY;
}

// Scales the offset from the pivot, rotates it, then adds the scaled pivot. With scales of 2,
// pivot (10, 10) and 90 degrees, (11, 10) has the scaled offset (2, 0), which turns to (0, 2) and
// gives about (20, 22).
ilSmartImage::Point ilSmartImage::transformPoint(const Point& p)
{
    const ScaleRotateInfo& info = scaleRotate();
    const double a = info.angle * kRadiansPerDegree;
    const double c = std::cos(a), s = std::sin(a);
    const double x = double(info.scaleX) * (double(p.x) - info.pivotX);
    const double y = double(info.scaleY) * (double(p.y) - info.pivotY);
    return Point(float(c * x - s * y + double(info.scaleX) * info.pivotX),
                 float(s * x + c * y + double(info.scaleY) * info.pivotY));
}

// Takes the steps of transformPoint backwards. Both scale factors must be non-zero, since they
// divide here.
ilSmartImage::Point ilSmartImage::inverseTransformPoint(const Point& t)
{
    const ScaleRotateInfo& info = scaleRotate();
    const double a = info.angle * kRadiansPerDegree;
    const double c = std::cos(a), s = std::sin(a);
    const double x = double(t.x) - double(info.scaleX) * info.pivotX;
    const double y = double(t.y) - double(info.scaleY) * info.pivotY;
    // R(-angle), then the scales undone.
    return Point(float((c * x + s * y) / info.scaleX + info.pivotX),
                 float((-s * x + c * y) / info.scaleY + info.pivotY));
}

// Takes the bounding box of all four transformed corners, because under rotation any of them can
// be the extreme one.
void ilSmartImage::getTargetSizeAndOffset(int x, int y, int w, int h, float& width, float& height, float& offsetX,
                                          float& offsetY)
{
    const Point corners[4] = {transformPoint(Point(float(x), float(y))), transformPoint(Point(float(x), float(y + h))),
                              transformPoint(Point(float(x + w), float(y + h))),
                              transformPoint(Point(float(x + w), float(y)))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    offsetX = x0;
    offsetY = y0;
    width = x1 - x0;
    height = y1 - y0;
}

void ilSmartImage::getTargetSizeAndOffset(int x, int y, int w, int h, int& width, int& height, int& offsetX,
                                          int& offsetY)
{
    float fw = 0, fh = 0, fx = 0, fy = 0;
    getTargetSizeAndOffset(x, y, w, h, fw, fh, fx, fy);
    offsetX = roundHalfAway(fx);
    offsetY = roundHalfAway(fy);
    // The size is the rounded far edge less the rounded offset, not the rounded width. With fx 0.4
    // and fw 10.2 the offset is 0 and the far edge int(11.1) = 11, so the width is 11 and the box
    // still reaches its far edge.
    width = int(fx + fw + 0.5f) - offsetX;
    height = int(fy + fh + 0.5f) - offsetY;
}
