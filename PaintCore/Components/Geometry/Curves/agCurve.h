#pragma once

// The curve (class AG_CURVE): a ring of splines joined end to start and
// parametrised one after another, and the curve list (class AG_CRVS_LIST): a
// counted chain of curves.

#include "agCurveRecords.h"
#include "agObject.h"

struct ag_mmbox;
struct ag_spline;

// Following next from bs0 visits nbs splines and comes back to bs0, so bs0->prev
// is the last spline.  With a form of 0 or more each spline's domain starts
// where the one before it ends, and the curve's domain runs from the start of
// bs0 to the end of the last spline.
struct ag_curve : ag_ob
{
    int dim;          // of every spline
    int nbs;          // splines in the ring
    int form;         // -2 not yet known, -1 the splines do not join, 0 open,
                      // 1 closed, 2 closed and periodic
    ag_spline* bs0;   // the first spline
    ag_spline* bs;    // the spline found last; not owned
    ag_mmbox* box;    // kept on demand
};

// The list owns its curves; crvs0->prev and the last node's next are null.
struct ag_crvs_list : ag_ob
{
    int n;
    ag_crvs* crvs0;
    ag_crvs* crvs;   // the current node, or null
};

// A new curve without splines (form -2); null for a dimension outside
// 1..AG_MAX_DIM or when memory is refused.
ag_curve* ag_bld_crv(int dim);
// Deletes the curve with its splines and nulls *crv; 0.
int ag_db_crv(ag_curve** crv);

// The curve's last spline: bs0 for a curve of one spline, else bs0->prev, or the
// spline nbs - 1 steps along next when that link is missing.
ag_spline* AGI_crv_last_bs(const ag_curve* crv);

// The class's reading methods, as functions.
// The domain: 0, or -1 for a curve without splines or with a negative form, or
// when a node or knot is missing (the range then holds what could be read).
int ag_domain_crv(ag_curve* crv, double range[2]);
// As for splines, over the curve's domain; 1 for a closed or periodic curve.
int ag_param_test_crv(ag_curve* crv, double t);
// The sum of the splines' spans of positive length.
int ag_span_count_crv(const ag_curve* crv);
// Writes the splines' break points one after another, each joint once; returns
// their number, or -1 when a spline has none.
int ag_span_vector_crv(const ag_curve* crv, double* T);

// Register the two classes with the slots of agCurve.cpp (creation, deletion,
// members, counts, size and the domain).  The set-up then fills in their
// geometric methods (agCurveClass.h), which stand on the editing code above
// this part.
void ag__register_CURVE_ID(ag_class_record** table);
void ag__register_CRVS_LIST_ID(ag_class_record** table);
