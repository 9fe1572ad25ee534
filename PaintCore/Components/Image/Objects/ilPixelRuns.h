#pragma once

#include "ilTile.h"

// Runs of colour pixels: 32-bit words of premultiplied bytes, red in the lowest
// byte, then green, blue, and alpha in the highest.  A pixel is valid when none
// of its colour bytes exceeds its alpha.  Pages hold 128 x 128 pixels: 65,536
// bytes for a colour page, 16,384 for an 8-bit page.

// Whole-page copies and fills.
void Copy64K(unsigned* dst, const unsigned* src);
void Copy16K(unsigned char* dst, const unsigned char* src);
void Set16K(unsigned char* dst, unsigned char v);

// Alpha class of a run, the result of AnalyseAlphas.
enum ilAlphaClass {
    ilAlphasValid = 0,            // every pixel valid
    ilAlphasSlightlyLow = 1,      // some colour byte exceeds alpha, by at most 2
    ilAlphasTooLow = 2,           // some by 3 or more, and some alpha is not 0
    ilAlphasAllZero = 3,          // some by 3 or more, and every alpha is 0
};
int AnalyseAlphas(const unsigned* p, int n);

// Repairs.  BumpBadAlphas raises each invalid pixel's alpha to its largest
// colour byte; PreMultiplyPixels multiplies every colour byte by its alpha (in
// single precision, truncated); the Force functions set alpha to 255.
void BumpBadAlphas(unsigned* p, int n);
void PreMultiplyPixels(unsigned* p, int n);
void ForcePixelAlphaOne(unsigned* p);
void ForcePixelsAlphaOne(unsigned* p, int n);
// Makes the run valid with the repair its alpha class calls for: slightly low
// alphas are bumped, an all-transparent run becomes opaque, and any other
// invalid run is taken as unpremultiplied colour and premultiplied.
void ForcePixelsAlphaValid(unsigned* p, int n);

// Transparency class of a whole colour page, by alpha.
enum ilTransparencyClass {
    ilTransMixed = 0,
    ilTransClear = 1,    // every pixel transparent
    ilTransOpaque = 2,   // every pixel opaque
};
// Mixed (0) also when a part other than the whole page (0, 0, 128, 128) is given.
int TestTransBig(const unsigned* page, const ilTile* part);
