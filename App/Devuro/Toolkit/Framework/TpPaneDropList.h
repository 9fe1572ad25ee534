#pragma once

#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIColor.h"
#include "qoUIWindowLayout.h"

class TpPanTextItem;
class TpPanePopupMenu;

namespace qoUI {
class Window;
}

// The drop-down choice of the panes: a framed field showing the chosen
// entry's text which, pressed, pops up a menu of every entry with its top
// edge level with the field's; upward instead when the menu would reach
// below the work area of the pane's screen.  Picking an entry shows it and
// reports its index.
class TpPaneDropList : public qoUI::WindowLayout
{
public:
    // The window is the pane that holds the list; not owned.
    TpPaneDropList(const qoString::CString& name, qoUI::Window* window);
    ~TpPaneDropList() override;

    // The frame, the text's container and the text, from the settings;
    // call once, after them.  The text item.
    TpPanTextItem* createTextItem();

    void setTextHeight(int height) { m_textHeight = height; }
    void setTextWidth(int width) { m_textWidth = width; }
    void setTextLeftMargin(int margin) { m_textLeftMargin = margin; }
    void setTextBottomMargin(int margin) { m_textBottomMargin = margin; }
    void setFontName(const qoString::IString& name) { m_fontName = name; }
    void setFontSize(int size) { m_fontSize = size; }
    void setTextColor(qo::Reference<qoUI::Color>& color) { m_textColor = color; }
    // Kept; nothing draws it.
    void setBorderSize(int size) { m_borderSize = size; }

    // The menu's entries and look.
    void addTextToList(const qoString::IString& text);
    void addSeparatorToList();
    void setTextItemVisible(int index, bool visible);
    void setSeparatorItemVisible(int index, bool visible);
    void setListWidth(int width);
    void setListTextHeight(int height);
    void setListSeparatorHeight(int height);
    void setListFontSize(int size);
    void setListFontName(const qoString::IString& name);
    void setListTextColor(qo::Reference<qoUI::Color>& color);

    // The menu's activated entry; the field keeps its text.
    void setActiveIndex(int index);
    // The field shows the activated entry, the menu takes index as its
    // activated one, the field is redrawn and index is reported.
    void updateText(int index);
    // The same without a redraw or a report.
    void updateTextWithoutSendSig(int index);
    void setDisabled(bool disabled);
    // Made on first use.
    TpPanePopupMenu* popupMenu();

    // A press opens the menu, or closes it when it is open.
    bool onMouseEvent(qoUI::MouseEvent& event) override;

    TpPanTextItem* textItem() const { return m_textItem.get(); }

    qoRTB::SignalArg<int> sigSelection;

private:
    void showText(const qoString::IString& text);

    qo::Reference<TpPanePopupMenu> m_popupMenu;
    qoUI::Window* m_window; // not owned
    qo::Reference<TpPanTextItem> m_textItem;
    int m_textHeight = 23;
    int m_textWidth = 148;
    int m_textLeftMargin = 0;
    int m_textBottomMargin = 0;
    int m_fontSize = 12;
    int m_borderSize = 0;
    qo::Reference<qoUI::Color> m_textColor;
    qo::Reference<qoUI::Color> m_borderColor;
    qo::Reference<qoUI::Color> m_backgroundColor;
    qoString::IString m_fontName;
    bool m_disabled = false;
};
