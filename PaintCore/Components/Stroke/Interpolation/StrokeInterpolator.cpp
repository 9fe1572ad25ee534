/*
 * Turns pen samples into stamps whose spacing follows their size. init picks the path,
 * addGuidePointParams extends it and sets the value channels for the newest pair of samples, and
 * getInterpolatedPointParams is then called until it returns false. The path supplies both the
 * position and the fraction t at which the channels are evaluated. The stamp last handed out is
 * kept, because its size sets the distance to the next.
 */
#include "StrokeInterpolator.h"

#include <cmath>

#include "CurveInterpolate2D.h"
#include "FltInterpolate2D.h"
#include "PaintManager.h"
#include "PntHostGeometry.h"
#include "agDispatch.h"
#include "SmoothInterpolate2D.h"
#include "StrokeJitter.h"

namespace npc {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kMinRadius = 0.0625f;
constexpr float kMaxRadius = 511.0f;
constexpr float kMinStep = 0.125f;

// A copy of the guide's spline with every control point converted; null
// without a spline or a copy.
qo::Reference<AgSplineRef> convertedCopy(const qo::Reference<AgSplineRef>& guide,
                                         StrokeInterpolator::PointConverter toLayer)
{
    ag_spline* copy = guide ? PntHost::AgBSplineCopy(guide->object()) : nullptr;
    if (!copy)
        return qo::Reference<AgSplineRef>();
    if (toLayer) {
        for (ag_cnode* node = AGI_getFirstSplineNode(copy); node; node = node->next) {
            if (!node->Pw)
                continue;
            // Homogeneous points carry their coordinates times the weight.
            const double w = copy->rat == -1 && node->Pw[copy->dim] != 0 ? node->Pw[copy->dim] : 1;
            // A point stored as (10, 20) with weight 0.5 stands for (20, 40). That is what gets
            // converted, and the result is multiplied by 0.5 again before it is stored.
            float x = static_cast<float>(node->Pw[0] / w), y = static_cast<float>(node->Pw[1] / w);
            toLayer(x, y);
            node->Pw[0] = x * w;
            node->Pw[1] = y * w;
        }
        ag_boxdel(copy);
    }
    return qo::Reference<AgSplineRef>(new AgSplineRef(qoAG::AGSharedHandle<ag_spline>(copy)));
}

// NaN becomes the smallest radius.
float clampRadius(float r)
{
    return r > kMinRadius ? (r < kMaxRadius ? r : kMaxRadius) : kMinRadius;
}

// Within 0 .. 360 by one correction each way.
float wrapRotation(float r)
{
    // Covers inputs from -360 up to, but not including, 720: -30 becomes 330 and 365 becomes 5.
    if (r >= 360)
        r -= 360;
    if (r < 0)
        r += 360;
    return r;
}

} // namespace

float radiansToDegrees(float radians)
{
    return radians / kPi * 180.0f;
}

StrokeInterpolator::StrokeInterpolator() = default;

StrokeInterpolator::~StrokeInterpolator() = default;

void StrokeInterpolator::screenToCurrentLayer(float& x, float& y)
{
    PaintCore.ScreenToCurrentLayerCoords(x, y, -2, -2);
}

qo::Reference<Interpolate2D> StrokeInterpolator::makePath(int kind) const
{
    switch (kind) {
    case Interpolate2D::kStraight:
        return qo::Reference<Interpolate2D>(new FltInterpolate2D(true));
    case Interpolate2D::kCurve:
        // A curve kind without a guide, for example when the spline could not be copied, falls
        // through to the smoothed path.
        if (m_guide)
            return qo::Reference<Interpolate2D>(new CurveInterpolate2D(m_guide));
        break;
    default:
        break;
    }
    // Two smoothing stages of six sub-points each in front of straight segments.
    return qo::Reference<Interpolate2D>(new SmoothInterpolate2D(0.9f, 0.921f, 6, 2));
}

