#pragma once

#include "qoIString.h"

// One French-curve template: a closed outline given as the control points
// of a rational cubic spline in template units (x, y and a weight of 1 per
// point, the last point repeating the first), the name of its picture and
// the scale at which that picture matches the outline.  Each template keeps
// whether the user flipped it.
class TpBSplineDataProvider
{
public:
    virtual ~TpBSplineDataProvider() = default;

    int getDimension() const { return 2; }
    int getDegree() const { return 3; }
    virtual int getControlPointNumber() const = 0;
    bool isRational() const { return true; }
    // getControlPointNumber() records of (x, y, w).
    virtual const double* getControlPoints() const = 0;
    virtual const qoString::IString& getCurveImageName() const = 0;
    virtual float getDefaultScale() const = 0;

    void setMirrored(bool mirrored) { m_mirrored = mirrored; }
    bool isMirrored() const { return m_mirrored; }

private:
    bool m_mirrored = false;
};

// The long, slender template.
class TpFrenchCurve1DataProvider : public TpBSplineDataProvider
{
public:
    int getControlPointNumber() const override;
    const double* getControlPoints() const override;
    const qoString::IString& getCurveImageName() const override;
    float getDefaultScale() const override { return 30.55355f; }
};

// The template shown first.
class TpFrenchCurve2DataProvider : public TpBSplineDataProvider
{
public:
    int getControlPointNumber() const override;
    const double* getControlPoints() const override;
    const qoString::IString& getCurveImageName() const override;
    float getDefaultScale() const override { return 18.0f; }
};

// The round template with the tight inner loops.
class TpFrenchCurve3DataProvider : public TpBSplineDataProvider
{
public:
    int getControlPointNumber() const override;
    const double* getControlPoints() const override;
    const qoString::IString& getCurveImageName() const override;
    float getDefaultScale() const override { return 14.938154f; }
};
