/*
 * Runs a stroke from begin through its samples to end. The blend mode is fixed at begin, the
 * mixing paint is prepared at the first sample, and each sample is then fed to the interpolator,
 * whose stamps are drained in a loop and drawn. The StampRenderer may be shared with other
 * StrokeRenderers, so m_stampsBegun records whether this one began it. Bleed stamps arrive through
 * host timers between samples and reuse m_lastPoint, so a timer must be stopped before the stroke
 * or the object ends.
 */
#include "StrokeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "PntHost.h"
#include "StampRenderer.h"
#include "StrokeInterpolator.h"
#include "ilVQMemoryImg.h"
#include "qoLinearTolerance.h"

namespace npc {

namespace {

// A flat image of n x n four-channel pixels, zeros.
qo::Reference<ilImage> zeroImage(int n)
{
    return qo::Reference<ilImage>(new ilVQMemoryImg(ilSize(n, n, 1, 4), ilUChar, ilInterleaved));
}

// The unchecked cast needs an image made by zeroImage: four 8-bit channels without gaps, so that
// one 32-bit word is one pixel.
void fillWith(ilImage* image, uint32_t word)
{
    ilVQMemoryImg* flat = static_cast<ilVQMemoryImg*>(image);
    const ilSize s = flat->getSize();
    uint32_t* p = reinterpret_cast<uint32_t*>(flat->getData());
    std::fill(p, p + size_t(s.x) * size_t(s.y), word);
}

// Unlike fillWith this checks the type, because the images may come from the stamp renderer; one
// of another class is left as it is.
void clearImage(ilImage* image)
{
    ilVQMemoryImg* flat = dynamic_cast<ilVQMemoryImg*>(image);
    if (!flat)
        return;
    const ilSize s = flat->getSize();
    std::fill(flat->getData(), flat->getData() + size_t(s.x) * size_t(s.y) * size_t(s.c), uint8_t(0));
}

// Copies the square of target whose corner is (x, y) into image at (0, 0).
void copyPatch(ilImage* image, ilImage* target, int x, int y, int n)
{
    // Without a target the image keeps its contents, so a fresh one stays all zeros.
    if (target)
        image->copyTile3D(0, 0, 0, n, n, 1, target, x, y, 0, nullptr, 1);
}

// Rounds to nearest: 0.5 gives int(127.5 + 0.5) = 128. Expects c within 0..1, since the mask wraps
// and does not clamp.
uint32_t byteOf(float c)
{
    return uint32_t(int(c * 255.0f + 0.5f)) & 0xFF;
}

// Red goes in the lowest byte and alpha in the highest, so opaque red is 0xFF0000FF. On a
// little-endian machine that lies in memory as R, G, B, A, which matches the alpha read at offset
// 3 in setupCustomColorImage.
uint32_t packColor(const PaintColor& c)
{
    return byteOf(c.r) | byteOf(c.g) << 8 | byteOf(c.b) << 16 | byteOf(c.a) << 24;
}

// Brings an angle in degrees into 0..360: 725 becomes 5, and -30 becomes 330 because fmod keeps
// the sign. NaN and infinity become 0, so they never reach the interpolator.
float wrapRotation(float r)
{
    if (!std::isfinite(r))
        return 0.0f;
    r = std::fmod(r, 360.0f);
    return r < 0 ? r + 360.0f : r;
}

bool isOne(float v)
{
    return std::fabs(v - 1.0f) < qoLinear::epsilonTolFlt;
}

} // namespace

// Null images still give a StampRenderer, so m_stampRenderer is set after this constructor; the
// next one may leave it null, hence the checks in the methods.
StrokeRenderer::StrokeRenderer(qo::Reference<ilImage> target, qo::Reference<ilImage> lowerBitTarget)
    : m_stampRenderer(std::make_shared<StampRenderer>(std::move(target), std::move(lowerBitTarget)))
{
}

StrokeRenderer::StrokeRenderer(std::shared_ptr<StampRenderer> stampRenderer)
    : m_stampRenderer(std::move(stampRenderer))
{
}

// m_stampsBegun starts false in the copy, so destroying a clone does not end stamps that the
// original began on the shared renderer.
StrokeRenderer::StrokeRenderer(const StrokeRenderer& other)
    : m_stampRenderer(other.m_stampRenderer), m_params(other.m_params), m_blendMode(other.m_blendMode),
      m_preserveCustomColorImage(other.m_preserveCustomColorImage), m_bleedTimeout(other.m_bleedTimeout),
      m_bleedInterval(other.m_bleedInterval)
{
}

// The host holds a raw pointer to this object as timer data, so the timer must be stopped before
// the object goes.
StrokeRenderer::~StrokeRenderer()
{
    stopBleedTimer();
    endStamps();
}

std::shared_ptr<StrokeRenderer> StrokeRenderer::clone() const
{
    return std::make_shared<StrokeRenderer>(*this);
}

// The old renderer is ended before the swap, since endStamps works on m_stampRenderer. Setting the
// same renderer again leaves its stamps begun.
bool StrokeRenderer::setStampRenderer(std::shared_ptr<StampRenderer> renderer)
{
    if (renderer != m_stampRenderer)
        endStamps();
    m_stampRenderer = std::move(renderer);
    return true;
}

std::shared_ptr<StampRenderer> StrokeRenderer::getStampRenderer() const
{
    return m_stampRenderer;
}

// A null argument leaves that half unchanged. The brush goes into the stamp renderer, so other
// stroke renderers that share it see the change too; without a stamp renderer it is dropped.
void StrokeRenderer::setParameters(const StrokeParameters* stroke, const BrushParameters* brush)
{
    if (stroke)
        m_params = *stroke;
    if (brush && m_stampRenderer)
        m_stampRenderer->setParameters(brush);
}

// The pointer stays owned by this object. Edits through it are seen at once by later samples, but
// the blend mode and spacing bias are worked out at begin.
StrokeParameters* StrokeRenderer::getParameters()
{
    return &m_params;
}

void StrokeRenderer::resetParameters()
{
    m_params = StrokeParameters();
}

void StrokeRenderer::setOnDirtyRegionCallback(DirtyCallback callback)
{
    m_onDirtyRegion = std::move(callback);
}

void StrokeRenderer::unsetOnDirtyRegionCallback()
{
    setOnDirtyRegionCallback(DirtyCallback());
}

// doBegin initialises the interpolator, so set it before begin.
void StrokeRenderer::setInterpolator(std::shared_ptr<StrokeInterpolator> interpolator)
{
    m_interpolator = interpolator ? std::move(interpolator) : std::make_shared<StrokeInterpolator>();
}

void StrokeRenderer::begin(bool dynamic)
{
    if (m_inStroke)
        return;
    m_inStroke = true;
    m_dynamic = dynamic;
    m_firstPoint = true;

    using S = StrokeParameters;
    // useMarkerBlend wins over whatever stampBlendStyle says.
    const int style = m_params.useMarkerBlend ? S::eStampBlendMarker : m_params.stampBlendStyle;
    BlendMode mode = eBlendNormal;
    switch (style) {
    case S::eStampBlendMarker: mode = eBlendMarker; break;
    case S::eStampBlendSmudge:
    case S::eStampBlendAcrylic: mode = eBlendSmudge; break;
    case S::eStampBlendMarkerColorless: mode = eBlendMarkerColorless; break;
    case S::eStampBlendPastel: mode = eBlendPastel; break;
    case S::eStampBlendReplace: mode = eBlendReplace; break;
    case S::eStampBlendEraser:
        mode = eBlendReplace;
        // Erasing is a Replace with transparent black. This overwrites the colour in the stamp
        // renderer's own parameters, so it lasts until the brush is set again.
        if (m_stampRenderer)
            m_stampRenderer->getParameters().color = PaintColor(0, 0, 0, 0);
        break;
    case S::eStampBlendGlowBrush: mode = eBlendGlowBrush; break;
    default: {
        // With opacity fixed at 1 and no jitter, plain Normal blending is enough; otherwise a
        // texture decides between Paint and SolidColorPaint.
        const bool constantOpacity = isOne(m_params.minStrokeOpacity) && isOne(m_params.maxStrokeOpacity) &&
                                     std::fabs(m_params.opacityJitter) < qoLinear::epsilonTolFlt;
        const bool textured = m_stampRenderer && m_stampRenderer->getParameters().texture;
        mode = constantOpacity ? eBlendNormal : textured ? eBlendPaint : eBlendSolidColorPaint;
        break;
    }
    }
    // An all-zero colour takes Replace whatever the style chose above.
    if (m_stampRenderer && m_stampRenderer->getParameters().color.GetABGR() == 0)
        mode = eBlendReplace;
    // m_blendMode still holds the previous mode here, so this test must come before the assignment
    // below. Picked-up paint survives only if preserving is on and the mode has not changed.
    if (m_stampRenderer && !(m_preserveCustomColorImage && mode == m_blendMode))
        m_stampRenderer->setCustomColorImage(nullptr, nullptr, false, 0, 0);
    m_blendMode = mode;
    // doBegin uses the interpolator without a check, so one must exist by now.
    if (!m_interpolator)
        setInterpolator(nullptr);
    doBegin();
}

void StrokeRenderer::doBegin()
{
    m_interpolator->init(&m_params);
    float bias = m_params.spacingBias;
    if (m_params.useMarkerBlend && m_stampRenderer) {
        const float r = m_stampRenderer->getParameters().maxRadius;
        // Scales marker spacing by tip size. A maximum radius of 5 gives 0.3, 14 gives 0.3 + 6/12
        // * 0.5 = 0.55, and 30 gives 0.8 + 10/20 * 0.2 = 0.9.
        const float factor = r < 8 ? 0.3f : r < 20 ? 0.3f + (r - 8) / 12 * 0.5f : r <= 40 ? 0.8f + (r - 20) / 20 * 0.2f
                                                                                          : 0.8f;
        bias *= factor;
    }
    m_interpolator->setSpacingBias(bias);
}

// The timer stops first so that no bleed stamp can follow the end. A second call returns at once,
// and the interpolator is kept for the next stroke.
void StrokeRenderer::end()
{
    if (!m_inStroke)
        return;
    stopBleedTimer();
    doEnd();
    endStamps();
    m_inStroke = false;
    m_dynamic = false;
}

bool StrokeRenderer::addStrokePoint(const DrawStampParams& p)
{
    if (!m_interpolator || !m_stampRenderer)
        return false;
    DrawStampParams sample = p;
    sample.rotation = wrapRotation(sample.rotation);
    if (m_firstPoint) {
        m_lastPoint = sample;
        m_firstPoint = false;
        // Runs once per stroke here, so a smudge starts with the paint under the first sample.
        setupCustomColorImage(sample.x, sample.y);
    }
    const bool drawn = doAddStrokePoint(sample);
    // Stored even if nothing was drawn, so bleeding continues from the newest position, and its
    // growth starts over from zero.
    m_lastPoint = sample;
    m_bleedTicks = 0;
    if (!drawn)
        return false;
    if (m_params.useStrokeTimer && m_bleedTimeout > 0 && bleedsItself()) {
        // Each drawn sample restarts the full timeout, so bleeding begins only after the pen has
        // rested that long.
        stopBleedTimer();
        m_bleedTimer = PntHost::StartTimer(m_bleedTimeout, &_bleedTimeoutTimerCallback, this);
    }
    return true;
}

bool StrokeRenderer::addStrokePoint(float x, float y, float radius, float flow, float rotation, float stretch,
                                    float squish, float strokeOpacity)
{
    return addStrokePoint(DrawStampParams{x, y, radius, flow, strokeOpacity, rotation, stretch, squish});
}

bool StrokeRenderer::doAddStrokePoint(const DrawStampParams& p)
{
    StampRenderer& stamps = *m_stampRenderer;
    const bool smear = stamps.getParameters().smear;
    // A smear brush quantizes the sample before it enters the path, so the interpolated stamps
    // start from the quantized values.
    DrawStampParams sample = smear ? stamps.quantizeParameters(p, stamps.compatibleHardness(), false) : p;
    m_interpolator->addGuidePointParams(sample);
    // Must precede beginStamps, which begins the stamp renderer with m_blendMode.
    if (smear)
        m_blendMode = eBlendReplace;
    beginStamps();
    // The stamps of one sample run along the stroke, mostly within one page
    // of the target; a smear reads the target before each, so it holds none.
    stamps.holdPages(!smear);
    bool drawn = false;
    DrawStampParams q;
    while (m_interpolator->getInterpolatedPointParams(q)) {
        if (smear) {
            // The paint one pixel behind the new stamp along the stroke.
            float dx = 0, dy = 0;
            m_interpolator->getLastDirection(dx, dy);
            // For radius 5, d is 10 and h is 5, and the patch is 12 pixels wide. At x = 100 with
            // dx = 1 its left edge is 94, one pixel behind the stamp's own edge at 95.
            const float d = std::ceil(2 * q.radius);
            const float h = float((int(d) + 1) >> 1);
            if (stamps.getCustomColorImage())
                copyPatch(stamps.getCustomColorImage().get(), stamps.getTargetImage().get(),
                          int(std::floor(q.x - h - dx)), int(std::floor(q.y - h - dy)), int(d) + 2);
        }
        report(stamps.draw(q));
        drawn = true;
    }
    stamps.holdPages(false);
    // Outside a stroke no end() will follow, so the stamps are closed here.
    if (!m_inStroke)
        endStamps();
    return drawn;
}

// Prepares the paint afresh at p, then draws with the current blend mode. The rotation is passed
// on unwrapped, and neither m_lastPoint nor the bleed timer changes.
bool StrokeRenderer::drawIndividualStamp(const DrawStampParams& p)
{
    if (!m_stampRenderer)
        return false;
    setupCustomColorImage(p.x, p.y);
    return doDrawIndividualStamp(p);
}

bool StrokeRenderer::drawIndividualStamp(float x, float y, float radius, float flow, float rotation, float stretch,
                                         float squish, float strokeOpacity)
{
    return drawIndividualStamp(DrawStampParams{x, y, radius, flow, strokeOpacity, rotation, stretch, squish});
}

bool StrokeRenderer::doDrawIndividualStamp(const DrawStampParams& p)
{
    beginStamps();
    report(m_stampRenderer->draw(p));
    if (!m_inStroke)
        endStamps();
    return true;
}

void StrokeRenderer::beginStamps()
{
    StampRenderer& stamps = *m_stampRenderer;
    // The flag alone is not enough: another stroke renderer sharing this stamp renderer may have
    // ended it or begun it in a different mode.
    if (m_stampsBegun && stamps.begun() && stamps.blendMode() == m_blendMode)
        return;
    stamps.end();
    stamps.begin(m_blendMode);
    m_stampsBegun = true;
}

// Ends the stamp renderer only if this object began it, so a sharer's stamps are not cut off.
void StrokeRenderer::endStamps()
{
    if (m_stampsBegun && m_stampRenderer)
        m_stampRenderer->end();
    m_stampsBegun = false;
}

void StrokeRenderer::report(const ilTile& tile) const
{
    if (m_onDirtyRegion)
        m_onDirtyRegion(tile);
}

// Builds the paint image that the current mode needs, sized to cover the largest tip around (x,
// y). Modes that need none leave the stamp renderer's images alone, unless the brush smears.
void StrokeRenderer::setupCustomColorImage(float x, float y)
{
    if (!m_stampRenderer)
        return;
    StampRenderer& stamps = *m_stampRenderer;
    const BrushParameters& brush = stamps.getParameters();
    // With no jitter, a largest radius of 10, tilt factor 1 and a hardness scale of 1, F is 10 and
    // n is 22. At x = 50 the patch then starts at px = int(40.5) = 40.
    const float w = float(int(std::ceil((m_params.radiusJitter / 20 + 1) * std::max(brush.minRadius, brush.maxRadius)))) *
                    m_params.tiltFactor;
    const int F = int(float(int(w)) * StampRenderer::getStampScaleValueRegardtoHardness(stamps.compatibleHardness()));
    const int n = std::max(2 * F + 2, 1);
    const int px = int(x - float(F) + 0.5f), py = int(y - float(F) + 0.5f);
    ilImage* target = stamps.getTargetImage().get();

    switch (m_blendMode) {
    case eBlendPastel: {
        qo::Reference<ilImage> a = zeroImage(n);
        copyPatch(a.get(), target, px, py, n);
        ilVQMemoryImg* flat = static_cast<ilVQMemoryImg*>(a.get());
        uint64_t sum = 0;
        // Averages the alpha of the target under the tip; n is at least 1, so the division is
        // defined.
        for (size_t i = 0; i < size_t(n) * size_t(n); ++i)
            sum += flat->getData()[4 * i + 3];
        const uint32_t mean = uint32_t(sum / (uint64_t(n) * uint64_t(n))) & 0xFF;
        // Paint strength L rises with the coverage below. Dilution 0 gives K = 1 and L = 1, the
        // full colour; dilution 1 gives K = 0, so a mean alpha of 51 leaves 51 / 255 = 0.2 of it.
        const float K = float(1.0 - std::pow(double(brush.dilution), 0.1));
        const float L = K + (1 - K) * float(mean) / 255.0f;
        const auto snap = [](float c) { return c < 0.0001f ? 0.0f : c > 0.9999f ? 1.0f : c; };
        const PaintColor c = brush.color;
        fillWith(a.get(), packColor(PaintColor(snap(c.r * L), snap(c.g * L), snap(c.b * L), snap(c.a * L))));
        stamps.setCustomColorImage(a, zeroImage(n), false, 0, 0);
        break;
    }
    case eBlendGlowBrush: {
        qo::Reference<ilImage> a = zeroImage(n);
        fillWith(a.get(), packColor(brush.color));
        stamps.setCustomColorImage(a, nullptr, false, 0, 0);
        break;
    }
    case eBlendSmudge: {
        qo::Reference<ilImage> a = zeroImage(n);
        // Smudge starts from the canvas paint under the tip, acrylic from the brush colour.
        if (m_params.stampBlendStyle == StrokeParameters::eStampBlendSmudge)
            copyPatch(a.get(), target, px, py, n);
        else if (m_params.stampBlendStyle == StrokeParameters::eStampBlendAcrylic)
            fillWith(a.get(), packColor(brush.color));
        stamps.setCustomColorImage(a, zeroImage(n), false, 0, 0);
        break;
    }
    case eBlendMarkerColorless: {
        qo::Reference<ilImage> colour = stamps.getCustomColorImage(), low = stamps.getCustomColorLowerBitImage();
        const ilVQMemoryImg* flat = dynamic_cast<ilVQMemoryImg*>(colour.get());
        // This runs again before each bleed stamp, so reusing the images is what carries picked-up
        // colour along. Both must be at least n wide and high: for n = 22 a 30 pixel pair is kept
        // and a 20 pixel pair replaced.
        const bool reusable = flat && low && colour->getSize().x >= n && colour->getSize().y >= n &&
                              low->getSize().x >= n && low->getSize().y >= n;
        if (!reusable) {
            colour = zeroImage(n);
            low = zeroImage(n);
        } else if (m_params.autoCleanStrokeTip) {
            clearImage(colour.get());
            clearImage(low.get());
        }
        stamps.setCustomColorImage(colour, low, false, 0, 0);
        break;
    }
    default:
        // A smear brush needs an image here, since doAddStrokePoint copies the paint behind each
        // stamp into it.
        if (brush.smear)
            stamps.setCustomColorImage(zeroImage(n), nullptr, false, 0, 0);
        break;
    }
}

void StrokeRenderer::stopBleedTimer()
{
    if (m_bleedTimer != -1)
        PntHost::StopTimer(m_bleedTimer);
    m_bleedTimer = -1;
}

void StrokeRenderer::_bleedTimeoutTimerCallback(void* data)
{
    StrokeRenderer* self = static_cast<StrokeRenderer*>(data);
    if (!self)
        return;
    // Stopped first, because the interval timer's id overwrites the one held in m_bleedTimer.
    self->stopBleedTimer();
    if (self->m_bleedInterval > 0)
        self->m_bleedTimer = PntHost::StartTimer(self->m_bleedInterval, &_bleedIntervalTimerCallback, self);
}

void StrokeRenderer::_bleedIntervalTimerCallback(void* data)
{
    if (StrokeRenderer* self = static_cast<StrokeRenderer*>(data))
        self->bleedStamp();
}

void StrokeRenderer::bleedStamp()
{
    // Works on a copy, so the random offsets do not add up and the pen's point stays put. Where
    // RAND_MAX is 2^31 - 1 the offset lies within half a pixel; after 100 ticks the radius has
    // grown by 0.5.
    DrawStampParams stamp = m_lastPoint;
    stamp.x += float(double(std::rand()) * 0x1p-31 - 0.5);
    stamp.y += float(double(std::rand()) * 0x1p-31 - 0.5);
    stamp.radius += float(m_bleedTicks) * 0.005f;
    if (m_stampRenderer) {
        // Under symmetry the interpolator gives the stamp with its copies.
        std::vector<DrawStampParams> copies;
        if (m_interpolator)
            m_interpolator->copiesOf(stamp, copies);
        else
            copies.push_back(stamp);
        for (const DrawStampParams& c : copies) {
            // Each copy lies over different paint, so its mixing image is prepared at its own
            // position.
            setupCustomColorImage(c.x, c.y);
            doDrawIndividualStamp(c);
        }
    }
    ++m_bleedTicks;
}

} // namespace npc
