#pragma once

#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIColor.h"
#include "qoUIEntity.h"
#include "qoVector.h"

class TpPanePopupMenuConfig;
class TpPanePopupMenuImpl;
class TpPanePopupMenuItem;

namespace qoUI {
class Window;
}

// The list menu that panes pop up beside a control: text entries and
// separators, of which the user picks one.  It keeps the entries, the
// activated and highlighted entry and its look; its window is made the first
// time it is needed and is built from the entries present then.  Changes of
// texts, visibility and disabled entries made before that wait for it.
// Indexes outside the entries are ignored.
class TpPanePopupMenu : public qoUI::Entity
{
public:
    // The window the menu belongs to; not owned.
    explicit TpPanePopupMenu(qoUI::Window* parent);
    ~TpPanePopupMenu() override;

    void addText(const qoString::IString& text);
    void addSeparator();
    void allItems(qo::vector<qo::Reference<TpPanePopupMenuItem>>& out) const;

    // Every text entry hears whether it is the one now.
    void setActiveIndex(int index);
    int activatedIndex() const { return m_activatedIndex; }
    // The activated entry's text; with none activated the first text entry
    // becomes the activated one, silently.  Empty without text entries.
    qoString::IString activatedText();
    // Empty for no such entry, and while none is activated.
    qoString::IString textOf(int id) const;
    void setHighlightIndex(int index) { m_highlightIndex = index; }
    int highlightIndex() const { return m_highlightIndex; }
    void activated();
    void highlighted();

    // At a point of the screen (y up): the menu's lower-left corner.
    void popup(int x, int y);
    void hide();
    bool isVisible();

    void setText(int id, const qoString::IString& text);
    void setTextItemVisible(int index, bool visible);
    void setSeparatorItemVisible(int index, bool visible);
    void setTextItemDisable(int index, bool disabled);

    int width();
    // The visible entries and both borders.
    int height();
    int textHeight();
    int separatorHeight();
    int fontSize();
    qoString::IString fontName();
    qoUI::Color* textColor();
    qoUI::Color* disableTextColor();
    qoUI::Color* backgroundColor();
    qoUI::Color* highlightColor();
    bool haveSelectIcon();
    int borderHeight();
    int separatorMarginBefore();
    int separatorMarginAfter();
    void setWidth(int width);
    void setTextHeight(int height);
    void setSeparatorHeight(int height);
    void setFontSize(int size);
    void setFontName(const qoString::IString& name);
    void setTextColor(qo::Reference<qoUI::Color>& color);
    void setHaveSelectIcon(bool have);

    int textCount() const { return m_textCount; }
    int separatorCount() const { return m_separatorCount; }
    qoUI::Window* parentWindow() const { return m_parent; }
    // Made on first use.
    TpPanePopupMenuImpl* window();
    // Null until made.
    TpPanePopupMenuImpl* existingWindow() const { return m_window.get(); }

    qoRTB::SignalArg<int> sigActivated;
    qoRTB::SignalArg<int> sigHighlighted;

private:
    TpPanePopupMenuConfig& config();
    // The entry of that kind with that id, or null.
    TpPanePopupMenuItem* entry(bool text, int id) const;

    qo::vector<qo::Reference<TpPanePopupMenuItem>> m_items;
    qo::Reference<TpPanePopupMenuConfig> m_config;
    qo::Reference<TpPanePopupMenuImpl> m_window;
    int m_activatedIndex = -1;
    int m_highlightIndex = -1;
    qoUI::Window* m_parent; // not owned
    int m_textCount = 0;
    int m_separatorCount = 0;
};
