#pragma once

#include <memory>

#include "PaintColor.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"
#include "qoVector.h"

class ImageBlender;
class TpBrushIconOverlay;
class TpBrushTablet;
class TpToolTipController;

// A bar of colour segments, one per colour, with a pointer frame over the
// hovered one: the family selector of a colour group and the complementary
// colours of the current-colour panel.  Its owning tablet places, draws and
// hit-tests it.  Without colours there is no bar: no picture, no overlay,
// no hot spot.
class TpTavixColorBar
{
public:
    static constexpr unsigned int kBarId = 0xFFFFA0;

    // Width and height in view units; hovered -1 draws no pointer.
    TpTavixColorBar(int width, int height, const qo::vector<PaintColor>& colours, TpBrushTablet* owner, int hovered,
                    bool complementary, int scale);
    ~TpTavixColorBar();
    TpTavixColorBar(const TpTavixColorBar&) = delete;
    TpTavixColorBar& operator=(const TpTavixColorBar&) = delete;

    // The overlay goes 4 units right of x.
    void setPosition(int x, int y);
    void resetHotSpots(TpToolTipController* toolTips);
    // The segment under x (library units), -1 without colours.
    int getSelectColorBarIndex(int x) const;
    bool isColorBarSelected(int id) const;
    void render(int x, int y, ImageBlender* blender, ilVQMemoryImg* target);
    void setViewScale(int scale);
    void setHovered(int index) { m_hovered = index; }
    int hovered() const { return m_hovered; }
    TpBrushIconOverlay* overlay() const { return m_overlay.get(); }
    ilVQMemoryImg* pointerImage() const { return m_pointer.get(); }

private:
    void build();

    int m_width, m_height;
    qo::vector<PaintColor> m_colours;
    TpBrushTablet* m_owner; // not owned
    int m_hovered;
    bool m_complementary;
    int m_scale;
    std::unique_ptr<TpBrushIconOverlay> m_overlay;
    qo::Reference<ilVQMemoryImg> m_pointer;
};
