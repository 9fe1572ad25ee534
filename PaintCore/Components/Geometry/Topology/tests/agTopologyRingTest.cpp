#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agLibraryState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using agTopologyRing = agLibraryTest;

// A holder with a ring of three elements, made with the record builders where
// the class has one: the holder's first-element field, and a way to set an
// element's next link (to another element, or null for -1).
struct Ring
{
    ag_ob* holder;
    ag_ob* elements[3];
    std::function<ag_ob*()> first;
    std::function<void(int, int)> link;
};

template <typename Holder, typename T>
Ring ring(Holder* holder, T* const (&e)[3], T** first)
{
    return {holder,
            {e[0], e[1], e[2]},
            [first] { return *first; },
            [e0 = e[0], e1 = e[1], e2 = e[2]](int i, int j) {
                T* const all[3] = {e0, e1, e2};
                all[i]->next = j < 0 ? nullptr : all[j];
            }};
}

Ring boundaryOfEdges()
{
    ag_tedge* a = ag_bld_te(nullptr, nullptr, nullptr, nullptr, 0, -1, 0, 0, 0, nullptr, nullptr);
    ag_tedge* b = ag_bld_te(nullptr, a, nullptr, nullptr, 0, -1, 0, 0, 0, nullptr, nullptr);
    ag_tedge* c = ag_bld_te(nullptr, b, nullptr, nullptr, 0, -1, 0, 0, 0, nullptr, nullptr);
    ag_boundary* boundary = ag_bld_bnd(nullptr, nullptr, nullptr, 0, a);
    ag_tedge* const e[3] = {a, b, c};
    return ring(boundary, e, &boundary->te0);
}

Ring faceOfBoundaries()
{
    ag_boundary* a = ag_bld_bnd(nullptr, nullptr, nullptr, 0, nullptr);
    ag_boundary* b = ag_bld_bnd(nullptr, a, nullptr, 1, nullptr);
    ag_boundary* c = ag_bld_bnd(nullptr, b, nullptr, 1, nullptr);
    ag_face* face = ag_bld_face(nullptr, nullptr, nullptr, nullptr, 0, 0, a);
    ag_boundary* const e[3] = {a, b, c};
    return ring(face, e, &face->ob);
}

Ring shellOfFaces()
{
    ag_face* a = ag_bld_face(nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr);
    ag_face* b = ag_bld_face(nullptr, a, nullptr, nullptr, 0, 0, nullptr);
    ag_face* c = ag_bld_face(nullptr, b, nullptr, nullptr, 0, 0, nullptr);
    ag_shell* shell = ag_bld_sh(nullptr, nullptr, nullptr, 0, a);
    ag_face* const e[3] = {a, b, c};
    return ring(shell, e, &shell->face0);
}

Ring partOfShells()
{
    ag_shell* a = ag_bld_sh(nullptr, nullptr, nullptr, 0, nullptr);
    ag_shell* b = ag_bld_sh(nullptr, a, nullptr, 0, nullptr);
    ag_shell* c = ag_bld_sh(nullptr, b, nullptr, 0, nullptr);
    auto* part = static_cast<ag_part*>(ag_create(AG_PART_ID));
    part->oshell = a;
    for (ag_shell* s : {a, b, c})
        s->owner = part;
    ag_shell* const e[3] = {a, b, c};
    return ring(part, e, &part->oshell);
}

// Parts have no builder: linked here as the builders link.
Ring assemblyOfParts()
{
    auto* assembly = static_cast<ag_assembly*>(ag_create(AG_ASSEMBLY_ID));
    ag_part* e[3];
    for (ag_part*& p : e) {
        p = static_cast<ag_part*>(ag_create(AG_PART_ID));
        p->owner = assembly;
    }
    for (int i = 0; i < 3; ++i) {
        e[i]->next = e[(i + 1) % 3];
        e[i]->prev = e[(i + 2) % 3];
    }
    assembly->part0 = e[0];
    ag_part* const parts[3] = {e[0], e[1], e[2]};
    return ring(assembly, parts, &assembly->part0);
}

