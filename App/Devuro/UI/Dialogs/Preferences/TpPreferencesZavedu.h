#pragma once

#include <memory>
#include <vector>

#include "TpMMCmdInfo.h"
#include "qoHotRegion.h"
#include "qoMap.h"

class ilVQMemoryImg;
class qoMarkMenu;
class TpMM;
class TpMMZaveduOverlay;
class TpPenEvent;
class TpZaveduImage;

// The tool-ring editor of the preferences dialog: a private picture of the
// ring whose six menu buttons take the icons the user picks (kept here until
// saved into the stored menu definitions), and the live menus of the ring,
// whose items take the picked commands at once.  Main thread only.
class TpPreferencesZavedu
{
public:
    static constexpr unsigned int kButtonCount = 6;
    static constexpr unsigned int kIconCount = 10;

    // The live menus are borrowed; without them only the picture is edited.
    explicit TpPreferencesZavedu(TpMM* menus);
    virtual ~TpPreferencesZavedu();
    TpPreferencesZavedu(const TpPreferencesZavedu&) = delete;
    TpPreferencesZavedu& operator=(const TpPreferencesZavedu&) = delete;

    // Builds the picture, its buttons and their hot spots when absent.
    void init();
    void uninit();

    // The composite for the device pixel ratio, rebuilt when it changed.
    // Owned by the picture.
    ilVQMemoryImg* GetImage(float scale);
    unsigned int GetOverlaysCount() const { return unsigned(m_iconOverlays.size()); }
    // Borrowed; null past the count.
    ilVQMemoryImg* GetOverlayImage(unsigned int index);
    // The radial menu of the selected ring button; null without menus.
    qoMarkMenu* GetSelectedMM() const;
    // The commands the editor offers, by id, with their labels and their
    // rows 0 to N - 1 in the command list.
    const qo::map<unsigned int, TpMMCmdInfo>& GetCmdsInfo();

    // A press on the picture (its pixels, y up): true when a ring button was
    // hit and is now selected.
    bool OnPenDown(const TpPenEvent& event);
    // A press on the menu (from its centre, y up): true when there is a menu;
    // the item under the press, if any, becomes the selected one.
    bool OnMMItemsPenDown(const TpPenEvent& event);
    bool OnOverlaysPenDown(unsigned int icon);
    // Gives ring button `menu` icon `icon`: false for the sixth button, which
    // keeps its own, and for an icon that does not exist.
    bool SetMMOverlay(unsigned int menu, unsigned int icon);
    // The command goes into the current item of the selected live menu.
    void OnSelectedRowChange(unsigned int command);
    // The ring buttons' pictures into the stored definitions "MM0" to "MM5".
    void SaveZaveduOverlays();
    // The factory's icons and commands, stored and live at once.
    void OnReset();

    void setPressedMenu(unsigned int index);
    void setPressedMenuItem(unsigned int index);

    unsigned int selectedMM() const { return m_selectedMM; }
    const qoHotRegion& ringRegion() const { return m_zaveduRegion; }
    // The ring button's overlay; null past the count.
    TpMMZaveduOverlay* button(unsigned int index) const;

private:
    void buildButtons();
    void placeButton(const char* name, unsigned int index, const std::wstring& layout);
    void rebuildItemRegion();

    TpMM* m_menus; // borrowed
    std::unique_ptr<TpZaveduImage> m_zaveduImage;
    qoHotRegion m_zaveduRegion;
    qoHotRegion m_itemRegion;
    std::vector<std::unique_ptr<TpMMZaveduOverlay>> m_iconOverlays;
    std::vector<std::unique_ptr<TpMMZaveduOverlay>> m_mmOverlays;
    qo::map<unsigned int, TpMMCmdInfo> m_cmdsInfo;
    unsigned int m_selectedMM = 0;
    float m_scale = 1.0f;
};
