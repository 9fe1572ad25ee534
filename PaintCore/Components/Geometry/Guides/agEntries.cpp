/*
 * Converts curve-like and surface-like objects to one curve, face or shell, joins such objects in
 * pairs or through a list, and measures tangents and lengths on a guide curve. A conversion copies
 * its input, builds the wanted class from the copy and ends in checked, which hands the object out
 * or deletes it. The pair joins convert both inputs first and then work on those private copies,
 * so a failure leaves the inputs as they were. Ag_join picks the pair join by class, and
 * Ag_join_list drives Ag_join over the links of a list. Conversion and list joining also meet: a
 * list of several members is copied, joined and converted again.
 */
#include "agEntries.h"

#include "agArcDistance.h"
#include "agClosestPoint.h"
#include "agCurve.h"
#include "agCurveEdit.h"
#include "agCurveQueries.h"
#include "agCurveSetters.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agLength.h"
#include "agLimits.h"
#include "agList.h"
#include "agProcess.h"
#include "agFaceEdit.h"
#include "agShellJoin.h"
#include "agSpline.h"
#include "agSplineEdit.h"
#include "agSubStructure.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"
#include "agTopologyRecords.h"
#include "agVectorQuery.h"

#include <cassert>
#include <cmath>

namespace {

// The classes Ag_join sends to the curve join. Lists are not among them, although
// Ag_convert_to_crv accepts them, so Ag_join answers -3 for a list.
bool curveKind(int id)
{
    return id == AG_SPLINE_ID || id == AG_CURVE_ID || id == AG_TEDGE_ID || id == AG_BOUNDARY_ID;
}

bool finite(const double* P, int n)
{
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(P[k]))
            return false;
    return true;
}

// Hands the object out when it passes its check, else deletes it: 0 or -99.
template <class T>
int checked(T* object, T** out)
{
    // On failure *out is not written, so it keeps the null the caller stored there beforehand.
    if (ag_check(object) != 0) {
        ag_delete(&object);
        return -99;
    }
    *out = object;
    return 0;
}

// Moves the clamped start point of the curve onto P.
void moveStart(ag_curve* crv, const double* P)
{
    ag_spline* bs = crv->bs0;
    if (!bs || !bs->node0 || !bs->node0->Pw || !ag_q_bs_msek(bs, 0))
        return;
    double* Pw = bs->node0->Pw;
    // With rat -1 the control point holds its coordinates multiplied by the weight, which follows
    // them at index dim. With weight 2, a target coordinate of 3 is stored as 6; the weight itself
    // stays.
    const double scale = bs->rat == -1 ? Pw[bs->dim] : 1;
    for (int k = 0; k < bs->dim; ++k)
        Pw[k] = P[k] * scale;
    // The boxes, the records kept on the spline (its arc length among them) and the forms were
    // worked out from the old point, so they are dropped here and found afresh when next needed.
    ag_boxdel(bs);
    ag_boxdel(crv);
    ag_sub_str_clr(&bs->sub);
    ag_set_form_bs_invalid(bs);
    ag_set_form_crv_invalid(crv);
}

// The curve of a trimming edge, reversed when the edge runs against it; null
// without one.
ag_curve* edgeCurve(ag_tedge* te)
{
    ag_curve* edge = ag_edge_of_te(te);
    ag_curve* copy = edge ? ag_crv_copy(edge, nullptr) : nullptr;
    // The reversal is done on the copy, because the edge itself belongs to the topology and must
    // keep its direction.
    if (copy && te->revedge > 0)
        ag_crv_rev_dir(copy);
    return copy;
}

