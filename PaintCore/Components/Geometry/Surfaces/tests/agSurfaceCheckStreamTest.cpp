// The surface class's check, compare, print form and stream form: the
// messages, damaged nets and their codes, golden print texts, round trips, and
// streams that the reader must refuse before it builds anything.

#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

// Fills a data block for agMakeSurface: both directions get the same rational flag, and the points
// come from a generator started at the given seed, so a failing case can be run again with the
// same input. Fields not set here, such as formu, keep their defaults unless the caller changes
// them, as the periodic case does.
agSurfaceData seeded(int mu, int mv, std::vector<double> u, std::vector<double> v, int rat, unsigned seed)
{
    agSurfaceData s;
    s.mu = mu;
    s.mv = mv;
    s.u = std::move(u);
    s.v = std::move(v);
    s.ratu = s.ratv = rat;
    std::mt19937 random(seed);
    agFillPoints(s, random);
    return s;
}

TEST(agSurfaceCheck, MessagesWordForWord)
{
    // Entry k is the text for code k, and entry 0 holds the count, 58. Texts 28, 46 and 47 are the
    // same, so the number tells those codes apart and the wording does not.
    const char* const check[] = {
        "0: 58 (number of valid AG_SURFACE ag_check() messages)",
        "1: The AG_OB object class record is corrupt.",
        "2: ->node0 is NULL.",
        "3: ->noden is NULL.",
        "4: ->dim < 1.",
        "5: ->mu < 1.",
        "6: ->mv < 1.",
        "7: ->nu < 1.",
        "8: ->nv < 1.",
        "9: ->ratu < -1 or ->ratu > 1.",
        "10: ->ratv < -1 or ->ratv > 1.",
        "11: ->formu < 0 or ->formu > 2.",
        "12: ->formv < 0 or ->formv > 2.",
        "13: ->stype < 0 or ->stype > 255.",
        "14: ->poleu < 0 or ->poleu > 3.",
        "15: ->polev < 0 or ->polev > 3.",
        "16: Too few u nodes to the left of node0.",
        "17: Too many u nodes to the left of node0.",
        "18: Too few v nodes below node0.",
        "19: Too many v nodes below node0.",
        "20: Nodes below and left of node0 are a cartesian array.",
        "21: ->node0->u is NULL.",
        "22: ->noden->u is NULL.",
        "23: *->noden->u <= *->node0->u.",
        "24: node in bottom row has non-NULL ->vprev.",
        "25: node in bottom row has NULL ->u.",
        "26: node in bottom row has ->v != ->node0->v.",
        "27: Too few nodes in u direction.",
        "28: Too many nodes in u direction.",
        "29: u knot has multiplicity > ->mu.",
        "30: ->u != ->unext->u but (->unext->u - *->u) <= knot tol.",
        "31: ->node0->v is NULL.",
        "32: ->noden->v is NULL.",
        "33: *->noden->v <= *->node0->v.",
        "34: Node on left side has non-NULL ->uprev.",
        "35: Node on left side has NULL ->u.",
        "36: Node on left side has ->u != ->node0->u.",
        "37: Too few nodes in v direction.",
        "38: Too many nodes in v direction.",
        "39: v knot has multiplicity > ->mv.",
        "40: ->v != ->vnext->v but (->vnext->v - *->v) <= knot tol.",
        "41: ->u != ->vprev->u.",
        "42: ->v != ->uprev->v.",
        "43: nd->uprev->vnext != nd->vnext->uprev.",
        "44: nd->uprev->unext != nd.",
        "45: nd->vprev->vnext != nd.",
        "46: Too many nodes in u direction.",
        "47: Too many nodes in u direction.",
        "48: Node on top row has non->NULL ->vnext.",
        "49: NULL control point.",
        "50: Non-singular edge has coincident control points.",
        "51: Internal control points are coincident.",
        "52: ->stype = AG_POWER.. or AG_BEZIER.. but not a Bezier",
        "53: ->stype = AG_C2_CUBIC but surface is not a cubic",
        "54: ->stype = AG_POWER or AG_POWER01 - convert to bi-Bezier",
        "55: surface is not G1",
        "56: non-NULL node->Pw found left of node0 column",
        "57: non-NULL node->Pw found below node0 row",
        "58: srf->node not Null nor equal to any srf node",
    };
    // Same layout as the check table: entry 0 holds the count, 20, and entries 1 to 20 are the
    // texts the class's compare codes index.
    const char* const compare[] = {
        "0: 20 (number of valid AG_SURFACE ag_compare() messages)",
        "1: null snode",
        "2: dim mismatch",
        "3: stype mismatch",
        "4: degree (mu) problem",
        "5: degree (mv) problem",
        "6: number of spans (nu)",
        "7: number of spans (nv)",
        "8: ratu problem",
        "9: ratv problem",
        "10: formu problem",
        "11: formv problem",
        "12: poleu problem",
        "13: polev problem",
        "14: min-max box problem",
        "15: snode mismatch",
        "16: snode u list mismatch",
        "17: snode v list mismatch",
        "18: different control point values",
        "19: different u knot values",
        "20: different v knot values",
    };
    // An empty surface is enough here: ag_message is handed an object, and no net is needed to
    // look up a text.
    ag_ob* srf = ag_create(AG_SURFACE_ID);
    const ag_messages* m = ag_get_class_record(AG_SURFACE_ID)->messages;
    // Entry 0 is compared through the class record alone; from 1 on the text must also come back
    // through ag_message for a surface object.
    for (int k = 0; k <= 58; ++k) {
        EXPECT_EQ(std::string(m->check[k]), check[k]) << k;
        if (k > 0) {
            EXPECT_EQ(std::string(ag_message(srf, k)), check[k]) << k;
        }
    }
    for (int k = 0; k <= 20; ++k)
        EXPECT_EQ(std::string(m->compare[k]), compare[k]) << k;
    // Compare codes share ag_message with check codes by an offset of 500: 518 - 500 = 18, the
    // text for different control point values.
    EXPECT_EQ(std::string(ag_message(srf, 518)), compare[18]);
    ag_delete(&srf);
}

