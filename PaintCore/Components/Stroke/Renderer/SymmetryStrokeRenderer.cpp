/*
 * Wraps a template stroke renderer so that a stroke is drawn with its symmetric copies. At begin
 * the template is cloned into a slice that gets a SymmetryStrokeInterpolator, and from then on
 * samples, callbacks and the end are passed to that slice. The slice's interpolator makes the
 * copies, so one slice is enough for all sections. Settings changed on the template reach the
 * drawing at the next begin.
 */
#include "SymmetryStrokeRenderer.h"

#include "StampRenderer.h"

namespace npc {

namespace {

// Returns 0 for an empty range, which doAddStrokePoint reads as a sign to leave the value alone.
float inverseRange(float lo, float hi)
{
    const float d = hi - lo;
    return d == 0 ? 0.0f : 1.0f / d;
}

} // namespace

// A missing template is replaced by a default one, so m_template can be used without checks.
SymmetryStrokeRenderer::SymmetryStrokeRenderer(std::shared_ptr<StrokeRenderer> templ)
    : StrokeRenderer(nullptr, nullptr),
      m_template(templ ? std::move(templ) : std::make_shared<StrokeRenderer>(nullptr, nullptr))
{
}

// The template is shared, not cloned, so a parameter change through either object affects both.
// Running slices are not copied; the copy makes its own at begin.
SymmetryStrokeRenderer::SymmetryStrokeRenderer(const SymmetryStrokeRenderer& other)
    : StrokeRenderer(other), m_type(other.m_type), m_sections(other.m_sections), m_centerX(other.m_centerX),
      m_centerY(other.m_centerY), m_axisX(other.m_axisX), m_axisY(other.m_axisY),
      m_stopAtCenter(other.m_stopAtCenter), m_clipTarget(other.m_clipTarget), m_template(other.m_template),
      m_invRadiusRange(other.m_invRadiusRange), m_invOpacityRange(other.m_invOpacityRange)
{
}

std::shared_ptr<StrokeRenderer> SymmetryStrokeRenderer::clone() const
{
    return std::make_shared<SymmetryStrokeRenderer>(*this);
}

// Read when doBegin builds the interpolator, so a change during a stroke waits for the next one.
void SymmetryStrokeRenderer::setSymmetryParameters(SymmetryType type, unsigned int sections, float cx, float cy,
                                                   float ax, float ay, bool stopAtCenter)
{
    m_type = type;
    m_sections = SymmetryStrokeInterpolator::normalizedSections(type, sections);
    m_centerX = cx;
    m_centerY = cy;
    m_axisX = ax;
    m_axisY = ay;
    m_stopAtCenter = stopAtCenter;
}

bool SymmetryStrokeRenderer::setStampRenderer(std::shared_ptr<StampRenderer> renderer)
{
    // The pointer is copied here, not moved, because the template needs it below.
    if (!StrokeRenderer::setStampRenderer(renderer))
        return false;
    if (m_template->getStampRenderer() != renderer)
        m_template->setStampRenderer(renderer);
    return true;
}

std::shared_ptr<StampRenderer> SymmetryStrokeRenderer::getStampRenderer() const
{
    return m_template->getStampRenderer();
}

void SymmetryStrokeRenderer::setParameters(const StrokeParameters* stroke, const BrushParameters* brush)
{
    StrokeRenderer::setParameters(stroke, brush);
    // The base part's stamp renderer is the template's when they are shared:
    // give the brush once.
    m_template->setParameters(stroke, m_template->getStampRenderer() == m_stampRenderer ? nullptr : brush);
}

StrokeParameters* SymmetryStrokeRenderer::getParameters()
{
    return m_template->getParameters();
}

void SymmetryStrokeRenderer::resetParameters()
{
    m_template->resetParameters();
}

// Kept for slices made later and also given to those already running.
void SymmetryStrokeRenderer::setOnDirtyRegionCallback(DirtyCallback callback)
{
    m_onDirtyRegion = callback;
    for (const std::shared_ptr<StrokeRenderer>& slice : m_slices)
        slice->setOnDirtyRegionCallback(callback);
}

void SymmetryStrokeRenderer::unsetOnDirtyRegionCallback()
{
    m_onDirtyRegion = DirtyCallback();
    for (const std::shared_ptr<StrokeRenderer>& slice : m_slices)
        slice->unsetOnDirtyRegionCallback();
}

void SymmetryStrokeRenderer::doBegin()
{
    if (const std::shared_ptr<StampRenderer> stamps = m_template->getStampRenderer()) {
        const BrushParameters& b = stamps->getParameters();
        m_invRadiusRange = inverseRange(b.minRadius, b.maxRadius);
        m_invOpacityRange = inverseRange(b.minOpacity, b.maxOpacity);
    }
    // Replacing the old slice destroys it unless someone else holds it, which also stops its bleed
    // timer. A clone has no interpolator or callback, so both are set before its begin.
    m_slices.assign(1, m_template->clone());
    auto interpolator = std::make_shared<SymmetryStrokeInterpolator>(m_type, m_sections, m_centerX, m_centerY,
                                                                      m_axisX, m_axisY, m_stopAtCenter);
    interpolator->setClipToSliceTarget(m_clipTarget);
    StrokeRenderer& slice = *m_slices.front();
    slice.setInterpolator(interpolator);
    slice.setOnDirtyRegionCallback(m_onDirtyRegion);
    slice.begin(isDynamic());
}

bool SymmetryStrokeRenderer::doAddStrokePoint(const DrawStampParams& p)
{
    if (m_slices.empty())
        return true;
    const std::shared_ptr<StampRenderer> stamps = m_template->getStampRenderer();
    float minRadius = 0, minOpacity = 0;
    if (stamps) {
        minRadius = stamps->getParameters().minRadius;
        minOpacity = stamps->getParameters().minOpacity;
    }
    // Places the sample within the brush's range, then maps it to the slice's own. In a range of 2
    // to 10, radius 4 gives u = 0.25; a slice ranging from 4 to 20 would draw it at 8. With a
    // shared stamp renderer the value comes back unchanged, apart from rounding.
    const float u = (p.radius - minRadius) * m_invRadiusRange, v = (p.flow - minOpacity) * m_invOpacityRange;
    bool all = true;
    for (const std::shared_ptr<StrokeRenderer>& slice : m_slices) {
        DrawStampParams q = p;
        if (const std::shared_ptr<StampRenderer> own = slice->getStampRenderer()) {
            const BrushParameters& b = own->getParameters();
            // An empty range keeps the sample's own value.
            if (m_invRadiusRange != 0)
                q.radius = b.minRadius + (b.maxRadius - b.minRadius) * u;
            if (m_invOpacityRange != 0)
                q.flow = b.minOpacity + (b.maxOpacity - b.minOpacity) * v;
        }
        // The slice is called before all is tested, so a failure in one does not keep the sample
        // from the next.
        all = slice->addStrokePoint(q.x, q.y, q.radius, q.flow, q.rotation, q.stretch, q.squish, q.strokeOpacity) &&
              all;
    }
    return all;
}

void SymmetryStrokeRenderer::doEnd()
{
    // Stops the slice's bleed timer and closes its stamps. The slice object itself stays until the
    // next begin.
    for (const std::shared_ptr<StrokeRenderer>& slice : m_slices)
        slice->end();
}

} // namespace npc
