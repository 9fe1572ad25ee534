#pragma once

#include <memory>
#include <vector>

#include "TpBrushTablet.h"

// A stack of tablets composited into one picture whose pixels are a view's
// own image memory, under a top bar of three buttons (resize -4, edit -3,
// menu -2).  It owns the tablets and keeps the interaction state of the
// whole stack: the overlay under the pointer, the one held down, and a
// press that waits for its release.  Every operation that deletes or makes
// overlays anew clears both first.
class TpPaletteImage : public TpBrushTablet
{
public:
    static constexpr int kTopBarHeight = 26;
    static const PaintColor kClrBkgdToolbar;
    static const PaintColor kClrBkgdButtonArea;

    explicit TpPaletteImage(int scale);
    ~TpPaletteImage() override;

    int contentHeight() override { return visibleContentHeight(); }
    int contentWidth() override { return m_columns * (m_iconSize + ICON_SPACING); }
    int visibleContentHeight() override;
    int imageWidth() override { return contentWidth() * m_viewScale; }
    int imageHeight() override { return visibleImageHeight(); }
    int visibleImageHeight() override { return visibleContentHeight() * m_viewScale; }
    int minimumImageHeight() override { return minimumContentHeight() * m_viewScale; }
    virtual int minimumContentHeight();

    // The buttons' hot spots and tooltips, then every tablet's.
    void resetHotSpots(TpToolTipController* toolTips) override;
    // The last tablet first; then the buttons.
    int getHotSpotId(int x, int y) const override;
    TpBrushIconOverlay* getHotSpot(int id) const override;
    bool isArrow(int id) const override;
    void loadImages() override;
    void setViewScale(int scale) override;

    TpBrushTablet* getHotTablet(int index) const;
    // The last tablet whose band holds y.
    virtual TpBrushTablet* getHotTablet(int x, int y) const;
    // -1 outside 0 .. contentWidth() or outside every tablet.
    int getTabletIndex(int x, int y);
    // Placed under the tablets held; false for null.
    bool addTablet(std::unique_ptr<TpBrushTablet> tablet);
    int tabletCount() const { return static_cast<int>(m_tablets.size()); }
    bool isMarkMenu(int id) const { return id == -2; }
    bool isResizeButton(int id) const { return id == -4; }
    bool isEditButton(int id) const { return id == -3; }
    // False for the buttons and the tablets' arrows.
    virtual bool isAllowEdit(int id) const;

    // Each returns whether the picture must be drawn again.
    bool SetRollOverMenu(TpBrushIconOverlay* overlay);
    bool SetRollOverGroup(int index);
    bool SetActiveGroup(int index);
    virtual bool SetPressedMenu(int tabletIndex, int id);
    bool ResetButton(int id);
    TpBrushIconOverlay* rolledOver() const { return m_rolledOver; }
    TpBrushIconOverlay* pressed() const { return m_pressed; }
    bool pendingRelease() const { return m_pendingRelease; }

    // The top bar's buttons, then the tablets from the top, placed anew.
    virtual void updateImagePosition();
    // Deletes every tablet.
    virtual bool cleanUp();
    virtual bool refresh();
    virtual void Init();
    virtual int usedTabletsHeight(int n);
    void setToolTipController(TpToolTipController* toolTips) { m_toolTips = toolTips; }
    virtual void GenerateCompositedImg();
    virtual qoString::IString getResizeButtonTooltip() const { return qoString::IString(); }
    virtual qoString::IString getEditButtonTooltip() const { return qoString::IString(); }

    // Draws into the target's own pixels from now on.
    void SetImage(ilVQMemoryImg* target);
    // Composited again first when something changed.
    qo::Reference<ilVQMemoryImg> GetImage();
    // At the scale, composited whether anything changed or not.
    void ForceUpdate(int scale);

protected:
    void InitTopbarButtons();
    void clearInteraction();

    std::vector<std::unique_ptr<TpBrushTablet>> m_tablets; // from the top
    int m_iconSize = 0;
    int m_iconsPerTablet = 0;
    qo::Reference<ilVQMemoryImg> m_targetImage;
    qo::Reference<ilVQMemoryImg> m_compositedImage;
    TpBrushIconOverlay* m_rolledOver = nullptr; // not owned
    TpBrushIconOverlay* m_pressed = nullptr;    // not owned
    TpToolTipController* m_toolTips = nullptr;  // not owned
    bool m_pendingRelease = false;

private:
    std::unique_ptr<TpBrushIconOverlay> m_resizeButton;
    std::unique_ptr<TpBrushIconOverlay> m_editButton;
    std::unique_ptr<TpBrushIconOverlay> m_menuButton;
    qo::Reference<ilVQMemoryImg> m_resizeImages[3]; // normal, rolled over, pressed
    qo::Reference<ilVQMemoryImg> m_editImages[2];   // normal, rolled over (also pressed)
    qo::Reference<ilVQMemoryImg> m_menuImages[2];   // normal (also rolled over, pressed), disabled
    qo::Reference<ilVQMemoryImg> m_paletteBackground;
    int m_buttonsScale = 0;
};
