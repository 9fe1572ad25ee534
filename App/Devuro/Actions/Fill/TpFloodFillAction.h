#pragma once

#include "qoAction.h"

// "FloodFill": a name older recordings may hold, of a fill that records
// neither its seed nor its colour nor its tolerance.  It cannot be repeated,
// so performing it fills nothing, says why, and fails, which a replay counts
// as an error.  The fill tool records "SolidFillAction" instead.
class TpFloodFillAction : public qoAction
{
public:
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "FloodFill"; }
};
