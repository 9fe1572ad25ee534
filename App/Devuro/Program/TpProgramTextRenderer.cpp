/*
 * Passes the text commands' drawing and measuring on to TpDrawImage's static functions, keeping no
 * state.
 */
#include "TpProgramTextRenderer.h"

#include "TpDrawImage.h"

void TpProgramTextRenderer::RenderText(void* layer)
{
    TpDrawImage::RenderText(layer);
}

void TpProgramTextRenderer::GetTextSize(const LayerTextObj* text, float& width, float& height)
{
    TpDrawImage::GetTextSize(text, width, height, nullptr, nullptr);
}
