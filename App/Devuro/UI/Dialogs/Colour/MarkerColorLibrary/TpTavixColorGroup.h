#pragma once

#include <memory>

#include "TpBrushTablet.h"
#include "qoRTBSignalBase.h"

class TpTavixColorBar;
class TpTavixColorlessBar;
class TpTavixImageIconGenerator;
class TpTavixLibraryController;

// A grid of marker swatches in the library picture.  The standard group
// shows, under its title strip, the colourless blender's bar, the tabs
// "Illustration" and "Design", the family bar of the current tab and the
// colours of the selected family; the custom group shows the user's set.
// Cell ids are the colours' command ids.
class TpTavixColorGroup : public TpBrushTablet
{
public:
    static constexpr unsigned int kIllustrationTabId = 0xFFFFC1;
    static constexpr unsigned int kDesignTabId = 0xFFFFC2;
    static constexpr int TAVIX_MARGIN_HORIZONTAL = 5;

    TpTavixColorGroup(int index, int x, int y, int cellWidth, int cellHeight, int capacity, int columns,
                      TpTavixLibraryController& controller, bool custom, int arrows, ArrowAlignType align,
                      bool showTabs, bool showColorless, bool allowEdit);
    ~TpTavixColorGroup() override;

    int contentWidth() override;
    void resetHotSpots(TpToolTipController* toolTips) override;
    // The colourless swatch's id counts only while colourless blending is available.
    int getHotSpotId(int x, int y) const override;
    TpBrushIconOverlay* getHotSpot(int id) const override;
    // A release on the family bar selects the family under the press; one on
    // a tab makes that tab current.
    void updateTabletData(int id) override;
    bool isNeedUpdateAfterClick(int id) override;
    void setPosition(int x, int y) override;
    void render(int x, int y, ImageBlender* blender, ilVQMemoryImg* target) override;
    bool pointInGroup(int px, int py) override;
    void removeAllOverlay() override;
    // Fills an expanded group from the marker-colour data.
    void init() override;
    void setViewScale(int scale) override;
    int getBrushPosition(int x, int y, int i, int& cx, int& cy) const override;
    int calculateHeight(bool expanded) const override;
    // Number (or base number) and display name on two lines.
    qoString::IString presetDisplayName(int id) const override;

    bool AddOverlay(int id, unsigned int packedColour, const qoString::IString& label, bool pressed);
    void onColorlessEnabled(bool enabled);
    bool isCustomGroup() const { return m_custom; }
    TpTavixColorBar* getColorBar() const { return m_colorBar.get(); }
    TpTavixColorlessBar* getColorlessBar() const { return m_colorlessBar.get(); }
    TpBrushIconOverlay* tab(bool design) const { return design ? m_designTab.get() : m_illustrationTab.get(); }

private:
    void initTavixColors();
    void initCustomTavixColors();
    void initColorBar(int x, int y);
    void initGroupTabs(int y);
    void initColorlessBlender(int x, int y);
    int colorlessId() const;
    bool isTab(int id) const;
    bool isBar(int id) const;

    qoRTB::SignalClient m_colorlessClient;
    TpTavixLibraryController& m_controller;
    std::unique_ptr<TpTavixImageIconGenerator> m_iconGenerator;
    bool m_custom;
    std::unique_ptr<TpBrushIconOverlay> m_designTab;
    std::unique_ptr<TpBrushIconOverlay> m_illustrationTab;
    bool m_showTabs;
    bool m_showColorless;
    std::unique_ptr<TpTavixColorBar> m_colorBar;
    std::unique_ptr<TpTavixColorlessBar> m_colorlessBar;
    bool m_colorlessConnected = false;
};
