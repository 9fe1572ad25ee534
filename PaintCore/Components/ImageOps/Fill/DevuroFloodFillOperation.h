#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "CachedSmartImage.h"
#include "PaintColor.h"
#include "ilTile.h"
#include "qoReference.h"

class ilSmartImage;

// The solid-colour flood fill: a scan-line fill from a seed pixel over the
// pixels whose colour lies within the tolerance of the seed's, which also
// takes in the soft ramp of the neighbouring edge as far as the colour keeps
// moving away from the seed colour, at a coverage that falls as the colour
// difference grows.  The result is an 8-bit coverage mask; BlendSolidColor
// paints a colour through it.  A noisy mask (more than kSpikeLimit isolated
// spikes) falls back to a hard-edged fill whose edges are smoothed and
// slightly blurred.
//
// Coordinates are layer coordinates, or canvas coordinates with canvasSpace
// (the source is then the composite of all layers and the layer image lies at
// the layer offset).
class DevuroFloodFillOperation {
public:
    static constexpr int kSpikeLimit = 40;

    // clipBox: where the fill may go at most (the canvas), in canvas
    // coordinates, moved by minus the layer offset unless canvasSpace.
    // canvasBox: the box of the content sampled, in the fill's coordinates; a
    // fill that runs 2 pixels past it has reached the transparent margin and
    // is taken out to the clip box on that side.
    DevuroFloodFillOperation(ilTile clipBox, ilTile canvasBox, int offsetX, int offsetY, bool oneChannelSource,
                             bool canvasSpace, bool noSmoothing);
    virtual ~DevuroFloodFillOperation();
    DevuroFloodFillOperation(const DevuroFloodFillOperation&) = delete;
    DevuroFloodFillOperation& operator=(const DevuroFloodFillOperation&) = delete;

    // Builds the mask; tolerance from 0 to 1.  Nothing for a seed outside the
    // clip box.
    void DoFlood(int x, int y, float tolerance, ilSmartImage* source);
    // Paints colour (premultiplied) into the layer image through the mask,
    // taking out the seed colour's share of each partly covered pixel.
    void BlendSolidColor(const PaintColor& color, ilSmartImage* layerImage);
    // The filled pixels' box, its last row and column included.
    void GetFillBoundingRegion(ilTile& region) const;

    ilSmartImage* maskImage() const { return m_maskImage.get(); }
    int tolerance() const { return m_tolerance; }
    uint32_t seedColor() const { return m_seedColor; }

private:
    void InitFlood(int x, int y, float tolerance);
    int FillToRight(int x, int y);
    int FillToLeft(int x, int y);
    int PushLineSeeds(int x, int xEnd, int newRow, int curRow);
    void HandleOverflow();
    void SmoothFillMask();
    bool IsFillSmooth();
    // The distance of a source pixel from the seed colour, 0 within the
    // tolerance (for mask layers, of one channel, as for colour layers).
    int GetDist(int x, int y) { return distOf(m_source->GetPixel(x, y)); }
    // The same of a source pixel's bytes.
    int distOf(const uint8_t* p) const
    {
        int d;
        if (m_oneChannelSource) {
            d = absDiff(p[0], m_seed[0]);
        } else {
            const int dA = absDiff(p[3], m_seed[3]);
            const int dC =
                m_colourDistance[absDiff(p[0], m_seed[0]) + absDiff(p[1], m_seed[1]) + absDiff(p[2], m_seed[2])];
            d = dA > dC ? dA : dC;
        }
        return d <= m_tolerance ? 0 : d;
    }
    int coverageOf(int distance) const;
    // The fill goes on from a pixel at distance from to one at distance to.
    static bool continues(int from, int to) { return (from == 0 && to == 0) || to > from; }
    static int absDiff(int a, int b) { return a > b ? a - b : b - a; }
    uint8_t& mask(int x, int y) { return *m_mask->GetPixel(x, y); }
    // The mask and source addresses of pixel (x, y) and how many pixels of
    // the row, at most limit, lie beside them in memory in the direction
    // step (1 right, -1 left), (x, y) included: one where either page is a
    // scratch pixel.
    int stretchAt(int x, int y, int step, int limit, uint8_t*& maskAt, const uint8_t*& sourceAt);
    // Bytes per source pixel.
    int sourceStep() const { return m_oneChannelSource ? 1 : 4; }

    int m_tolerance = 0;
    int m_seedX = 0, m_seedY = 0;
    uint32_t m_seedColor = 0;
    int m_seed[4] = {0, 0, 0, 0};        // the seed's channels
    uint8_t m_colourDistance[766] = {};  // by the sum of the channel differences
    PaintColor m_fillColor;
    std::unique_ptr<CachedSmartImage> m_source; // only during DoFlood
    bool m_oneChannelSource;
    bool m_canvasSpace;
    bool m_noSmoothing;
    qo::Reference<ilSmartImage> m_maskImage;
    std::unique_ptr<CachedSmartImage> m_mask;
    int m_offsetX, m_offsetY;
    int m_outer[4];
    int m_clip[4];
    int m_area[4];
    int m_minX = 0, m_minY = 0, m_maxX = -1, m_maxY = -1;
    std::vector<std::pair<int, int>> m_seeds;
    // The distances of the run being filled, by column of the area.
    std::vector<int> m_rowDist;
    int& rowDist(int x) { return m_rowDist[size_t(x - m_area[0])]; }
};
