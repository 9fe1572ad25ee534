// The compact surface's object class through the generic entries: the empty
// object, evaluation by quadrant against the textbook reference, copies and
// boxes, the stream form with its faults, and the queries through a surface.

#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSurfaceReference.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

template <typename T>
struct Owned
{
    explicit Owned(T* o) : ob(o) {}
    ~Owned() { ag_delete(&ob); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* ob;
};

// A compact object holding the surface's compact form (the surface stays the
// caller's).
ag_compact_surface* compactOf(const ag_surface* srf)
{
    auto* ob = static_cast<ag_compact_surface*>(ag_create(AG_COMPACT_SURFACE_ID));
    ob->compact = new qoAG::agCompactSurface(srf);
    return ob;
}

Bytes written(ag_ob* ob)
{
    agMemoryStream out;
    EXPECT_EQ(ag_write(ob, out.handle()), 0);
    return out.bytes();
}

// The stream form of an object of the class: its name, then the payload.
Bytes named(const Bytes& payload)
{
    const char name[] = "AG_COMPACT_SURFACE";
    Bytes out(sizeof name + payload.size());
    std::copy(name, name + sizeof name, out.begin());
    std::copy(payload.begin(), payload.end(), out.begin() + long(sizeof name));
    return out;
}

Bytes bigEndian(int value)
{
    const auto v = std::uint32_t(value);
    return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

// Degrees 2 by 3 on [0, 3] x [0, 2], with a double u knot at 1 where the
// surface kinks, of dim coordinates.
agSurfaceData sample(int rat, int dim = 3)
{
    agSurfaceData s;
    s.mu = 2;
    s.mv = 3;
    s.dim = dim;
    s.ratu = s.ratv = rat;
    s.u = {0, 0, 1, 1, 2, 3, 3};
    s.v = agKnots(3, 2, true);
    std::mt19937 random(unsigned(43 + rat + dim));
    agFillPoints(s, random);
    return s;
}

TEST(agCompactSurfaceClass, TheClassRecord)
{
    const ag_class_record* r = ag_get_class_record(AG_COMPACT_SURFACE_ID);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "AG_COMPACT_SURFACE");
    EXPECT_EQ(r->parent, AG_POB2_ID);
    EXPECT_EQ(r->size, 24);
    EXPECT_EQ(r->messages, nullptr);
    EXPECT_EQ(r->domain_dim, 2);
    EXPECT_EQ(ag_id("AG_COMPACT_SURFACE"), AG_COMPACT_SURFACE_ID);
}

TEST(agCompactSurfaceClass, AnEmptyObject)
{
    Owned<ag_compact_surface> empty(static_cast<ag_compact_surface*>(ag_create(AG_COMPACT_SURFACE_ID)));
    ASSERT_NE(empty.ob, nullptr);
    EXPECT_EQ(empty.ob->compact, nullptr);
    EXPECT_EQ(empty.ob->box, nullptr);

    EXPECT_EQ(written(empty.ob), named(bigEndian(0))) << "the flag 0 alone";
    agMemoryStream in(written(empty.ob));
    Owned<ag_ob> back(ag_read(in.handle()));
    ASSERT_NE(back.ob, nullptr);
    EXPECT_EQ(back.ob->id, AG_COMPACT_SURFACE_ID);
    EXPECT_EQ(static_cast<ag_compact_surface*>(back.ob)->compact, nullptr);

    double range[4] = {kNaN, kNaN, kNaN, kNaN};
    EXPECT_EQ(ag_domain(empty.ob, range), 0);
    for (double x : range)
        EXPECT_EQ(x, 0.0);
    EXPECT_EQ(ag_dim(empty.ob), 0);
    EXPECT_EQ(ag_box(empty.ob), nullptr);
    double min[3], max[3];
    EXPECT_EQ(ag_box_get(empty.ob, min, max), -1);
    EXPECT_EQ(ag_size(empty.ob), 24);
    double P[3] = {kNaN, kNaN, kNaN};
    EXPECT_EQ(ag_eval2_0(empty.ob, P, 0.0, 0.0), -1) << "nothing to evaluate";
    EXPECT_TRUE(std::isnan(P[0]));
    const double Q[3] = {1, 1, 1};
    double uv[2] = {kNaN, kNaN};
    EXPECT_EQ(ag_close_point(empty.ob, Q, uv), 0);
    EXPECT_EQ(ag_point_on(empty.ob, Q, uv, 1e-6), 0);
    EXPECT_EQ(ag_display(empty.ob), 0);
    EXPECT_EQ(ag_check(empty.ob), 0);

    Owned<ag_ob> copy(ag_copy(empty.ob));
    ASSERT_NE(copy.ob, nullptr);
    EXPECT_NE(copy.ob, empty.ob);
    EXPECT_EQ(static_cast<ag_compact_surface*>(copy.ob)->compact, nullptr);
}

// Quadrants 1 to 4 take u and v from above or below as (+u, +v), (-u, +v),
// (-u, -v), (+u, -v); at the corner of the kink and a v knot each gives its
// own side's derivatives (1e-12 of their size).  Other quadrants evaluate
// nothing and succeed; an order above 6 fails with nothing written.
TEST(agCompactSurfaceClass, EvaluatesByQuadrant)
{
    for (int rat : {0, 1}) {
        SCOPED_TRACE(rat ? "rational" : "polynomial");
        const agSurfaceData data = sample(rat);
        Owned<ag_surface> srf(agMakeSurface(data));
        Owned<ag_compact_surface> ob(compactOf(srf.ob));
        double range[4];
        ASSERT_EQ(ag_domain(ob.ob, range), 0);
        EXPECT_EQ(range[0], 0.0);
        EXPECT_EQ(range[1], 0.0);
        EXPECT_EQ(range[2], 3.0);
        EXPECT_EQ(range[3], 2.0);
        EXPECT_EQ(ag_dim(ob.ob), 3);
        const struct
        {
            int quadrant, sideU, sideV;
        } quadrants[] = {{1, 1, 1}, {2, -1, 1}, {3, -1, -1}, {4, 1, -1}};
        for (const auto& q : quadrants) {
            double values[6][3];
            double* out[6] = {values[0], values[1], values[2], values[3], values[4], values[5]};
            ASSERT_EQ(ag_eval2_n(ob.ob, q.quadrant, 2, out, 1.0, 1.0), 0);
            const int order[6][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 1}, {0, 2}};
            for (int k = 0; k < 6; ++k) {
                const auto ref = agSurfaceDerivative(data, order[k][0], order[k][1], 1.0, 1.0, q.sideU, q.sideV);
                const double size = std::max(1.0, agDerivativeScale(data, order[k][0], order[k][1]));
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(out[k][c], ref[std::size_t(c)], 1e-12 * size)
                        << "quadrant " << q.quadrant << " output " << k;
            }
        }
        for (int quadrant : {0, 5, -1}) {
            double P[3] = {kNaN, kNaN, kNaN};
            double* out[1] = {P};
            EXPECT_EQ(ag_eval2_n(ob.ob, quadrant, 0, out, 0.5, 0.5), 0) << "quadrant " << quadrant;
            EXPECT_TRUE(std::isnan(P[0])) << "quadrant " << quadrant << " leaves the output";
        }
        std::vector<std::vector<double>> big(36, std::vector<double>(3, kNaN));
        std::vector<double*> out;
        for (auto& b : big)
            out.push_back(b.data());
        EXPECT_EQ(ag_eval2_n(ob.ob, 1, 7, out.data(), 0.5, 0.5), -1) << "order 7";
        EXPECT_TRUE(std::isnan(big[0][0]));
        EXPECT_EQ(ag_eval2_n(ob.ob, 1, 6, out.data(), 0.5, 0.5), 0) << "order 6";
    }
}

