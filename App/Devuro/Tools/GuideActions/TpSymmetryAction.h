#pragma once

#include "qoAction.h"

// "Symmetry": a change of the symmetry tool's settings.  "ActionType" is a
// set of bits, each applying one setting, in a fixed order (activate,
// deactivate, centre, X, Y, radial, sections, stop at centre, locked,
// visible).  The radial switch and its section count are recorded too
// ("RadialSymmetry", "RadialSections"); a recording that lacks one leaves
// that setting of the tool as it is.
class TpSymmetryAction : public qoAction
{
public:
    enum Bits : int {
        kCenter = 0x1,
        kXSymmetry = 0x2,
        kYSymmetry = 0x4,
        kRadialSymmetry = 0x8,
        kStopAtCenter = 0x10,
        kLocked = 0x20,
        kVisible = 0x40,
        kInit = 0x80,
        kExit = 0x100,
        kRadialSections = 0x200,
        kReportSections = 0x400,
    };

    struct SymmetryActionParms
    {
        int actionType = 0;
        float centerX = 0, centerY = 0;
        bool centerByDefault = false;
        bool xSymmetry = false, ySymmetry = false;
        bool radialSymmetry = false;
        bool stopAtCenter = false, locked = false, visible = true;
        int radialSections = 0;
    };

    TpSymmetryAction() = default;
    explicit TpSymmetryAction(const SymmetryActionParms& parms) : m_parms(parms) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    // False without the symmetry tool.
    bool performAction() override;
    qoString::CString stringName() const override { return "Symmetry"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    const SymmetryActionParms& parms() const { return m_parms; }

private:
    SymmetryActionParms m_parms;
    // Older recordings lack the radial settings.
    bool m_radialGiven = true;
    bool m_sectionsGiven = true;
};
