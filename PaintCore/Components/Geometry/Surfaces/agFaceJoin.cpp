#include "agFaceJoin.h"

#include "agBox.h"
#include "agCurve.h"
#include "agCurveEdit.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agEdgeOverlap.h"
#include "agSpanForm.h"
#include "agTolerance.h"
#include "agTopologyRecords.h"
#include "agVertexTrueUp.h"

#include <algorithm>
#include <vector>

namespace {

// Face boxes are compared with at least this many distance tolerances of
// slack.
constexpr double kBoxSlack = 1000.0;

bool isFree(const ag_tedge* te)
{
    return !te->twin && te->edge;
}

// The free trimming edges of the face's boundaries that joining visits.
std::vector<ag_tedge*> freeEdges(ag_face* face)
{
    std::vector<ag_tedge*> edges;
    ag_boundary* b = face->ob;
    if (!b)
        return edges;
    do {
        if (b->btype >= 0 && b->te0) {
            ag_tedge* te = b->te0;
            do {
                if (isFree(te))
                    edges.push_back(te);
                te = te->next;
            } while (te && te != b->te0);
        }
        b = b->next;
    } while (b && b != face->ob);
    return edges;
}

// Makes the pair twins: the edge of smaller tolerance keeps its curve, the
// other borrows it and its pedge takes the curve's domain, negated when it
// runs against it.
void makeTwins(ag_tedge* q, ag_tedge* r, bool sameFlip)
{
    if (r->e_tol < q->e_tol)
        std::swap(q, r);
    for (ag_tedge* te : {q, r})
        if (te->revedge == 1) {
            ag_crv_rev_dir(te->edge);
            te->revedge = 0;
        }
    double range[2] = {0, 0};
    ag_domain(q->edge, range);
    ag_delete(&r->edge);
    r->revedge = sameFlip ? 1 : 0;
    if (sameFlip)
        ag_crv_chv_ln(r->pedge, -range[1], -range[0]);
    else
        ag_crv_chv_ln(r->pedge, range[0], range[1]);
    q->twin = r;
    r->twin = q;
    // How smooth the shell is across the pair is the topology code's to say.
    q->gcon = r->gcon = -1;
}

} // namespace

int rma_join_face_face(ag_face* face1, ag_face* face2, int test_only, double* max_gap, double tol_edge,
                       double tol_pt)
{
    if (!face1 || !face2 || face1 == face2 || !face1->ob || !face2->ob || face1->ob->btype < 0 ||
        face2->ob->btype < 0)
        return 0;
    tol_edge = std::max(AG_tol_dist, tol_edge);
    tol_pt = std::max(AG_tol_dist, tol_pt);
    const double slack = std::max(tol_edge, kBoxSlack * AG_tol_dist);
    const ag_mmbox* box2 = ag_box(face2);
    const bool sameFlip = (face1->flipnorm != 0) == (face2->flipnorm != 0);
    int joined = 0;
    for (ag_tedge* e1 : freeEdges(face1)) {
        const ag_mmbox* box1 = ag_box(e1->edge);
        if (box1 && box2 && !ag_box_Xover(box1, box2, 3, slack))
            continue;
        for (ag_tedge* e2 : freeEdges(face2)) {
            if (!isFree(e1) || !isFree(e2))
                continue;
            rma_te_overlap table;
            double gap = max_gap ? *max_gap : 0.0;
            const int pairs = rma_get_te_overlap(e1, e2, &table, tol_edge, tol_pt, face1->srf, face2->srf, &gap);
            if (pairs <= 0)
                continue;
            if (max_gap)
                *max_gap = std::max(*max_gap, gap);
            if (test_only) {
                joined += pairs;
                continue;
            }
            if (table.counts[0] != 1 || table.counts[1] != 1)
                continue;
            makeTwins(e1, e2, sameFlip);
            rma_true_up_vertex(e1, -1);
            rma_true_up_vertex(e1, 1);
            joined += pairs;
        }
    }
    return joined;
}
