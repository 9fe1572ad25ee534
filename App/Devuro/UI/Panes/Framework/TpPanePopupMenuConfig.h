#pragma once

#include "qoIString.h"
#include "qoReference.h"
#include "qoUIColor.h"
#include "qoUIEntity.h"

// The geometry and colours of a popup menu.  The owner sets the width and
// the heights of entries and the font size before the menu is first shown
// or measured; until then they are 0.
class TpPanePopupMenuConfig : public qoUI::Entity
{
public:
    TpPanePopupMenuConfig();
    ~TpPanePopupMenuConfig() override;

    void init();

    int width = 0;
    int textHeight = 0;
    int separatorHeight = 0;
    int fontSize = 0;
    int borderHeight = 7;
    int separatorMarginBefore = 2;
    int separatorMarginAfter = 2;
    qoString::IString fontName;
    qo::Reference<qoUI::Color> textColor;
    qo::Reference<qoUI::Color> backgroundColor;
    qo::Reference<qoUI::Color> highlightColor;
    qo::Reference<qoUI::Color> disableTextColor;
    bool haveSelectIcon = true;
};
