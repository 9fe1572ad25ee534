#pragma once

#include "StandInNeighbours.h"
#include "TpDialogsLink.h"
#include "TpTextRenderLink.h"
#include "TpToolsLink.h"

// Stands in for the layer transform tool, the text-layer dialog with the
// rich text reader and writer, and the text rendering while it lives
// (installed behind their links), writing every call into the log of the
// other stand-ins, and stays the tests' stand-in once they exist.  The text
// rendering records the layer it was asked to render by its index in the
// current stack.  The dialog puts a text on the current layer, as the
// editor does.  Its RTF keeps each run's text, size and colour in a small
// dialect of its own; a text it did not write is not read.  Text measures
// 10 pixels a character wide and its first run's size high.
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
    qoString::IString GetRTFStringFromTextObject(LayerTextObj* text) override;
    qo::Reference<LayerTextObj> GetTextObjectFromRTFString(const qoString::IString& rtf) override;
    void GetTextSize(const LayerTextObj* text, float& width, float& height) override;

    // "RenderText(layer <index>)".
    void RenderText(void* layer) override;

    bool m_transformTool = true;

private:
    StandInCallLog& m_log;
};
