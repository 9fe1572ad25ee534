/*
 * Sews faces and shells together along edges that have no twin yet, and classes a trimming edge by
 * its tolerances and twin. A shell joins another by trying the pairs of open faces whose boxes
 * meet, then moving the second shell's whole ring into the first. A single face is first counted
 * against the shell in both orientations, set to the better one, and then joined for real. Once
 * something was joined, outer is set again, since new twins can close a shell.
 */
#include "agShellJoin.h"

#include "agBox.h"
#include "agFaceEdit.h"
#include "agFaceJoin.h"
#include "agLinks.h"
#include "agShellOuter.h"
#include "agTolerance.h"
#include "agTopologyMethods.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kSpace = 3;

// Brings the shell's open faces to the front of its ring, in one run: the
// number moved.
int openFacesFirst(ag_shell* sh)
{
    // Listed first, because moving faces during the walk would upset it. Each one goes in front of
    // the last, so A B C D with B and D open becomes D B A C.
    std::vector<ag_face*> open;
    AGI_visit_ring(sh->face0, [&](ag_face* f) {
        if (ag_n_face_null_twin(f, 1))
            open.push_back(f);
    });
    for (ag_face* f : open) {
        if (f == sh->face0)
            continue;
        AGI_unlink(f);
        AGI_ring_insert(f, sh->face0, static_cast<ag_face*>(nullptr));
        sh->face0 = f;
    }
    return int(open.size());
}

std::vector<ag_face*> facesOf(ag_shell* sh)
{
    std::vector<ag_face*> faces;
    AGI_visit_ring(sh->face0, [&](ag_face* f) { faces.push_back(f); });
    return faces;
}

bool near(ag_ob* a, ag_ob* b, double tol)
{
    return ag_box_Xover(ag_box(a), ag_box(b), kSpace, tol) != 0;
}

// The counting join of the face against every face of the shell: the sum of
// the counts, with the largest gap of the calls that found any.
void countJoins(ag_shell* shell, ag_face* face, double tol1, double tol2, int& count, double& gap)
{
    count = 0;
    gap = 0;
    for (ag_face* f : facesOf(shell)) {
        double g = 0;
        // The 1 asks for a count without joining, where the real joins pass 0. Negative answers
        // are left out of the sum.
        const int n = rma_join_face_face(f, face, 1, &g, tol1, tol2);
        if (n > 0) {
            count += n;
            gap = std::max(gap, g);
        }
    }
}

// Takes the face out of its ring, and out of its shell's first-face field.
void leaveRing(ag_face* face)
{
    AGI_leave_ring(face, face->owner ? &face->owner->face0 : nullptr);
    face->owner = nullptr;
}

// Whether the toggled orientation of the face wins the vote.
bool toggledWins(int Np, int Nt, double Gp, double Gt)
{
    if (Np == 0)
        return true;
    if (Nt == 0)
        return false;
    // With equal counts the smaller gap wins, and equal gaps keep the present orientation.
    if (Np == Nt)
        return Gp > Gt;
    if (Gp < AG_tol_dist && Gt < AG_tol_dist)
        return Nt > Np;
    // Here at least one gap reaches AG_tol_dist, so the divisor is not 0. A gap a thousand times
    // smaller beats the counts: Gp 2 against Gt 0.001 toggles even with 5 joins to 1.
    if (std::min(Gp, Gt) / std::max(Gp, Gt) <= 0.001)
        return Gp > Gt;
    return Nt > Np;
}

}  // namespace

int ag_sh_join_sh(ag_shell* a, ag_shell* b, int* err, double tol)
{
    if (err)
        *err = 0;
    const double t = std::max(AG_tol_dist, tol);
    if (!a || !b || a == b || !a->face0 || !b->face0 || !near(a, b, t))
        return 0;
    if (openFacesFirst(a) == 0 || openFacesFirst(b) == 0)
        return 0;
    int total = 0;
    const std::vector<ag_face*> others = facesOf(b);
    for (ag_face* f : facesOf(a)) {
        // Asked again for each face, since joins made earlier in the loop can have closed it.
        if (!ag_n_face_null_twin(f, 1) || !near(f, b, t))
            continue;
        for (ag_face* g : others)
            if (ag_n_face_null_twin(g, 1) && near(g, f, t))
                total += std::max(0, rma_join_face_face(f, g, 0, nullptr, t, t));
    }
    if (total <= 0)
        return total;
    for (ag_face* g : others)
        g->owner = a;
    // b's ring goes after a's last face.
    ag_face* aLast = a->face0->prev;
    ag_face* bLast = b->face0->prev;
    // With A1 A2 and B1 B2 the four links make A1 A2 B1 B2. Both last faces were read beforehand,
    // because prev of each face0 is overwritten here.
    aLast->next = b->face0;
    b->face0->prev = aLast;
    bLast->next = a->face0;
    a->face0->prev = bLast;
    b->face0 = nullptr;
    ag_mmbox* box = ag_box(a);
    // Without faces b can answer only with the box it had kept.
    if (ag_mmbox* other = ag_box(b); box && other)
        ag_box_box_join(box, other, box, kSpace);
    ag_sh_set_outer(a);
    return total;
}

int ag_sh_join_face_e(ag_shell* shell, ag_face* face, int, int, int* err, double tol1, double tol2)
{
    if (err)
        *err = 0;
    if (!shell || !face)
        return 0;
    if (shell->face0) {
        int Np = 0, Nt = 0;
        double Gp = 0, Gt = 0;
        const int present = face->flipnorm;
        countJoins(shell, face, tol1, tol2, Np, Gp);
        // The face is turned for the second count and put back before the vote, which is taken
        // against the present orientation.
        face->flipnorm = present ? 0 : 1;
        countJoins(shell, face, tol1, tol2, Nt, Gt);
        face->flipnorm = present;
        if (Np > 0 || Nt > 0) {
            const bool toggled = toggledWins(Np, Nt, Gp, Gt);
            if ((toggled ? Nt : Np) > 0)
                face->flipnorm = toggled ? (present ? 0 : 1) : present;
        }
    }
    // The face leaves whatever ring it was in before a shell takes it.
    if (!shell->face0) {
        leaveRing(face);
        AGI_ring_insert(face, static_cast<ag_face*>(nullptr), static_cast<ag_face*>(nullptr));
        face->owner = shell;
        shell->face0 = face;
        ag_sh_set_outer(shell);
        return -1;
    }
    int sum = 0;
    AGI_visit_ring(shell->face0, [&](ag_face* f) {
        if (f != face)
            sum += rma_join_face_face(f, face, 0, nullptr, tol1, tol2);
    });
    if (sum > 0) {
        leaveRing(face);
        AGI_ring_insert(face, shell->face0, static_cast<ag_face*>(nullptr));
        face->owner = shell;
    }
    if (sum != 0)
        ag_sh_set_outer(shell);
    return sum;
}

int ag_def_tedge(ag_tedge* te)
{
    if (!te)
        return 0;
    // The 3-D tolerance is read from whichever of the two carries the curve; the first condition
    // met from here on decides the answer.
    const ag_tedge* owner = te->edge || !te->twin ? te : te->twin;
    if (owner->e_tol == 0)
        return 1;
    if (te->pedge && te->pe_tol == 0)
        return 2;
    ag_tedge* tw = te->twin;
    if (!tw)
        return 4;
    if (tw->pedge && tw->pe_tol == 0)
        return 3;
    if (!tw->owner || !tw->owner->owner)
        return 4;
    if (!te->owner || !te->owner->owner)
        return 5;
    int err = 0;
    return ag_gcon_of_te(te, &err) != 0 ? 4 : 6;
}