// Node i columns to the right of node0, in node0's row. In AGI_snode_step the second argument
// picks the direction, 0 for u and 1 for v, and the third is the number of steps.
ag_snode* column(ag_surface* srf, int i)
{
    return AGI_snode_step(srf->node0, 0, i);
}

// Each case breaks one thing in a fresh net, expects the matching code from the quiet and the
// printing check, then undoes the damage. The undo matters: the net must be whole again before
// ag_delete takes it apart.
TEST(agSurfaceCheck, DamagedNetsGiveTheirCodes)
{
    struct Case
    {
        const char* name;
        int code;
        // Plain function pointers, so the lambdas in the table can capture nothing and must pass
        // state through statics.
        void (*damage)(ag_surface*);
        void (*repair)(ag_surface*);
    };
    // Hold what damage took out until repair puts it back. One pair serves all the cases because
    // each repair runs before the next damage.
    static void* kept;
    static void* kept2;
    const Case cases[] = {
        {"sound", 0, [](ag_surface*) {}, [](ag_surface*) {}},
        {"a power form, whatever its net", 54,
         [](ag_surface* s) {
             // Two faults at once: the type alone gives 54 and the null node0 alone gives 2.
             // Expecting 54 fixes the order, with the power type reported before the net is looked
             // at.
             s->stype = AG_POWER;
             kept = s->node0;
             s->node0 = nullptr;
         },
         [](ag_surface* s) {
             s->stype = 0;
             s->node0 = static_cast<ag_snode*>(kept);
         }},
        {"no node0", 2,
         [](ag_surface* s) {
             kept = s->node0;
             s->node0 = nullptr;
         },
         [](ag_surface* s) { s->node0 = static_cast<ag_snode*>(kept); }},
        {"a type beyond 255", 13, [](ag_surface* s) { s->stype = 256; }, [](ag_surface* s) { s->stype = 0; }},
        {"node outside the net", 58,
         [](ag_surface* s) {
             kept = s->node;
             // The address of a static is non-null and belongs to no node of the net, so the
             // pointer can be told apart by comparison alone. It must not be followed as a node.
             s->node = reinterpret_cast<ag_snode*>(&kept);
         },
         [](ag_surface* s) { s->node = static_cast<ag_snode*>(kept); }},
        {"a control point left of node0", 56,
         [](ag_surface* s) { s->node0->uprev->vnext->Pw = ag_al_dbl(3); },
         [](ag_surface* s) { ag_dal_dbl(&s->node0->uprev->vnext->Pw, 3); }},
        {"a control point below node0", 57,
         [](ag_surface* s) { s->node0->unext->vprev->Pw = ag_al_dbl(3); },
         [](ag_surface* s) { ag_dal_dbl(&s->node0->unext->vprev->Pw, 3); }},
        {"a missing control point", 49,
         [](ag_surface* s) {
             // The point is taken out of the net but not freed. Repair hangs the same array back,
             // so it still has one owner when the surface is deleted.
             kept = column(s, 2)->vnext->Pw;
             column(s, 2)->vnext->Pw = nullptr;
         },
         [](ag_surface* s) { column(s, 2)->vnext->Pw = static_cast<double*>(kept); }},
        {"a row that loops back", 28,
         [](ag_surface* s) {
             // Eight steps from the first node reach the last of the nine columns. Linking it back
             // to the start makes a row without an end, so the check has to stop by count and not
             // by waiting for a null unext.
             ag_snode* last = AGI_snode_step(AGI_getFirstSurfaceNode(s), 0, 8);
             last->unext = AGI_getFirstSurfaceNode(s);
         },
         [](ag_surface* s) { AGI_snode_step(AGI_getFirstSurfaceNode(s), 0, 8)->unext = nullptr; }},
        {"a column that loops back", 38,
         [](ag_surface* s) { AGI_snode_step(AGI_getFirstSurfaceNode(s), 1, 3)->vnext = AGI_getFirstSurfaceNode(s); },
         [](ag_surface* s) { AGI_snode_step(AGI_getFirstSurfaceNode(s), 1, 3)->vnext = nullptr; }},
        {"a short row", 47,
         [](ag_surface* s) {
             // Two rows up and six columns across, so this row ends after seven of nine nodes. The
             // bottom row stays whole, and the cut shows up as 47, not as the bottom row's code
             // 27.
             ag_snode* n = AGI_snode_step(AGI_snode_step(AGI_getFirstSurfaceNode(s), 1, 2), 0, 6);
             kept = n->unext;
             n->unext = nullptr;
         },
         [](ag_surface* s) {
             AGI_snode_step(AGI_snode_step(AGI_getFirstSurfaceNode(s), 1, 2), 0, 6)->unext =
                 static_cast<ag_snode*>(kept);
         }},
        {"a u knot of its own in one node", 41,
         [](ag_surface* s) {
             // Nodes in one column share a single knot double by pointer. This gives one node
             // above node0's row a double of its own, so its u no longer matches the node below
             // it.
             kept = column(s, 3)->vnext->u;
             kept2 = ag_al_dbl(1);
             *static_cast<double*>(kept2) = 1.0;
             column(s, 3)->vnext->u = static_cast<double*>(kept2);
         },
         [](ag_surface* s) {
             // The private double is freed through a local pointer, then the shared one goes back.
             // Leaving the private one in place would leave the node pointing at freed memory.
             double* own = column(s, 3)->vnext->u;
             ag_dal_dbl(&own, 1);
             column(s, 3)->vnext->u = static_cast<double*>(kept);
         }},
        {"too few nodes left of node0", 16,
         [](ag_surface* s) { s->mu = 4; }, [](ag_surface* s) { s->mu = 3; }},
    };
    // A bicubic by quadratic: u knots 0 0 0 1 2 2.5 3 3 3 (nine columns), v
    // knots 0 0 1 1 (four rows).
    const agSurfaceData data = seeded(3, 2, {0, 0, 0, 1, 2, 2.5, 3, 3, 3}, {0, 0, 1, 1}, 0, 3);
    for (const Case& c : cases) {
        ag_surface* srf = agMakeSurface(data);
        // Moves the node pointer off node0 to another node of the net. The sound case thereby
        // shows that node may rest on a net node other than node0.
        srf->node = srf->node0->unext;
        c.damage(srf);
        EXPECT_EQ(ag_check(srf), c.code) << c.name;
        agPrintCapture printed;
        // The printing check does not return the code: it gives 100 for a fault and 0 for none, so
        // the code has to be recognised by its text in the captured output.
        EXPECT_EQ(ag_check_print_srf(srf, 1), c.code ? 100 : 0) << c.name;
        if (c.code) {
            EXPECT_NE(printed.text().find(ag_message(srf, c.code)), std::string::npos) << c.name;
        }
        c.repair(srf);
        // A clean result after repair shows that the damage was the sole cause of the code, and
        // that neither check left the net altered.
        EXPECT_EQ(ag_check(srf), 0) << c.name << ", repaired";
        ag_delete(&srf);
    }
}

