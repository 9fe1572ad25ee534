#pragma once

#include "StandInNeighbours.h"
#include "TpDialogsLink.h"
#include "TpTextRenderLink.h"
#include "TpToolsLink.h"

// Stands in for the layer transform tool, the text-layer dialog and the text
// rendering while it lives (installed behind their links), writing every call
// into the log of the other stand-ins, and stays the tests' stand-in once
// they exist.  The text rendering records the layer it was asked to render
// by its index in the current stack.
class StandInLayerTools : public TpToolsLink, public TpDialogsLink, public TpTextRenderLink
{
public:
    explicit StandInLayerTools(StandInCallLog& log);
    ~StandInLayerTools() override;
    StandInLayerTools(const StandInLayerTools&) = delete;
    StandInLayerTools& operator=(const StandInLayerTools&) = delete;

    bool hasTransformTool() override { return m_transformTool; }
    void onRedo(const TpTransformLayerCommand& command) override;
    void onUndo(const TpTransformLayerCommand& command) override;
    void updateTextLayerOffset(int stack) override;

    // "setText(<first run's text>)".
    void setText(LayerTextObj* text) override;

    // "RenderText(layer <index>)".
    void RenderText(void* layer) override;

    bool m_transformTool = true;

private:
    StandInCallLog& m_log;
};
