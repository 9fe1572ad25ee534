/*
 * Copies faces from the bottom up: curves, trimming edges, boundaries, and the rings they form.
 * ag_face_copy first builds a face on the copied surface, then hangs the copied ring on it, and
 * pairs the twins last. That pairing goes by place, so the copies have to keep the order of their
 * sources. Each step answers null on failure after deleting what it had made.
 */
#include "agFaceCopy.h"

#include "agBox.h"
#include "agCurve.h"
#include "agBuild.h"
#include "agSurface.h"
#include "agCurveEdit.h"
#include "agDispatch.h"
#include "agLinks.h"
#include "agSurfaceKnots.h"
#include "agTedgeClass.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"
#include "agTwinTable.h"

namespace {

// The 3-D curve whose copy the copy of te carries: its own, or with private
// curves the one it borrows from a twin outside the face.
ag_curve* curveSource(ag_tedge* te, ag_face* face, int private_curves)
{
    if (te->edge)
        return te->edge;
    ag_tedge* twin = te->twin;
    if (!private_curves || !twin || !twin->edge)
        return nullptr;
    // A twin inside the same face has its own copy carrying the curve, and the later pairing lets
    // this edge borrow it again; a second copy would split the shared curve in two.
    if (twin->owner && ag_face_of_te(twin) == face)
        return nullptr;
    return twin->edge;
}

ag_boundary* copyBoundary(ag_boundary* src, ag_boundary* after, ag_face* owner, int private_curves)
{
    ag_face* face = src->owner;
    ag_tedge* first = nullptr;
    ag_tedge* last = nullptr;
    bool failed = false;
    AGI_visit_ring(src->te0, [&](ag_tedge* te) {
        if (failed)
            return;
        ag_curve* pedge = te->pedge ? ag_crv_copy(te->pedge, nullptr) : nullptr;
        ag_curve* source = curveSource(te, face, private_curves);
        ag_curve* edge = source ? ag_crv_copy(source, nullptr) : nullptr;
        // Tells a curve that was never there, which is fine, from one whose copy failed.
        const bool lost = (te->pedge && !pedge) || (source && !edge);
        ag_tedge* c = lost ? nullptr
                           : ag_bld_te(nullptr, last, nullptr, edge, te->revedge, te->gcon, te->e_tol, te->pe_tol,
                                       te->mono, pedge, nullptr);
        if (!c) {
            // No edge was built to take the two curves, so they are still to be deleted here.
            ag_delete(&pedge);
            ag_delete(&edge);
            failed = true;
            return;
        }
        if (!first)
            first = c;
        last = c;
    });
    ag_boundary* boundary = failed ? nullptr : ag_bld_bnd(nullptr, after, owner, src->btype, first);
    if (boundary && ag_q_box_valid(src->box) && AGI_box_in(&boundary->box, 2, src->box->min, src->box->max) != 0) {
        // The boundary is already linked behind the earlier copies. It is detached from owner and
        // ring first, so that deleting it leaves those copies alone; the caller removes them
        // itself.
        boundary->owner = nullptr;
        AGI_unlink(boundary);
        ag_delete(&boundary);
        return nullptr;
    }
    if (!boundary)
        AGI_delete_ring(first);
    return boundary;
}

} // namespace

ag_boundary* AGI_bnd_ring_copy(ag_boundary* first, ag_face* owner, int private_curves)
{
    ag_boundary* head = nullptr;
    ag_boundary* last = nullptr;
    bool failed = false;
    AGI_visit_ring(first, [&](ag_boundary* src) {
        if (failed)
            return;
        ag_boundary* c = copyBoundary(src, last, owner, private_curves);
        if (!c) {
            failed = true;
            return;
        }
        if (!head)
            head = c;
        last = c;
    });
    if (failed) {
        AGI_delete_ring(head);
        return nullptr;
    }
    return head;
}

ag_face* ag_face_copy(ag_face* face, int private_curves)
{
    if (!face)
        return nullptr;
    ag_surface* srf = face->srf ? ag_srf_copy(face->srf, nullptr) : nullptr;
    if (face->srf && !srf)
        return nullptr;
    // Built without boundaries, because their copies need this face as owner.
    ag_face* copy = ag_bld_face(nullptr, nullptr, nullptr, srf, face->flipnorm, face->ftype, nullptr);
    if (!copy) {
        ag_delete(&srf);
        return nullptr;
    }
    copy->ob = AGI_bnd_ring_copy(face->ob, copy, private_curves);
    const int dim = ag_dim(copy);
    // Only a valid box is carried over; otherwise the copy computes its own when asked.
    if ((face->ob && !copy->ob) ||
        (ag_q_box_valid(face->box) && AGI_box_in(&copy->box, dim, face->box->min, face->box->max) != 0)) {
        ag_delete(&copy);
        return nullptr;
    }
    // Twins within the face pair again by their places.
    AGI_pair_like(AGI_edges_of(face, 1), AGI_edges_of(copy, 1));
    return copy;
}
