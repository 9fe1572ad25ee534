#pragma once

// Row kernels of the painter's fast paths over 32-bit premultiplied pixels
// (byte 3 alpha).  Where a run of four pixels is trivially done (all
// transparent or all opaque) it is handled as one block.

// Behind: each target pixel of 0 takes the source pixel, an opaque one stays,
// any other gets each channel min(255, d + ((s * (255 - A)) >> 8)) with A its
// alpha.
void Blend1MinDstA_1(unsigned int* dstRow, const unsigned int* srcRow, unsigned int n);
void Blend1MinDstA_1(unsigned int* dstRow, unsigned int colour, unsigned int n);

// Erase by coverage: a byte s of 255 clears the pixel, 0 keeps it, any other
// scales each channel by (256 - s) / 256.
void Blend0_1MinSrcA(unsigned int* dstRow, const unsigned char* alphaRow, unsigned int n);
// One coverage byte a for the whole row scales every pixel by (255 - a) / 256.
void Blend0_1MinSrcA(unsigned int* dstRow, unsigned char alpha, unsigned int n);

// Stores colour into n words.
void Blend1_0(unsigned int* dstRow, unsigned int colour, unsigned int n);

// The marker's dry blend of one row in 16-bit precision, the low byte of each
// channel in lowBitsRow: each pixel under a non-zero alpha byte moves a step
// (at most about a quarter of the way) towards a colour that only darkens what
// is there, and towards the ink's alpha.  The ink is the row's first source
// pixel; wetness sets the step.
void BlendMarker_Dry(unsigned int* dstRow, unsigned int* lowBitsRow, const unsigned int* srcRow,
                     const unsigned char* alphaRow, float wetness, int n);