// The boundary's edge curves end to end: 0 with *crv, or -5 or -6.
int boundaryCurve(ag_boundary* boundary, ag_curve** crv)
{
    ag_tedge* first = static_cast<ag_tedge*>(ag_index(boundary, 0));
    if (!first)
        return -6;
    ag_curve* result = nullptr;
    ag_tedge* te = first;
    do {
        // An edge whose twin has the same owner is left out of the curve. Without a twin, having
        // an edge is enough. If this leaves nothing in the whole ring, the result is -5.
        const bool used = te->twin ? te->twin->owner != te->owner : te->edge != nullptr;
        if (used) {
            ag_curve* piece = edgeCurve(te);
            if (!piece) {
                ag_delete(&result);
                return -5;
            }
            if (!result) {
                result = piece;
            } else {
                ag_crv_combine(result, piece);
                ag_delete(&piece);
            }
        }
        te = te->next;
    } while (te && te != first);
    // A null next pointer means that the ring never came back to its first edge. The part gathered
    // so far is thrown away instead of being passed off as the boundary's curve.
    if (!te) {
        ag_delete(&result);
        return -6;
    }
    if (!result)
        return -5;
    *crv = result;
    return 0;
}

// The curve of ob before it is finished, or a negative code.
int rawCurve(ag_ob* ob, ag_curve** crv)
{
    // A branch that cannot build its curve leaves *crv null, which the last line turns into -3.
    // The list branches return directly, since their curve has already been through
    // Ag_convert_to_crv.
    switch (ob->id) {
    case AG_CURVE_ID:
        *crv = ag_crv_copy(static_cast<ag_curve*>(ob), nullptr);
        break;
    case AG_SPLINE_ID: {
        ag_spline* copy = ag_bs_copy(static_cast<ag_spline*>(ob), nullptr, nullptr);
        *crv = copy ? ag_crv_bs(copy) : nullptr;
        // Once ag_crv_bs succeeds the copied spline belongs to the new curve; when it fails the
        // copy is still ours to delete.
        if (!*crv)
            ag_delete(&copy);
        break;
    }
    case AG_CRVS_LIST_ID: {
        auto* list = static_cast<ag_crvs_list*>(ob);
        if (list->n == 1 && list->crvs0 && list->crvs0->crv)
            *crv = ag_crv_copy(list->crvs0->crv, nullptr);
        break;
    }
    case AG_LIST_ID: {
        auto* list = static_cast<ag_list*>(ob);
        // Whatever code the member gives, the list reports -3; a member failing with -9, for
        // example, is not told apart.
        if (list->length == 1 && list->link0 && list->link0->ob)
            return Ag_convert_to_crv(list->link0->ob, crv) == 0 ? 0 : -3;
        if (list->length < 2)
            return -3;
        // Ag_join_list edits its list and deletes what it has joined, so it is given a copy. Its
        // code 1, several objects left, also counts as failure here, because they do not make one
        // curve.
        ag_ob* copy = ag_copy(ob);
        if (!copy || Ag_join_list(&copy) != 0) {
            ag_delete(&copy);
            return -3;
        }
        // By now copy no longer points to a list but to the single joined object that replaced it.
        const int code = Ag_convert_to_crv(copy, crv);
        ag_delete(&copy);
        return code == 0 ? 0 : -3;
    }
    case AG_TEDGE_ID:
        *crv = edgeCurve(static_cast<ag_tedge*>(ob));
        break;
    case AG_BOUNDARY_ID: {
        const int code = boundaryCurve(static_cast<ag_boundary*>(ob), crv);
        if (code != 0)
            return code;
        break;
    }
    default:
        return -3;
    }
    return *crv ? 0 : -3;
}

} // namespace

int Ag_convert_to_crv(ag_ob* ob, ag_curve** crv)
{
    if (!crv)
        return -1;
    *crv = nullptr;
    if (!ob)
        return -2;
    ag_curve* result = nullptr;
    const int code = rawCurve(ob, &result);
    if (code != 0 || !result) {
        // rawCurve may fail with or without a curve in hand, so the result is deleted on both
        // paths.
        ag_delete(&result);
        return code != 0 ? code : -3;
    }
    // The splines' own forms are worked out again too: a closed spline built
    // as open (as the guides build theirs) would fail its check.
    ag_spline* bs = result->bs0;
    for (int k = 0; k < result->nbs && bs; ++k, bs = bs->next)
        ag_set_form_bs_invalid(bs);
    // The curve's form is cleared after those of its splines and before it is asked for, so that
    // the answer rests on the splines as they are now. A negative form means that they do not
    // join.
    ag_set_form_crv_invalid(result);
    if (ag_get_form_crv(result) < 0) {
        ag_delete(&result);
        return -9;
    }
    ag_crv_split_bs_G1(result);
    return checked(result, crv);
}

