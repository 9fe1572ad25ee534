// Free trimming edges of faces, and the outer flag of shells as far as it
// can be decided without the ray's face intersection.

#include "agGeometry.h"
#include "agLinks.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

namespace {

// Two faces over the same square whose sides are twins of each other: a
// shell of them has no free edge.
struct ClosedPair
{
    ClosedPair()
    {
        a = agFaceOver(agUnitPlane());
        b = agFaceOver(agUnitPlane());
        for (int side = 0; side < 4; ++side) {
            agSide(a, side)->twin = agSide(b, side);
            agSide(b, side)->twin = agSide(a, side);
        }
    }
    ~ClosedPair()
    {
        for (int side = 0; side < 4; ++side)
            agSide(a, side)->twin = agSide(b, side)->twin = nullptr;
        ag_delete(&a);
        ag_delete(&b);
    }
    ClosedPair(const ClosedPair&) = delete;
    ClosedPair& operator=(const ClosedPair&) = delete;
    ag_face* a;
    ag_face* b;
};

TEST(agShellOuter, FreeEdgesOfAFace)
{
    const struct
    {
        const char* name;
        int twinned;        // sides 0 .. twinned - 1 get a twin
        bool noCurveOnSide3; // side 3 loses its 3-D curve
        int count;
    } cases[] = {{"four free sides", 0, false, 4},
                 {"one side twinned", 1, false, 3},
                 {"one free side", 3, false, 1},
                 {"every side twinned", 4, false, 0},
                 {"a free side without a 3-D curve", 3, true, 0}};
    for (const auto& c : cases) {
        ClosedPair pair;
        for (int side = c.twinned; side < 4; ++side)
            agSide(pair.a, side)->twin = agSide(pair.b, side)->twin = nullptr;
        ag_curve* curve = agSide(pair.a, 3)->edge;
        if (c.noCurveOnSide3)
            agSide(pair.a, 3)->edge = nullptr;
        EXPECT_EQ(ag_n_face_null_twin(pair.a, 0), c.count) << c.name;
        EXPECT_EQ(ag_n_face_null_twin(pair.a, 1), c.count > 0 ? 1 : 0) << c.name;
        agSide(pair.a, 3)->edge = curve;
    }
    // A ring of edges that does not close tells nothing.
    ag_face* open = agFaceOver(agUnitPlane());
    ag_tedge* last = agSide(open, 3);
    last->next = nullptr;
    EXPECT_EQ(ag_n_face_null_twin(open, 0), 0);
    last->next = agSide(open, 0);
    ag_delete(&open);
    EXPECT_EQ(ag_n_face_null_twin(nullptr, 0), 0);
}

TEST(agShellOuter, OpenShellsAreNotOuterAndADecidedFlagStays)
{
    ag_shell* empty = ag_bld_sh(nullptr, nullptr, nullptr, 1, nullptr);
    ag_sh_set_outer(empty);
    EXPECT_EQ(empty->outer, 0) << "no faces";
    ag_delete(&empty);

    ag_shell* open = ag_bld_sh(nullptr, nullptr, nullptr, 1, agFaceOver(agUnitPlane()));
    ag_sh_set_outer(open);
    EXPECT_EQ(open->outer, 0) << "free edges";
    ag_delete(&open);

    for (int outer : {1, -1, 2, 0}) {
        ClosedPair pair;
        AGI_ring_insert(pair.b, pair.a, pair.a);
        ag_shell* shell = ag_bld_sh(nullptr, nullptr, nullptr, outer, pair.a);
        ag_sh_set_outer(shell);
        // A decided flag stays.  Undecided, the ray from one face starts on
        // both coincident faces: two crossings, an even count (inward).
        EXPECT_EQ(shell->outer, outer == 0 ? -1 : outer);
        AGI_unlink(pair.b);
        shell->face0 = nullptr;
        pair.a->owner = pair.b->owner = nullptr;
        ag_delete(&shell);
    }
    ag_sh_set_outer(nullptr);
}

} // namespace
