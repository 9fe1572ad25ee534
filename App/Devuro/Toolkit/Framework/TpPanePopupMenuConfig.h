#pragma once

#include "qoIString.h"
#include "qoReference.h"
#include "qoUIColor.h"
#include "qoUIEntity.h"

// The geometry and colours of a popup menu, a plain record that the menu
// reads and writes.  The owner sets the width and the heights of entries and
// the font size before the menu is first shown or measured; until then they
// are 0.
class TpPanePopupMenuConfig : public qoUI::Entity
{
public:
    TpPanePopupMenuConfig();
    ~TpPanePopupMenuConfig() override;

    void init();

    int m_width = 0;
    int m_textHeight = 0;
    int m_separatorHeight = 0;
    int m_fontSize = 0;
    int m_borderHeight = 7;
    int m_separatorMarginBefore = 2;
    int m_separatorMarginAfter = 2;
    qoString::IString m_fontName;
    qo::Reference<qoUI::Color> m_textColor;
    qo::Reference<qoUI::Color> m_backgroundColor;
    qo::Reference<qoUI::Color> m_highlightColor;
    qo::Reference<qoUI::Color> m_disableTextColor;
    bool m_haveSelectIcon = true;
};
