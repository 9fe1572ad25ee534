#pragma once

#include "TpPaletteImage.h"
#include "qoRTBSignalBase.h"

class TpCurrentColorInfoView;
class TpTavixColorGroup;
class TpTavixLibraryController;

// The marker-colour library as one picture: from the top the brand banner
// (tablet 0), the standard colours (1), the current-colour panel (2) and the
// custom set (3), 146 units wide, on white, with no top bar.
class TpTavixLibraryImage : public TpPaletteImage
{
public:
    static constexpr int kStandardTablet = 1, kInfoTablet = 2, kCustomTablet = 3;

    TpTavixLibraryImage(TpTavixLibraryController& controller, int scale);
    ~TpTavixLibraryImage() override;

    int contentHeight() override { return visibleContentHeight(); }
    int contentWidth() override;
    int visibleContentHeight() override;
    int minimumContentHeight() override;
    // The last tablet first; the first id above 0 wins.
    int getHotSpotId(int x, int y) const override;
    TpBrushIconOverlay* getHotSpot(int id) const override;
    // Whether the tablet of that index takes drops.
    bool isAllowEdit(int tabletIndex) const override;
    bool SetPressedMenu(int tabletIndex, int id) override;
    void updateImagePosition() override;
    bool cleanUp() override;
    bool refresh() override;
    void Init() override;
    int usedTabletsHeight(int) override { return 0; }
    void GenerateCompositedImg() override;

    // The four tablets made anew from the data and the preferences.
    void InitTavixLibrary();
    // Every tablet emptied and filled again.
    void initColors();
    // The collapse preferences applied, the tablets filled again and placed.
    void reset();
    // The release of a press; true when the picture must be rebuilt.
    bool ResetTavixButton(int tabletIndex, int id);
    void setGroupVisibility(int tabletIndex);
    void onRestorePressedOverlay(int previousId, int selectedId);
    bool isColorBarID(int id) const;
    TpCurrentColorInfoView* getCurrentColorInfoView() const { return m_infoView; }
    TpTavixColorGroup* standardGroup() const { return m_standardGroup; }
    TpTavixColorGroup* customGroup() const { return m_customGroup; }

private:
    qoRTB::SignalClient m_restoreClient;
    TpTavixLibraryController& m_controller;
    TpTavixColorGroup* m_standardGroup = nullptr; // in the stack
    TpTavixColorGroup* m_customGroup = nullptr;   // in the stack
    TpCurrentColorInfoView* m_infoView = nullptr; // in the stack
};
