#pragma once

// Per-channel colour scale and offset of 32-bit pixels.  Both words pack one
// byte per channel, red in the low byte, alpha in the high byte; a scale byte
// stands for byte / 255 and an offset byte is added as it is.

constexpr unsigned int kIdentityScale = 0xFFFFFFFFu;
constexpr unsigned int kIdentityOffset = 0;

// Each channel c of the count pixels becomes min(255, round(c * s / 255) + o)
// with s and o its bytes of scale and offset, in place.  A scale byte of 255
// and an offset byte of 0 leave the channel as it is; identity words, or a
// count of 0 or less, touch nothing.
void ApplyScaleAndOffset(unsigned int* pixels, int count, unsigned int scale, unsigned int offset);
