#pragma once

// Fills of 32-bit pixel runs and whole pages.

// Stores value into count consecutive words; count 0 stores nothing.
void SetBigPix(unsigned int* pixels, unsigned int value, unsigned int count);

// Words in one 64 KB page of 128 x 128 32-bit pixels.
constexpr unsigned int kPageWords = 128 * 128;

// Stores value into all kPageWords words of page.
void Set64K(unsigned int* page, unsigned int value);
