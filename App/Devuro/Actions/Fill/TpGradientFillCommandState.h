#pragma once

#include "ColorSequence.h"
#include "PaintColor.h"
#include "qoLinearVector.h"
#include "qoReferenceCount.h"

// The gradient sub-tool's state on one side of an edit, as the tool fills
// it (points in current-layer pixels); shared by the commands on either side
// of it, so counted.
class TpGradientFillCommandState : public qo::ReferenceCount
{
public:
    qoLinear::PointFlt m_point{};
    qoLinear::PointFlt m_start{};
    qoLinear::PointFlt m_end{};
    qoLinear::PointFlt m_seed{};
    // The selected stop.
    float m_stopPosition = 0;
    int m_stopIndex = -1;
    PaintColor m_stopColor{0, 0, 0, 0};
    int m_tolerance = 1;
    float m_slope = 0;
    bool m_useAllLayers = false;
    // Where a moved stop comes from and goes to; the move commands fill it.
    float m_oldStopPosition = 0, m_newStopPosition = 0;
    int m_oldStopIndex = -1, m_newStopIndex = -1;
    ColorSequence m_colours;
};
