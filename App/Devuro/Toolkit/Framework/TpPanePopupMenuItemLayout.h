#pragma once

#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIColor.h"
#include "qoUIWindowLayout.h"

class TpPanTextItem;
class TpPanePopupMenuItem;

// The layout of one entry in a popup menu's window, which reports the
// pointer over it by the entry's id.  The entry is the menu's; the layout
// only borrows it.
class TpPanePopupMenuItemLayout : public qoUI::WindowLayout
{
public:
    TpPanePopupMenuItemLayout(const qoString::CString& name, TpPanePopupMenuItem* item);
    ~TpPanePopupMenuItemLayout() override;

    // Every event over an entry is its own.
    bool onMouseEvent(qoUI::MouseEvent& event) override;

    TpPanePopupMenuItem* item() const { return m_item; }
    int id() const;

    qoRTB::SignalArg<int> sigPressed;
    qoRTB::SignalArg<int> sigHighlight;
    qoRTB::SignalArg<int> sigActivate;
    qoRTB::SignalArg<int> sigLeave;

private:
    TpPanePopupMenuItem* m_item; // the menu's
};

// A separator: a thin line, never hit.
class TpPanePopupMenuSeparatorItemLayout : public TpPanePopupMenuItemLayout
{
public:
    TpPanePopupMenuSeparatorItemLayout(const qoString::CString& name, TpPanePopupMenuItem* item);
    ~TpPanePopupMenuSeparatorItemLayout() override;

    bool onMouseEvent(qoUI::MouseEvent& event) override;
};

// A text entry: its text, white under the pointer, and a select mark at its
// left while it is the menu's activated entry (when the menu has marks).
class TpPanePopupMenuTextItemLayout : public TpPanePopupMenuItemLayout
{
public:
    TpPanePopupMenuTextItemLayout(const qoString::CString& name, TpPanePopupMenuItem* item, int width, int height,
                                  float fontSize, qoString::IString fontName, qo::Reference<qoUI::Color> textColor,
                                  qo::Reference<qoUI::Color> disabledColor, bool haveSelectIcon);
    ~TpPanePopupMenuTextItemLayout() override;

    void init(int width, int height);

    // Highlighted; a release activates the entry.
    bool onMouseEvent(qoUI::MouseEvent& event) override;
    bool forwardLeave() override;

    // The entry's selection signal.
    void updateActiveItem(bool active);
    void setSelectIconVisible(bool visible);
    void setDisable(bool disabled);
    // Also the entry's text.
    void setText(const qoString::IString& text);

    bool isDisabled() const { return m_disabled; }
    TpPanTextItem* textItem() const { return m_textItem.get(); }
    qoUI::WindowLayoutItem* selectIcon() const { return m_selectIcon.get(); }

private:
    void drawText(qoUI::Color* colour);
    // The colour of a text not under the pointer.
    qoUI::Color* restingColour() const;

    qo::Reference<TpPanTextItem> m_textItem;
    qo::Reference<qoUI::WindowLayoutItem> m_selectIcon;
    float m_fontSize;
    qoString::IString m_fontName;
    qo::Reference<qoUI::Color> m_textColor;
    qo::Reference<qoUI::Color> m_disabledColor;
    bool m_haveSelectIcon;
    bool m_disabled = false;
};