// Covers how the check tells a repeated knot from two knots that are merely close, then the effect
// of the kink option.
TEST(agSurfaceCheck, KnotRunsAndKinks)
{
    struct Case
    {
        const char* name;
        std::vector<double> u;  // equal neighbours share one double
        int code;
    };
    // The check goes by shared doubles first. 1 and 1 + 5e-11 lie in separate doubles with a gap
    // inside the knot tolerance, giving 30; the pair 1, 1 shares one double and passes. Four 1s
    // exceed degree 3, giving 29. From 1.5 to 1 the gap is -0.5, which is also not above the
    // tolerance, so decreasing knots give 30 too.
    const Case cases[] = {
        {"two knots 5e-11 apart in two doubles", {0, 0, 0, 1, 1 + 5e-11, 2, 2, 2}, 30},
        {"a double knot in one double", {0, 0, 0, 1, 1, 2, 2, 2}, 0},
        {"a run longer than the degree", {0, 0, 0, 1, 1, 1, 1, 2, 2, 2}, 29},
        {"knots out of order", {0, 0, 0, 1.5, 1, 2, 2, 2}, 30},
    };
    for (const Case& c : cases) {
        agSurfaceData data = seeded(3, 1, c.u, {0, 1}, 0, 7);
        ag_surface* srf = agMakeSurface(data);
        EXPECT_EQ(ag_check(srf), c.code) << c.name;
        ag_delete(&srf);
    }

    // An edge of coincident points that is not marked collapsed: a kink the
    // option allows; the verbose check reports it all the same.
    agSurfaceData data = seeded(2, 2, {0, 0, 1, 1}, {0, 0, 1, 1}, 0, 2);
    // Copies the three coordinates of the corner point onto its neighbour along the edge, while
    // the pole flags still call the edges nonsingular.
    std::copy(data.point(0, 0), data.point(0, 0) + 3, data.point(1, 0));
    ag_surface* srf = agMakeSurface(data);
    EXPECT_EQ(ag_check(srf), 50);
    // The option outlives this surface, so it is switched off again below. The checks in between
    // are EXPECTs, which do not leave the test early and so cannot skip that.
    ag__allow_kinks();
    EXPECT_EQ(ag_check(srf), 0);
    agPrintCapture printed;
    EXPECT_EQ(ag_check_print_srf(srf, 0), 100);
    ag__dont_allow_kinks();
    EXPECT_EQ(printed.text(), std::string("\t50: Non-singular edge has coincident control points.\n"));
    ag_delete(&srf);
}

