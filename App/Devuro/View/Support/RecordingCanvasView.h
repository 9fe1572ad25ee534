#pragma once

#include <vector>

#include "TpNativeCanvasView.h"
#include "ilTile.h"

// A native canvas view of a given size in backing pixels that records every
// redraw it is asked for.
class RecordingCanvasView : public TpNativeCanvasView
{
public:
    struct Damage
    {
        ilTile tile;
        bool now;
    };

    RecordingCanvasView(int width, int height) : m_width(width), m_height(height) {}

    void damageRegion(const ilTile& tile, bool now) override;
    int widthInPixel() const override { return m_width; }
    int heightInPixel() const override { return m_height; }

    std::vector<Damage> m_damage;

private:
    int m_width;
    int m_height;
};
