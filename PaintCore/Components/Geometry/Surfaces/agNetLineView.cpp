/*
 * Presents one row or column of a surface's control net as a spline whose nodes borrow the net's
 * own points and knots. The line is walked back to its start, counted, checked against the
 * caller's node array and linked front to back, so a caller sizes that array with
 * ag_net_line_count first. The box is gathered last, from the linked nodes.
 */
#include "agNetLineView.h"

#include "agNetWalk.h"
#include "agObject.h"
#include "agSurfaceRecords.h"

#include <algorithm>

namespace {

// Direction 1 is a row (along u), anything else a column (along v).
int walkOf(int direction)
{
    return direction == 1 ? 0 : 1;
}

ag_snode* lineStart(ag_snode* n, int walk)
{
    while (n && AGI_snode_prev(n, walk))
        n = AGI_snode_prev(n, walk);
    return n;
}

} // namespace

int ag_net_line_count(ag_snode* node, int direction)
{
    const int walk = walkOf(direction);
    int count = 0;
    for (ag_snode* n = lineStart(node, walk); n; n = AGI_snode_next(n, walk))
        ++count;
    return count;
}

ag_mmbox* ag_net_line_view(ag_surface* srf, ag_snode* node, int direction, ag_line_view* view)
{
    if (!srf || !node || !view || !view->nodes || srf->dim != 3)
        return nullptr;
    const int walk = walkOf(direction);
    const int count = ag_net_line_count(node, direction);
    // A line of fewer than two nodes has no span. An array longer than the line is accepted, and
    // its spare nodes are left untouched.
    if (count < 2 || count > view->count)
        return nullptr;

    ag_spline& bs = view->bs;
    bs = ag_spline{};
    bs.id = AG_SPLINE_ID;
    bs.next = bs.prev = &bs;
    bs.ctype = AG_BS_CIRCLE;
    bs.dim = 3;
    bs.degree = AGI_srf_degree(srf, walk);
    bs.span_count = AGI_srf_spans(srf, walk);
    bs.rat = AGI_srf_rat(srf, walk);
    // A homogeneous net stores every point times its weight, also along a
    // direction that is polynomial on its own.
    if (bs.rat == 0 && AGI_srf_homogeneous(srf))
        bs.rat = -1;
    bs.form = AGI_srf_form(srf, walk);

    ag_snode* n = lineStart(node, walk);
    for (int i = 0; i < count; ++i, n = AGI_snode_next(n, walk)) {
        ag_cnode& c = view->nodes[i];
        c.prev = i > 0 ? &view->nodes[i - 1] : nullptr;
        c.next = i + 1 < count ? &view->nodes[i + 1] : nullptr;
        c.Pw = n->Pw;
        c.t = AGI_snode_knot(n, walk);
    }
    ag_cnode* first = &view->nodes[0];
    // Knot addresses are compared, not values. On six nodes with knots a a a b b b, first stops at
    // node 2 and last at node 3, which bound the single span.
    while (first->next && first->next->t == first->t)
        first = first->next;
    ag_cnode* last = &view->nodes[count - 1];
    while (last->prev && last->prev->t == last->t)
        last = last->prev;
    bs.node0 = bs.node = first;
    bs.noden = last;

    // Box and spline point into the view itself, so a plain copy of the view would still refer to
    // the first one's arrays.
    view->box.min = view->min;
    view->box.max = view->max;
    bs.box = &view->box;
    bool empty = true;
    for (int i = 0; i < count; ++i) {
        const double* Pw = view->nodes[i].Pw;
        double P[3];
        if (!Pw || !AGI_srf_real_point(srf, Pw, P))
            continue;
        ag_box_V_join(empty ? nullptr : &view->box, P, &view->box, 3);
        empty = false;
    }
    // With no usable point, min above max marks the box as empty.
    if (empty) {
        view->min[0] = 1.0;
        view->max[0] = -1.0;
    }
    return &view->box;
}