// Changes one thing at a time in one of two equal surfaces and puts it back, so each code has a
// single cause.
TEST(agSurfaceCheck, Compare)
{
    const agSurfaceData data = seeded(2, 3, agKnots(2, 2, true), agKnots(3, 1, true), 1, 9);
    ag_surface* a = agMakeSurface(data);
    ag_surface* b = agMakeSurface(data);
    EXPECT_EQ(ag_compare(a, b), 0);
    EXPECT_TRUE(ag_q_box_valid(a->box) && ag_q_box_valid(b->box)) << "both boxes computed and kept";
    b->node0->unext->vnext->Pw[1] += 1e-3;
    // The class's own function returns the bare code, 18; the general ag_compare returns it with
    // 500 added, 518.
    EXPECT_EQ(ag_compare_srf(a, b), 18);
    EXPECT_EQ(ag_compare(a, b), 518);
    // Adding and taking away 1e-3 can leave a difference in the last bit. The 520 expected next
    // shows that such a trace is not what gets reported.
    b->node0->unext->vnext->Pw[1] -= 1e-3;
    *b->noden->v = 1.5;
    // The write above goes through the shared double, so one assignment moves the end knot for
    // every node that points to it.
    EXPECT_EQ(ag_compare(a, b), 520);
    *b->noden->v = 1.0;
    b->polev = 2;
    EXPECT_EQ(ag_compare(a, b), 513);
    ag_delete(&a);
    ag_delete(&b);
}

