/*
 * Turns a shared counter into dither values by swapping ever smaller groups of bits: 1 becomes 16,
 * then 64, then 128.
 */
#include "BlendDither.h"

uint32_t s_blendDitherCounter = 0;
uint8_t s_blendDitherUsed = 0;
uint32_t s_ditherPair = 0;

uint32_t BlendDitherValue()
{
    uint32_t v = s_blendDitherCounter & 0xFF;
    v = ((v & 0xF0) >> 4) | ((v & 0x0F) << 4);
    v = ((v & 0xCC) >> 2) | ((v & 0x33) << 2);
    v = ((v & 0xAA) >> 1) | ((v & 0x55) << 1);
    return v;
}

void BlendDitherAdvance()
{
    if (!s_blendDitherUsed)
        return;
    // From 63 the counter goes to 65.
    s_blendDitherCounter += (s_blendDitherCounter + 1) % 64 == 0 ? 2 : 1;
    s_blendDitherUsed = 0;
}
