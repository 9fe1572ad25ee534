/*
 * Joins shells of unit faces set at chosen x positions and checks which shell holds each face
 * afterwards, then checks how ag_def_tedge classifies a trimming edge. On a unit face, side 1 is
 * the one at the greatest x and side 3 the one at the least, so faces at 0 and 1 touch along those
 * two. Several tests change twin or owner links by hand; these are put back before the faces are
 * deleted, since each face is freed on its own.
 */
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agLinks.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

namespace {

using agShellJoin = agLibraryTest;

// A shell of one face with outer 0. The shell takes the face over, so deleting the shell is
// enough.
ag_shell* shellOf(ag_face* face)
{
    return ag_bld_sh(nullptr, nullptr, nullptr, 0, face);
}

// A result of 0 means nothing was joined, and both shells must then keep their own face, owner and
// ring.
TEST_F(agShellJoin, ShellsThatCannotMeetStayAsTheyWere)
{
    const struct
    {
        const char* name;
        // Left side of the second face. The first ends at x = 1, so the gap is x0 - 1: 2e-6
        // against a tol of 1e-9, and 0.5 against 0.1.
        double x0;
        double tol;
    } cases[] = {
        {"2e-6 apart, tol below the distance tolerance", 1 + 2e-6, 1e-9},
        {"0.5 apart, tol 0.1", 1.5, 0.1},
    };
    for (const auto& c : cases) {
        ag_face* fa = agFaceOver(agUnitPlane());
        ag_face* fb = agFaceOver(agUnitPlane(c.x0));
        ag_shell* a = shellOf(fa);
        ag_shell* b = shellOf(fb);
        // Starts at a non-zero value so that the 0 below proves the call wrote it.
        int err = 5;
        EXPECT_EQ(ag_sh_join_sh(a, b, &err, c.tol), 0) << c.name;
        EXPECT_EQ(err, 0) << c.name;
        EXPECT_EQ(a->face0, fa) << c.name;
        EXPECT_EQ(b->face0, fb) << c.name;
        EXPECT_EQ(fb->owner, b) << c.name;
        EXPECT_EQ(fa->next, fa) << c.name;
        ag_delete(&a);
        ag_delete(&b);
    }
}

TEST_F(agShellJoin, AShellWithoutFreeEdgesJoinsNothing)
{
    ag_face* closed = agFaceOver(agUnitPlane());
    ag_face* partner = agFaceOver(agUnitPlane());
    // The twins make all four sides of this face taken, though the partner is in no shell. The
    // other shell's face touches it exactly along x = 1, so only the lack of free edges keeps the
    // two apart, whichever shell comes first.
    for (int side = 0; side < 4; ++side)
        agSide(closed, side)->twin = agSide(partner, side);
    ag_shell* a = shellOf(closed);
    ag_shell* b = shellOf(agFaceOver(agUnitPlane(1)));
    int err = 0;
    EXPECT_EQ(ag_sh_join_sh(a, b, &err, 0), 0);
    EXPECT_EQ(ag_sh_join_sh(b, a, &err, 0), 0);
    EXPECT_EQ(a->face0, closed);
    // The partner is deleted separately, so no link to it may remain.
    for (int side = 0; side < 4; ++side)
        agSide(closed, side)->twin = nullptr;
    ag_delete(&a);
    ag_delete(&b);
    ag_delete(&partner);
    EXPECT_EQ(ag_sh_join_sh(nullptr, nullptr, &err, 0), 0);
}

TEST_F(agShellJoin, AnEmptyShellTakesTheFace)
{
    ag_face* face = agFaceOver(agUnitPlane());
    ag_face* neighbour = agFaceOver(agUnitPlane(3));
    // The face starts in a ring of two, which shows that the join itself takes it out and closes
    // the neighbour's ring.
    AGI_ring_insert(face, neighbour, neighbour);
    ag_shell* shell = ag_bld_sh(nullptr, nullptr, nullptr, 0, nullptr);
    int err = 3;
    EXPECT_EQ(ag_sh_join_face_e(shell, face, 0, 10, &err, 1e-6, 1e-6), -1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(face->owner, shell) << "-1 here means the shell holds the face";
    EXPECT_EQ(shell->face0, face);
    EXPECT_EQ(face->next, face) << "out of its former ring";
    EXPECT_EQ(neighbour->next, neighbour);
    EXPECT_EQ(shell->outer, 0);

    // A face that meets none of the shell's edges stays the caller's.
    ag_face* far = agFaceOver(agUnitPlane(5));
    // This face spans x from 5 to 6 while the shell's ends at 1. The result is 0 here, against -1
    // for the face that was taken.
    EXPECT_EQ(ag_sh_join_face_e(shell, far, 0, 10, &err, 1e-6, 1e-6), 0);
    EXPECT_EQ(far->owner, nullptr);
    EXPECT_EQ(face->next, face);
    ag_delete(&far);
    ag_delete(&neighbour);
    ag_delete(&shell);
}

// The rows follow the order in which the answers take precedence. An exact 3-D curve gives 1
// before anything else counts, then an exact pedge gives 2. Without a twin the answer is 4 even
// though that row's twin tolerance is 0; once the twin is linked, the same 0 gives 3.
TEST_F(agShellJoin, DefinitionModes)
{
    // A pair of faces sewn along a's side 1 and b's side 3, with tolerances
    // and links changed per case.
    const struct
    {
        const char* name;
        double eTol, peTol, twinPeTol;
        bool twin, twinFaced, faced, crease;
        int mode;
    } cases[] = {
        {"exact 3-D curve, whatever the rest", 0, 0, 0, true, true, true, false, 1},
        {"exact 3-D curve without twin", 0, 1e-3, 1e-3, false, true, true, false, 1},
        {"exact pedge", 1e-3, 0, 0, true, true, true, false, 2},
        {"no twin", 1e-3, 1e-3, 0, false, true, true, false, 4},
        {"the twin's exact pedge", 1e-3, 1e-3, 0, true, true, true, false, 3},
        {"the twin without face", 1e-3, 1e-3, 1e-3, true, false, true, false, 4},
        {"no face", 1e-3, 1e-3, 1e-3, true, true, false, false, 5},
        {"smooth across", 1e-3, 1e-3, 1e-3, true, true, true, false, 4},
        {"a crease", 1e-3, 1e-3, 1e-3, true, true, true, true, 6},
    };
    for (const auto& c : cases) {
        ag_face* a = agFaceOver(agUnitPlane());
        ag_face* b = agFaceOver(agUnitPlane(1));
        ag_tedge* ta = agSide(a, 1);
        ag_tedge* tb = agSide(b, 3);
        // Only a's side keeps a 3-D curve. Side 3 of b runs the other way along it, hence the
        // reversed pedge and revedge = 1.
        ag_delete(&tb->edge);
        ag_crv_re_par(tb->pedge, -1);
        tb->revedge = 1;
        if (c.twin) {
            ta->twin = tb;
            tb->twin = ta;
        }
        ta->e_tol = c.eTol;
        ta->pe_tol = c.peTol;
        tb->pe_tol = c.twinPeTol;
        // The row before has the same tolerances and links and gives 4; gcon = 0 on both sides
        // alone turns that into 6.
        if (c.crease)
            ta->gcon = tb->gcon = 0;
        // The owners are taken away only for the call. Deleting a and b needs them back, and the
        // twins cleared.
        ag_boundary* aOwner = ta->owner;
        ag_boundary* bOwner = tb->owner;
        if (!c.twinFaced)
            tb->owner = nullptr;
        if (!c.faced)
            ta->owner = nullptr;
        EXPECT_EQ(ag_def_tedge(ta), c.mode) << c.name;
        ta->owner = aOwner;
        tb->owner = bOwner;
        ta->twin = tb->twin = nullptr;
        ag_delete(&a);
        ag_delete(&b);
    }
}

}  // namespace