int Ag_convert_to_face(ag_ob* ob, ag_face** face)
{
    if (!face)
        return -1;
    *face = nullptr;
    if (!ob)
        return -2;
    ag_face* result = nullptr;
    switch (ob->id) {
    case AG_FACE_ID:
        result = static_cast<ag_face*>(ag_copy(ob));
        if (!result)
            return -5;
        break;
    case AG_SURFACE_ID: {
        auto* surface = static_cast<ag_surface*>(ag_copy(ob));
        // The new face takes the copied surface over; the copy is deleted here only when no face
        // was made.
        result = surface ? ag_face_srf(surface) : nullptr;
        if (!result) {
            ag_delete(&surface);
            return -4;
        }
        break;
    }
    case AG_SHELL_ID: {
        if (ag_count(ob) != 1)
            return -7;
        ag_ob* member = ag_index(ob, 0);
        if (!member || member->id != AG_FACE_ID)
            return -6;
        result = static_cast<ag_face*>(ag_copy(member));
        if (!result)
            return -6;
        break;
    }
    case AG_LIST_ID: {
        auto* list = static_cast<ag_list*>(ob);
        if (list->length != 1 || !list->link0)
            return -8;
        // The recursive call has already checked the face and stored it in *face, so this path
        // skips the check below. Every failure of the member becomes -8.
        return Ag_convert_to_face(list->link0->ob, face) == 0 ? 0 : -8;
    }
    default:
        return -3;
    }
    return checked(result, face);
}

int Ag_convert_to_sh(ag_ob* ob, ag_shell** sh)
{
    if (!sh)
        return -1;
    *sh = nullptr;
    if (!ob)
        return -2;
    ag_shell* result = nullptr;
    switch (ob->id) {
    case AG_SHELL_ID:
        result = static_cast<ag_shell*>(ag_copy(ob));
        if (!result)
            return -6;
        break;
    case AG_FACE_ID:
    case AG_SURFACE_ID: {
        ag_face* face = nullptr;
        if (Ag_convert_to_face(ob, &face) != 0)
            return -4;
        // The shell takes the face over when it is made; otherwise the face has to be deleted
        // here.
        result = ag_sh_face(face);
        if (!result) {
            ag_delete(&face);
            return -3;
        }
        break;
    }
    case AG_LIST_ID: {
        auto* list = static_cast<ag_list*>(ob);
        if (list->length != 1 || !list->link0)
            return -3;
        return Ag_convert_to_sh(list->link0->ob, sh) == 0 ? 0 : -99;
    }
    default:
        return -3;
    }
    return checked(result, sh);
}

int Ag_join(ag_ob* a, ag_ob* b, ag_ob** out)
{
    if (!out)
        return -1;
    *out = nullptr;
    if (!a || !b)
        return -2;
    const int ia = a->id, ib = b->id;
    if (curveKind(ia))
        return curveKind(ib) ? Ag_join_crv_crv(a, b, out) : -3;
    const bool surfaceB = ib == AG_SURFACE_ID, faceB = ib == AG_FACE_ID, shellB = ib == AG_SHELL_ID;
    if (!surfaceB && !faceB && !shellB)
        return -3;
    // The pairs are ordered so that the first argument of Ag_join_face_sh can become a face and
    // the second a shell. A face with a surface is therefore swapped: the surface is the face
    // being added, and the face becomes a one-face shell. When a is a shell, a face or surface b
    // is turned into a shell by Ag_join_sh_sh.
    switch (ia) {
    case AG_SURFACE_ID:
        return surfaceB ? -5 : Ag_join_face_sh(a, b, out);
    case AG_FACE_ID:
        return surfaceB ? Ag_join_face_sh(b, a, out) : Ag_join_face_sh(a, b, out);
    case AG_SHELL_ID:
        return Ag_join_sh_sh(a, b, out);
    default:
        return -3;
    }
}

