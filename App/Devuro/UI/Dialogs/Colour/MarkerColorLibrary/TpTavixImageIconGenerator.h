#pragma once

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"

// Marker swatches: a base picture with a colour laid under it through a mask
// and the marker's printed number over it.
class TpTavixImageIconGenerator
{
public:
    // The pictures by name, loaded at the scale on first use.
    TpTavixImageIconGenerator(const qoString::IString& mask, const qoString::IString& normal,
                              const qoString::IString& rolledOver, const qoString::IString& pressed, int scale);
    // The pictures given (any may be null); they stay at every scale.
    TpTavixImageIconGenerator(ilVQMemoryImg* mask, ilVQMemoryImg* normal, ilVQMemoryImg* rolledOver,
                              ilVQMemoryImg* pressed, int scale);

    // A new swatch from the base of that state for a packed colour (red in
    // the low byte) and a marker number; null without that base.
    qo::Reference<ilVQMemoryImg> getNormalImage(unsigned int colour, const qoString::IString& number);
    qo::Reference<ilVQMemoryImg> getRolledOverImage(unsigned int colour, const qoString::IString& number);
    qo::Reference<ilVQMemoryImg> getPressedImage(unsigned int colour, const qoString::IString& number);
    void setViewScale(int scale);

    // Where the mask covers a pixel (alpha m), the colour goes behind it: with
    // the pixel's alpha a, g = m (255 - a) / 255 is added to the alpha and
    // each colour byte gains the colour's byte times g / 255, truncated and
    // held to 255.  Nothing when the mask's size is not the picture's.
    static bool layColourBehind(ilVQMemoryImg& picture, ilVQMemoryImg& mask, unsigned int colour);
    // A marker number names a label picture: letters, digits, "_" and "-".
    static bool isLabelNumber(const qoString::IString& number);

private:
    qo::Reference<ilVQMemoryImg> swatch(ilVQMemoryImg* base, unsigned int colour, const qoString::IString& number);
    void load();

    qoString::IString m_names[4]; // mask, normal, rolled over, pressed; empty when given
    qo::Reference<ilVQMemoryImg> m_images[4];
    int m_scale;
};
