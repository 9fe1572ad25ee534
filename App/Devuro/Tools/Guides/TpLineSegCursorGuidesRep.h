#pragma once

#include "ilTile.h"
#include "qoLinearVector2.h"

// How far cursor guides reach on each side of the pen: 50 points, in pixels
// of the current canvas view.
float cursorGuideHalfLength();
// A cursor guide's colour bytes: black while no direction is fixed or for
// the fixed one, light grey for the others.
void cursorGuideColour(int activeSnapDir, unsigned int index, unsigned char* colour);

// The straight modes' cursor guides: three dashed segments through the
// hovering pen along the directions a stroke begun there could take.
class TpLineSegCursorGuidesRep
{
public:
    // Segments through p along the three directions as they come.
    void update(const qoLinear::Point2Flt& p, const qoLinear::Vector2Flt* dirs);
    // -1 for none; else that guide is black and the others grey.
    void setActiveSnapDir(int dir) { m_activeSnapDir = dir; }
    const ilTile& getTile() const { return m_tile; }
    void clearTile() { m_tile = ilTile(); }

    unsigned int getVisualCurvesCount() const { return 3; }
    void getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour, bool& dashed,
                        bool& closed);

private:
    float m_segments[12] = {};
    ilTile m_tile;
    int m_activeSnapDir = -1;
};

// The directions of each straight mode, as a stroke begun at the pen would
// choose among them.
class TpLineSegCursorGuidesRepAdapt
{
public:
    // One point: towards it, and along and across the view's rotation.
    void update1(const qoLinear::Point2Flt& p, const qoLinear::Point2Flt* vp, float angle);
    // Two points: towards each, and across their horizon.
    void update2(const qoLinear::Point2Flt& p, const qoLinear::Point2Flt* vps);
    // Three points: towards each.
    void update3(const qoLinear::Point2Flt& p, const qoLinear::Point2Flt* vps);

    void setActiveSnapDir(int dir) { m_rep.setActiveSnapDir(dir); }
    const ilTile& getTile() const { return m_rep.getTile(); }
    void clearTile() { m_rep.clearTile(); }
    unsigned int getVisualCurvesCount() const { return m_rep.getVisualCurvesCount(); }
    void getVisualCurve(unsigned int index, float** points, int& count, unsigned char* colour, bool& dashed,
                        bool& closed)
    {
        m_rep.getVisualCurve(index, points, count, colour, dashed, closed);
    }

private:
    TpLineSegCursorGuidesRep m_rep;
};
