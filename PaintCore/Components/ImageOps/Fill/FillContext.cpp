/*
 * Edits the gradient keys of a fill, looks colours up along them and tests screen points against
 * the region mask. Two key lists share one lookup, colorAt: getNewColor reads the keys being
 * edited, getColor the premultiplied ones, so an edit made here reaches getColor only once
 * generateOpacityColorSequence has run again. The lookup walks the keys in order and needs them
 * ascending. The mask's cached accessor decides isFillRegion: while there is none, no point is
 * inside.
 */
#include "FillContext.h"

#include <cmath>

#include "PaintManager.h"
#include "ilSmartImage.h"

namespace {

// Absorbs float error at the ends of the range, so that a channel meant to be 0 or 1 is exactly
// that.
float snapped(float c)
{
    if (c < 0.0001f)
        return 0;
    if (c > 0.9999f)
        return 1;
    return c;
}

// The colour at x along keys ascending from 0: the end keys' colours outside
// 0 .. 1, else a cosine ease from the key before x to the key after it.
// Where the keys stop short of x the last key's colour holds, as it does past
// the end.
void colorAt(const qo::vector<ColorSequenceIndex>& keys, float x, PaintColor& out)
{
    const int n = keys.size();
    if (n == 0) {
        out = PaintColor();
        return;
    }
    if (x <= 0 || n == 1) {
        out = keys[0].color;
        return;
    }
    if (x >= 1) {
        out = keys[n - 1].color;
        return;
    }
    for (int k = 0; k < n; ++k) {
        if (keys[k].position > x) {
            if (k == 0) {
                out = keys[0].color;
                return;
            }
            const ColorSequenceIndex& a = keys[k - 1];
            const ColorSequenceIndex& b = keys[k];
            // The divisor is above zero: a is the last key at or before x, and b lies beyond x.
            // Two keys at one position therefore never form the pair.
            const float u = (x - a.position) / (b.position - a.position);
            // The cosine runs over its rising half, from pi to 2 pi: u = 0 gives w = 0, u = 0.5
            // gives 0.5, and u = 0.25 only about 0.15.
            const float w = (std::cos((u + 1) * 3.1415927f) + 1) / 2;
            out = PaintColor(snapped(a.color.r + w * (b.color.r - a.color.r)),
                             snapped(a.color.g + w * (b.color.g - a.color.g)),
                             snapped(a.color.b + w * (b.color.b - a.color.b)),
                             snapped(a.color.a + w * (b.color.a - a.color.a)));
            return;
        }
    }
    out = keys[n - 1].color;
}

} // namespace

FillContext::FillContext() = default;

FillContext::~FillContext() = default;

void FillContext::changeColor(int i, const PaintColor& color)
{
    if (i >= 0 && i < m_colors.m_keys.size())
        m_colors.m_keys[i].color = color;
}

void FillContext::addStartColor(float d, const PaintColor& color)
{
    // Written as a negation so that a NaN is turned away too; the division below needs a positive
    // length.
    if (!(1 + d > 0))
        return;
    // With d = 0.25 a key at 0 moves to 0.25 / 1.25 = 0.2, while one at 1 stays at 1.
    for (ColorSequenceIndex& key : m_colors.m_keys)
        key.position = (key.position + d) / (1 + d);
    m_colors.m_keys.insert(m_colors.m_keys.begin(), {color, 0});
}

void FillContext::addEndColor(float d, const PaintColor& color)
{
    if (!(1 + d > 0))
        return;
    // With d = 0.25 a key at 1 moves to 0.8, and one at 0 stays.
    for (ColorSequenceIndex& key : m_colors.m_keys)
        key.position = key.position / (1 + d);
    m_colors.m_keys.push_back({color, 1});
}

void FillContext::reverseColors()
{
    qo::vector<ColorSequenceIndex>& keys = m_colors.m_keys;
    qo::vector<ColorSequenceIndex> reversed;
    // Walking from the back keeps the positions ascending: 0, 0.3, 1 becomes 0, 0.7, 1.
    for (int i = keys.size() - 1; i >= 0; --i)
        reversed.push_back({keys[i].color, 1 - keys[i].position});
    keys = std::move(reversed);
}

void FillContext::getColor(float x, PaintColor& out) const
{
    colorAt(m_colors.m_opacityKeys, x, out);
}

void FillContext::getNewColor(float x, PaintColor& out) const
{
    colorAt(m_colors.m_keys, x, out);
}

void FillContext::setMaskImage(ilSmartImage* image)
{
    // The old accessor goes first, because replacing m_maskImage may release the image it was made
    // for.
    m_maskCache.reset();
    m_maskImage = image;
    m_maskBounds = image->getBounds();
    m_maskCache = std::make_unique<CachedSmartImage>(image, 0, 0);
}

void FillContext::clearFillMask()
{
    m_maskCache.reset();
}

void FillContext::setFillBounds(const ilTile& box)
{
    m_fillBounds = box;
    m_fillX0 = box.x;
    m_fillY0 = box.y;
    // The last column inside: x = 10 with nx = 5 ends at 14. An empty box ends one before its
    // start.
    m_fillX1 = box.x + box.nx - 1;
    m_fillY1 = box.y + box.ny - 1;
}

bool FillContext::isFillRegion(float x, float y) const
{
    if (!m_maskCache)
        return false;
    PaintCore.ScreenToCurrentLayerCoords(x, y, -2, -2);
    return *m_maskCache->GetPixel(int(x), int(y)) != 0;
}
