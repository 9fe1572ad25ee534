/*
 * Holds the parameters of one brush stamp and tells observers when they change. A setter such as
 * set_radius() first brings its value into range, compares the result with the stored one and
 * passes a real change to report(), which notifies with a change code or, while suspended, only
 * counts. The stamp also observes its source and tip image, so their notices arrive in update()
 * and go out again as changes of the stamp. A colour takes its own path: it becomes a constant
 * source image and is notified directly.
 */
#include "Stamp.h"

#include <cmath>
#include <cstdint>

#include "Poly1D.h"
#include "ilConstImg.h"
#include "ilPixel.h"

namespace {

// NaN counts as 0.
float clamp01(float v)
{
    return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
}

ImagePaintObj* constantSource(const uint8_t rgba[4])
{
    return new ImagePaintObj(new ilConstImg(ilPixel(ilUChar, 4, rgba)), true);
}

} // namespace

Stamp::Stamp() : m_profile(new Poly1D(1, 0, 1.42525f, -7.01f, 4.587f))
{
    static const uint8_t opaqueBlack[4] = {0, 0, 0, 255};
    replaceObserved(m_source, constantSource(opaqueBlack));
}

Stamp::~Stamp()
{
    replaceObserved(m_source, nullptr);
    replaceObserved(m_stampMask, nullptr);
}

void Stamp::set_radius(float radius)
{
    // Written as a negated test so that NaN also ends up as 0.01.
    if (!(radius > 0))
        radius = 0.01f;
    if (m_quantize) {
        if (radius > kMaxQuantizedRadius)
            radius = kMaxQuantizedRadius;
        // The 0.01 from above is 0.16 sixteenths and rounds to 0, so a quantised radius can be
        // stored as 0.
        radius = std::round(radius * 16.0f) / 16.0f;
    }
    if (radius == m_radius)
        return;
    m_radius = radius;
    report(kRadius);
}

void Stamp::set_opacity(float opacity)
{
    opacity = clamp01(opacity);
    if (m_quantize)
        opacity = std::round(opacity * 256.0f) / 256.0f;
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    report(kOpacity);
}

void Stamp::set_squish(float squish)
{
    // NaN fails the first comparison and becomes -1.
    squish = squish > -1 ? (squish < 1 ? squish : 1.0f) : -1.0f;
    if (squish == m_squish)
        return;
    m_squish = squish;
    report(kSquish);
}

void Stamp::set_angle(float angle)
{
    if (angle == m_angle)
        return;
    m_angle = angle;
    report(kAngle);
}

void Stamp::set_profile(GenericFunction* profile)
{
    if (!profile || profile == m_profile.get())
        return;
    m_profile = profile;
    report(kProfile);
}

void Stamp::set_profile_type(const BrushProfile::BrushProfileType& type)
{
    m_profileType = type;
}

void Stamp::set_method(SrcToStampMethod method)
{
    if (method == m_method)
        return;
    m_method = method;
    report(kMethod);
}

void Stamp::set_source_offset(int x, int y)
{
    if (x == m_sourceOffsetX && y == m_sourceOffsetY)
        return;
    m_sourceOffsetX = x;
    m_sourceOffsetY = y;
    report(kSourceOffset);
}

void Stamp::setMaxRadius(float radius)
{
    m_maxRadius = radius;
}

void Stamp::set_source(ImagePaintObj* source)
{
    if (source != m_source.get())
        replaceObserved(m_source, source);
    report(kSource);
}

void Stamp::set_stamp_mask(ImagePaintObj* mask)
{
    if (mask != m_stampMask.get())
        replaceObserved(m_stampMask, mask);
    report(kStampMask);
}

void Stamp::set_color(float r, float g, float b, float a)
{
    const float rgba[4] = {clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
    m_color[0] = rgba[3];
    m_color[1] = rgba[2];
    m_color[2] = rgba[1];
    m_color[3] = rgba[0];
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(rgba[i] * 255.0f + 0.5f);
    replaceObserved(m_source, constantSource(bytes));
    // Bypasses report(), so lastChange() keeps the code of an earlier change and pending() does
    // not grow.
    notify();
}

void Stamp::color(float& r, float& g, float& b, float& a) const
{
    a = m_color[0];
    b = m_color[1];
    g = m_color[2];
    r = m_color[3];
}

void Stamp::SuspendNotifies()
{
    ++m_suspend;
}

void Stamp::ResumeNotifies()
{
    // Only the outermost resume reports, even if nothing changed meanwhile. An extra one takes the
    // counter to -1; it must return to 0 because report() treats any nonzero value as suspended.
    --m_suspend;
    if (m_suspend == 0)
        report(kResumed);
    else if (m_suspend < 0)
        m_suspend = 0;
}

void Stamp::update(Observable* subject)
{
    // An image held as both source and tip is reported as kSource only.
    if (m_source && subject == static_cast<Observable*>(m_source.get()))
        report(kSource);
    else if (m_stampMask && subject == static_cast<Observable*>(m_stampMask.get()))
        report(kStampMask);
}

void Stamp::disconnect(Observable*) {}

void Stamp::report(Change change)
{
    if (m_suspend != 0) {
        ++m_pending;
        return;
    }
    m_lastChange = change;
    notify();
}

void Stamp::replaceObserved(qo::Reference<ImagePaintObj>& held, ImagePaintObj* replacement)
{
    // Detach comes first because the assignment may drop the last reference to the old object.
    if (held)
        held->detach(this);
    held = replacement;
    if (held)
        held->attach(this);
}
