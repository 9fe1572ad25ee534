#pragma once

#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoUIEntity.h"

// An entry of a popup menu.  Text entries and separators are counted apart:
// an entry's id is the number of entries of its kind added before it.
class TpPanePopupMenuItem : public qoUI::Entity
{
public:
    TpPanePopupMenuItem();
    ~TpPanePopupMenuItem() override;

    virtual bool isTextItem() const { return false; }
    virtual bool isSeparatorItem() const { return false; }

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Whether this entry is now the menu's activated one.
    qoRTB::SignalArg<bool> sigSelection;

private:
    int m_id = -1;
    bool m_visible = true;
};

class TpPanePopupMenuTextItem : public TpPanePopupMenuItem
{
public:
    explicit TpPanePopupMenuTextItem(const qoString::IString& text);
    ~TpPanePopupMenuTextItem() override;

    bool isTextItem() const override { return true; }
    const qoString::IString& text() const { return m_text; }
    void setText(const qoString::IString& text) { m_text = text; }

private:
    qoString::IString m_text;
};

class TpPanePopupMenuSeparatorItem : public TpPanePopupMenuItem
{
public:
    TpPanePopupMenuSeparatorItem();
    ~TpPanePopupMenuSeparatorItem() override;

    bool isSeparatorItem() const override { return true; }
};
