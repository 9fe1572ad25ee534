#pragma once

#include "TpToolNeighbours.h"

// The tools' neighbours in the program: the tool manager's synthetic pen
// reaches the Qt canvas widget's controller, which takes it as a real press
// and release.  The rest answers as the defaults do until the tool ring, the
// pads, the layer pane and the brush windows come up.
class TpMacToolNeighbours : public TpToolNeighbours
{
public:
    void fakePenDown(const TpPenEvent& event) override;
    void fakePenUp(const TpPenEvent& event) override;
    void magnifierShown() override;
};
