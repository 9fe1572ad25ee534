#pragma once

#include "TpPaneController.h"

class TpLayerPane;

// Shows, hides and places the layer pane on screen for the program's
// Window menu and the pane's close button; the pane's content answers to
// TpLayerPaneController.  The pane is shown as "Layers Editor Visible" says
// at start-up, which every show and hide keeps.
class TpLayerPaneWindow : public TpPaneController
{
public:
    // The number of the layer pane in the "DisplayEditors" action.
    static constexpr int kDisplayEditor = 1;

    static TpLayerPaneWindow* instance();

    // The pane made by the pane manager; null without its creator.
    TpPane* pane() override;
    TpLayerPane* layerPane();
    void show() override;
    // Asking and hiding make no pane.
    void hide() override;
    bool isVisible() override;
    // Records the "DisplayEditors" action that hides the pane.
    void onClose() override;
    void storeFrameInfo() override;

private:
    TpLayerPaneWindow() = default;
};
