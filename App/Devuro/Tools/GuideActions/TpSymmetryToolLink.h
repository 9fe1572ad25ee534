#pragma once

// Stand-in: how the symmetry action reaches the symmetry tool (tool id 13),
// which is not built yet.  The tool installs itself behind this link (or its
// issue calls it directly and removes the link).  Until then there is no
// tool: the question answers "none" and the calls do nothing.  Main thread
// only.
class TpSymmetryToolLink
{
public:
    virtual ~TpSymmetryToolLink();

    virtual bool hasSymmetryTool();
    virtual void performInit();
    virtual void performExit();
    virtual void setCenter(float x, float y, bool byDefault);
    virtual void setXSymmetry(bool on);
    virtual void setYSymmetry(bool on);
    virtual void setRadialSymmetry(bool on);
    virtual void setRadialSymmetrySections(int sections);
    virtual int radialSymmetrySections();
    virtual void setStopAtCenter(bool on);
    virtual void setLocked(bool on);
    virtual void setVisible(bool on);

    // The installed tool, else none.
    static TpSymmetryToolLink& theOne();
    // Borrowed; null removes it.
    static void install(TpSymmetryToolLink* tool);
};
