#pragma once

// A spline that stands for a circle: its precision form evaluates
// X(t) = C + r (cos t, sin t, 0, ..) exactly, t the angle, while its quadratic
// control points only come near it.  The form's data (centre and radius) comes
// from the library's memory hooks, and the fixture counts how often the form's
// delete routine frees it.

struct ag_spline;

struct agCircle
{
    double centre[2];
    double radius;
};

// The spline over the angles [a, b] in `spans` quadratic spans, of dimension dim
// (coordinates past the second are 0), carrying the circle's form.
ag_spline* agCircleSpline(double radius, double a, double b, int dim = 2, int spans = 4,
                          double cx = 0.0, double cy = 0.0);
// The same spline without a form.
ag_spline* agPlainCircleSpline(double radius, double a, double b, int dim = 2, int spans = 4);

// Times the circle's data was freed since the program started.
int agCircleDataFreed();
// The circle's evaluate routine, for comparisons.
int agCircleEvaluate(int nd, ag_spline* bs, double** P, double t);
