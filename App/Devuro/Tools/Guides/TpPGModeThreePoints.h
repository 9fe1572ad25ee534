#pragma once

#include "TpHorizonLinesRep.h"
#include "TpLineSegCursorGuidesRep.h"
#include "TpPGModeImpl.h"
#include "TpPerspSnapCalculator.h"

// Two vanishing points on a horizon and a third off it: a stroke runs
// towards any of the three.  A dragged horizon point comes level with the
// other, the third onto the vertical through their middle, within the snap
// distance.
class TpPGModeThreePoints
    : public TpPGModeImpl<TpPerspectiveGuidesData::kThreePoints, 3, TpLineSegCursorGuidesRepAdapt, TpHorizonLinesRep3,
                          TpSnapCalculator>
{
public:
    explicit TpPGModeThreePoints(TpPerspectiveGuides* tool) : TpPGModeImpl(tool) {}

protected:
    void setupSnapCalculator(const Point& start, TpSnapCalculator& calculator) override;
    ilTile updateHorizonLines(TpHorizonLinesRep3& rep) override;
    void updateCursorGuides(TpLineSegCursorGuidesRepAdapt& rep, const Point& cursor) override;
    void onManipDragBegin(unsigned int index) override;
    void onManipDragging(unsigned int index, const Point& displacement, unsigned int flags) override;

private:
    Point m_dragStartScreen;
};
