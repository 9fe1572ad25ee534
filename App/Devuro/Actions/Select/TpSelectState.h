#pragma once

#include <memory>

#include "ilTile.h"

struct TpXFormMatrix;

// One outline point of a classic selection, in layer-stack pixels.
struct LassoPt
{
    float x = 0;
    float y = 0;
};

// A saved classic selection: its outline points, bounding region, the tool's
// state and lift mode when it was saved.  The classic selection tools save
// one before each undoable operation, the selection's undo step keeps one
// from before and one from after, and the transform gestures edit copies.
// It owns its points.
class TpSelectState
{
public:
    TpSelectState() = default;
    virtual ~TpSelectState() = default;
    // Copies hold copies of the points.
    TpSelectState(const TpSelectState& other);
    TpSelectState& operator=(const TpSelectState& other);

    // A copy of count points; none for a count of 0 or less.
    void setPts(const LassoPt* points, int count);
    // The points themselves, not a copy.
    LassoPt* getPts(int& count) const;
    void setRegion(const ilTile& region) { m_region = region; }
    const ilTile& region() const { return m_region; }
    int state() const { return m_state; }
    void setState(int state) { m_state = state; }
    bool liftMode() const { return m_liftMode; }
    void setLiftMode(bool lift) { m_liftMode = lift; }

    // The region's x, y, width and height made the points' bounding box,
    // truncated toward zero (width max - min + 1); z and depth kept.
    // Nothing without points.
    void calculateBoundingRegion();
    // Every point mapped, then the region recomputed.
    void applyMatrix(const TpXFormMatrix& matrix);
    // Nothing for factors of 1 (or an angle of 0).
    void scalePoints(float cx, float cy, float sx, float sy);
    void rotatePoints(float cx, float cy, float degrees);
    std::unique_ptr<TpSelectState> clone() const;

private:
    std::unique_ptr<LassoPt[]> m_points;
    int m_count = 0;
    ilTile m_region{0, 0, 0, 0, 0, 1};
    int m_state = 0;
    bool m_liftMode = true;
};
