#pragma once

#include "TpToolOptionsPanelController.h"

class TpSelectNew;

// The selection tool's options in the tool options bar: the shape toggles
// (0 to 4), the wand's tolerance (9) and sample option (10), the modes (6
// to 8), Invert (11) and Deselect (12); in classic mode only the rectangle,
// the lasso and the entire layer (0, 2, 5).  It passes the choices to the
// tool, keeps the bar in step with it, and reports each click to usage
// analytics.  Main thread only.
class TpSelectOptionsController : public IToolOptionsPanelDelegate
{
public:
    static constexpr unsigned kToleranceId = 9;
    static constexpr unsigned kSampleAllLayersId = 10;
    static constexpr unsigned kInvertId = 11;
    static constexpr unsigned kDeselectId = 12;
    static constexpr unsigned kFirstModeId = 6;

    explicit TpSelectOptionsController(TpSelectNew* tool) : m_tool(tool) {}

    void activateOptionsPanel();
    void deactivateOptionsPanel();
    // Invert and Deselect follow whether anything is selected.
    void updateOptionsStatus();
    // The shape toggles and the wand's items follow the tool's shape.
    void updateUI();
    void setOperationMode(int mode);
    void setShapeMode(int shape);

    void onButtonClicked(unsigned id) override;
    void onRegulatorValueChanged(unsigned id, int value) override;
    void onReset() override { m_shown = false; }

private:
    void enableWandItems(bool enabled);

    TpSelectNew* m_tool;
    bool m_shown = false;
    bool m_classic = false;
};
