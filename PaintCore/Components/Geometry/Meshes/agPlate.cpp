/*
 * Turns a plate, given by three corners, a shift and a thickness, into geometry in space: its unit
 * normal, the box round its slab and its boundary loops as curves. The normal from the corners
 * underlies the other plate calculations, so a plate whose corners lie on a line is refused
 * throughout. Boundaries are stored as plane points with a kind for each segment, and are mapped
 * through a frame lying in the shifted plane. Moving the corners and the shift together leaves
 * that plane where it was.
 */
#include "agPlate.h"

#include "agConic.h"
#include "agCurve.h"
#include "agCurveEdit.h"
#include "agDispatch.h"
#include "agDistance.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agVector.h"

#include <algorithm>
#include <initializer_list>

// A segment's kind is also the number of points it brings: 1 for a line's start, 2 for an arc's
// start and centre. A final 0 marks an open boundary, whose last end needs one more point. Kinds
// {1, 2, 1} and {1, 2, 0} both give 4.
int AGI_plate_boundary_points(const ag_plate_boundary* boundary)
{
    if (!boundary || boundary->n <= 0 || !boundary->kinds)
        return 0;
    int points = 0;
    for (int i = 0; i < boundary->n; ++i)
        points += boundary->kinds[i];
    return points + (boundary->kinds[boundary->n - 1] == 0 ? 1 : 0);
}

// The corners' order sets the direction: swapping P10 and P01 turns the normal round. The plate
// must not be null, and N may have been written even when the result is -1.
int AGI_plate_normal(const ag_plate* plate, double* N)
{
    double e1[3], e2[3];
    ag_V_AmB(plate->P10, plate->P00, e1, 3);
    ag_V_AmB(plate->P01, plate->P00, e2, 3);
    if (ag_V_AxB_ok(e1, e2, N) != 0 || ag_V_norm(N, 3) == 0)
        return -1;
    return 0;
}

int AGI_plate_slab_box(const ag_plate* plate, double* min, double* max)
{
    double N[3];
    if (!plate || AGI_plate_normal(plate, N) != 0)
        return -1;
    double corners[8][3];
    for (int i = 0; i < 3; ++i) {
        // The first face lies at -shift along N and the second a further thickness the same way:
        // with N along z, P00 at z = 0, shift 0.5 and thickness 2, they are at z = -0.5 and -2.5.
        const double top = -plate->shift * N[i];
        corners[0][i] = plate->P00[i] + top;
        corners[1][i] = plate->P10[i] + top;
        corners[2][i] = plate->P01[i] + top;
        corners[3][i] = plate->P10[i] + plate->P01[i] - plate->P00[i] + top;
        for (int k = 0; k < 4; ++k)
            corners[4 + k][i] = corners[k][i] - plate->thickness * N[i];
    }
    for (int i = 0; i < 3; ++i) {
        double lo = corners[0][i], hi = corners[0][i];
        for (const auto& corner : corners) {
            lo = std::min(lo, corner[i]);
            hi = std::max(hi, corner[i]);
        }
        if (min)
            min[i] = lo;
        if (max)
            max[i] = hi;
    }
    return 0;
}

namespace {

// The frame's map from boundary points to space.
struct Frame
{
    double origin[3];
    double s[3];  // a unit of s, along P10 - P00
    double t[3];  // a unit of t, along P01 - P00

