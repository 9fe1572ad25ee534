#pragma once

// The rendering of a text layer's text into its pixels, for the text
// commands.  The program installs the drawing-buffer image's renderer; tests
// install recorders; with none installed nothing is rendered.  Main thread
// only.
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