struct Holder
{
    const char* name;
    Ring (*make)();
};
const Holder kHolders[] = {
    {"boundary", boundaryOfEdges}, {"face", faceOfBoundaries}, {"shell", shellOfFaces},
    {"part", partOfShells},        {"assembly", assemblyOfParts},
};

// Index walks either way round and wraps; count stops at a null link.
TEST_F(agTopologyRing, IndexAndCount)
{
    for (const Holder& h : kHolders) {
        SCOPED_TRACE(h.name);
        Ring r = h.make();
        EXPECT_EQ(ag_count(r.holder), 3);
        const struct
        {
            int index;
            int element;
        } steps[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 2}, {-2, 1}, {-3, 0}, {7, 1}};
        for (const auto& step : steps)
            EXPECT_EQ(ag_index(r.holder, step.index), r.elements[step.element]) << "index " << step.index;
        for (ag_ob* element : r.elements)
            EXPECT_EQ(ag_owner(element), r.holder);

        r.link(2, -1);
        EXPECT_EQ(ag_count(r.holder), 3);
        EXPECT_EQ(ag_index(r.holder, 3), nullptr);
        r.link(1, -1);
        EXPECT_EQ(ag_count(r.holder), 2);
        EXPECT_EQ(ag_index(r.holder, -1), r.elements[2]) << "the prev links still hold";
        r.link(1, 2);
        r.link(2, 0);
        ag_delete(&r.holder);
    }
}

// Deleting the first element moves the holder's field to the next one, and
// deleting the only one nulls it; the others stay linked to each other.
TEST_F(agTopologyRing, DeletingElementsMovesTheFirstElementField)
{
    for (const Holder& h : kHolders) {
        if (std::string(h.name) == "boundary")
            continue;  // trimming edges: the next case
        SCOPED_TRACE(h.name);
        Ring r = h.make();
        agCountingHooks hooks;
        ag_ob* first = r.elements[0];
        ag_delete(&first);
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(r.first(), r.elements[1]);
        EXPECT_EQ(ag_count(r.holder), 2);
        EXPECT_EQ(ag_next(r.elements[2]), r.elements[1]);
        EXPECT_EQ(ag_prev(r.elements[1]), r.elements[2]);
        ag_ob* second = r.elements[1];
        ag_delete(&second);
        EXPECT_EQ(r.first(), r.elements[2]);
        ag_ob* third = r.elements[2];
        ag_delete(&third);
        EXPECT_EQ(r.first(), nullptr);
        EXPECT_EQ(ag_count(r.holder), 0);
        EXPECT_EQ(ag_index(r.holder, 0), nullptr);
        EXPECT_EQ(hooks.allocations(), 0);
        EXPECT_EQ(hooks.frees(), 3) << "each element's record, nothing else";
        ag_delete(&r.holder);
    }
}

// A trimming edge leaves its ring closed behind it, and its boundary keeps its
// first trimming edge while another one goes.
TEST_F(agTopologyRing, ATrimmingEdgeClosesTheRingBehindIt)
{
    Ring r = boundaryOfEdges();
    auto* boundary = static_cast<ag_boundary*>(r.holder);
    ag_tedge* a = boundary->te0;
    ag_tedge* c = a->prev;
    ag_tedge* b = a->next;
    ag_delete(&b);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->prev, a);
    EXPECT_EQ(a->prev, c);
    EXPECT_EQ(boundary->te0, a);
    EXPECT_EQ(ag_count(boundary), 2);
    agCountingHooks hooks;
    ag_delete(&r.holder);
    EXPECT_EQ(hooks.frees(), 3);
}

// boxdel marks a kept box invalid and builds none where there is none.
TEST_F(agTopologyRing, BoxdelWithoutABoxBuildsNothing)
{
    for (const Holder& h : kHolders) {
        SCOPED_TRACE(h.name);
        Ring r = h.make();
        agCountingHooks hooks;
        EXPECT_EQ(ag_boxdel(r.holder), std::string(h.name) == "part" ? -1 : 0) << "a part keeps no box";
        EXPECT_EQ(hooks.allocations(), 0);
        ag_delete(&r.holder);
    }
}

