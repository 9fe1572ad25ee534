#pragma once

#include <memory>

#include "ilVQMemoryImg.h"
#include "qoReference.h"

class ImageBlender;
class TpBrushIconOverlay;
class TpBrushTablet;
class TpDrawImage;
class TpToolTipController;

// The colourless blender's swatch with its background and caption, inside
// the standard colour group, which places, draws and hit-tests it.  The
// swatch's hot-spot id is the colourless preset's command id.
class TpTavixColorlessBar
{
public:
    TpTavixColorlessBar(int width, int height, TpBrushTablet* owner, unsigned int colorlessId, int scale);
    ~TpTavixColorlessBar();
    TpTavixColorlessBar(const TpTavixColorlessBar&) = delete;
    TpTavixColorlessBar& operator=(const TpTavixColorlessBar&) = delete;

    // The swatch goes to (x + 4, y + 5).
    void setPosition(int x, int y);
    void resetHotSpots(TpToolTipController* toolTips);
    bool isColorlessBlenderSelected(int id) const;
    void render(int x, int y, ImageBlender* blender, ilVQMemoryImg* target);
    void setViewScale(int scale);
    TpBrushIconOverlay* overlay() const { return m_overlay.get(); }

private:
    void build();

    int m_width, m_height;
    TpBrushTablet* m_owner; // not owned
    unsigned int m_colorlessId;
    int m_scale;
    qo::Reference<ilVQMemoryImg> m_background;
    std::unique_ptr<TpBrushIconOverlay> m_overlay;
    qo::Reference<TpDrawImage> m_caption;
    qo::Reference<TpDrawImage> m_disabledCaption;
};
