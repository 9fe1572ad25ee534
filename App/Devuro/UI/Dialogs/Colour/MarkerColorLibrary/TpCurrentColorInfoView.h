#pragma once

#include <memory>

#include "TpBrushTablet.h"

class TpTavixColorBar;
class TpTavixPreset;
class TpTavixLibraryController;

// The current-colour panel of the marker-colour library: a large swatch of
// the selected marker colour with its number and name, and a bar of its
// complementary colours; in colourless mode the colourless swatch; "No Tavix
// Color Selected" without a selection.  The large swatch answers hit tests
// with the colour's id, so that it can be dragged like a marker swatch.
class TpCurrentColorInfoView : public TpBrushTablet
{
public:
    TpCurrentColorInfoView(int index, int x, int y, int width, int height, TpTavixLibraryController& controller);
    ~TpCurrentColorInfoView() override;

    void resetHotSpots(TpToolTipController* toolTips) override;
    int getHotSpotId(int x, int y) const override;
    TpBrushIconOverlay* getHotSpot(int id) const override;
    // A press on the complementary bar takes the colour under it; its
    // release selects that colour.
    void updateTabletData(int id) override;
    bool isNeedUpdateAfterClick(int id) override;
    void setPosition(int x, int y) override;
    void render(int x, int y, ImageBlender* blender, ilVQMemoryImg* target) override;
    void init() override { resetCurrentColorInfo(); }
    void setViewScale(int scale) override;
    void loadImages() override;

    TpTavixColorBar* getComplemantaryColorBar() const { return m_bar.get(); }
    void resetCurrentColorInfo();
    void resetPreview(unsigned int colour, const qoString::IString& name, const qoString::IString& displayName);
    int previewedColorId() const { return m_previewedId; }

private:
    // The complementary colour under the bar's last press, or null.
    TpTavixPreset* complementaryAtPress() const;

    TpTavixLibraryController& m_controller;
    qo::Reference<TpDrawImage> m_nameLabel;
    qo::Reference<TpDrawImage> m_displayNameLabel;
    qo::Reference<ilVQMemoryImg> m_largeMask;
    qo::Reference<ilVQMemoryImg> m_previewBase;
    qo::Reference<ilVQMemoryImg> m_preview;
    qo::Reference<ilVQMemoryImg> m_background;
    qo::Reference<TpDrawImage> m_complementaryLabel;
    qo::Reference<TpDrawImage> m_noneLabel;
    qo::Reference<ilVQMemoryImg> m_arrow;
    qo::Reference<ilVQMemoryImg> m_colorlessSwatch;
    qo::Reference<TpDrawImage> m_colorlessNumber;
    qo::Reference<TpDrawImage> m_colorlessCaption;
    int m_previewedId;
    std::unique_ptr<TpTavixColorBar> m_bar;
    qoString::IString m_name;
    qoString::IString m_displayName;
    int m_width;
    int m_panelScale = 0; // the scale the panel's own pictures were made at
};