int Ag_join_crv_crv(ag_ob* a, ag_ob* b, ag_ob** out)
{
    if (!out)
        return -1;
    *out = nullptr;
    if (!a || !b)
        return -2;
    if (a == b)
        return -3;
    ag_curve* c1 = nullptr;
    ag_curve* c2 = nullptr;
    if (Ag_convert_to_crv(a, &c1) != 0 || !c1)
        return -4;
    if (Ag_convert_to_crv(b, &c2) != 0 || !c2) {
        ag_delete(&c1);
        return -5;
    }
    // Every exit after both conversions goes through here, so neither working copy is leaked.
    auto finish = [&](int code) {
        ag_delete(&c1);
        ag_delete(&c2);
        return code;
    };
    // Form 0 is an open curve. A closed one has no free end to join at, so it is refused before
    // its ends are compared.
    if (c1->dim != c2->dim || ag_get_form_crv(c1) != 0 || ag_get_form_crv(c2) != 0)
        return finish(-6);
    const int dim = c1->dim;
    double s1[AG_MAX_DIM], e1[AG_MAX_DIM], s2[AG_MAX_DIM], e2[AG_MAX_DIM];
    if (ag_q_crv_soe(c1, 0, s1) != 0 || ag_q_crv_soe(c1, 1, e1) != 0 || ag_q_crv_soe(c2, 0, s2) != 0 ||
        ag_q_crv_soe(c2, 1, e2) != 0)
        return finish(-6);
    const double tol = AG_OBJECT_TOLERANCE;
    // The first letter names the end of c1 and the second that of c2: es means that the end of c1
    // meets the start of c2, which is the arrangement the combining step needs.
    const bool ss = ag_q_dist(s1, s2, dim, tol), se = ag_q_dist(s1, e2, dim, tol);
    const bool es = ag_q_dist(e1, s2, dim, tol), ee = ag_q_dist(e1, e2, dim, tol);
    // Reverses whatever is needed to bring the end of c1 to the start of c2. On a line, c1 from 0
    // to 1 and c2 from 0 to -1 meet at their starts, so c1 is reversed and the path runs 1, 0, -1.
    // With c2 from 2 to 1 the ends meet, and reversing c2 gives 0, 1, 2. With c2 from -1 to 0 both
    // are reversed. When es holds without the first two cases, nothing is turned.
    if (ss && ee) {
        ag_crv_dir_rev(c2);
    } else if (ss) {
        ag_crv_dir_rev(c1);
    } else if (se && !es) {
        ag_crv_dir_rev(c1);
        ag_crv_dir_rev(c2);
    } else if (ee) {
        ag_crv_dir_rev(c2);
    } else if (!es) {
        return finish(-6);
    }
    // Ends that meet within the object tolerance are made to meet exactly, so
    // that the joined curve's splines join and its form and domain are sound.
    double joint[AG_MAX_DIM];
    // The end is read again because c1 may have been reversed since e1 was taken.
    ag_q_crv_soe(c1, 1, joint);
    moveStart(c2, joint);
    ag_crv_combine(c1, c2);
    // The result is a copy of the combined curve, which lets finish delete both working curves in
    // the same way as on the failing paths.
    auto* joined = static_cast<ag_curve*>(ag_copy(c1));
    if (!joined)
        return finish(-4);
    if (se && es)
        joined->form = 1;
    finish(0);
    ag_ob* result = nullptr;
    const int code = checked(static_cast<ag_ob*>(joined), &result);
    *out = result;
    return code;
}

