#pragma once

#include "qoIString.h"

// Where an icon picture puts the tooltips of its hot spots: rectangles in
// view units, y up.
class TpToolTipController
{
public:
    virtual ~TpToolTipController() = default;
    virtual void addToolTip(int x, int y, int width, int height, const qoString::IString& text) = 0;
    virtual void removeAllToolTips() = 0;
};
