#pragma once

// The blur of a kernel of side n (amount -1) as four stacked boxes of
// half-widths c, 0.6875 c, 0.4766 c and 0.2539 c (c = n / 2, rounded), run over
// the rows and then over the columns: each output is the sum of the pixels of
// the four boxes around it that lie in the image, divided (truncating) by how
// many there are.  Near the centre a pixel is counted by up to four boxes, so
// the result approximates a bell curve; running sums make the cost per pixel
// independent of n.  Four-channel pixels are words, one-channel pixels bytes;
// dst and src do not overlap.  The last argument is not used.
void FastBlurImage4(unsigned int* dst, const unsigned int* src, int n, int width, int height, int);
void FastBlurImage1(unsigned char* dst, const unsigned char* src, int n, int width, int height, int);

// The half-widths of the four boxes for a kernel of side n.
void FastBlurRadii(int n, int radii[4]);
