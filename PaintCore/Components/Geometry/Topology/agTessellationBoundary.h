#pragma once

// Face boundaries made ready for tessellation: every pedge cut into splines on
// each of which u and v are both monotone, the pedges of a run of trimming
// edges made to meet exactly, and gaps at a singular corner of the surface
// closed by a degenerate trimming edge.

#include "agTopologyRecords.h"

struct ag_spline;
struct ag_surface;

// The code every failure leaves in the error cell.
constexpr int AG_ERR_TES_PRE_BND = 6156;

// Prepares the trimming edges from first to last along next (both included;
// they may be the same): on a run, joins each pedge's end to the next one's
// start; then cuts each pedge at its turning points and sets mono 1 on the
// edges finished.  srf is the face's surface, where singular corners are
// found.  On failure (AG_ERR_TES_PRE_BND) the call stops; edges already done
// keep their cuts.  0, or 1 on failure.
int ag_tes_pre_bnd(ag_tedge* first, ag_tedge* last, ag_surface* srf, int* err);

// Prepares every trimming edge of the face that is not monotone, one at a
// time, and marks the boxes of the boundaries it changed invalid; stops (0)
// when *status gets set; else the number of edges prepared.
int ag_set_face_mono(ag_face* face, int* status);

// The first parameter after the spline's start at which u or v turns between
// increasing and decreasing (its end knot when neither does): 1, or 0 when a
// span cannot be put into Bezier form.
int AGI_bs_first_turn(ag_spline* bs, double* t);
