/*
 * Gives a popup menu its default border, separator margins, colours and select icon through
 * init(), which leaves the width, entry heights and font size as they were.
 */
#include "TpPanePopupMenuConfig.h"

TpPanePopupMenuConfig::TpPanePopupMenuConfig()
{
    init();
}

TpPanePopupMenuConfig::~TpPanePopupMenuConfig() = default;

void TpPanePopupMenuConfig::init()
{
    borderHeight = 7;
    separatorMarginBefore = 2;
    separatorMarginAfter = 2;
    textColor = qoUI::Color::fromRGBA(0, 0, 0, 255);
    backgroundColor = qoUI::Color::fromRGBA(245, 245, 245, 255);
    highlightColor = qoUI::Color::fromRGBA(24, 141, 251, 255);
    disableTextColor = qoUI::Color::fromRGBA(155, 155, 155, 255);
    haveSelectIcon = true;
}