// A copy owns a compact surface of its own and no box until one is asked for;
// the box holds the control points, and follows them after boxdel.
TEST(agCompactSurfaceClass, CopiesAndBoxes)
{
    const agSurfaceData data = sample(1);
    Owned<ag_surface> srf(agMakeSurface(data));
    Owned<ag_compact_surface> ob(compactOf(srf.ob));
    ASSERT_NE(ag_box(ob.ob), nullptr);

    Owned<ag_compact_surface> copy(static_cast<ag_compact_surface*>(ag_copy(ob.ob)));
    ASSERT_NE(copy.ob, nullptr);
    ASSERT_NE(copy.ob->compact, nullptr);
    EXPECT_NE(copy.ob->compact, ob.ob->compact) << "a compact surface of its own";
    EXPECT_EQ(copy.ob->box, nullptr) << "no box until asked";

    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int j = 0; j < data.rows(); ++j)
        for (int i = 0; i < data.columns(); ++i)
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], data.point(i, j)[c]);
                hi[c] = std::max(hi[c], data.point(i, j)[c]);
            }
    const ag_mmbox* box = ag_box(copy.ob);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(copy.ob->box, box);
    double min[3], max[3];
    ASSERT_EQ(ag_box_get(copy.ob, min, max), 0);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(min[c], lo[c]);
        EXPECT_EQ(max[c], hi[c]);
    }

    // Moving the original's first point leaves the copy as it was; after
    // boxdel the original's box holds the moved point.
    ob.ob->compact->points[0] = hi[0] + 5;
    EXPECT_EQ(ag_boxdel(ob.ob), 0);
    ASSERT_EQ(ag_box_get(ob.ob, min, max), 0);
    EXPECT_EQ(max[0], hi[0] + 5);
    ASSERT_EQ(ag_box_get(copy.ob, min, max), 0);
    EXPECT_EQ(max[0], hi[0]);
    double P[3];
    ASSERT_EQ(ag_eval2_0(copy.ob, P, 0.0, 0.0), 0);
    EXPECT_EQ(P[0], data.point(0, 0)[0]);

    // The size: 216, the box, 8 bytes for each of nu + 2mu u knots, nv + 2mv v
    // knots and (nu + mu) (nv + mv) dimh control values: 4 by 2 spans of
    // degrees 2 and 3 with weights give 216 + 8 (8 + 8 + 6 * 5 * 4) = 1304.
    EXPECT_EQ(ag_size(copy.ob), 1304 + ag_box_size(copy.ob->box, 3));
}

