#pragma once

#include <map>

#include "TpPane.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoVector.h"

class TpPanePopupMenu;
class TpPanePopupMenuItem;
class TpPanePopupMenuItemLayout;
class TpPanePopupMenuSeparatorItemLayout;
class TpPanePopupMenuTextItemLayout;

// The window of a popup menu: a small pane, a child of the menu's parent
// window, with one layout per entry over a nine-sliced background.  It is
// built at its first showing from the menu's entries; changes of texts,
// visibility and disabled entries asked for before then wait in tables and
// are applied at that showing, the later value for an index winning.  It
// highlights the entry under the pointer, activates one at the release, and
// hides when an entry is chosen or when it stops being the active window.
// The menu is not modal.
class TpPanePopupMenuImpl : public TpPane
{
public:
    // The menu owns the window; neither is owned here.
    TpPanePopupMenuImpl(TpPanePopupMenu* menu, qoUI::Window* parent);
    ~TpPanePopupMenuImpl() override;

    // The menu's lower-left corner at a point of the screen.
    void popup(int x, int y);
    void hide();
    // The menu goes first: nothing is reported to it any more.
    void forgetMenu() { m_menu = nullptr; }

    void setText(int id, const qoString::IString& text);
    void setTextItemVisible(int index, bool visible);
    void setSeparatorItemVisible(int index, bool visible);
    void setTextItemDisable(int index, bool disabled);
    // Entries, borders and background measured and placed again.
    void reCalcLayout();

    // The entries' reports.
    void activateItem(int id);
    void highlightItem(int id);
    void leaveItem(int id);

    void onInit() override;
    bool getDefaultPosition(qoLinear::Point2& out) const override;
    void onActive(bool active) override;
    bool handleLayoutUpdate(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayout* layout) override;
    bool handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item) override;
    bool handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item) override;
    bool handleMousePress(qoUI::MouseEvent& event) override;
    bool handleMouseRelease(qoUI::MouseEvent& event) override;
    bool onLeave() override;

    int textLayoutCount() const { return m_textLayouts.size(); }
    TpPanePopupMenuTextItemLayout* textLayout(int index) const;
    TpPanePopupMenuSeparatorItemLayout* separatorLayout(int index) const;
    qoUI::WindowLayout* backgroundLayout() const { return m_background.get(); }

private:
    void initItems();
    TpPanePopupMenuItemLayout* createItemLayout(TpPanePopupMenuItem* item);
    void applyPending();
    bool isBuilt() const { return m_background.get() != nullptr; }
    // Shows an item's rep in the state when it is not already; whether it
    // changed.
    static bool show(qoUI::WindowLayoutItem* item, qoUI::WindowLayoutItemRep::EState state);

    TpPanePopupMenu* m_menu; // the owner
    qo::vector<qo::Reference<TpPanePopupMenuTextItemLayout>> m_textLayouts;
    qo::vector<qo::Reference<TpPanePopupMenuSeparatorItemLayout>> m_separatorLayouts;
    qo::Reference<qoUI::WindowLayoutItem> m_topBorder;
    qo::Reference<qoUI::WindowLayoutItem> m_bottomBorder;
    qo::Reference<qoUI::WindowLayout> m_background;
    qo::Reference<qoUI::WindowLayout> m_content;
    qoUI::Window* m_parentWindow; // not owned
    int m_x = 0;
    int m_y = 0;
    int m_separatorMargins[2] = {2, 2};
    std::map<int, bool> m_pendingTextVisible;
    std::map<int, bool> m_pendingTextDisabled;
    std::map<int, bool> m_pendingSeparatorVisible;
    std::map<int, qoString::IString> m_pendingTexts;
};