int Ag_join_face_sh(ag_ob* a, ag_ob* b, ag_ob** out)
{
    if (!out)
        return -1;
    *out = nullptr;
    if (!a || !b)
        return -2;
    ag_face* face = nullptr;
    ag_shell* sh = nullptr;
    if (Ag_convert_to_face(a, &face) != 0)
        return -3;
    if (Ag_convert_to_sh(b, &sh) != 0) {
        ag_delete(&face);
        return -4;
    }
    const double tol = AG_OBJECT_TOLERANCE;
    int err = 0;
    // The shell holds the face exactly when it owns it; else the face is ours.
    ag_sh_join_face_e(sh, face, 0, 10, &err, 2 * tol, tol);
    // The face gets a second and last attempt after ag_face_trns. Ownership also decides the
    // clean-up: a face the shell has not taken must be deleted separately, while one it has taken
    // must not be.
    if (face->owner != sh) {
        ag_face_trns(face);
        ag_sh_join_face_e(sh, face, 0, 10, &err, 2 * tol, tol);
        if (face->owner != sh) {
            ag_delete(&face);
            ag_delete(&sh);
            return -5;
        }
    }
    ag_ob* result = nullptr;
    const int code = checked(static_cast<ag_ob*>(sh), &result);
    *out = result;
    return code;
}

int Ag_join_sh_sh(ag_ob* a, ag_ob* b, ag_ob** out)
{
    if (!out)
        return -1;
    *out = nullptr;
    if (!a || !b)
        return -2;
    ag_shell* first = nullptr;
    ag_shell* second = nullptr;
    if (Ag_convert_to_sh(a, &first) != 0)
        return -3;
    if (Ag_convert_to_sh(b, &second) != 0) {
        ag_delete(&first);
        return -4;
    }
    int err = 0;
    const double tol = 2 * AG_OBJECT_TOLERANCE;
    int count = ag_sh_join_sh(first, second, &err, tol);
    // A count of 0 or less means that nothing joined. The second try flips the normals of second
    // only, so the faces of the first shell set the orientation of the result.
    if (count <= 0) {
        ag_sh_flipnrm(second);
        count = ag_sh_join_sh(first, second, &err, tol);
    }
    // second is a working copy, so it is deleted whether or not its faces were joined.
    ag_delete(&second);
    if (count <= 0) {
        ag_delete(&first);
        return -5;
    }
    ag_ob* result = nullptr;
    const int code = checked(static_cast<ag_ob*>(first), &result);
    *out = result;
    return code;
}

int Ag_join_list(ag_ob** ob)
{
    if (!ob || !*ob)
        return -1;
    if ((*ob)->id != AG_LIST_ID)
        return -2;
    auto* list = static_cast<ag_list*>(*ob);
    if (list->length < 2)
        return -3;

    // Removes a link, and the object it owns.
    auto remove = [list](ag_link* link) {
        // ag_del_link works on the list's current link, so that is set first.
        list->link = link;
        ag_del_link(list);
    };
    ag_link* A = list->link0;
    // The links form a ring, and A is tried against the links between it and the end of the list.
    // For a, b, c with a and b joining into r, r is added at the end, a and b are removed, and the
    // walk goes on from c with r still ahead of it. If A joins nothing it moves on one link, and
    // coming back to link0 ends the search.
    while (list->length >= 2) {
        bool joined = false;
        for (ag_link* B = A->next; B != list->link0 && B != A; B = B->next) {
            ag_ob* result = nullptr;
            // A failing code here just means that this pair does not join, and the next B is
            // tried. Ag_join works on copies, so A and B are still whole.
            if (Ag_join(A->ob, B->ob, &result) != 0 || !result)
                continue;
            // Makes the last link current, so that the result is added at the end of the ring.
            list->link = list->link0->prev;
            if (ag_add_link(list, result, 1) != 0) {
                ag_delete(&result);
                continue;
            }
            // The next A must be chosen before the removals, and it must be neither A nor B. With
            // just a and b in the list it is the link of the new result, the one that remains.
            ag_link* next = A->next == B ? B->next : A->next;
            remove(A);
            remove(B);
            A = next;
            joined = true;
            break;
        }
        if (!joined) {
            A = A->next;
            if (A == list->link0)
                break;
        }
    }
    list->link = list->link0;
    if (list->length == 1) {
        ag_link* last = list->link0;
        ag_ob* only = last->ob;
        // The link gives up its ownership first; otherwise deleting the list would delete the
        // object about to be handed out.
        last->own = 0;
        ag_delete(ob);
        if (ag_check(only) != 0) {
            ag_delete(&only);
            return -99;
        }
        *ob = only;
        return 0;
    }
    if (ag_check(*ob) != 0) {
        ag_delete(ob);
        return -99;
    }
    return 1;
}

