#pragma once

#include "TpFrameOptionsController.h"

class TpRectCropNew;

// The crop tool's options bar: the frame's width and height boxes with the
// proportional-scale toggle between them, then Cancel and Ok.  A size typed
// into a box resizes the frame about its centre; one the canvas could not
// take is corrected to the nearest that it can, with the standard alert.
class TpCropController : public TpFrameOptionsController
{
public:
    enum Item : unsigned { kWidth = 0, kProportional = 1, kHeight = 2, kCancel = 3, kOk = 4 };

    explicit TpCropController(TpRectCropNew* tool) : TpFrameOptionsController(kCancel, kOk), m_tool(tool) {}

    void activateOptionsPanel();
    // Shows the pair in the boxes that are shown.
    void updateSize(int width, int height);

    void onButtonClicked(unsigned id) override;
    void onNumberEditboxValueChanged(unsigned id, int value) override;
    void onReset() override;

private:
    TpRectCropNew* m_tool;  // borrowed: the tool owns this
    TpToolOptionNumberEditbox* m_width = nullptr;
    TpToolOptionNumberEditbox* m_height = nullptr;
};
