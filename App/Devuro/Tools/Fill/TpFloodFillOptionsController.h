#pragma once

#include "TpToolOptionsPanelController.h"

class TpFloodFillTools;

// The fill tool's options in the tool options bar: the type toggles (0
// solid, 1 linear, 2 radial), the tolerance (5), sample all layers (4), and
// the gradient's Reverse (3), Cancel (6) and Ok (7), which stay disabled
// while no gradient is being edited.  It passes the choices to the fill
// tool and reports each click to usage analytics.  Main thread only.
class TpFloodFillOptionsController : public IToolOptionsPanelDelegate
{
public:
    static constexpr unsigned kReverseId = 3;
    static constexpr unsigned kSampleAllLayersId = 4;
    static constexpr unsigned kToleranceId = 5;
    static constexpr unsigned kCancelId = 6;
    static constexpr unsigned kOkId = 7;

    explicit TpFloodFillOptionsController(TpFloodFillTools* tools) : m_tools(tools) {}

    void activateOptionsPanel();
    void deactivateOptionsPanel();
    // Reverse, Cancel and Ok follow whether a gradient is being edited.
    void onChangeOptionsStatus(bool enabled);
    // The type toggles follow the fill tool's type.
    void updateUI();

    void onButtonClicked(unsigned id) override;
    void onRegulatorValueChanged(unsigned id, int value) override;
    void onReset() override { m_shown = false; }

private:
    TpFloodFillTools* m_tools;
    bool m_shown = false;
};
