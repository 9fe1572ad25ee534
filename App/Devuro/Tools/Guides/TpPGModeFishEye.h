#pragma once

#include "TpArcCursorGuidesRep.h"
#include "TpFishEyeSnapCalculator.h"
#include "TpHorizonLinesRep.h"
#include "TpPGModeImpl.h"

// The fish eye: a circle about a centre with two axes along the canvas's
// horizontal and vertical.  A stroke follows the radial line through its
// start, or the arc through its start and the ends of an axis, handed to
// the brush as the stroke's curve.  The centre's handle moves the circle,
// the four handles on it set its radius (never below 45 canvas units).
class TpPGModeFishEye
    : public TpPGModeImpl<TpPerspectiveGuidesData::kFishEye, 5, TpArcCursorGuidesRep, TpHorizonLinesRep5,
                          TpFishEyeSnapCalculator>
{
public:
    static constexpr float kSmallestRadius = 45;

    explicit TpPGModeFishEye(TpPerspectiveGuides* tool) : TpPGModeImpl(tool) {}

    // Canvas units; the circle's points follow.
    void setRadius(float radius) override;

protected:
    void initializeMoveVPCommand(unsigned int index) override;
    void commitMoveVPCommand(unsigned int index) override;
    void setupSnapCalculator(const Point& start, TpFishEyeSnapCalculator& calculator) override;
    ilTile updateHorizonLines(TpHorizonLinesRep5& rep) override;
    void updateCursorGuides(TpArcCursorGuidesRep& rep, const Point& cursor) override;
    int _getInterpType(const TpFishEyeSnapCalculator& calculator) const override;
    qo::Reference<AgSplineRef> _getInterpCurve(TpFishEyeSnapCalculator& calculator) override;
    bool _snapTo(const TpFishEyeSnapCalculator& calculator, float& x, float& y, AgSplineRef* curve) override;
    void onManipDragBegin(unsigned int index) override;
    void onManipDragging(unsigned int index, const Point& displacement, unsigned int flags) override;
    void onVPPositionChanged(unsigned int index, const Point& position) override;

private:
    // The circle's points from the centre and the radius, and the handles on them.
    void layout();
    // The arc of the stroke's snapped direction; null when it follows none.
    qo::Reference<AgSplineRef> calculateCurve(const TpFishEyeSnapCalculator& calculator) const;
    // The circle on screen: centre, radius and the view's rotation.
    void onScreen(Point& centre, float& radius, float& angle) const;
    // Whether the stroke follows one of the arcs (not a line, not free).
    static bool followsArc(const TpFishEyeSnapCalculator& calculator);

    Point m_dragStartScreen;
    Point m_savedCentre;
    float m_savedRadius = 0;
};
