#pragma once

#include <memory>
#include <vector>

#include "StrokeRenderer.h"
#include "SymmetryStrokeInterpolator.h"

namespace npc {

// A stroke renderer that draws every stamp several times, mirrored or turned
// about a centre.  At each stroke start it clones its template renderer and
// gives the clone a symmetry interpolator, so one renderer draws all copies
// in one pass and reports each copy's box.  Ink bleed runs in that clone,
// through its interpolator, so the bleed stamps are mirrored too.
class SymmetryStrokeRenderer : public StrokeRenderer
{
public:
    // Empty: a template of its own on no images.
    explicit SymmetryStrokeRenderer(std::shared_ptr<StrokeRenderer> templ);
    SymmetryStrokeRenderer(const SymmetryStrokeRenderer& other);

    std::shared_ptr<StrokeRenderer> clone() const override;
    // Mirror symmetry takes an even count of sections; fewer than 2 become 2.
    void setSymmetryParameters(SymmetryType type, unsigned int sections, float cx, float cy, float ax, float ay,
                               bool stopAtCenter);
    void setClipToSliceTarget(int slice) { m_clipTarget = slice; }

    bool setStampRenderer(std::shared_ptr<StampRenderer> renderer) override;
    std::shared_ptr<StampRenderer> getStampRenderer() const override;
    void setParameters(const StrokeParameters* stroke, const BrushParameters* brush) override;
    StrokeParameters* getParameters() override;
    void resetParameters() override;
    // Kept for every stroke's renderer, also when set before begin.
    void setOnDirtyRegionCallback(DirtyCallback callback) override;
    void unsetOnDirtyRegionCallback() override;

    SymmetryType type() const { return m_type; }
    unsigned int sections() const { return m_sections; }
    const std::vector<std::shared_ptr<StrokeRenderer>>& slices() const { return m_slices; }

protected:
    void doBegin() override;
    void doEnd() override;
    bool doAddStrokePoint(const DrawStampParams& p) override;
    bool bleedsItself() const override { return false; }

private:
    SymmetryType m_type = eSymmetryMirror;
    unsigned int m_sections = 2;
    float m_centerX = 0, m_centerY = 0;
    float m_axisX = 1, m_axisY = 0;
    bool m_stopAtCenter = false;
    int m_clipTarget = -1;
    std::vector<std::shared_ptr<StrokeRenderer>> m_slices;
    std::shared_ptr<StrokeRenderer> m_template;
    float m_invRadiusRange = 1, m_invOpacityRange = 1;
};

} // namespace npc