int Ag_get_object_tolerance(double* tol)
{
    if (!tol)
        return -1;
    *tol = AG_OBJECT_TOLERANCE;
    return 0;
}

int Ag_get_check_status()
{
    return 1;
}

int Ag_evaluate_crv_tangent(ag_curve* crv, double* tan, double t)
{
    assert(ag_q_setup_thread() && "the geometry runs on the thread that set it up");
    if (!tan)
        return -1;
    if (!crv)
        return -2;
    double P[AG_MAX_DIM], D[AG_MAX_DIM];
    // P and D hold AG_MAX_DIM values, so the dimension is tested before the evaluation writes to
    // them. When this test fails, tan is left untouched.
    if (crv->dim < 1 || crv->dim > AG_MAX_DIM || ag_eval1_1(crv, P, D, t) < 0)
        return -3;
    bool moving = false;
    // The derivative is copied out even when -3 follows because it is zero or not finite. A NaN
    // differs from 0 and so counts as moving, which is why finite is asked as well.
    for (int k = 0; k < crv->dim; ++k) {
        tan[k] = D[k];
        moving = moving || D[k] != 0;
    }
    return moving && finite(D, crv->dim) ? 0 : -3;
}

int Ag_get_crv_length_to_pt(ag_ob* ob, const double* pt, const double* t, double* len)
{
    assert(ag_q_setup_thread() && "the geometry runs on the thread that set it up");
    if (!len)
        return -1;
    *len = 0;
    if (!ob)
        return -2;
    ag_curve* temporary = nullptr;
    ag_curve* crv = nullptr;
    // A curve is measured in place, so the lengths kept on its splines serve the next call too.
    // For another class they are lost with the temporary curve.
    if (ob->id == AG_CURVE_ID) {
        crv = static_cast<ag_curve*>(ob);
    } else {
        if (Ag_convert_to_crv(ob, &temporary) != 0 || !temporary)
            return -3;
        crv = temporary;
    }
    auto finish = [&](int code) {
        ag_delete(&temporary);
        return code;
    };
    int err = 0;
    // The parameter takes precedence, and pt is then ignored. An infinite *t is let through:
    // before the start it measures 0, beyond the end the whole length.
    if (t) {
        if (std::isnan(*t))
            return finish(-6);
        *len = ag_crvd_fs_crv(crv, &err, *t, AG_tol_dist);
        return finish(err ? -6 : 0);
    }
    // The point can be tested only now, since the curve says how many coordinates to read.
    if (!pt || !finite(pt, crv->dim))
        return finish(-4);
    double u = 0;
    // The ends are recognised before the nearest-point search. At the start *len already holds 0;
    // at the end the whole length is asked for directly.
    const int end = ag_q_pt_on_crv_soe(pt, crv, &u, AG_tol_dist);
    if (end == -1)
        return finish(0);
    if (end == 1) {
        *len = ag_len_crv(crv, &err, AG_tol_dist);
        return finish(err ? -5 : 0);
    }
    if (ag_cls_pt_crv(crv, pt, &u, &err) == 0 || err)
        return finish(-4);
    *len = ag_crvd_fs_crv(crv, &err, u, AG_tol_dist);
    return finish(err ? -6 : 0);
}
