#pragma once

#include "TpFrameOptionsController.h"

class TpWarpTool;

// The warp tool's options bar: the Scale and Distort toggles, then Cancel
// and Ok.
class TpWarpController : public TpFrameOptionsController
{
public:
    enum Item : unsigned { kScale = 0, kDistort = 1, kCancel = 2, kOk = 3 };

    explicit TpWarpController(TpWarpTool* tool) : TpFrameOptionsController(kCancel, kOk), m_tool(tool) {}

    void activateOptionsPanel();
    // Shows the mode's toggle on.
    void showMode(int mode);

    // Each click is also a usage event of the tool.
    void onButtonClicked(unsigned id) override;

private:
    TpWarpTool* m_tool;  // borrowed: the tool owns this
};
