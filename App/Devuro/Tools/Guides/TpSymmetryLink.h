#pragma once

#include "TpSymmetryToolLink.h"

// Where the recorded "Symmetry" action reaches the symmetry tool (13) of the
// current tool manager.
class TpSymmetryLink : public TpSymmetryToolLink
{
public:
    bool hasSymmetryTool() override;
    void performInit() override;
    void performExit() override;
    void setCenter(float x, float y, bool byDefault) override;
    void setXSymmetry(bool on) override;
    void setYSymmetry(bool on) override;
    void setRadialSymmetry(bool on) override;
    void setRadialSymmetrySections(int sections) override;
    int radialSymmetrySections() override;
    void setStopAtCenter(bool on) override;
    void setLocked(bool on) override;
    void setVisible(bool on) override;
};
