#pragma once

#include "TpHorizonLinesRep.h"
#include "TpLineSegCursorGuidesRep.h"
#include "TpPGModeImpl.h"
#include "TpPerspSnapCalculator.h"

// Two vanishing points on one horizon: a stroke runs towards either, or
// across the horizon.  A dragged point comes level with the other one
// within the snap distance.
class TpPGModeTwoPoints
    : public TpPGModeImpl<TpPerspectiveGuidesData::kTwoPoints, 2, TpLineSegCursorGuidesRepAdapt, TpHorizonLinesRep2,
                          TpSnapCalculator>
{
public:
    explicit TpPGModeTwoPoints(TpPerspectiveGuides* tool) : TpPGModeImpl(tool) {}

protected:
    void setupSnapCalculator(const Point& start, TpSnapCalculator& calculator) override;
    ilTile updateHorizonLines(TpHorizonLinesRep2& rep) override;
    void updateCursorGuides(TpLineSegCursorGuidesRepAdapt& rep, const Point& cursor) override;
    void onManipDragBegin(unsigned int index) override;
    void onManipDragging(unsigned int index, const Point& displacement, unsigned int flags) override;

private:
    Point m_dragStartScreen;
};