void StrokeInterpolator::init(StrokeParameters* params)
{
    // Set even when params is null, so the next sample restarts the channels although the old path
    // is kept.
    m_first = true;
    m_t = 0.001f;
    m_params = params;
    if (!params)
        return;
    m_rotateToStroke = params->rotateToStroke;

    const bool hasGuide = !params->guideCurve.isNull();
    int kind = Interpolate2D::kSmooth;
    switch (params->interpolationType) {
    case StrokeParameters::eInterpolateStraight:
        kind = Interpolate2D::kStraight;
        break;
    case StrokeParameters::eInterpolateGuide:
        if (hasGuide) {
            // The guide arrives in screen coordinates and stays so for the
            // guide tool and later strokes: convert a copy.
            m_guide = convertedCopy(params->guideCurve, m_toLayer);
            kind = Interpolate2D::kCurve;
        }
        break;
    case StrokeParameters::eInterpolateSmoothIfGuide:
        // Without a guide the previous stroke's kind of path goes on, but as
        // a new path, so that the stroke does not start where the last ended.
        if (!hasGuide && m_interp)
            kind = m_interp->kind();
        break;
    default:
        break;
    }
    m_interp = makePath(kind);
    m_transform.identity();
    // Every init with parameters resets the bias, so setSpacingBias has to be called after it.
    m_spacingBias = 1.0f;
}

void StrokeInterpolator::addGuidePointParams(DrawStampParams& g)
{
    // The first sample serves as its own predecessor, which keeps the channels from ramping up
    // from default values, and as the previous stamp from which the first step length is computed.
    if (m_first) {
        m_first = false;
        m_current = g;
        m_current.radius = clampRadius(g.radius);
        m_previous = m_current;
    }
    if (m_interp)
        m_interp->add_point(Interpolate2D::point(g.x, g.y));

    const auto linear = [this](Channel c, float from, float to) { m_channels[c].set_coeff(from, to - from); };
    linear(kRadius, m_current.radius, g.radius);
    linear(kFlow, m_current.flow, g.flow);
    linear(kStrokeOpacity, m_current.strokeOpacity, g.strokeOpacity);
    linear(kStretch, m_current.stretch, g.stretch);
    linear(kSquish, m_current.squish, g.squish);

    // The shorter way round from the last sample's rotation.
    const float d = g.rotation - m_current.rotation;
    // Going from 350 to 10 gives d = -340, so the target becomes 370 and the channel passes
    // through 360 instead of sweeping back through 180. The sample is wrapped to 10 afterwards,
    // ready for the next comparison. A difference of exactly 180 turns backwards.
    if (d >= 180)
        g.rotation -= 360;
    else if (d < -180)
        g.rotation += 360;
    linear(kRotation, m_current.rotation, g.rotation);
    g.rotation = wrapRotation(g.rotation);

    // Replaced only after the channels are set, since they start from the old sample.
    m_current = g;
    m_t = 0.001f;
}

