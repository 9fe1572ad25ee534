#pragma once

// Exact shapes: the circle through three points, straight segments, circular
// arcs (through three points, or about a centre), conic spans with a shoulder
// weight and rational cubic spans; and the analysis of a quadratic span that
// tells which conic it is and where its circle lies.  The arc guides take their
// circles and arcs from here, and the length code measures the arcs (type code
// AG_BS_CIRCLE) in closed form.
//
// Arcs are rational quadratic splines of one to four pieces, each at most a
// quarter circle: end weights 1, middle weight cos(half the piece's angle),
// pieces meeting at double knots (2e - 1 spans for e pieces), knots growing per
// piece by the two chords through its shoulder point (an arc-length estimate).

struct ag_curve;
struct ag_spline;
struct ag_cnode;

// What ag_q_sp_pro finds out about a quadratic span.  Points are taken into 3-D
// (third coordinate 0 in 2-D); P0, P1, P2 hold the coordinates, then the weight.
struct ag_conic_props
{
    int type;            // 0 none or degenerate, 1 line, 2 parabola, 3 circle, 4 ellipse, 5 hyperbola
    int dim;
    ag_spline* spline;   // the spline analysed
    ag_cnode* node;      // its node when analysed (names the span)
    double normal[3];    // unit normal of the span's plane
    double P0[4], P1[4], P2[4];
    double A[3];         // P0 - P1
    double B[3];         // P2 - P1
    double w0, w1, w2;
    double AA, AB, BB;
    double chord2;       // |P2 - P0|^2
    double sum2;         // |A + B|^2
    double k;            // w0 w2 / (4 w1^2)
    double km;           // 4k - 1
    double gram;         // AA BB - AB^2
    double kq;           // k chord2 + AB
    double gk;           // gram km
    double t0, t1;       // the span's knots
    double det;          // AB^2 - AA BB
};

// The circle through P0, P1, P2 (dim 2 or 3): centre C (dim values), radius *r
// and unit normal N (3 values).  0 found; 3 the points are collinear, or two of
// them coincide (coincident points count as collinear before the bisectors are
// formed, so the codes 1 (P0 = P1) and 2 (P1 = P2) of the bisector step never
// come); 4 the bisectors do not meet.  On every failure C is P0 and *r is 0.
int ag_cir_CrN_3pt(const double* P0, const double* P1, const double* P2, int dim, double* C, double* r,
                   double* N);

// The conic type code of the span at the spline's node.
int ag_type_conic(ag_spline* bs);
// Analyses the span at the spline's node into *pro (when given); its type code.
int ag_q_sp_pro(ag_spline* bs, ag_conic_props* pro);
// 1 with the centre C, radius *r and normal N (3 values each) of a circular-arc
// span at the spline's node, else 0.  A record of that very span is reused.
int ag_pro_cir(ag_spline* bs, ag_conic_props* pro, double* C, double* r, double* N);
// The chord frame of a one-span quadratic arc (3 values per vector): its start,
// the chord's unit direction, the unit direction of the bulge, the chord's
// length, the arc's height over the chord and the normal.  1, or 0 when
// degenerate.
int ag_carc_prl(ag_spline* bs, double* P0, double* chord, double* bulge, double* chordLength, double* sagitta,
                double* N);

// Codes of the arc builders: 0 built, 1 a dimension other than 2 or 3, 2
// degenerate geometry or memory refused (no arc), 3 a piece's middle point could
// not be found (the arc is still built).
// The arc from P0 through P1 to P2.
ag_spline* ag_bs_carc_3pt(const double* P0, const double* P1, const double* P2, int dim, int* code);
// The arc of radius r about O from A to B in the plane with normal N (3
// values): it runs on the side of N x (B - A) from the chord.
ag_spline* ag_bs_carc_radius(const double* A, const double* B, const double* O, const double* N, int dim,
                             int* code, double r);

// A one-span conic with weights 1, w, 1 from t0 (0 without) to t1 (without: t0
// plus ag_fn_conic_dt); a negative type code is worked out from w.
ag_spline* ag_bs_conic_w1(const double* P0, const double* P1, const double* P2, const double* t0,
                          const double* t1, int dim, double w, int type);
// The knot increment of a conic span: the two chords through its shoulder point.
double ag_fn_conic_dt(const double* P0, const double* P1, const double* P2, int dim, double w);
// A one-span rational cubic with weights 1, w1, w2, 1 on [t0, t1].
ag_spline* ag_bs_cub_rB(const double* P0, const double* P1, const double* P2, const double* P3, int dim,
                        double w1, double w2, double t0, double t1);

// Straight segments parametrised by length from 0; none shorter than AG_tol_dist.
ag_spline* ag_bs_line_2pt(const double* P0, const double* P1, int dim);
ag_curve* ag_crv_line_2pt(const double* P0, const double* P1, int dim);
// The straight curve on [t0, t1]; none when |P0P1|^2 <= AG_tol_dist2 or t1 does
// not exceed t0.
ag_curve* ag_crv_line_t2pt(const double* P0, const double* P1, int dim, double t0, double t1);
