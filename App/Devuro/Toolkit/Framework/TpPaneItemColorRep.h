#pragma once

#include "PaintColor.h"
#include "qoCString.h"
#include "qoUIGenericLayoutItemRep.h"

// A rep of four state colours given as paint colours; each channel becomes
// a byte, channel × 255 rounded.
class TpPaneItemColorRep : public qoUI::GenericLayoutItemRep
{
public:
    explicit TpPaneItemColorRep(const qoString::CString& name);
    // All four states of one colour.
    TpPaneItemColorRep(const qoString::CString& name, const PaintColor& colour);
    ~TpPaneItemColorRep() override;

    void setColors(const PaintColor& normal, const PaintColor& over, const PaintColor& pressed,
                   const PaintColor& disabled);
    using GenericLayoutItemRep::setColors;

    // The toolkit colour of a paint colour: the low byte of channel × 255 + 0.5.
    static qo::Reference<qoUI::Color> toColor(const PaintColor& colour);
};
