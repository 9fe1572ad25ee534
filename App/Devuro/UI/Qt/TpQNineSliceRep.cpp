/*
 * Turns a widget's size in points into the rep's target size: 100 by 20 becomes 200 by 40 in HD
 * mode.
 */
#include "TpQNineSliceRep.h"

#include "TpPaneResources.h"

TpQNineSliceRep::~TpQNineSliceRep() = default;

void TpQNineSliceRep::update(int width, int height)
{
    const int scale = TpPaneResources::isHDMode() ? 2 : 1;
    setTargetSize(width * scale, height * scale);
}

void TpQNineSliceRep::update(const qoUI::WindowLayoutItem* item)
{
    TpPaneNineSliceRep::update(item);
}

void TpQNineSliceRep::reset()
{
    setTargetSize(0, 0);
    TpPaneNineSliceRep::reset();
}