TEST(agSurfaceStream, ThePrintFormAtEachLevel)
{
    agSurfaceData data;
    data.mu = 2;
    data.mv = 1;
    data.ratu = data.ratv = 1;
    data.u = {0, 0, 1, 1};
    data.v = {0, 2};
    // Four doubles a point, the weight last, with u running fastest: the first three points are
    // the row v index 0, the next three the row v index 1.
    data.points = {0, 0, 0, 1, 1, 0.5, 0, 0.5, 2, 0, 0, 1, 0, 1, 3, 1, 1, 1.5, 3, 0.5, 2, 1, 3, 1};
    ag_surface* srf = agMakeSurface(data);
    const std::string level1 = "CLASS: AG_SURFACE\n"
                               "dimension: 3\n"
                               "u degree 2  u spans 1\n"
                               "v degree 1  v spans 1\n"
                               "->ratu  1  (non-homogeneous rational)\n"
                               "->ratv  1  (non-homogeneous rational)\n"
                               "surface type: 0 (nothing special)\n"
                               "->formu 0  (open)\n"
                               "->formv 0  (open)\n"
                               "->poleu 0  (umin and umax edges nonsingular)\n"
                               "->polev 0  (vmin and vmax edges nonsingular)\n";
    // Each level prints all of the level below and then adds to it, so the expected texts are
    // built up the same way. The box reads NULL because nothing has asked for one yet.
    const std::string level2 = level1 + "bounding box is NULL\n"
                                        "u knot vector (multiplicity) value\n"
                                        "(2) 0   (2) 1\n"
                                        "v knot vector (multiplicity) value\n"
                                        "(1) 0   (1) 2\n";
    // Points print with the top v row first, and each point reads downwards: under (1, 1) stand 1,
    // 1.5, 3 and the weight 0.5.
    const std::string level3 = level2 + "\nControl points\n\n"
                                        "(  0,  1 )  (  1,  1 )  (  2,  1 )  \n"
                                        "         0           1           2  \n"
                                        "         1         1.5           1  \n"
                                        "         3           3           3  \n"
                                        "         1         0.5           1  \n"
                                        "\n"
                                        "(  0,  0 )  (  1,  0 )  (  2,  0 )  \n"
                                        "         0           1           2  \n"
                                        "         0         0.5           0  \n"
                                        "         0           0           0  \n"
                                        "         1         0.5           1  \n"
                                        "\n";
    // The type of the list comes from the first pair, which is why only that one is spelled out.
    for (const auto& [level, text] : {std::pair{1, level1}, {2, level2}, {3, level3}}) {
        agPrintCapture printed;
        EXPECT_EQ(ag_print(srf, level), 0);
        EXPECT_EQ(printed.text(), text) << "level " << level;
    }
    ag_delete(&srf);

    // Five runs to a line; a net that cannot be walked.
    agSurfaceData many = seeded(1, 1, {0, 1, 2, 3, 4, 5}, {0, 1}, 0, 1);
    srf = agMakeSurface(many);
    {
        agPrintCapture printed;
        ag_print_srf(srf, 2);
        // Degree 1 with six single knots gives six runs: 0 to 4 fill a line and 5 goes to the
        // next.
        EXPECT_NE(printed.text().find("(1) 0   (1) 1   (1) 2   (1) 3   (1) 4\n(1) 5\n"), std::string::npos);
    }
    // node0 is saved so that the surface can be put together again before ag_delete; with the
    // pointer null the print has to return -1 instead of walking the net.
    ag_snode* node0 = srf->node0;
    srf->node0 = nullptr;
    {
        agPrintCapture printed;
        EXPECT_EQ(ag_print_srf(srf, 2), -1);
        EXPECT_NE(printed.text().find("This surface data structure contains errors.\n"), std::string::npos);
    }
    srf->node0 = node0;
    ag_delete(&srf);
}

std::vector<std::uint8_t> written(ag_surface* srf)
{
    agMemoryStream out;
    EXPECT_EQ(ag_write(srf, out.handle()), 0);
    return out.bytes();
}

