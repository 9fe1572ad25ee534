#pragma once

class LayerTextObj;

// The measuring of a text layer's text and its rendering into the layer's
// pixels, for the text commands and new text layers.  The program installs the drawing-buffer image's renderer; tests
// install recorders; with none installed nothing is rendered.  Main thread
// only.
class TpTextRenderLink
{
public:
    virtual ~TpTextRenderLink();

    // Renders the text of the layer (a handle in the current stack) into it.
    virtual void RenderText(void* layer);
    // The size the text takes when drawn; zeros with no renderer.
    virtual void GetTextSize(const LayerTextObj* text, float& width, float& height);

    // The installed renderer, else none.
    static TpTextRenderLink& theOne();
    // Borrowed; null removes it.
    static void install(TpTextRenderLink* renderer);
};
