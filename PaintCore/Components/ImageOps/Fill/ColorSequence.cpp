/*
 * Edits a gradient's key list and derives a premultiplied list from it. Lookups by position go
 * through getKeyIndex, which compares within kSameKey, so a place that went through float
 * arithmetic still finds its key. Edits touch m_keys alone, so generateOpacityColorSequence has to
 * run again before m_opacityKeys reflects them.
 */
#include "ColorSequence.h"

namespace {

// Channels within 0.0001 of an end are that end, so that keys read back
// exactly as opaque or clear.
float snapped(float c)
{
    if (c < 0.0001f)
        return 0;
    if (c > 0.9999f)
        return 1;
    return c;
}

float quantised(float c)
{
    // Rounds to one of 256 levels: 0.5 becomes int(128.0) = 128, then 128 / 255, about 0.502. The
    // callers pass values that went through snapped, so they lie within 0 to 1 and the mask does
    // not wrap them.
    return float(int(c * 255 + 0.5f) & 255) / 255;
}

} // namespace

ColorSequence::ColorSequence()
{
    m_keys.push_back({PaintColor(1, 1, 1, 1), 0});
    m_keys.push_back({PaintColor(0.5f, 0.5f, 0.5f, 1), 1});
}

ColorSequence::ColorSequence(qo::vector<ColorSequenceIndex> keys) : m_keys(std::move(keys)) {}

int ColorSequence::getKeyIndex(float x) const
{
    for (int i = 0; i < m_keys.size(); ++i)
        if (isSameKey(m_keys[i].position, x))
            return i;
    return -1;
}

void ColorSequence::addColor(float x, const PaintColor& color)
{
    const int same = getKeyIndex(x);
    if (same >= 0) {
        m_keys[same].color = color;
        return;
    }
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].position > x) {
            m_keys.insert(m_keys.begin() + i, {color, x});
            return;
        }
    }
}

void ColorSequence::changeColor(float x, const PaintColor& color)
{
    const int same = getKeyIndex(x);
    if (same >= 0)
        m_keys[same].color = color;
}

void ColorSequence::removeColor(float x)
{
    if (m_keys.size() <= 2)
        return;
    if (isSameKey(x, 0)) {
        // With keys at 0, 0.5, 0.75 and 1, b is 0.5 and the rest move to 0, 0.5 and 1. b is a copy
        // because the loop rewrites the key it came from.
        m_keys.erase(m_keys.begin());
        const float b = m_keys[0].position;
        // Keys piled up at the end cannot be stretched; they stay as they are.
        if (1 - b > 0)
            for (ColorSequenceIndex& key : m_keys)
                key.position = (key.position - b) / (1 - b);
    } else if (isSameKey(x, 1)) {
        // Keys at 0, 0.25, 0.5 and 1 become 0, 0.5 and 1: the new last position, 0.5, divides them
        // all.
        m_keys.pop_back();
        const float l = m_keys.back().position;
        if (l > 0)
            for (ColorSequenceIndex& key : m_keys)
                key.position = key.position / l;
    } else {
        const int same = getKeyIndex(x);
        if (same >= 0)
            m_keys.erase(m_keys.begin() + same);
    }
}

void ColorSequence::generateOpacityColorSequence()
{
    m_opacityKeys.clear();
    const bool swap = PaintColor::IsColorSwizle();
    for (const ColorSequenceIndex& key : m_keys) {
        const PaintColor& c = key.color;
        PaintColor p(snapped(c.r * c.a), snapped(c.g * c.a), snapped(c.b * c.a), snapped(c.a));
        if (swap) {
            p = PaintColor(quantised(p.b), quantised(p.g), quantised(p.r), quantised(p.a));
            p = PaintColor(snapped(p.r), snapped(p.g), snapped(p.b), snapped(p.a));
        }
        m_opacityKeys.push_back({p, key.position});
    }
}