// Round trip: write, read, write again, then compare. The second writing catches fields that
// ag_compare might not look at.
TEST(agSurfaceStream, WrittenSurfacesReadBackEqual)
{
    struct Case
    {
        const char* name;
        agSurfaceData data;
        bool box;
    };
    // Evenly spaced knots that run past the span range at both ends, as a closed form needs, with
    // the form flag set by hand.
    agSurfaceData periodic = seeded(2, 1, {-1, 0, 1, 2, 3, 4}, {0, 1}, 0, 4);
    periodic.formu = 2;
    const Case cases[] = {
        {"polynomial", seeded(3, 2, agKnots(3, 2, false), agKnots(2, 3, true), 0, 1), false},
        {"rational with a box", seeded(2, 2, agKnots(2, 2, true), agKnots(2, 1, true), 1, 2), true},
        {"homogeneous", seeded(3, 1, agKnots(3, 1, true), {0, 1}, -1, 3), false},
        {"periodic", periodic, false},
        {"double knots", seeded(3, 3, {0, 0, 0, 1, 1, 2, 2, 2}, {0, 0, 0, 1, 2, 2, 3, 3, 3}, 0, 5), true},
    };
    for (const Case& c : cases) {
        ag_surface* srf = agMakeSurface(c.data);
        if (c.box)
            ag_box(srf);
        const std::vector<std::uint8_t> bytes = written(srf);
        agMemoryStream in(bytes);
        ag_ob* read = ag_read(in.handle());
        ASSERT_NE(read, nullptr) << c.name;
        // The reader must stop exactly at the end of its object, or whatever follows in the same
        // stream would be misread.
        EXPECT_EQ(in.position(), bytes.size()) << c.name;
        EXPECT_EQ(ag_q_box_valid(static_cast<ag_surface*>(read)->box) == 1, c.box) << c.name;
        // This has to come before ag_compare, which computes boxes and keeps them: a surface
        // written without a box would then no longer give the same bytes.
        EXPECT_EQ(written(static_cast<ag_surface*>(read)), bytes) << c.name << ": written again, the same bytes";
        EXPECT_EQ(ag_check(read), 0) << c.name;
        EXPECT_EQ(ag_compare(srf, read), 0) << c.name;
        ag_delete(&read);
        ag_delete(&srf);
    }
}

// The byte offset of the payload's ints and doubles: after the class name.
constexpr std::size_t kPayload = sizeof("AG_SURFACE");

// Overwrites four bytes with the highest first, the stream's order whatever the machine's own: 256
// becomes 0, 0, 1, 0. The four bytes must already exist, since nothing is resized.
void putInt(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (24 - 8 * i));
}

