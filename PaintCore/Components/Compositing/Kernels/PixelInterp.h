#pragma once

// Interpolation between four neighbouring samples for the resampling filters.
// Weights are 8-bit fractions f standing for f / 256, the complement 256 - f;
// top and bottom each point at a left and a right sample.

// Callers bracket their interpolations with these; neither does anything.
void BeginInterp();
void EndInterp();

// One byte: the whole weighted sum, truncated once at the end.
void BilinearInterp(const unsigned char* top, const unsigned char* bottom, unsigned char fx, unsigned char fy,
                    unsigned char* out);

// One 32-bit pixel, each of its four bytes apart: horizontal first, then
// vertical, truncating after each step.
void BilinearInterp(unsigned int* top, unsigned int* bottom, unsigned char fx, unsigned char fy,
                    unsigned int* out);
