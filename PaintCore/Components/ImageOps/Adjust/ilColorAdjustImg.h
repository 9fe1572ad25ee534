#pragma once

#include "ColorAdjustParm.h"
#include "ImageAnalysisData.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"

class ilSmartImage;

// A flat memory image that is colour-adjusted in place: the caller copies the
// pixels to adjust in, runs ColorAdjust and copies the result out.  It also
// holds the RGB and HSL conversions that the brush's colour jitter uses.
class ilColorAdjustImg : public ilVQMemoryImg {
public:
    static constexpr ilClassList classList{"ilColorAdjustImg", &ilVQMemoryImg::classList};

    ilColorAdjustImg(const ilSize& size, ilType type, ilOrder order);

    const char* getDefaultDescription() const override;
    const ilClassList* getClassId() const override;

    // Applies the adjustment the record names to the image's own pixels (8-bit
    // RGBA; any other image is left alone, as it is for a null record).  The
    // analysis is reused when it describes these pixels and made anew
    // otherwise; keep the reference between calls on the same image.
    void ColorAdjust(ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis);
    // Overwrites the image's pixels with those of from over the same box
    // (ColorAdjust's way back from its adjusted copy): in boxes of whole pages
    // on the worker pool, straight bytes.
    void CopyFromSmartImage(ilSmartImage* from);

    // r, g, b 0 .. 255 to h in degrees, s 0 .. 1, l 0 .. 255.  A grey colour
    // takes the hue of the last chromatic colour converted to HSL (by this or
    // by the adjustments), process-wide and unsynchronised.
    static void getHSLFromRGB(float r, float g, float b, float& h, float& s, float& l);
    // The same for any thread: a grey colour takes greyHue, and nothing is
    // remembered.  False for a grey colour.
    static bool getHSLFromRGBWithGreyHue(float r, float g, float b, float& h, float& s, float& l, float greyHue);
    // h in degrees 0 .. 360, s 0 .. 1, l 0 .. 255 to r, g, b 0 .. 255.
    static void getRGBFromHSL(float h, float s, float l, float& r, float& g, float& b);
};