ag_curve* planeLine(double u0, double v0, double u1, double v1)
{
    const double P0[] = {u0, v0}, P1[] = {u1, v1};
    return ag_crv_line_t2pt(P0, P1, 2, 0, 1);
}

// A boundary's box is the union of its parameter-space curves' boxes; a valid
// kept box is answered as it is, and recomputed after boxdel.
TEST_F(agTopologyRing, BoundaryBoxInTheParameterPlane)
{
    ag_tedge* a = ag_bld_te(nullptr, nullptr, nullptr, nullptr, 0, -1, 0, 0, 0, planeLine(0, 0, 1, 0), nullptr);
    ag_tedge* b = ag_bld_te(nullptr, a, nullptr, nullptr, 0, -1, 0, 0, 0, planeLine(1, 0, 1, 2), nullptr);
    ag_bld_te(nullptr, b, nullptr, nullptr, 0, -1, 0, 0, 0, planeLine(1, 2, 0, 0), nullptr);
    ag_boundary* boundary = ag_bld_bnd(nullptr, nullptr, nullptr, 0, a);
    double min[2], max[2];
    ASSERT_EQ(ag_box_get(boundary, min, max), 0);
    EXPECT_EQ(min[0], 0.0);
    EXPECT_EQ(min[1], 0.0);
    EXPECT_EQ(max[0], 1.0);
    EXPECT_EQ(max[1], 2.0);

    const double lo[] = {-5, -5}, hi[] = {5, 5};
    ASSERT_EQ(ag_box_set(boundary, lo, hi), 0);
    ag_box_get(boundary, min, max);
    EXPECT_EQ(min[0], -5.0) << "a valid kept box is not recomputed";
    EXPECT_EQ(ag_boxdel(boundary), 0);
    ag_box_get(boundary, min, max);
    EXPECT_EQ(max[1], 2.0) << "recomputed after boxdel";
    const int edges = ag_size(a) + ag_size(a->next) + ag_size(a->prev);
    EXPECT_EQ(ag_size(boundary), int(sizeof(ag_boundary)) + edges + ag_box_size(boundary->box, 2));
    ag_delete(&boundary);
}

// The assembly's box joins the boxes of its parts' outer shells; it moves with
// a translation and is marked invalid by a mirror.
TEST_F(agTopologyRing, AssemblyBox)
{
    Ring r = assemblyOfParts();
    const double lo[3][3] = {{0, 0, 0}, {-1, 2, 0}, {3, 3, 3}};
    const double hi[3][3] = {{1, 1, 1}, {0, 5, 0}, {4, 4, 8}};
    for (int i = 0; i < 3; ++i) {
        auto* part = static_cast<ag_part*>(r.elements[i]);
        part->oshell = ag_bld_sh(nullptr, nullptr, part, 0, nullptr);
        ag_box_set(part->oshell, lo[i], hi[i]);
    }
    double min[3], max[3];
    ASSERT_EQ(ag_box_get(r.holder, min, max), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(min[k], std::min({lo[0][k], lo[1][k], lo[2][k]})) << k;
        EXPECT_EQ(max[k], std::max({hi[0][k], hi[1][k], hi[2][k]})) << k;
    }
    EXPECT_EQ(ag_box(r.elements[0]), nullptr) << "a part keeps no box";
    ASSERT_EQ(ag_box_get(r.elements[1], min, max), 0) << "but answers its shells'";
    EXPECT_EQ(max[1], 5.0);

    // Shells without faces have no dimension and do not move; the kept box does.
    const double move[] = {10, 0, 0};
    EXPECT_EQ(ag_translate(r.holder, move), -1);
    ASSERT_EQ(ag_box_get(r.holder, min, max), 0);
    EXPECT_EQ(min[0], 9.0);
    const double P[] = {0, 0, 0}, N[] = {1, 0, 0};
    ag_mirror(r.holder, P, N);
    EXPECT_EQ(ag_q_box_valid(static_cast<ag_assembly*>(r.holder)->box), 0) << "marked invalid";
    ag_delete(&r.holder);
}

