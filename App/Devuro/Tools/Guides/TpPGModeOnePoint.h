#pragma once

#include "TpHorizonLinesRep.h"
#include "TpLineSegCursorGuidesRep.h"
#include "TpPGModeImpl.h"
#include "TpPerspSnapCalculator.h"

// One vanishing point: a stroke runs towards it, or along the canvas's
// horizontal or vertical as the turned view shows them.
class TpPGModeOnePoint
    : public TpPGModeImpl<TpPerspectiveGuidesData::kOnePoint, 1, TpLineSegCursorGuidesRepAdapt, TpHorizonLinesRep1,
                          TpSnapCalculator>
{
public:
    explicit TpPGModeOnePoint(TpPerspectiveGuides* tool) : TpPGModeImpl(tool) {}

    // The view's rotation in radians, 0 unturned.
    static float viewRotation();

protected:
    void setupSnapCalculator(const Point& start, TpSnapCalculator& calculator) override;
    ilTile updateHorizonLines(TpHorizonLinesRep1& rep) override;
    void updateCursorGuides(TpLineSegCursorGuidesRepAdapt& rep, const Point& cursor) override;
    void onManipDragBegin(unsigned int index) override;
    void onManipDragging(unsigned int index, const Point& displacement, unsigned int flags) override;

private:
    Point m_dragStartScreen;
};
