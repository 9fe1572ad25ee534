/*
 * Builds small faces over the unit plane patch and checks how faces and their boundaries are
 * validated, measured, copied, streamed and printed. Polygons become boundary rings, the outer one
 * first and the holes linked after it, under one face that the test deletes. Expected areas come
 * from a shoelace sum or from known polygons, so the library is not measured against itself. Twin
 * links are set by hand: pairs inside one face must survive a copy or a stream, and a pair that
 * leaves the face must be dropped by the copy. The stream tests write a good face to bytes, damage
 * a copy of them and require the reader to refuse it.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agLinks.h"
#include "agTestSeams.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace {

using agFace = agLibraryTest;
using Bytes = std::vector<std::uint8_t>;
using Loop = std::vector<std::array<double, 2>>;

// Counter-clockwise, so its signed area is +1; kHole runs the other way and has -0.25. The sign is
// what the orientation checks and the area tests rely on.
const Loop kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Loop kHole = {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}};  // clockwise

// The same polygon walked backwards: the shape stays and the sign of its area changes.
Loop reversed(Loop loop)
{
    return Loop(loop.rbegin(), loop.rend());
}

// A face on the unit plane patch with the given outer loop and holes.
ag_face* faceOf(const Loop& outer, const std::vector<Loop>& holes = {}, int outerType = 0)
{
    ag_boundary* ob = agLoop(outer, outerType);
    // The tail of the ring. Each hole is linked after it, so the boundaries follow the outer one
    // in the order given and face->ob->next is the first hole.
    ag_boundary* last = ob;
    for (const Loop& hole : holes) {
        ag_boundary* b = agLoop(hole, 1);
        AGI_ring_insert(b, static_cast<ag_boundary*>(nullptr), last);
        last = b;
    }
    return ag_bld_face(nullptr, nullptr, nullptr, agUnitPlane(), 0, 0, ob);
}

// The shoelace sum written for the test.
double shoelace(const Loop& loop)
{
    double s = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const auto& a = loop[i];
        // The modulus pairs the last vertex with the first, which closes the polygon.
        const auto& b = loop[(i + 1) % loop.size()];
        s += a[0] * b[1] - b[0] * a[1];
    }
    return 0.5 * s;
}

// Adds the signed contributions of the single edges; only the sum over a closed ring is an area.
// The loop tests its end after the step, so a ring of one edge is counted once, and it ends only
// if the next links lead back to te0.
double loopArea(ag_boundary* b, int n)
{
    double sum = 0;
    ag_tedge* te = b->te0;
    do {
        double a = 0;
        EXPECT_EQ(ag_get_te_delta_area(te->pedge, &a, n), 0);
        sum += a;
        te = te->next;
    } while (te != b->te0);
    return sum;
}

TEST_F(agFace, AFaceOverItsSurfaceEnclosesTheDomain)
{
    ag_face* face = agFaceOver(agUnitPlane());
    EXPECT_EQ(ag_check(face), 0);
    // The edges are straight, so each choice of n must give the same area; DeltaAreaOfACircle
    // shows where n matters.
    for (int n : {0, 3, 6})
        EXPECT_NEAR(loopArea(face->ob, n), 1.0, 1e-12) << "n " << n;
    ag_delete(&face);
    face = faceOf(kSquare, {kHole});
    EXPECT_EQ(ag_check(face), 0);
    EXPECT_NEAR(loopArea(face->ob, 0), shoelace(kSquare), 1e-12);
    EXPECT_NEAR(loopArea(face->ob->next, 3), shoelace(kHole), 1e-12);
    ag_delete(&face);
}

// The required direction depends on btype: 0 must run counter-clockwise, 1 clockwise, and another
// type is refused whatever its direction.
TEST_F(agFace, BoundaryOrientation)
{
    const struct
    {
        const char* name;
        Loop loop;
        int btype;
        int code;
    } cases[] = {
        {"outer, counter-clockwise", kSquare, 0, 0},
        {"outer, clockwise", reversed(kSquare), 0, 11},
        {"inner, counter-clockwise", kSquare, 1, 12},
        {"inner, clockwise", reversed(kSquare), 1, 0},
        {"btype 2", kSquare, 2, 13},
    };
    for (const auto& c : cases) {
        ag_face* face = faceOf(c.loop, {}, c.btype);
        EXPECT_EQ(ag_check(face->ob), c.code) << c.name;
        // A face holding a bad boundary fails on it before its own tests.
        EXPECT_EQ(ag_check(face), c.code ? 2 : c.btype == 0 ? 0 : 8) << c.name;
        ag_delete(&face);
    }
}

// Two kinds of broken joint. The first moves an edge curve in space and leaves its pedge alone;
// the second replaces a pedge and leaves the edge curve alone.
TEST_F(agFace, BoundaryJoints)
{
    ag_face* face = faceOf(kSquare);
    ag_tedge* second = face->ob->te0->next;
    // With no tolerance of its own, the edge cannot absorb the shift of 1e-5 applied below.
    second->e_tol = 0.0;
    const double up[3] = {0, 0, 1e-5};
    ag_translate(second->edge, up);  // its ends leave the surface too, so the edge itself is bad
    EXPECT_EQ(ag_check(face->ob), 2);
    ag_delete(&face);

    face = faceOf(kSquare);
    ag_tedge* te = face->ob->te0;
    ag_delete(&te->pedge);
    // The new pedge ends at (1, 1e-5) while the next one starts at (1, 0). The pe_tol of 1e-4 is
    // wider than that gap, so the edge itself passes and the open joint is what the check reports.
    const double a[2] = {0, 0}, b[2] = {1, 1e-5};
    te->pedge = ag_crv_line_2pt(a, b, 2);
    te->pe_tol = 1e-4;
    EXPECT_EQ(ag_check(face->ob), 8) << "pedges that do not meet";
    ag_delete(&face);
}

// The unit circle of four rational quarter arcs.
ag_curve* unitCircle()
{
    ag_curve* crv = ag_bld_crv(2);
    const double s = std::sqrt(0.5);
    // Eight points at steps of 45 degrees. Arc q runs from P[2q] through P[2q + 1] to P[2q + 2];
    // for q = 3 the modulus turns index 8 into 0, so the last arc ends exactly where the first
    // began.
    const double P[8][2] = {{1, 0}, {s, s}, {0, 1}, {-s, s}, {-1, 0}, {-s, -s}, {0, -1}, {s, -s}};
    for (int q = 0; q < 4; ++q) {
        int code = 0;
        ag_crv_app_bs(crv, ag_bs_carc_3pt(P[2 * q], P[2 * q + 1], P[(2 * q + 2) % 8], 2, &code));
    }
    return crv;
}

TEST_F(agFace, DeltaAreaOfACircle)
{
    ag_curve* circle = unitCircle();
    ASSERT_EQ(circle->nbs, 4);
    const struct
    {
        int n;
        // None of these is pi, because the sum is taken over a polygon. For n = 0 it is the
        // control polygon, the square of side 2 around the circle, with area 4. For n = 3 it is
        // the inscribed square, 2, and for n = 6 the inscribed octagon, 8 * 0.5 * sin(45 degrees)
        // = 2.828.
        double area;
    } cases[] = {{0, 4.0}, {3, 2.0}, {6, 2.0 * std::sqrt(2.0)}};
    for (const auto& c : cases) {
        double area = 0;
        ASSERT_EQ(ag_get_te_delta_area(circle, &area, c.n), 0);
        EXPECT_NEAR(area, c.area, 1e-12) << "n " << c.n;
    }
    double area = 0;
    EXPECT_EQ(ag_get_te_delta_area(nullptr, &area, 0), -1);
    ag_delete(&circle);
}

TEST_F(agFace, TheDomainIsTheOuterBoundarysBoxWithinTheSurface)
{
    // The loop reaches down to v = -0.5, but the patch starts at v = 0, so the lower v bound is
    // cut to 0 and the other three bounds stay those of the loop. The order of d is low u, low v,
    // high u, high v.
    ag_face* face = faceOf({{0.25, -0.5}, {0.75, -0.5}, {0.75, 0.5}, {0.25, 0.5}});
    double d[4];
    ASSERT_EQ(ag_domain(face, d), 0);
    EXPECT_DOUBLE_EQ(d[0], 0.25);
    EXPECT_DOUBLE_EQ(d[1], 0.0);
    EXPECT_DOUBLE_EQ(d[2], 0.75);
    EXPECT_DOUBLE_EQ(d[3], 0.5);
    double P[3];
    ASSERT_GE(ag_eval2_0(face, P, 0.5, 0.25), 0);
    EXPECT_DOUBLE_EQ(P[0], 0.5);
    EXPECT_DOUBLE_EQ(P[1], 0.25);
    ag_delete(&face);
}

TEST_F(agFace, CopiesPairTwinsWithinTheFaceOnly)
{
    ag_face* face = faceOf(kSquare, {kHole});
    // The pair a and b joins the outer boundary to the hole of the same face, while c and d join
    // two faces. A copy can remap the first pair to its own edges but has no counterpart for d.
    ag_tedge* a = face->ob->te0;
    ag_tedge* b = face->ob->next->te0;
    a->twin = b;
    b->twin = a;
    a->gcon = b->gcon = 1;
    ag_face* other = agFaceOver(agUnitPlane(1));
    ag_tedge* c = face->ob->te0->next;
    ag_tedge* d = agSide(other, 3);
    c->twin = d;
    d->twin = c;
    c->gcon = 1;
    ag_delete(&c->edge);  // d holds the shared curve

    auto* copy = static_cast<ag_face*>(ag_copy(face));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->next, copy);
    EXPECT_EQ(copy->owner, nullptr);
    ag_tedge* ca = copy->ob->te0;
    ag_tedge* cb = copy->ob->next->te0;
    EXPECT_EQ(ca->twin, cb);
    EXPECT_EQ(cb->twin, ca);
    EXPECT_EQ(ca->gcon, 1);
    ag_tedge* cc = ca->next;
    // The link to the other face is dropped and gcon goes back to -1, so the copy never points
    // into a face that may be deleted before it.
    EXPECT_EQ(cc->twin, nullptr);
    EXPECT_EQ(cc->gcon, -1);
    ASSERT_NE(cc->edge, nullptr) << "a private copy of the borrowed curve";
    EXPECT_NE(cc->edge, d->edge);
    EXPECT_EQ(ag_compare(cc->edge, d->edge), 0);
    EXPECT_EQ(c->twin, d) << "the source keeps its links";

    // With 0 as the second argument the borrowed curve is not fetched from the twin, so the edge
    // that had none stays without one.
    ag_face* bare = ag_face_copy(face, 0);
    EXPECT_EQ(bare->ob->te0->next->edge, nullptr);
    ag_delete(&bare);
    ag_delete(&copy);
    ag_delete(&face);
    ag_delete(&other);
}

// Returns the stream form as bytes that the tests can cut or overwrite.
Bytes bytesOf(ag_ob* ob)
{
    agMemoryStream out;
    EXPECT_EQ(ag_write(ob, out.handle()), 0);
    return out.bytes();
}

ag_ob* readBack(const Bytes& bytes)
{
    agMemoryStream in(bytes);
    return ag_read(in.handle());
}

// Overwrites four bytes at the given place, high byte first: 4 becomes 0, 0, 0, 4. The cast to
// unsigned makes -1 four bytes of 255.
void putInt(Bytes& bytes, std::size_t at, int value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(unsigned(value) >> (24 - 8 * i));
}

TEST_F(agFace, TheStreamKeepsTwinsWithinTheFace)
{
    ag_face* face = agFaceOver(agUnitPlane());
    ag_tedge* right = agSide(face, 1);
    ag_tedge* left = agSide(face, 3);
    right->twin = left;
    left->twin = right;
    const Bytes bytes = bytesOf(face);
    // The tail: n, four places, flipnorm, ftype and an empty box.
    const std::size_t table = bytes.size() - 12 - 16;
    Bytes expectedTail(32, 0);
    // The places count from 1 and 0 means no twin. After the count 4 the entries read 0, 4, 0, 2:
    // the second edge names the fourth and the fourth names the second.
    putInt(expectedTail, 0, 4);
    putInt(expectedTail, 8, 4);
    putInt(expectedTail, 16, 2);
    EXPECT_EQ(Bytes(bytes.begin() + table - 4, bytes.end()), expectedTail);

    auto* back = static_cast<ag_face*>(readBack(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(back, face), 0);
    EXPECT_EQ(agSide(back, 1)->twin, agSide(back, 3));
    EXPECT_EQ(agSide(back, 3)->twin, agSide(back, 1));
    EXPECT_EQ(agSide(back, 0)->twin, nullptr);
    EXPECT_EQ(back->ob->owner, back);
    ag_delete(&back);

    const struct
    {
        const char* name;
        int entries[4];
    } bad[] = {
        {"one-sided: A to B, B to C, C to B", {2, 3, 2, 0}},
        {"a twin of itself", {1, 0, 0, 0}},
        {"past the last edge", {0, 5, 0, 0}},
        {"negative", {0, -1, 0, 0}},
    };
    for (const auto& b : bad) {
        Bytes changed = bytes;
        for (int i = 0; i < 4; ++i)
            putInt(changed, table + 4 * i, b.entries[i]);
        // Counting starts anew for each damaged stream, so a block left over by a refused read is
        // charged to the case that caused it.
        agCountingHooks hooks;
        EXPECT_EQ(readBack(changed), nullptr) << b.name;
        EXPECT_EQ(hooks.outstanding(), 0) << b.name;
    }
    Bytes wrongCount = bytes;
    putInt(wrongCount, table - 4, 3);
    EXPECT_EQ(readBack(wrongCount), nullptr) << "a table of another length than the edges";

    // Every proper prefix is tried, from the empty stream to one byte short, so each point where
    // the reader can run out of data must free what was built so far.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 1) {
        agCountingHooks hooks;
        EXPECT_EQ(readBack(Bytes(bytes.begin(), bytes.begin() + cut)), nullptr) << "cut at " << cut;
        EXPECT_EQ(hooks.outstanding(), 0) << "cut at " << cut;
    }
    right->twin = left->twin = nullptr;
    ag_delete(&face);
}

// A stream that holds a class of another kind where a boundary, a trimming
// edge or a surface belongs is refused.
TEST_F(agFace, TheStreamRefusesChildrenOfAnotherClass)
{
    ag_face* face = agFaceOver(agUnitPlane());
    const Bytes good = bytesOf(face);
    auto swapName = [&](const std::string& from, const std::string& to) {
        Bytes b = good;
        // Finds the first occurrence only; later records of the same class keep their name.
        auto at = std::search(b.begin(), b.end(), from.begin(), from.end());
        EXPECT_NE(at, b.end());
        std::copy(to.begin(), to.end(), at);
        return b;
    };
    const struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"a mesh edge in the boundary ring", swapName("AG_TEDGE", "AG_MESHEDGE")},
        {"a spline for the pedge", swapName("AG_CURVE", "AG_SPLINE")},
    };
    for (const auto& c : cases) {
        agCountingHooks hooks;
        EXPECT_EQ(readBack(c.bytes), nullptr) << c.name;
        EXPECT_EQ(hooks.outstanding(), 0) << c.name;
    }
    ag_delete(&face);
}

TEST_F(agFace, ThePrintForms)
{
    const struct
    {
        std::vector<Loop> holes;
        const char* faceLine;
    } cases[] = {{{}, "Face has 1 boundary component.\n"}, {{kHole}, "Face has 2 boundary components.\n"}};
    for (const auto& c : cases) {
        ag_face* face = faceOf(kSquare, c.holes);
        agPrintCapture capture;
        EXPECT_EQ(ag_print(face, 1), 0);
        // Addresses differ from run to run and a null pointer may print as (nil), so both are
        // replaced by P before the comparison.
        const std::string masked = std::regex_replace(capture.text(), std::regex("0x[0-9a-f]+|\\(nil\\)"), "P");
        EXPECT_EQ(masked, std::string("CLASS: AG_FACE\n"
                                      "->owner P  ->prev P  ->next P\n"
                                      "->flipnorm 0\n"
                                      "->ftype 0\n") +
                              c.faceLine);
        ag_delete(&face);
    }
    ag_face* face = faceOf({{0, 0}, {1, 0}, {0, 1}});
    agPrintCapture capture;
    EXPECT_EQ(ag_print(face->ob, 1), 0);
    const std::string masked = std::regex_replace(capture.text(), std::regex("0x[0-9a-f]+|\\(nil\\)"), "P");
    EXPECT_EQ(masked, "CLASS: AG_BOUNDARY\n"
                      "->owner P  ->prev P  ->next P\n"
                      "->btype 0 (outer boundary)\n"
                      "Boundary has 3 boundary tedges.\n");
    ag_delete(&face);
    // A ring of one edge brings out the singular wording and the inner type. The capture is
    // cleared first because it still holds the triangle's text.
    ag_boundary* one = agLoop({{0, 0}}, 1);
    capture.clear();
    ag_get_class_record(AG_BOUNDARY_ID)->print(one, 1);
    EXPECT_NE(capture.text().find("Boundary has 1 boundary tedge.\n"), std::string::npos);
    EXPECT_NE(capture.text().find("->btype 1 (inner boundary)\n"), std::string::npos);
    ag_delete(&one);
}

} // namespace