// The stream form is the flag 1 and the surface in full; read back it
// evaluates as the original, bit for bit.
TEST(agCompactSurfaceClass, RoundTripsThroughTheStream)
{
    for (int rat : {0, 1, -1}) {
        SCOPED_TRACE(rat == 0 ? "polynomial" : rat == 1 ? "rational" : "homogeneous");
        Owned<ag_surface> srf(agMakeSurface(sample(rat)));
        Owned<ag_compact_surface> ob(compactOf(srf.ob));
        const Bytes bytes = written(ob.ob);
        Owned<ag_surface> full(ob.ob->compact->toAG());
        Bytes expected = bigEndian(1);
        const Bytes surface = written(full.ob);
        expected.insert(expected.end(), surface.begin(), surface.end());
        EXPECT_EQ(bytes, named(expected));

        agMemoryStream in(bytes);
        Owned<ag_ob> back(ag_read(in.handle()));
        ASSERT_NE(back.ob, nullptr);
        EXPECT_EQ(in.position(), bytes.size());
        EXPECT_EQ(ag_dim(back.ob), rat == -1 ? 4 : 3);
        for (double u = 0; u <= 3.0; u += 0.375)
            for (double v = 0; v <= 2.0; v += 0.25) {
                double a[4], b[4];
                ASSERT_EQ(ag_eval2_0(back.ob, a, u, v), 0);
                ASSERT_EQ(ag_eval2_0(ob.ob, b, u, v), 0);
                for (int c = 0; c < ag_dim(back.ob); ++c)
                    EXPECT_EQ(a[c], b[c]) << "(" << u << ", " << v << ")";
            }
    }
}