bool StrokeInterpolator::getInterpolatedPointParams(DrawStampParams& out)
{
    if (m_first || !m_interp)
        return false;
    // With spacing noise the step already drawn for this stamp is kept, so a
    // stamp refused now is not given a new random step when asked again.
    const bool noisy = m_params && m_params->spacingNoise > 0;
    // stepLength never returns less than 1/8, so 0 means that no step has been drawn yet. Without
    // noise the step is computed afresh on each call and picks up a changed spacing bias.
    if (!(noisy && m_step != 0))
        m_step = stepLength(m_previous);

    Interpolate2D::point position;
    if (!m_interp->interpolate(m_step, position, &m_t))
        return false;

    const qoLinear::Point2Flt mapped = qoLinear::Point2Flt(position.x, position.y) * m_transform;
    out.x = mapped.x;
    out.y = mapped.y;
    out.radius = clampRadius(m_channels[kRadius](m_t));
    out.flow = m_channels[kFlow](m_t);
    out.strokeOpacity = m_channels[kStrokeOpacity](m_t);
    out.rotation = m_channels[kRotation](m_t);
    out.stretch = m_channels[kStretch](m_t);
    out.squish = m_channels[kSquish](m_t);

    if (m_rotateToStroke) {
        float dx = 0, dy = 0;
        getLastDirection(dx, dy);
        // Travel along +y has an angle of 90 degrees and adds nothing, while travel along +x adds
        // -90. A zero direction has no angle, so the sampled rotation stands.
        if (dx != 0 || dy != 0)
            out.rotation = -90.0f + radiansToDegrees(std::atan2(dy, dx)) + out.rotation;
    }

    // Each enabled jitter takes a draw from the shared random source, in this order and before the
    // spacing noise of stepLength. Reordering them changes the strokes a given seed produces.
    if (m_params) {
        const StrokeParameters& p = *m_params;
        if (p.radiusJitter > 0) {
            // A radiusJitter of 5 on radius 8 moves it by up to 5 * 8 / 20 = 2 either way, which
            // can leave the allowed range, hence the second clamp.
            applyJitter(out.radius, p.radiusJitter * out.radius / 20);
            out.radius = clampRadius(out.radius);
        }
        if (p.flowJitter > 0)
            applyJitterDownward(out.flow, p.flowJitter * out.flow / 20);
        if (p.opacityJitter > 0)
            applyJitterDownward(out.strokeOpacity, p.opacityJitter * out.strokeOpacity / 20);
        if (p.rotationJitter > 0)
            applyJitter(out.rotation, p.rotationJitter);
    }

    // One turn can be corrected here and another by wrapRotation below: after a stamp at 350, a
    // rotation of -400 becomes -40 and then 320.
    const float d = out.rotation - m_previous.rotation;
    if (d > 180)
        out.rotation -= 360;
    else if (d < -180)
        out.rotation += 360;

    // Uses the jittered radius, so the gap matches the stamp as drawn. With spacing noise this
    // value is held for the next call.
    m_step = stepLength(out);
    out.rotation = wrapRotation(out.rotation);
    m_previous = out;
    return true;
}

void StrokeInterpolator::getLastDirection(float& dx, float& dy)
{
    if (m_first) {
        dx = dy = 0;
        return;
    }
    if (m_interp)
        m_interp->dir(dx, dy);
    // The direction gets the same transform as the stamp positions, so it need not have unit
    // length afterwards.
    const qoLinear::Vector2Flt v = qoLinear::Vector2Flt(dx, dy) * m_transform;
    dx = v.x;
    dy = v.y;
}

float StrokeInterpolator::stepLength(const DrawStampParams& s) const
{
    float z = s.radius * s.squish * s.squish;
    float percent;
    if (z <= 1.05f) {
        z = 1.05f;
        percent = 75.0f * m_spacingBias * 0.5f;
    } else {
        // At size 10 and bias 1 the base is about 53.75 percent and the factor below is 0.6875,
        // giving a step of about 3.7. The pieces meet at their limits: at size 20 the base reaches
        // 30 and the factor reaches 1.
        const float base = z >= 20 ? 30.0f : 75.0f - 2.37467f * (z - 1.05f);
        percent = base * m_spacingBias;
        if (z < 4)
            percent *= 0.5f;
        else if (z < 20)
            percent *= 0.5f + (z - 4) * 0.03125f;
    }
    float step = z * percent * 0.01f;
    if (m_params && m_params->spacingNoise > 0)
        applyJitter(step, m_params->spacingNoise * step);
    // Applied after the noise, which can push the step to zero or below; a path asked for such
    // steps would stop advancing.
    if (step < kMinStep)
        step = kMinStep;
    return step;
}

void StrokeInterpolator::copiesOf(const DrawStampParams& stamp, std::vector<DrawStampParams>& out) const
{
    // Whatever out held before is discarded.
    out.assign(1, stamp);
}

} // namespace npc
