#include "agShellOuter.h"

#include "agBuild.h"
#include "agConic.h"
#include "agCurve.h"
#include "agDispatch.h"
#include "agFacePoint.h"
#include "agIntersectionRecords.h"
#include "agSurfaceNormal.h"
#include "agTedgeClass.h"
#include "agTedgeFaceIntersection.h"
#include "agTolerance.h"
#include "agTopologyMethods.h"
#include "agVector.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Rays abandoned before the shell is given up as undecidable.
constexpr int kMaxRays = 21;

// A ray from a point inside one face of the shell along its normal, of a
// length that leaves the shell's box.
struct Ray
{
    ag_tedge* te = nullptr;
    int face = -1;   // index of the face it starts on
    ~Ray() { ag_db_te(&te); }
};

bool rayFrom(const std::vector<ag_face*>& faces, int start, double length, Ray* ray)
{
    const int n = int(faces.size());
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        ag_face* f = faces[std::size_t(i)];
        double u = 0, v = 0, P[3], N[3], E[3];
        int doubt = 0;
        if (!f->srf || ag_uv_f_act(f, &u, &v, &doubt, 100 * AG_tol_knot2) != 1 ||
            ag_eval_srf_0_n(f->srf, P, N, u, v) < 0)
            continue;
        ag_V_ApbB(P, N, E, 3, f->flipnorm ? -length : length);
        ag_curve* line = ag_crv_line_2pt(P, E, 3);
        ray->te = line ? ag_bld_te(nullptr, nullptr, nullptr, line, 0, -1, 0.0, 0.0, 1, nullptr, nullptr) : nullptr;
        if (!ray->te) {
            ag_delete(&line);
            return false;
        }
        ray->face = i;
        return true;
    }
    return false;
}

// The crossings of the ray with every face: their number, or -1 with *at the
// face where a hit touches, overlaps or meets a boundary, or where the
// intersection failed (its crossings unknown, the parity is too).
int crossings(const Ray& ray, const std::vector<ag_face*>& faces, int* at)
{
    int count = 0;
    for (std::size_t j = 0; j < faces.size(); ++j) {
        ag_tefxdp* list = nullptr;
        int status = 0, err = 0;
        ag_x_te_face_eps(ray.te, faces[j], &list, &status, &err, 10 * AG_tol_dist);
        if (err) {
            ag_db_tefxdpl(&list);
            *at = int(j);
            return -1;
        }
        bool clean = true;
        int points = AGI_visit_ring(list, [&](ag_tefxdp* p) {
            AGI_visit_ring(p->fxd0, [&](ag_tefxd* d) {
                if (d->from > 2 || d->to > 2 || d->bnd_te)
                    clean = false;
            });
        });
        ag_db_tefxdpl(&list);
        if (!clean) {
            *at = int(j);
            return -1;
        }
        count += points > 0 ? points : 0;
    }
    return count;
}

// Decides the outer flag of a closed shell by the parity of a ray's
// crossings with its faces; the flag stays 0 when no face has an inner point
// to start from, and becomes 2 after kMaxRays rays that hit unclean.
void outerByRay(ag_shell* shell)
{
    std::vector<ag_face*> faces;
    AGI_visit_ring(shell->face0, [&](ag_face* f) { faces.push_back(f); });
    double min[3], max[3];
    if (faces.empty() || ag_box_get(shell, min, max) != 0)
        return;
    int start = 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        double fmin[3], fmax[3], centre[3];
        if (ag_box_get(faces[i], fmin, fmax) != 0)
            continue;
        ag_V_mid(fmin, fmax, centre, 3);
        const double d = ag_v_dist2(centre, max, 3);
        if (d < nearest) {
            nearest = d;
            start = int(i);
        }
    }
    const double length = 1.2 * ag_v_dist(min, max, 3);
    const int n = int(faces.size());
    for (int abandoned = 0; abandoned < kMaxRays;) {
        Ray ray;
        if (!rayFrom(faces, start, length, &ray))
            return;
        int at = -1;
        const int count = crossings(ray, faces, &at);
        if (count > 0) {
            shell->outer = count % 2 == 1 ? 1 : -1;
            return;
        }
        // No crossing at all means the ray missed even its own face: as
        // unclean as a touching hit.
        ++abandoned;
        start = count < 0 && at != ray.face ? at : (ray.face + 1) % n;
    }
    shell->outer = 2;
}

} // namespace

int ag_n_face_null_twin(ag_face* face, int test)
{
    if (!face)
        return 0;
    int count = 0;
    bool closed = true;
    const int boundaries = AGI_visit_ring(face->ob, [&](ag_boundary* b) {
        const int n = AGI_visit_ring(b->te0, [&](ag_tedge* te) {
            if (te->edge && !te->twin && ag_q_te_sing(te, 0, nullptr) == 0)
                ++count;
        });
        if (n < 0)
            closed = false;
    });
    if (!closed || boundaries < 0)
        return 0;
    return test ? (count > 0 ? 1 : 0) : count;
}

void ag_sh_set_outer(ag_shell* shell)
{
    if (!shell)
        return;
    bool open = !shell->face0;
    AGI_visit_ring(shell->face0, [&](ag_face* f) {
        if (!open && ag_n_face_null_twin(f, 1))
            open = true;
    });
    if (open) {
        shell->outer = 0;
        return;
    }
    if (shell->outer == 0)
        outerByRay(shell);
}