// A nested object of another class or of a shape the compact form does not
// hold, or a stream cut short anywhere, reads as nothing with nothing left
// behind (the library's memory counted here, the compact surface's by the
// sanitizer build); a failing write fails.
TEST(agCompactSurfaceClass, StreamFaultsFail)
{
    Owned<ag_surface> srf(agMakeSurface(sample(0)));
    Owned<ag_compact_surface> ob(compactOf(srf.ob));
    const Bytes good = written(ob.ob);

    Owned<ag_surface> flat(agMakeSurface(sample(0, 2)));
    Owned<ag_surface> rational4(agMakeSurface(sample(1, 4)));
    Owned<ag_point> point(agMakePoint({1, 2, 3}));
    Owned<ag_ob> list(ag_create(AG_SRFS_LIST_ID));
    Owned<ag_ob> nestedCompact(ag_copy(ob.ob));
    struct Case
    {
        const char* name;
        ag_ob* nested;
    };
    for (const Case& c : {Case{"a surface of two coordinates", flat.ob},
                          Case{"a rational surface of four coordinates", rational4.ob}, Case{"a point", point.ob},
                          Case{"a surface list", list.ob}, Case{"a compact surface", nestedCompact.ob}}) {
        Bytes payload = bigEndian(1);
        const Bytes inner = written(c.nested);
        payload.insert(payload.end(), inner.begin(), inner.end());
        agCountingHooks hooks;
        agMemoryStream in(named(payload));
        EXPECT_EQ(ag_read(in.handle()), nullptr) << c.name;
        EXPECT_EQ(hooks.outstanding(), 0) << c.name;
        // The class's own reader reports it.
        agMemoryStream bare(payload);
        ag_ob* fresh = ag_create(AG_COMPACT_SURFACE_ID);
        EXPECT_EQ(ag_get_class_record(AG_COMPACT_SURFACE_ID)->read(bare.handle(), fresh), -1) << c.name;
        EXPECT_EQ(static_cast<ag_compact_surface*>(fresh)->compact, nullptr) << c.name;
        ag_delete(&fresh);
        EXPECT_EQ(hooks.outstanding(), 0) << c.name;
    }

    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        agCountingHooks hooks;
        agMemoryStream in(Bytes(good.begin(), good.begin() + long(cut)));
        EXPECT_EQ(ag_read(in.handle()), nullptr) << "cut at " << cut;
        EXPECT_EQ(hooks.outstanding(), 0) << "cut at " << cut;
    }

    for (std::size_t limit = 0; limit < good.size(); ++limit) {
        agMemoryStream out;
        out.limitWrites(limit);
        EXPECT_EQ(ag_write(ob.ob, out.handle()), -1) << "writes fail past " << limit;
    }
    agMemoryStream out;
    out.limitWrites(good.size());
    EXPECT_EQ(ag_write(ob.ob, out.handle()), 0);

    // A surface that cannot be made from the compact one fails the write.
    agCountingHooks refusing(true);
    agMemoryStream refused;
    EXPECT_EQ(ag_write(ob.ob, refused.handle()), -1);
    EXPECT_EQ(refusing.outstanding(), 0);
}

// The close point, the point test and the display answer as the surface
// does; compare is not supported and the span queries answer 0.
TEST(agCompactSurfaceClass, QueriesThroughASurface)
{
    Owned<ag_surface> srf(agMakeSurface(sample(1)));
    Owned<ag_compact_surface> ob(compactOf(srf.ob));
    const double P[3] = {0.2, -0.3, 0.1};
    double viaCompact[2] = {kNaN, kNaN}, viaSurface[2] = {kNaN, kNaN};
    EXPECT_EQ(ag_close_point(ob.ob, P, viaCompact), ag_close_point(srf.ob, P, viaSurface));
    double lo[3], hi[3];
    ASSERT_EQ(ag_box_get(ob.ob, lo, hi), 0);
    const double far[3] = {hi[0] + 1, hi[1], hi[2]};
    double uv[2];
    EXPECT_EQ(ag_point_on(ob.ob, far, uv, 1e-6), 0) << "outside the box";
    EXPECT_EQ(ag_point_on(ob.ob, P, uv, 1e-6), ag_point_on(srf.ob, P, uv, 1e-6));
    EXPECT_EQ(ag_display(ob.ob), ag_display_srf(srf.ob));

    Owned<ag_ob> copy(ag_copy(ob.ob));
    EXPECT_EQ(ag_compare(ob.ob, copy.ob), -5);
    EXPECT_EQ(ag_check(ob.ob), 0);
    int nu = -1, nv = -1;
    EXPECT_EQ(ag_span2_count(ob.ob, &nu, &nv), 0);
    EXPECT_EQ(nu, 0);
    EXPECT_EQ(nv, 0);
    double U[8], V[8];
    EXPECT_EQ(ag_span2_vector(ob.ob, U, V), 0);
    const double shift[3] = {1, 0, 0};
    EXPECT_EQ(ag_translate(ob.ob, shift), 0);
    double after[3];
    ASSERT_EQ(ag_eval2_0(ob.ob, after, 0.0, 0.0), 0);
    double before[3];
    ASSERT_EQ(ag_eval2_0(srf.ob, before, 0.0, 0.0), 0);
    EXPECT_EQ(after[0], before[0]) << "the points do not move";

    // The queries fail when the temporary surface cannot be made, even a point
    // test that the surface would answer from its box.
    agCountingHooks refusing(true);
    EXPECT_EQ(ag_close_point(ob.ob, P, uv), -1);
    EXPECT_EQ(ag_point_on(ob.ob, far, uv, 1e-6), -1);
    EXPECT_EQ(ag_display(ob.ob), -1);
}

} // namespace