ag_curve* spaceLine(double x)
{
    const double P0[] = {x, 0, 0}, P1[] = {x + 1, 0, 0};
    return ag_crv_line_t2pt(P0, P1, 3, 0, 1);
}

// Deleting an assembly frees everything beneath it: parts, shells, faces,
// boundaries, trimming edges and their curves.  A trimming edge hands its 3-D
// curve to a twin that has none.
TEST_F(agTopologyRing, DeletingTheTopFreesEverything)
{
    agCountingHooks hooks;
    ag_tedge* a = ag_bld_te(nullptr, nullptr, nullptr, spaceLine(0), 0, -1, 0, 0, 0, planeLine(0, 0, 1, 0), nullptr);
    ag_tedge* twin =
        ag_bld_te(nullptr, nullptr, nullptr, nullptr, 1, -1, 0, 0, 0, planeLine(0, 1, 1, 1), a);
    ag_tedge* third =
        ag_bld_te(nullptr, twin, nullptr, spaceLine(5), 0, -1, 0, 0, 0, planeLine(1, 1, 0, 1), nullptr);
    ag_boundary* boundary = ag_bld_bnd(nullptr, nullptr, nullptr, 0, a);
    ag_boundary* other = ag_bld_bnd(nullptr, nullptr, nullptr, 0, twin);
    ag_face* face = ag_bld_face(nullptr, nullptr, nullptr, nullptr, 0, 0, boundary);
    ag_face* second = ag_bld_face(nullptr, face, nullptr, nullptr, 0, 0, other);
    ag_shell* shell = ag_bld_sh(nullptr, nullptr, nullptr, 0, face);
    auto* part = static_cast<ag_part*>(ag_create(AG_PART_ID));
    part->next = part->prev = part;
    part->oshell = shell;
    shell->owner = part;
    auto* assembly = static_cast<ag_assembly*>(ag_create(AG_ASSEMBLY_ID));
    assembly->part0 = part;
    part->owner = assembly;

    EXPECT_EQ(ag_edge_of_te(twin), a->edge);
    EXPECT_EQ(ag_face_of_te(twin), second);
    EXPECT_EQ(ag_pedge_of_te(third), third->pedge);
    EXPECT_EQ(ag_index(twin, 0), nullptr) << "the shared curve is the twin's";
    EXPECT_EQ(ag_dim(twin), 3) << "through the twin's curve";
    EXPECT_EQ(ag_size(twin), int(sizeof(ag_tedge)) + ag_size(twin->pedge));
    EXPECT_EQ(ag_size(part), int(sizeof(ag_part)) + ag_size(shell));

    // The curve-owning edge goes: its twin takes the curve.
    ag_curve* shared = a->edge;
    ag_tedge* owning = a;
    ag_delete(&owning);
    boundary->te0 = nullptr;
    EXPECT_EQ(twin->edge, shared);
    EXPECT_EQ(twin->twin, nullptr);
    EXPECT_EQ(twin->gcon, -1);

    ag_ob* top = assembly;
    ag_delete(&top);
    EXPECT_EQ(top, nullptr);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

// A new trimming edge has gcon -1 and no links; index selects its curves and
// twin, and a trimming edge keeps no box of its own.
TEST_F(agTopologyRing, TrimmingEdgeFields)
{
    auto* te = static_cast<ag_tedge*>(ag_create(AG_TEDGE_ID));
    ASSERT_NE(te, nullptr);
    EXPECT_EQ(te->gcon, -1);
    EXPECT_EQ(te->next, nullptr);
    EXPECT_EQ(te->prev, nullptr);
    EXPECT_EQ(ag_count(te), 2);
    te->twin = te;
    EXPECT_EQ(ag_index(te, 2), te);
    EXPECT_EQ(ag_index(te, 0), nullptr);
    EXPECT_EQ(ag_index(te, 3), nullptr);
    te->twin = nullptr;
    EXPECT_EQ(ag_dim(te), -1) << "no curve and no face";
    EXPECT_EQ(ag_boxdel(te), -1);
    EXPECT_EQ(ag_check(te), 2) << "outside any ring";
    ag_delete(&te);
}

} // namespace