    void place(const double* st, double* out) const
    {
        for (int i = 0; i < 3; ++i)
            out[i] = origin[i] + st[0] * s[i] + st[1] * t[i];
    }
};

bool frameOf(const ag_plate* plate, Frame* frame)
{
    double N[3];
    if (AGI_plate_normal(plate, N) != 0)
        return false;
    double e1[3], e2[3];
    ag_V_AmB(plate->P10, plate->P00, e1, 3);
    ag_V_AmB(plate->P01, plate->P00, e2, 3);
    // Neither length can be zero, since a zero side would have failed the normal.
    const double lx = ag_v_len(e1, 3), ly = ag_v_len(e2, 3);
    for (int i = 0; i < 3; ++i) {
        frame->origin[i] = plate->P00[i] - plate->shift * N[i];
        frame->s[i] = e1[i] / lx;
        frame->t[i] = e2[i] / ly;
    }
    return true;
}

// Appends bs, over [k, k + 1], to the curve; false (bs freed) for no spline.
bool appendPiece(ag_curve* crv, ag_spline* bs, int* k)
{
    if (!bs)
        return false;
    // Each piece gets the unit range after the previous one, so the curve's parameter runs on
    // without gaps.
    ag_bs_chv_ln(bs, *k, *k + 1);
    ag_crv_app_bs(crv, bs);
    ++*k;
    return true;
}

} // namespace

ag_curve* ag_get_plate_boundary_curve(const ag_plate* plate, int index)
{
    if (!plate || index < 0 || index >= plate->boundary_count || !plate->boundary || !plate->boundary[index])
        return nullptr;
    Frame frame;
    if (!frameOf(plate, &frame))
        return nullptr;
    const ag_plate_boundary* boundary = plate->boundary[index];
    const int points = AGI_plate_boundary_points(boundary);
    ag_curve* crv = ag_bld_crv(3);
    if (!crv)
        return nullptr;
    const int n = boundary->n;
    const bool open = n > 0 && boundary->kinds && boundary->kinds[n - 1] == 0;
    const int segments = open ? n - 1 : n;
    // A boundary without segments gives an empty curve, not null.
    if (segments < 1 || !boundary->kinds || !boundary->points) {
        crv->form = open ? 0 : 1;
        return crv;
    }
    const double* st = boundary->points;
    int cursor = 0;  // the start point of the segment
    int k = 0;       // splines made so far
    bool made = true;
    for (int i = 0; i < segments && made; ++i) {
        const int kind = boundary->kinds[i];
        // Kinds {1, 2, 1} make a line from point 0 to 1, an arc from 1 to 3 about 2, and a closing
        // line from 3 back to 0.
        const int next = cursor + std::max(kind, 1);
        const bool closing = i == segments - 1 && !open;
        const int end = closing ? 0 : next;
        if (next > points || end >= points || (kind == 2 && cursor + 1 >= points)) {
            made = false;
            break;
        }
        double start[3], finish[3];
        frame.place(st + 2 * cursor, start);
        frame.place(st + 2 * end, finish);
        if (kind == 2) {
            // The arc's middle: the centre moved onto the arc towards the chord.
            double middle2[2] = {st[2 * cursor + 2], st[2 * cursor + 3]};
            ag_2d_arc_center_to_midpoint(st + 2 * cursor, st + 2 * end, middle2);
            double middle[3];
            frame.place(middle2, middle);
            int code = 0;
            ag_spline* arc = ag_bs_carc_3pt(start, middle, finish, 3, &code);
            // Where no arc can be made, two lines through the middle point stand in for it and
            // take two parameter units.
            if (arc)
                made = appendPiece(crv, arc, &k);
            else
                made = appendPiece(crv, ag_bs_line_2pt(start, middle, 3), &k) &&
                       appendPiece(crv, ag_bs_line_2pt(middle, finish, 3), &k);
        } else {
            made = appendPiece(crv, ag_bs_line_2pt(start, finish, 3), &k);
        }
        cursor = next;
    }
    if (!made) {
        ag_db_crv(&crv);
        return nullptr;
    }
    crv->form = open ? 0 : 1;
    return crv;
}

// The slab and boundaries stay in place: with P00 at z = 0, shift 0.5 and x = 2, the corner moves
// to 2 and the shift to 2.5, still giving z = -0.5.
int ag_shift_plate(ag_plate* plate, double x)
{
    double N[3];
    if (!plate || AGI_plate_normal(plate, N) != 0)
        return -1;
    plate->shift += x;
    for (double* corner : {plate->P00, plate->P10, plate->P01})
        ag_V_ApbB(corner, N, corner, 3, x);
    return 0;
}
