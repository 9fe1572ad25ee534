#pragma once

#include "qoLinearVector2.h"
#include "qoReferenceCount.h"

// The symmetry settings the application edits: which symmetries are on, the
// number of radial sections, the axis orientation, the centre, and whether
// strokes stay in the slice where they begin.  The paint manager reads them
// at each stroke start.
class Symmetry : public qo::ReferenceCount
{
public:
    enum Flag { kYSymmetry = 1, kXSymmetry = 2, kRadialSymmetry = 4, kKaleidoSymmetry = 8 };

    void setXSymmetry(bool on);
    bool getXSymmetry() const { return m_flags & kXSymmetry; }
    void setYSymmetry(bool on);
    bool getYSymmetry() const { return m_flags & kYSymmetry; }
    void setRadialSymmetry(bool on);
    bool getRadialSymmetry() const { return m_flags & kRadialSymmetry; }
    // Nothing here sets it.
    bool getKaleidoSymmetry() const { return m_flags & kKaleidoSymmetry; }
    void setRadialSections(int sections) { m_radialSections = sections; }
    int getRadialSections() const { return m_radialSections; }
    // Radians.
    void setOrientation(float orientation) { m_orientation = orientation; }
    float getOrientation() const { return m_orientation; }
    void setSymmetryCenter(const qoLinear::Point2Flt& centre) { m_center = centre; }
    const qoLinear::Point2Flt& getSymmetryCenter() const { return m_center; }
    void setSymmetryStopAtCenter(bool stop) { m_stopAtCenter = stop; }
    bool isSymmetryStopAtCenter() const { return m_stopAtCenter; }

private:
    void setFlag(int flag, bool on);

    int m_flags = 0;
    qoLinear::Point2Flt m_center; // the application sets it before use
    int m_radialSections = 1;
    bool m_stopAtCenter = false;
    float m_orientation = 90.0f / 180.0f * 3.14159265f;
};