// Same order for the eight bytes of a double. memcpy takes the bit pattern without converting the
// value, so NaN goes through as it is.
void putDouble(std::vector<std::uint8_t>& bytes, std::size_t at, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    for (int i = 0; i < 8; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(bits >> (56 - 8 * i));
}

// Each case spoils one field of a good stream. The header is 12 ints, 48 bytes; after it each knot
// run is an int multiplicity and a double, 12 bytes. So +48 is the first run's multiplicity, +60
// the second's and +64 the second's value.
TEST(agSurfaceStream, RefusedBeforeTheNetIsBuilt)
{
    // A biquadratic of 20 by 20 spans: its net is far larger than anything a
    // refused read may take.  u runs (2) 0, (1) 1 .. (1) 19, (2) 20 start after
    // the twelve header ints.
    const agSurfaceData data = seeded(2, 2, agKnots(2, 20, true), agKnots(2, 20, true), 0, 6);
    ag_surface* srf = agMakeSurface(data);
    const std::vector<std::uint8_t> good = written(srf);
    ag_delete(&srf);
    struct Case
    {
        const char* name;
        void (*change)(std::vector<std::uint8_t>&);
    };
    const Case cases[] = {
        {"dim 0", [](std::vector<std::uint8_t>& b) { putInt(b, kPayload + 0, 0); }},
        {"dim beyond the ceiling", [](std::vector<std::uint8_t>& b) { putInt(b, kPayload + 0, AG_MAX_DIM + 1); }},
        {"form 3", [](std::vector<std::uint8_t>& b) { putInt(b, kPayload + 4, 3); }},
        {"type 256", [](std::vector<std::uint8_t>& b) { putInt(b, kPayload + 12, 256); }},
        {"type -1", [](std::vector<std::uint8_t>& b) { putInt(b, kPayload + 12, 0xffffffffu); }},
        {"degree 33", [](std::vector<std::uint8_t>& b) { putInt(b, kPayload + 16, 33); }},
        {"spans beyond the ceiling", [](std::vector<std::uint8_t>& b) { putInt(b, kPayload + 24, AG_MAX_COUNT + 1); }},
        {"a net beyond the ceiling",
         [](std::vector<std::uint8_t>& b) {
             // Aimed at the product, not at one count: with degree 2 the net would have 3002 by
             // 3002 points, about nine million.
             putInt(b, kPayload + 24, 3000);
             putInt(b, kPayload + 28, 3000);
         }},
        {"rational flag 2", [](std::vector<std::uint8_t>& b) { putInt(b, kPayload + 32, 2); }},
        {"pole flag 4", [](std::vector<std::uint8_t>& b) { putInt(b, kPayload + 44, 4); }},
        {"a multiplicity above the degree", [](std::vector<std::uint8_t>& b) { putInt(b, kPayload + 48, 3); }},
        {"u runs beyond the columns", [](std::vector<std::uint8_t>& b) { putInt(b, kPayload + 48 + 12, 2); }},
        {"knots decreasing",
         [](std::vector<std::uint8_t>& b) { putDouble(b, kPayload + 48 + 12 + 4, -1.0); }},
        {"a knot too close", [](std::vector<std::uint8_t>& b) { putDouble(b, kPayload + 48 + 12 + 4, 5e-11); }},
        {"a knot not finite",
         [](std::vector<std::uint8_t>& b) { putDouble(b, kPayload + 48 + 12 + 4, std::nan("")); }},
        {"cut in the header", [](std::vector<std::uint8_t>& b) { b.resize(kPayload + 20); }},
        {"cut in the knots", [](std::vector<std::uint8_t>& b) { b.resize(kPayload + 48 + 12 * 10); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, since change edits in place and may shorten the vector.
        std::vector<std::uint8_t> bytes = good;
        c.change(bytes);
        agCountingHooks hooks;
        agMemoryStream in(bytes);
        EXPECT_EQ(ag_read(in.handle()), nullptr) << c.name;
        EXPECT_EQ(hooks.outstanding(), 0) << c.name;
        // The room is far below what a started net would take: 22 by 22 points of three doubles
        // are 11616 bytes for the points alone.
        EXPECT_LE(hooks.bytesTaken(), sizeof(ag_surface) + 1024) << c.name << ": nothing of the net";
    }
    // Cut anywhere: refused, with nothing left behind.
    for (std::size_t length = 0; length < good.size(); length += 97) {
        // Length 0 is included, the empty stream. The stride 97 leaves 1 when divided by the 12
        // bytes of a run, so the cuts drift through the multiplicity and the value and do not keep
        // hitting the same spot.
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + long(length));
        agCountingHooks hooks;
        agMemoryStream in(bytes);
        EXPECT_EQ(ag_read(in.handle()), nullptr) << length;
        EXPECT_EQ(hooks.outstanding(), 0) << length;
    }
}

// Measures how many allocations a good read makes, then repeats the read once for each with that
// one refused. Every such read must return null and give back what it had taken, with the sizes
// matching.
TEST(agSurfaceStream, EveryAllocationRefusedInTurn)
{
    const agSurfaceData data = seeded(3, 2, {0, 0, 0, 1, 1, 2, 2, 2}, agKnots(2, 2, false), 1, 8);
    ag_surface* srf = agMakeSurface(data);
    ag_box(srf);
    const std::vector<std::uint8_t> bytes = written(srf);
    int needed = 0;
    {
        agCountingHooks hooks;
        agMemoryStream in(bytes);
        ag_ob* read = ag_read(in.handle());
        ASSERT_NE(read, nullptr);
        // Taken before ag_delete and inside a block of its own, so these hooks are gone before the
        // next ones are set up.
        needed = hooks.allocations();
        ag_delete(&read);
    }
    for (int n = 1; n <= needed; ++n) {
        agCountingHooks hooks;
        hooks.refuseAllocation(n);
        agMemoryStream in(bytes);
        EXPECT_EQ(ag_read(in.handle()), nullptr) << "allocation " << n;
        EXPECT_EQ(hooks.outstanding(), 0) << "allocation " << n;
        EXPECT_TRUE(hooks.sizesMatched()) << "allocation " << n;
    }
    // The source surface was made before any hooks existed and is freed after the last are gone,
    // so it does not enter their counts.
    ag_delete(&srf);
}

} // namespace
