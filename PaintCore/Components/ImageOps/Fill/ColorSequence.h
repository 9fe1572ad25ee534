#pragma once

#include <cmath>

#include "PaintColor.h"
#include "qoVector.h"

// One gradient key: a colour (straight, not premultiplied) at a place along
// the gradient, 0 at its start and 1 at its end.
struct ColorSequenceIndex
{
    PaintColor color;
    float position = 0;

    bool operator==(const ColorSequenceIndex& o) const { return color == o.color && position == o.position; }
};

// The keys of a gradient, ascending by position from 0 to 1, and the
// premultiplied copy of them that the fill renderer reads.
class ColorSequence
{
public:
    // Two positions closer than this are one key.
    static constexpr float kSameKey = 1e-6f;

    // Opaque white at 0 and mid grey at 1.
    ColorSequence();
    // The given keys; the premultiplied copy stays empty.
    explicit ColorSequence(qo::vector<ColorSequenceIndex> keys);

    static bool isSameKey(float a, float b) { return std::fabs(double(a) - double(b)) < double(kSameKey); }

    // The first key at x, or -1.
    int getKeyIndex(float x) const;
    const ColorSequenceIndex& getColorSequenceIndex(int i) const { return m_keys[i]; }

    // Recolours the key at x, or inserts a new one before the first key past
    // x; a place at or beyond the last key adds nothing.
    void addColor(float x, const PaintColor& color);
    void changeColor(float x, const PaintColor& color);
    // Removes the key at x, never going below two keys; removing an end key
    // stretches the rest so that the gradient still runs from 0 to 1.
    void removeColor(float x);
    // Rebuilds the premultiplied copy (red and blue traded when the
    // process-wide swap is on).
    void generateOpacityColorSequence();

    qo::vector<ColorSequenceIndex> m_keys;
    qo::vector<ColorSequenceIndex> m_opacityKeys;
};
