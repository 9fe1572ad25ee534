#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>

// How the tooltip beside a selected menu item looks: defaults that the
// user's "MM" preferences may override, each held to a sensible range.
struct qoMarkTooltipStyle
{
    bool usesShadows = false;
    QColor shadowColor = QColor(0, 0, 0);
    QPointF shadowOffset = QPointF(0.0, -1.0);  // y upwards
    QColor textColor = QColor(0, 0, 0);
    QColor backColor = QColor(251, 251, 198);
    QFont font;  // the system's tooltip font unless both font keys are stored
    float paddingH = 3.0f;
    float paddingV = 2.0f;
    bool drawBorder = true;
    QColor borderColor = QColor(194, 194, 194);
    float borderSize = 1.0f;
    bool drawBackground = true;
    int textDrawRepeat = 1;  // below 1, no text

    static qoMarkTooltipStyle fromPreferences();
};
