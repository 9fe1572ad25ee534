#include "agTedgeEval.h"

#include "agClosestPointDriver.h"
#include "agCpList.h"
#include "agCurve.h"
#include "agCurveDerivatives.h"
#include "agCurveSetters.h"
#include "agDerivativeAlgebra.h"
#include "agEdgeParameterMap.h"
#include "agEval.h"
#include "agShellJoin.h"
#include "agSpanPatchIteration.h"
#include "agSurfaceClosestPoint.h"
#include "agSurfaceCurvePlane.h"
#include "agSurfaceEval.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agTolerance.h"
#include "agTopologyRecords.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Chains of up to 5 nodes: the 3-D curve to order 4 for a reparametrisation
// of order 3.
constexpr int kNodes = 5;

struct Chain
{
    ag_cpoint nodes[kNodes];
    double values[kNodes * 3];
    ag_cpoint* make(int order, int dim) { return ag_set_cpn(nodes, values, order, dim); }
    double* at(int k) { return nodes[k].point; }
};

// An order-3 derivative grid in storage of its own.
struct Grid
{
    alignas(double) unsigned char buffer[AG_SPTS3_BYTES];
    ag_spnode* origin = ag_init_spts3(buffer);
};

// One side of the edge: a trimming edge with its pedge and its face's surface.
struct Side
{
    ag_tedge* te = nullptr;
    ag_curve* pedge = nullptr;
    ag_surface* srf = nullptr;
};

Side sideOf(ag_tedge* te)
{
    Side s;
    if (!te)
        return s;
    s.te = te;
    s.pedge = te->pedge;
    if (te->owner && te->owner->owner)
        s.srf = te->owner->owner->srf;
    return s;
}

// The outputs of one side, written once.
struct Outputs
{
    double* uv;
    double* t;
    bool uvDone = false;
    bool tDone = false;

    void setUv(const double* value)
    {
        if (uv && !uvDone) {
            uv[0] = value[0];
            uv[1] = value[1];
        }
        uvDone = true;
    }
    void setT(double value)
    {
        if (t && !tDone)
            *t = value;
        tDone = true;
    }
};

// The 3-D curve at t to the given order (at least 1) and its unit tangent.
bool edgeAt(ag_tedge* te, double t, int order, Chain& Q, double* T, int* error)
{
    ag_curve* crv = ag_edge_of_te(te);
    if (!crv) {
        *error = 1;
        return false;
    }
    if (ag_eval_crv(t, std::max(1, order), crv, Q.make(std::max(1, order), 3)) < 0) {
        *error = 3;
        return false;
    }
    int zero = 0;
    ag_V_unit(Q.at(1), T, 3, &zero);
    if (zero != 0) {
        *error = 2;
        return false;
    }
    return true;
}

// The pedge parameter of a side for the edge point X at t: first by the
// closest points, then refined until the surface point lies on the plane
// through X normal to T.  *tp, uv and S (its surface point) on success.
bool match(ag_tedge* te, const Side& s, double t, const double* X, const double* T, double* tp, double* uv,
           double* S, int* error)
{
    const bool twin = s.te != te;
    double own = 0.0, other = 0.0;
    if (rma_pedge_t_at_edge_t(te, twin ? nullptr : &own, twin ? &other : nullptr, t) < 0) {
        *error = 3;
        return false;
    }
    *tp = twin ? other : own;
    if (ag_x_pecrv_pln_it(s.srf, s.pedge, tp, X, T, uv, AG_tol_dist, S) <= 0) {
        *error = 3;
        return false;
    }
    return true;
}

// (u, v) of the surface point nearest to P, started from the side's pedge at
// the edge parameter t when it has one.
bool nearestUv(ag_tedge* te, const Side& s, double t, const double* P, double* uv)
{
    bool started = false;
    if (s.pedge && ag_edge_of_te(te)) {
        const bool twin = s.te != te;
        double own = 0.0, other = 0.0;
        started = rma_pedge_t_at_edge_t(te, twin ? nullptr : &own, twin ? &other : nullptr, t) == 0 &&
                  ag_eval_crv_0(s.pedge, uv, twin ? other : own) >= 0;
    }
    if (!started) {
        int err = 0;
        if (ag_cls_pt_srf(s.srf, P, uv, &err) != 1)
            return false;
    }
    double F[3];
    return ag_cls_pt_srf_uv(s.srf, P, &uv[0], &uv[1], F, -AG_tol_dist) == 1;
}

