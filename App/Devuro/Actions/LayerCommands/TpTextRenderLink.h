#pragma once

// Stand-in: the rendering of a text layer's text into its pixels, which the
// drawing-buffer image of the canvas view issue provides
// (TpDrawImage::RenderText).  That issue makes the text commands call it and
// removes this link; until then nothing is rendered.  Main thread only.
class TpTextRenderLink
{
public:
    virtual ~TpTextRenderLink();

    // Renders the text of the layer (a handle in the current stack) into it.
    virtual void RenderText(void* layer);

    // The installed renderer, else none.
    static TpTextRenderLink& theOne();
    // Borrowed; null removes it.
    static void install(TpTextRenderLink* renderer);
};
