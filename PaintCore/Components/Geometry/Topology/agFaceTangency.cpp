#include "agFaceTangency.h"

#include "agAnalyticPairs.h"
#include "agDispatch.h"
#include "agSurface.h"
#include "agTolerance.h"
#include "agTopologyRecords.h"
#include "agVector.h"

#include <algorithm>

namespace {

// The squared diagonal of the face's box, or 0 without a box.
double diagonal2(ag_face* face)
{
    double min[3], max[3];
    return ag_box_get(face, min, max) == 0 ? ag_v_dist2(min, max, 3) : 0.0;
}

bool planar(const ag_face* f)
{
    return f->srf && (f->srf->stype == AG_SRF_PLANE || f->srf->stype == AG_SRF_PLNQUAD);
}

} // namespace

int ag_ff_tan(ag_face* face1, const double* uv1, const double* n1, ag_face* face2, const double* uv2,
              const double* n2)
{
    if (!face1 || !face2 || !n1 || !n2)
        return 0;
    double d = ag_v_dot(n1, n2, 3);
    if ((face1->flipnorm != 0) != (face2->flipnorm != 0))
        d = -d;
    // The band scales with the smaller face; a face of no size has no band.
    const double L = std::min(diagonal2(face1), diagonal2(face2));
    if (!(L > 0))
        return 0;
    const double tau = AG_tol_dist2 / L;
    double cross[3];
    ag_V_AxB(n1, n2, cross);
    if (ag_v_len2(cross, 3) > tau)
        return 0;
    if (planar(face1) && planar(face2))
        return d > AG_tol_parall ? 2 : d < -AG_tol_parall ? -2 : 0;
    const int s = d > 0 ? 1 : -1;
    int err = 0;
    return ag_xss_q_ov_pt(uv1, face1->srf, uv2, face2->srf, &err, AG_tol_dist) ? 2 * s : s;
}