// The highest order a kind serves: the surface grids hold order 3, the
// projections along the normal need the surface one order higher, and the
// normal-plane reparametrisation and the meeting of two surfaces give
// derivatives to order 2.
int highestOrder(int kind)
{
    switch (std::abs(kind)) {
    case AG_TE_BY_CURVE:
        return std::numeric_limits<int>::max();
    case AG_TE_BY_PEDGE:
    case AG_TE_BY_TWIN_PEDGE:
        return kind > 0 ? 3 : 2;
    default:
        return 2;
    }
}

struct Call
{
    int order;
    ag_tedge* te;
    ag_cpoint* out;
    double t;
    int* status;
    int* error;
    Outputs own, twin;
};

// A pedge of one side on its surface.
bool byPedge(Call& c, int kind)
{
    const bool onTwin = std::abs(kind) == AG_TE_BY_TWIN_PEDGE;
    const Side s = sideOf(onTwin ? c.te->twin : c.te);
    Outputs& o = onTwin ? c.twin : c.own;
    if (!s.pedge || !s.srf) {
        *c.error = 1;
        return false;
    }
    const int d = c.order;
    double tp = c.t;
    Chain Q;
    if (kind < 0) {
        double T[3], uv[2], S[3];
        if (!edgeAt(c.te, c.t, d + 1, Q, T, c.error) || !match(c.te, s, c.t, Q.at(0), T, &tp, uv, S, c.error))
            return false;
        o.setT(tp);
        o.setUv(uv);
    }
    Chain UV;
    ag_cpoint* uvChain = UV.make(d, 2);
    Grid G;
    if (ag_eval_crv(tp, d, s.pedge, uvChain) < 0 || ag_eval_srf(d, d, s.srf, G.origin, UV.at(0)[0], UV.at(0)[1]) < 0) {
        *c.error = 3;
        return false;
    }
    if (kind > 0) {
        ag_D2_crv_srf(uvChain, G.origin, c.out, d, 3);
        o.setT(tp);
        o.setUv(UV.at(0));
        return true;
    }
    Chain R;
    ag_cpoint* along = R.make(d, 3);
    ag_D2_crv_srf(uvChain, G.origin, along, d, 3);
    int singular = 0;
    ag_D_cv_prj_cv(along, Q.make(d + 1, 3), c.out, d, 3, 1, &singular);
    if (singular)
        *c.status = 1;
    return true;
}

// The 3-D curve carried onto one side's surface along the normal.
bool curveOnSurface(Call& c, int kind)
{
    const bool onTwin = std::abs(kind) == AG_TE_CURVE_ON_TWIN;
    const Side s = sideOf(onTwin ? c.te->twin : c.te);
    Outputs& o = onTwin ? c.twin : c.own;
    if (!s.srf) {
        *c.error = 1;
        return false;
    }
    const int d = c.order;
    Chain Q;
    double T[3], uv[2], S[3];
    if (!edgeAt(c.te, c.t, d, Q, T, c.error))
        return false;
    if (s.pedge) {
        double tp = 0.0;
        if (!match(c.te, s, c.t, Q.at(0), T, &tp, uv, S, c.error))
            return false;
        o.setT(tp);
    } else {
        int err = 0;
        if (ag_cls_pt_srf(s.srf, Q.at(0), uv, &err) != 1) {
            *c.error = 3;
            return false;
        }
    }
    double F[3];
    Grid G;
    if (ag_cls_pt_srf_uv(s.srf, Q.at(0), &uv[0], &uv[1], F, -AG_tol_dist) != 1 ||
        ag_eval_srf(d + 1, d + 1, s.srf, G.origin, uv[0], uv[1]) < 0) {
        *c.error = 3;
        return false;
    }
    o.setUv(uv);
    ag_D_prj_cv_sf_nm(Q.make(d, 3), G.origin, nullptr, c.out, nullptr, d);
    return true;
}

// Where the two surfaces meet, on the normal plane of the 3-D curve.  False
// with *fallBack when the meeting point or its derivatives cannot be had.
bool surfacesMeet(Call& c, bool* fallBack)
{
    const Side a = sideOf(c.te), b = sideOf(c.te->twin);
    if (!a.pedge || !a.srf || !b.pedge || !b.srf) {
        *c.error = 1;
        return false;
    }
    const int d = c.order;
    Chain Q;
    double T[3], uvA[2], uvB[2], S[3], ta = 0.0, tb = 0.0;
    if (!edgeAt(c.te, c.t, d + 1, Q, T, c.error) || !match(c.te, a, c.t, Q.at(0), T, &ta, uvA, S, c.error) ||
        !match(c.te, b, c.t, Q.at(0), T, &tb, uvB, S, c.error))
        return false;
    c.own.setT(ta);
    c.twin.setT(tb);
    if (ag_x_sspl_itr(a.srf, b.srf, uvA, uvB, Q.at(0), T, AG_tol_dist) <= 0) {
        *fallBack = true;
        return false;
    }
    c.own.setUv(uvA);
    c.twin.setUv(uvB);
    Grid GA, GB;
    if (ag_eval_srf(d, d, a.srf, GA.origin, uvA[0], uvA[1]) < 0 ||
        ag_eval_srf(d, d, b.srf, GB.origin, uvB[0], uvB[1]) < 0) {
        *c.error = 3;
        return false;
    }
    int failed = 0;
    ag_D_sxs_prj_cv(GA.origin, GB.origin, Q.make(d + 1, 3), c.out, d, &failed);
    if (failed) {
        *fallBack = true;
        return false;
    }
    ag_V_mid(GA.origin->P, GB.origin->P, c.out->point, 3);
    return true;
}

