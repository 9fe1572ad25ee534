#pragma once

#include <vector>

#include <QPoint>

// The hue wheel's geometry in whole pixels: its centre, the ring's outer and
// inner radii, the diamond's radius, and the six snap points just outside the
// ring at every 60 degrees of wheel angle (counter-clockwise from the right,
// y down on screen).  It also holds a diamond indicator on the diamond.
class TpColorWheelCalculator
{
public:
    void setCenter(const QPoint& centre);
    // Each radius is taken as given (whole numbers) and the snap points are
    // placed again.
    void setOuterRadius(double radius);
    void setInnerRadius(double radius);
    void setDiamondRadius(double radius);
    void updateSnapPoints();

    // Pulls a point outside the diamond onto its edge, into a corner closer
    // than 3 pixels, and onto the edge when within 2 pixels of it.
    void adjustSatLumIndicatorPos(QPoint& point) const;

    const std::vector<QPoint>& snapPoints() const { return m_snapPoints; }
    const std::vector<double>& snapAngles() const { return m_snapAngles; }
    QPoint center() const { return m_center; }
    double outerRadius() const { return m_outerRadius; }
    double innerRadius() const { return m_innerRadius; }
    double diamondRadius() const { return m_diamondRadius; }

    // v to the nearest integer, halves away from zero.
    static int away(double v);

private:
    std::vector<QPoint> m_snapPoints;
    std::vector<double> m_snapAngles;
    QPoint m_center;
    double m_outerRadius = 0;
    double m_innerRadius = 0;
    double m_diamondRadius = 0;
};
