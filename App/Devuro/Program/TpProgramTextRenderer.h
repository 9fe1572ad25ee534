#pragma once

#include "TpTextRenderLink.h"

// The text commands' renderer in the program: a text layer's text is
// measured and drawn into its pixels by the drawing-buffer image.
class TpProgramTextRenderer : public TpTextRenderLink
{
public:
    void RenderText(void* layer) override;
    void GetTextSize(const LayerTextObj* text, float& width, float& height) override;
};
