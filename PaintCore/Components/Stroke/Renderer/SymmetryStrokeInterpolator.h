#pragma once

#include <vector>

#include "StrokeInterpolator.h"

namespace npc {

// 0: copies alternate between reflections and rotations; 1: rotations only.
enum SymmetryType : int { eSymmetryMirror = 0, eSymmetryRadial = 1 };

// Hands out each stamp of the path followed by its transformed copies, so
// that one stroke renderer draws every copy in one pass.  Copy k of a stamp
// is turned about the centre by k slice angles; under mirror symmetry the odd
// copies are first reflected across the axis through the centre (and drawn
// mirrored).  With stop-at-centre on, only stamps in the stroke's starting
// slice are drawn.
class SymmetryStrokeInterpolator : public StrokeInterpolator
{
public:
    SymmetryStrokeInterpolator(SymmetryType type, unsigned int sections, float cx, float cy, float ax, float ay,
                               bool stopAtCenter);

    // Mirror symmetry takes an even count; fewer than 2 sections become 2.
    static unsigned int normalizedSections(SymmetryType type, unsigned int sections);

    void init(StrokeParameters* params) override;
    void addGuidePointParams(DrawStampParams& sample) override;
    bool getInterpolatedPointParams(DrawStampParams& out) override;
    // The path's direction as it is, without the base's transform.
    void getLastDirection(float& dx, float& dy) override;
    void copiesOf(const DrawStampParams& stamp, std::vector<DrawStampParams>& out) const override;

    // The slice strokes are kept in, instead of the starting one (-1: none).
    void setClipToSliceTarget(int slice) { m_clipTarget = slice; }
    // Only this copy of each stamp (-1: all).
    void setSliceFilter(int copy) { m_sliceFilter = copy; }
    int sliceOf(float x, float y) const;
    unsigned int sections() const { return m_sections; }
    // Copy k of a stamp.
    DrawStampParams copy(const DrawStampParams& stamp, unsigned int k) const;

private:
    int targetSlice() const { return m_clipTarget >= 0 ? m_clipTarget : m_startSlice; }

    SymmetryType m_type;
    unsigned int m_sections;
    float m_cx, m_cy, m_ax, m_ay;
    bool m_stopAtCenter;
    int m_clipTarget = -1;
    int m_startSlice = 0;
    int m_sliceFilter = -1;
    unsigned int m_copy = 0;
    float m_sliceAngle;
    float m_axisAngle;
};

} // namespace npc