// The parameters and (u, v) still wanted, for the edge point P at the 3-D
// curve's parameter te_t; the pedges are matched on the normal plane through
// P when onP is set, else through the curve's point.
void remainingOutputs(Call& c, double te_t, const double* P, bool onP)
{
    for (Outputs* o : {&c.own, &c.twin}) {
        const Side s = sideOf(o == &c.own ? c.te : c.te->twin);
        if (!s.te || !s.srf)
            continue;
        if (o->t && !o->tDone && s.pedge) {
            Chain Q;
            double T[3], uv[2], S[3], tp = 0.0;
            if (edgeAt(c.te, te_t, 1, Q, T, c.error) &&
                match(c.te, s, te_t, onP ? P : Q.at(0), T, &tp, uv, S, c.error))
                o->setT(tp);
        }
        if (o->uv && !o->uvDone) {
            double uv[2];
            if (nearestUv(c.te, s, te_t, P, uv))
                o->setUv(uv);
            else
                *c.error = 3;
        }
    }
}

} // namespace

void ag_eval_te(int order, ag_tedge* te, int kind, ag_cpoint* out, double* uv1, double* uv2, double t,
                double* t1, double* t2, int* status, int* error)
{
    int localStatus = 0, localError = 0;
    int* st = status ? status : &localStatus;
    int* err = error ? error : &localError;
    *st = 0;
    *err = 0;
    Chain local;
    if (!out) {
        out = local.make(0, 3);
        order = 0;
    }
    if (kind == 0)
        kind = -ag_def_tedge(te);
    if (kind < -AG_TE_SURFACES_MEET || kind > AG_TE_SURFACES_MEET || kind == 0 || order < 0 ||
        order > highestOrder(kind)) {
        *st = 3;
        return;
    }
    if (!te || !std::isfinite(t)) {
        *err = 1;
        return;
    }
    Call c{order, te, out, t, st, err, Outputs{uv1, t1}, Outputs{uv2, t2}};
    bool done = false;
    switch (std::abs(kind)) {
    case AG_TE_BY_CURVE: {
        ag_curve* crv = ag_edge_of_te(te);
        if (!crv)
            *err = 1;
        else if (ag_eval_crv(t, order, crv, out) < 0)
            *err = 3;
        else
            done = true;
        break;
    }
    case AG_TE_BY_PEDGE:
    case AG_TE_BY_TWIN_PEDGE:
        done = byPedge(c, kind);
        break;
    case AG_TE_CURVE_ON_SRF:
    case AG_TE_CURVE_ON_TWIN:
        done = curveOnSurface(c, kind);
        break;
    default: {
        bool fallBack = false;
        done = surfacesMeet(c, &fallBack);
        if (fallBack) {
            // Once by the definition the edge has when its faces' crease is
            // not taken as where it lies, and never by the surfaces again.
            int other = ag_def_tedge(te);
            if (other == AG_TE_SURFACES_MEET || other == 0)
                other = AG_TE_CURVE_ON_SRF;
            ag_eval_te(order, te, -other, out, nullptr, nullptr, t, nullptr, nullptr, st, err);
            done = *err == 0 && *st != 3;
        }
        break;
    }
    }
    if (!done)
        return;
    // A positive pedge kind's t is no parameter of the 3-D curve: the curve's
    // parameter nearest to the edge point starts the other side's matching,
    // whose plane goes through the edge point itself.
    double te_t = t;
    const bool positivePedge = kind == AG_TE_BY_PEDGE || kind == AG_TE_BY_TWIN_PEDGE;
    if (positivePedge) {
        ag_curve* crv = ag_edge_of_te(te);
        if (!crv || rma_clspt_crv(crv, out->point, 40, &te_t) < 0)
            return;
    }
    remainingOutputs(c, te_t, out->point, positivePedge);
}
