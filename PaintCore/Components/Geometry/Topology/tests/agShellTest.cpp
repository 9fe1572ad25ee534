/*
 * Puts a shell of two sewn faces through check, copy, stream, box and compare, first alone and
 * then inside a part and an assembly. sewnShell() builds the shell and hands out its two joined
 * trimming edges; bytesOf() and readBack() carry objects through a memory stream. Copies and
 * objects read back are examined from face0, side 1, to the next face, side 3, so the order of the
 * faces in the ring matters. Whoever holds the shell last frees it: the test itself, or the part
 * it was given to.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agLinks.h"
#include "agTestSeams.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using agShell = agLibraryTest;
using Bytes = std::vector<std::uint8_t>;

// Two unit faces side by side, sewn along x = 1 in a shell: a's side u = umax
// holds the curve, b's side u = umin runs against it.
struct Sewn
{
    // Owns both faces; ta and tb point into them and are dead once the shell is deleted.
    ag_shell* shell;
    ag_tedge* ta;
    ag_tedge* tb;
};

Sewn sewnShell()
{
    ag_face* a = agFaceOver(agUnitPlane(0));
    ag_face* b = agFaceOver(agUnitPlane(1));
    // Placing b right behind a, with a as face0, is what lets the tests find b as face0->next.
    AGI_ring_insert(b, static_cast<ag_face*>(nullptr), a);
    ag_tedge* ta = agSide(a, 1);
    ag_tedge* tb = agSide(b, 3);
    // The shared 3-D curve is held by ta alone. The new pedge runs from v = 1 down to v = 0 at u =
    // 0, against that curve; its range of -1 to 0 goes with revedge = 1.
    ag_delete(&tb->edge);
    ag_delete(&tb->pedge);
    const double P0[2] = {0, 1}, P1[2] = {0, 0};
    tb->pedge = ag_crv_line_t2pt(P0, P1, 2, -1, 0);
    tb->revedge = 1;
    ta->twin = tb;
    tb->twin = ta;
    return {ag_bld_sh(nullptr, nullptr, nullptr, 0, a), ta, tb};
}

TEST_F(agShell, FreeEdgesAgainstOuter)
{
    // A lone face has free edges, which only outer 0 allows. Every other value tried has a code of
    // its own.
    const struct
    {
        const char* name;
        int outer;
        int code;
    } cases[] = {
        {"outer 0", 0, 0}, {"outer 1", 1, 10}, {"outer -1", -1, 11}, {"outer 2", 2, 9}, {"outer -2", -2, 8},
    };
    for (const auto& c : cases) {
        ag_shell* shell = ag_bld_sh(nullptr, nullptr, nullptr, c.outer, agFaceOver(agUnitPlane()));
        EXPECT_EQ(ag_check(shell), c.code) << "one open face, " << c.name;
        ag_delete(&shell);
    }
    Sewn s = sewnShell();
    EXPECT_EQ(ag_check(s.shell), 0) << "two faces with free edges, outer 0";
    // With the reversal gone, both faces claim to run the same way along the shared side, which
    // the check reports as 14.
    s.tb->revedge = 0;
    EXPECT_EQ(ag_check(s.shell), 14);
    agPrintCapture capture;
    ag_get_class_record(AG_SHELL_ID)->check_print(s.shell, 0);
    EXPECT_NE(capture.text().find("The shell's faces have inconsistant normals."), std::string::npos);
    ag_delete(&s.shell);
}

TEST_F(agShell, ACopyIsSewnTheSameWayAndOwnedByNoPart)
{
    Sewn s = sewnShell();
    // Shell and part are linked both ways by hand, so that the copy's null owner differs from the
    // source.
    auto* part = static_cast<ag_part*>(ag_create(AG_PART_ID));
    part->oshell = s.shell;
    s.shell->owner = part;
    ag_shell* copy = ag_sh_copy(s.shell);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->owner, nullptr);
    EXPECT_EQ(ag_compare(copy, s.shell), 0);
    ag_tedge* ca = agSide(copy->face0, 1);
    ag_tedge* cb = agSide(copy->face0->next, 3);
    EXPECT_EQ(ca->twin, cb);
    EXPECT_EQ(cb->twin, ca);
    EXPECT_EQ(cb->edge, nullptr);
    ASSERT_NE(ca->edge, nullptr);
    // The copy has its own curve, not a shared pointer.
    EXPECT_NE(ca->edge, s.ta->edge);
    // This frees the original shell with its part. The copy is checked only afterwards, so any
    // link back into the original would show.
    ag_delete(&part);
    EXPECT_EQ(ag_check(copy), 0);
    ag_delete(&copy);
}

Bytes bytesOf(ag_ob* ob)
{
    agMemoryStream out;
    EXPECT_EQ(ag_write(ob, out.handle()), 0);
    return out.bytes();
}

// The object returned belongs to the caller; null means the bytes were refused.
ag_ob* readBack(const Bytes& bytes)
{
    agMemoryStream in(bytes);
    return ag_read(in.handle());
}

TEST_F(agShell, TheStreamSewsTheFacesAgain)
{
    Sewn s = sewnShell();
    const Bytes bytes = bytesOf(s.shell);
    EXPECT_EQ(s.ta->twin, s.tb) << "the writer leaves the twins as they were";
    // Each face's own body ends in n = 0, flipnorm, ftype and no box.
    const Bytes faceTail(16, 0);
    // The window moves one byte at a time, so a longer run of zeros counts repeatedly: 18 zero
    // bytes give 3 matches. Hence at least 2, not exactly 2.
    int found = 0;
    for (std::size_t i = 0; i + 16 <= bytes.size(); ++i)
        if (Bytes(bytes.begin() + i, bytes.begin() + i + 16) == faceTail)
            ++found;
    EXPECT_GE(found, 2);

    auto* back = static_cast<ag_shell*>(readBack(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(back, s.shell), 0);
    ag_tedge* ba = agSide(back->face0, 1);
    ag_tedge* bb = agSide(back->face0->next, 3);
    EXPECT_EQ(ba->twin, bb);
    EXPECT_EQ(bb->twin, ba);
    EXPECT_EQ(ag_check(back), 0);
    ag_delete(&back);

    // Cuts of 0, 3, 6 and so on bytes all stop short of the full length, so each read must fail.
    // The hooks are made anew each round, so objects built before the cut and not freed show up
    // against that cut.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 3) {
        agCountingHooks hooks;
        EXPECT_EQ(readBack(Bytes(bytes.begin(), bytes.begin() + cut)), nullptr) << "cut at " << cut;
        EXPECT_EQ(hooks.outstanding(), 0) << "cut at " << cut;
    }
    // The writer turns this value down, though the shell can still be deleted as usual.
    s.shell->outer = 2;
    agMemoryStream refused;
    EXPECT_NE(ag_write(s.shell, refused.handle()), 0) << "outer 2";
    ag_delete(&s.shell);
}

TEST_F(agShell, PartsAndAssemblies)
{
    auto* assembly = static_cast<ag_assembly*>(ag_create(AG_ASSEMBLY_ID));
    auto* empty = static_cast<ag_part*>(ag_create(AG_PART_ID));
    // The only part must form a ring of one, since the second is inserted behind it later.
    empty->next = empty->prev = empty;
    empty->owner = assembly;
    assembly->part0 = empty;
    EXPECT_EQ(ag_box(assembly), nullptr) << "no part gives a box";
    EXPECT_EQ(ag_check(empty), 0);

    Sewn s = sewnShell();
    auto* part = static_cast<ag_part*>(ag_create(AG_PART_ID));
    part->oshell = s.shell;
    s.shell->owner = part;
    part->owner = assembly;
    // The shell is now the part's and the part the assembly's, so the one deletion at the end
    // covers everything.
    AGI_ring_insert(part, static_cast<ag_part*>(nullptr), empty);
    ag_mmbox* box = ag_box(assembly);
    ASSERT_NE(box, nullptr);
    // The faces span x from 0 to 1 and from 1 to 2, which unite to 0 to 2. The part without a
    // shell adds nothing.
    const double min[3] = {0, 0, 0}, max[3] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(box->min[i], min[i]);
        EXPECT_DOUBLE_EQ(box->max[i], max[i]);
    }
    EXPECT_EQ(ag_check(assembly), 0);

    const Bytes bytes = bytesOf(assembly);
    auto* back = static_cast<ag_assembly*>(readBack(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(back, assembly), 0);
    // The empty part survives the stream and is counted too.
    EXPECT_EQ(ag_count(back), 2);
    ag_delete(&back);
    auto* copy = static_cast<ag_assembly*>(ag_copy(assembly));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ag_compare(copy, assembly), 0);
    ag_delete(&copy);
    ag_delete(&assembly);
}

} // namespace
