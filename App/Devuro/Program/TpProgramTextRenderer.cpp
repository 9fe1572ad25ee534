#include "TpProgramTextRenderer.h"

#include "TpDrawImage.h"

void TpProgramTextRenderer::RenderText(void* layer)
{
    TpDrawImage::RenderText(layer);
}
