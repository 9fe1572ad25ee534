#pragma once

#include <cstdint>
#include <memory>

#include "CachedSmartImage.h"
#include "ColorSequence.h"
#include "ilTile.h"
#include "qoReference.h"

class ilSmartImage;

// One fill from start to end, as the fill tools edit it and the fill
// renderer paints it: the gradient keys, the kind of fill, its geometry in
// image coordinates, the box it covers and the region mask that limits it.
class FillContext
{
public:
    enum FillType : int32_t { kSolid = 0, kLinear = 1, kRadial = 2 };

    // The default keys, no mask, an empty box, dithered gradients.
    FillContext();
    ~FillContext();
    FillContext(const FillContext&) = delete;
    FillContext& operator=(const FillContext&) = delete;

    // Key editing on the keys of m_colors.
    void addColor(float x, const PaintColor& color) { m_colors.addColor(x, color); }
    void changeColor(float x, const PaintColor& color) { m_colors.changeColor(x, color); }
    // Key i, when there is one.
    void changeColor(int i, const PaintColor& color);
    void removeColor(float x) { m_colors.removeColor(x); }
    void generateOpacityColorSequence() { m_colors.generateOpacityColorSequence(); }
    bool findColor(float x) const { return m_colors.getKeyIndex(x) >= 0; }
    // The gradient grows by d of its present length at its start (end), where
    // the new key goes; the other keys move to keep their places.
    void addStartColor(float d, const PaintColor& color);
    void addEndColor(float d, const PaintColor& color);
    // The keys in the opposite direction.
    void reverseColors();

    // The colour at x along the premultiplied keys (getColor, which
    // generateOpacityColorSequence must have made) or the keys themselves
    // (getNewColor), eased between neighbouring keys.
    void getColor(float x, PaintColor& out) const;
    void getNewColor(float x, PaintColor& out) const;

    // The region mask (not null) and a cached accessor over it.
    void setMaskImage(ilSmartImage* image);
    // Drops the accessor; the mask stays.
    void clearFillMask();
    void setFillBounds(const ilTile& box);
    // Whether the screen point lies on a pixel of the region mask.
    bool isFillRegion(float x, float y) const;

    float m_seedX = 0, m_seedY = 0;
    float m_startX = 0, m_startY = 0;
    float m_endX = 0, m_endY = 0;
    ColorSequence m_colors;
    int32_t m_fillType = kSolid;
    uint32_t m_solidColor = 0; // R | G << 8 | B << 16 | A << 24
    ilTile m_fillBounds;
    ilTile m_maskBounds;
    // m_fillBounds as an inclusive box.
    int32_t m_fillX0 = 0, m_fillY0 = 0, m_fillX1 = 0, m_fillY1 = 0;
    qo::Reference<ilSmartImage> m_maskImage; // 8-bit, one channel; non-zero inside
    std::unique_ptr<CachedSmartImage> m_maskCache;
    bool m_fillFromSelection = false; // the mask is a copy of the selection
    bool m_dither = true;
};
