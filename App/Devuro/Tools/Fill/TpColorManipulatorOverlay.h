#pragma once

#include "PaintColor.h"
#include "TpZaveduOverlay.h"
#include "qoIString.h"

// A colour stop's picture: a disc of the stop's colour (the background,
// cut by the mask) under its ring, the roll-over ring when hovered or
// pressed.
class TpColorManipulatorOverlay : public TpZaveduOverlay
{
public:
    TpColorManipulatorOverlay(int x, int y) : TpZaveduOverlay(x, y) {}

    // Loads the pictures in the canvas view's resolution; third is unused.
    void init(const qoString::IString& normal, const qoString::IString& rollOver, const qoString::IString& third,
              const qoString::IString& mask);
    qo::Reference<ilVQMemoryImg> GetImage() override;

    // The colour as a packed pixel: red in the lowest byte, then green,
    // blue and alpha.
    static unsigned int pack(const PaintColor& colour);
};
