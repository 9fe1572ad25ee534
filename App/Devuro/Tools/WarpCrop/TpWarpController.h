#pragma once

#include "TpToolOptionsPanelController.h"

class TpWarpTool;

// The warp tool's options bar: the Scale and Distort toggles, then Cancel
// and Ok.
class TpWarpController : public IToolOptionsPanelDelegate
{
public:
    enum Item : unsigned { kScale = 0, kDistort = 1, kCancel = 2, kOk = 3 };

    explicit TpWarpController(TpWarpTool* tool) : m_tool(tool) {}

    void activateOptionsPanel();
    void deactivateOptionsPanel();
    // Ok and Cancel, together.
    void onChangeOptionsStatus(bool enable);
    // Shows the mode's toggle on.
    void showMode(int mode);

    // Each click is also a usage event of the tool.
    void onButtonClicked(unsigned id) override;

private:
    TpWarpTool* m_tool;  // borrowed: the tool owns this
    bool m_shown = false;
};
