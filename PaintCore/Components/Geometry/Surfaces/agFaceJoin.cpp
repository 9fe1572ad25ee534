#include "agFaceJoin.h"

#include "agBox.h"
#include "agBuild.h"
#include "agCurve.h"
#include "agCurveEdit.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agEdgeOverlap.h"
#include "agLinks.h"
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

// Makes the pair, both running with their curves, twins: the edge of smaller
// tolerance keeps its curve, the other borrows it and its pedge takes the
// curve's domain, negated when it runs against it.
void makeTwins(ag_tedge* q, ag_tedge* r, bool sameFlip)
{
    if (r->e_tol < q->e_tol)
        std::swap(q, r);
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

// Cuts a copy of crv at the increasing parameters cuts[0 .. n-1] into n + 1
// pieces, in order; false (nothing kept) when a cut fails.
bool cutCopy(ag_curve* crv, const double* cuts, int n, ag_curve** pieces)
{
    ag_curve* rest = ag_crv_copy(crv, nullptr);
    int made = 0;
    bool ok = rest != nullptr;
    for (int i = 0; ok && i < n; ++i) {
        ag_curve* before = ag_crv_div(rest, cuts[i]);
        ok = before && before != rest;
        if (ok)
            pieces[made++] = before;
    }
    if (!ok) {
        for (int i = 0; i < made; ++i)
            ag_delete(&pieces[i]);
        ag_delete(&rest);
        return false;
    }
    pieces[made] = rest;
    return true;
}

// Splits the trimming edge k of the table into its pieces, in order along it:
// the edge keeps the first, new trimming edges after it take the others.  The
// edge curve first turns to run with the edge.  False, with nothing changed
// but that turn, when a cut fails.
bool splitEdge(ag_tedge* te, const rma_te_overlap& table, int k, ag_tedge** pieces)
{
    const int count = table.counts[k];
    pieces[0] = te;
    if (te->revedge == 1) {
        ag_crv_rev_dir(te->edge);
        te->revedge = 0;
    }
    if (count == 1)
        return true;
    // Reversal maps t to -t: the table's edge parameters are those before it.
    const double sign = table.edge_par[k][0] > table.edge_par[k][count] ? -1.0 : 1.0;
    double edgeCuts[2], pedgeCuts[2];
    for (int i = 1; i < count; ++i) {
        edgeCuts[i - 1] = sign * table.edge_par[k][i];
        pedgeCuts[i - 1] = table.pcrv_par[k][i];
    }
    ag_curve* edges[3] = {};
    ag_curve* pedges[3] = {};
    if (!cutCopy(te->edge, edgeCuts, count - 1, edges))
        return false;
    if (!cutCopy(te->pedge, pedgeCuts, count - 1, pedges)) {
        for (int i = 0; i < count; ++i)
            ag_delete(&edges[i]);
        return false;
    }
    // The new trimming edges are made before anything changes.
    ag_tedge* added[2] = {};
    for (int i = 1; i < count; ++i) {
        added[i - 1] = ag_bld_te(nullptr, nullptr, te->owner, nullptr, 0, -1, te->e_tol, te->pe_tol, te->mono,
                                 nullptr, nullptr);
        if (!added[i - 1]) {
            for (int j = 0; j < count; ++j) {
                ag_delete(&edges[j]);
                ag_delete(&pedges[j]);
            }
            for (int j = 0; j + 1 < i; ++j)
                ag_delete(&added[j]);
            return false;
        }
    }
    for (int i = 0; i < count; ++i) {
        double range[2] = {0, 0};
        ag_domain(edges[i], range);
        ag_crv_chv_ln(pedges[i], range[0], range[1]);
    }
    ag_delete(&te->edge);
    ag_delete(&te->pedge);
    te->edge = edges[0];
    te->pedge = pedges[0];
    te->gcon = -1;
    for (int i = 1; i < count; ++i) {
        ag_tedge* piece = added[i - 1];
        AGI_ring_insert(piece, pieces[i - 1]->next, pieces[i - 1]);
        piece->edge = edges[i];
        piece->pedge = pedges[i];
        pieces[i] = piece;
    }
    return true;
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
    std::vector<ag_tedge*> pending = freeEdges(face1);
    for (std::size_t next = 0; next < pending.size(); ++next) {
        ag_tedge* e1 = pending[next];
        if (!isFree(e1))
            continue;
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
            ag_tedge* pieces1[3] = {};
            ag_tedge* pieces2[3] = {};
            if (!splitEdge(e1, table, 0, pieces1))
                continue;
            if (!splitEdge(e2, table, 1, pieces2)) {
                // The pair is dropped; e1's further pieces are matched on their own.
                pending.insert(pending.end(), pieces1 + 1, pieces1 + table.counts[0]);
                continue;
            }
            for (int i = 0; i < table.counts[0]; ++i)
                if (table.pairs[0][i] > 0)
                    makeTwins(pieces1[i], pieces2[table.pairs[0][i] - 1], sameFlip);
            for (int i = 0; i < table.counts[0]; ++i)
                rma_true_up_vertex(pieces1[i], -1);
            rma_true_up_vertex(pieces1[table.counts[0] - 1], 1);
            joined += pairs;
            // The pieces left free are matched again, against face2's edges
            // as they now are.
            for (int i = 0; i < table.counts[0]; ++i)
                if (isFree(pieces1[i]))
                    pending.push_back(pieces1[i]);
            break;
        }
    }
    return joined;
}
