#pragma once

#include "TpGuideOutline.h"

// The geometry of the ellipse guide: the left end of its first axis and the
// lower end of its second before rotation, its rotation in degrees, the
// scale factors of the last handle drag, and the size and place of the
// picture that shows it.  It snaps stroke points onto the ellipse, describes
// it as a polyline in picture coordinates and places its handles.  Points
// are screen points, y growing downwards.  Main thread only.
class TpEllipseDefinition
{
public:
    using Point = TpGuideOutline::Point;
    struct Size
    {
        int x = 0, y = 0;
    };

    // The default ellipse (semi-axes 300 and 100 about (700, 500)) unless
    // the stored picture size is a valid canvas size.
    void init();

    float getScale() const { return m_scale; }
    float getNonProportion() const { return m_nonProportion; }
    float getRotation() const { return m_rotation; }
    const Point& getCenter() const { return m_center; }
    const Point& getLeftPoint() const { return m_leftPoint; }
    const Point& getBottomPoint() const { return m_bottomPoint; }
    const Point& getRightPoint() const { return m_rightPoint; }
    const Point& getTopPoint() const { return m_topPoint; }
    Size getEllipseOffset() const { return m_ellipseOffset; }
    Size getImageSize() const { return m_imageSize; }
    void setRotation(float degrees) { m_rotation = degrees; }
    void setLeftPoint(const Point& p) { m_leftPoint = p; }
    void setBottomPoint(const Point& p) { m_bottomPoint = p; }
    void setScaleBaseX(float x) { m_scaleBase.x = x; }
    void setScaleBaseY(float y) { m_scaleBase.y = y; }
    const char* getEllipseImageName() const { return "tool_ellipse_curve.png"; }

    // Both semi-axes, or the second alone, scaled from their size at the end
    // of the last handle drag.
    void onScale(float factor);
    void onNonProportionChange(float factor);
    // Centre, right and top points from the left and bottom ones.
    void calculateDragHandlePosition();
    // The picture's top-left corner: its size centred on the centre.
    void calculateEllipseOffset();

    // Moves a point onto the ellipse along the ray from the centre; the
    // centre itself goes to the right vertex.
    void calculateSnapPoint(float& x, float& y) const;
    // The points of the ellipse strictly between two points on it, the
    // shorter way round, each at most step from the one before: a stroke
    // between two snapped points follows the ellipse, never its chord.
    void arcBetween(const Point& from, const Point& to, float step, TpGuideOutline::Points& between) const;
    // The outline from 0 to 360 degrees, in picture coordinates: steps of 1
    // degree near the vertices, of 2 elsewhere.
    void getDescriptionPoints(TpGuideOutline::Points& points) const;
    // The handle places margin pixels out from the vertices, turned with
    // the ellipse.
    void getBounds(int margin, Point& below, Point& left, Point& right, Point& above);
    // The picture's size: the turned ellipse's box and a fifth more; stored.
    void getEllipseSize(int& w, int& h);
    // Three times the ellipse's box is a valid canvas size.
    bool isValid() const;

    void recordLastPointsInfo();
    void recoverPointsInfo();

private:
    // The ellipse's semi-axes; false for a flat one.
    bool semiAxes(double& a, double& b) const;
    // The ellipse's parameter (radians, in [0, 2 pi)) where the ray from the
    // centre through a point meets it, and the point at a parameter.
    double parameterOf(float x, float y) const;
    Point pointAt(double t) const;
    // Half the width and height of the box around the turned ellipse.
    void extent(float& ex, float& ey) const;
    Point rotated(const Point& p, float degrees) const;

    Point m_leftPoint{400, 500}, m_bottomPoint{700, 600}, m_center{700, 500};
    Point m_lastPoints[3]{};
    float m_rotation = 0, m_lastRotation = 0;
    Point m_rightPoint{1000, 500}, m_topPoint{700, 400};
    float m_scale = 1, m_nonProportion = 1;
    Point m_scaleBase{0, 0};
    Size m_imageSize, m_ellipseOffset, m_lastOffset;
};
