#pragma once

// One row (u) or column (v) of a surface's control net seen as a B-spline,
// without copying: the view's nodes point at the surface nodes' control points
// and knots.  The analytic property records (agSurfaceProperties.h) read the
// circles of a net through views.  A view lives no longer than the surface's
// net stays as it is.

#include "agBox.h"
#include "agSpline.h"

struct ag_snode;
struct ag_surface;

struct ag_line_view
{
    ag_spline bs;      // the spline seen: class AG_SPLINE, alone, type AG_BS_CIRCLE, 3-D
    ag_cnode* nodes;   // the node array, of `count` nodes; not owned by the view
    int count;
    ag_mmbox box;      // the box of the line's control points, in min and max
    double min[3];
    double max[3];
};
using NET_LINE_VIEW = ag_line_view;

// The number of nodes of the whole row (direction 1) or column (otherwise)
// through node; 0 for a missing node.
int ag_net_line_count(ag_snode* node, int direction);

// Fills the view of the row (direction 1) or column through node: degree, span
// count, rational flag and form of that direction (a homogeneous net's view is
// homogeneous), every node of the line, the domain between the last node of
// its leading run of first knots and the first node of its trailing run of
// last knots (the view assumes end knots of full multiplicity), and the box.
// view->nodes must hold ag_net_line_count nodes.  The view's box, or null for
// a missing argument, a surface that is not 3-D or a line that does not fit.
ag_mmbox* ag_net_line_view(ag_surface* srf, ag_snode* node, int direction, ag_line_view* view);
