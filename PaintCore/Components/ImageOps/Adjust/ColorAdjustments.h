#pragma once

#include "ColorAdjustParm.h"
#include "ImageAnalysisData.h"
#include "qoReference.h"

class ilSmartImage;

// The colour adjustments of packed, premultiplied 8-bit RGBA pixels (row after
// row, red in the low byte), each written pixel by pixel into out over (0, 0)
// .. (width, height).  Each reports whether it wrote a result; one that has
// nothing to do returns false before touching a pixel.  Pixels of alpha 0 are
// written as they are (the replacement's mask view makes them 0).  Those that
// read the per-pixel analysis take it from the reference, or make it there
// when it holds none of these pixels.
bool BrightnessContrast(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                        const ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis);
bool SaturationValue(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                     const ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis);
bool ColorBalance(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                  const ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis);
// With every match switch off nothing is written and the result is maskView.
bool ColorReplace(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                  const ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis, bool maskView);
bool HSLAllColor(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                 const ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis);
// Always true.
bool ColorInvert(ilSmartImage* out, const unsigned* pixels, unsigned width, unsigned height,
                 const ColorAdjustParm* parm, qo::Reference<ImageAnalysisData>& analysis);

// The hue/saturation/lightness adjustment of one unpremultiplied colour, in
// place, with the pairs given (hue in degrees, the others -1 .. 1).
void AdjustHSLAllColor(const ColorAdjustParm* parm, RGB& colour, float* hue, float* saturation, float* lightness);
