/*
 * Keeps one replaceable text renderer for the program and falls back to a do-nothing object, so
 * callers need no null check.
 */
#include "TpTextRenderLink.h"

namespace {

TpTextRenderLink* sm_installed = nullptr;

} // namespace

TpTextRenderLink::~TpTextRenderLink() = default;

void TpTextRenderLink::RenderText(void*) {}

// Both outputs are written, so a caller never reads them unset.
void TpTextRenderLink::GetTextSize(const LayerTextObj*, float& width, float& height) { width = height = 0; }

TpTextRenderLink& TpTextRenderLink::theOne()
{
    static TpTextRenderLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpTextRenderLink::install(TpTextRenderLink* renderer)
{
    sm_installed = renderer;
}
