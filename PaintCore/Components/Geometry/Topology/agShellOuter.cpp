#include "agShellOuter.h"

#include "agPlaceholders.h"
#include "agTedgeClass.h"
#include "agTopologyMethods.h"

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
        ag_sh_outer_ray(shell);
}
