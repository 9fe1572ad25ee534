#pragma once

#include <cstdint>

// The compositing dither, one for the whole process.  The painter advances the
// counter at the start of each operation that follows one whose kernels used
// the dither; the dithered kernels add the bit-reversed low byte of the counter
// (or its top six bits) before their final shift, so successive operations
// spread their rounding over the values 0 .. 63 instead of always truncating.
// Plain globals: one painter blends at a time, on one thread.

// Starts at 0.
extern uint32_t s_blendDitherCounter;
// Raised by every kernel that reads the dither.
extern uint8_t s_blendDitherUsed;
// The current dither value v in both 16-bit halves (v * 0x00010001), published
// by the colour kernels for the layer-mode loops.
extern uint32_t s_ditherPair;

// v: the low 8 bits of the counter in reverse bit order.
uint32_t BlendDitherValue();

// The step at the start of an operation: when the last one used the dither,
// the counter moves on by 1, or by 2 when 1 would reach a multiple of 64 (so
// that the six-bit dither is never 0 again), and the flag is cleared.
void BlendDitherAdvance();
