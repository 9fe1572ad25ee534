#include "agCountingHooks.h"
#include "agEditSupport.h"
#include "agGeometry.h"
#include "agSplineReference.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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

// A compact object holding the spline's compact form (the spline stays the
// caller's).
ag_compact_spline* compactOf(const ag_spline* bs)
{
    auto* ob = static_cast<ag_compact_spline*>(ag_create(AG_COMPACT_SPLINE_ID));
    ob->compact = new qoAG::agCompactSpline(bs);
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
    const char name[] = "AG_COMPACT_SPLINE";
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

// Degree 3, spans over knots 0 .. 1 with a double knot at 0.5 (so a kink may
// sit there), dimension 2.
agSplineData sample(bool rational)
{
    return agClampedData(3, {0.25, 0.5, 0.5, 0.75}, 2, rational, 35);
}

TEST(agCompactSplineClass, TheClassRecord)
{
    const ag_class_record* r = ag_get_class_record(AG_COMPACT_SPLINE_ID);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "AG_COMPACT_SPLINE");
    EXPECT_EQ(r->parent, AG_POB1_ID);
    EXPECT_EQ(r->size, 24);
    EXPECT_EQ(r->messages, nullptr);
    EXPECT_EQ(r->domain_dim, 1);
    EXPECT_EQ(ag_id("AG_COMPACT_SPLINE"), AG_COMPACT_SPLINE_ID);
}

TEST(agCompactSplineClass, AnEmptyObject)
{
    Owned<ag_compact_spline> empty(static_cast<ag_compact_spline*>(ag_create(AG_COMPACT_SPLINE_ID)));
    ASSERT_NE(empty.ob, nullptr);
    EXPECT_EQ(empty.ob->compact, nullptr);
    EXPECT_EQ(empty.ob->box, nullptr);

    EXPECT_EQ(written(empty.ob), named(bigEndian(0))) << "the flag 0 alone";
    agMemoryStream in(written(empty.ob));
    Owned<ag_ob> back(ag_read(in.handle()));
    ASSERT_NE(back.ob, nullptr);
    EXPECT_EQ(back.ob->id, AG_COMPACT_SPLINE_ID);
    EXPECT_EQ(static_cast<ag_compact_spline*>(back.ob)->compact, nullptr);

    double range[2] = {kNaN, kNaN};
    EXPECT_EQ(ag_domain(empty.ob, range), 0);
    EXPECT_EQ(range[0], 0.0);
    EXPECT_EQ(range[1], 0.0);
    EXPECT_EQ(ag_dim(empty.ob), 0);
    EXPECT_EQ(ag_box(empty.ob), nullptr);
    double min[2], max[2];
    EXPECT_EQ(ag_box_get(empty.ob, min, max), -1);
    EXPECT_EQ(ag_size(empty.ob), 24);
    double P[2] = {kNaN, kNaN};
    EXPECT_EQ(ag_eval1_0(empty.ob, P, 0.0), -1) << "nothing to evaluate";
    EXPECT_TRUE(std::isnan(P[0]));
    const double Q[2] = {1, 1};
    double t = kNaN;
    EXPECT_EQ(ag_close_point(empty.ob, Q, &t), 0);
    EXPECT_EQ(ag_point_on(empty.ob, Q, &t, 1e-6), 0);
    EXPECT_EQ(ag_display(empty.ob), 0);
    EXPECT_EQ(ag_check(empty.ob), 0);

    Owned<ag_ob> copy(ag_copy(empty.ob));
    ASSERT_NE(copy.ob, nullptr);
    EXPECT_NE(copy.ob, empty.ob);
    EXPECT_EQ(static_cast<ag_compact_spline*>(copy.ob)->compact, nullptr);
}

// The compact form evaluates as the textbook spline (1e-12 relative) through
// the generic entries, from either side of the double knot.
TEST(agCompactSplineClass, EvaluatesThroughTheGenericEntries)
{
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational ? "rational" : "polynomial");
        const agSplineData data = sample(rational);
        Owned<ag_spline> bs(agMakeSpline(data));
        Owned<ag_compact_spline> ob(compactOf(bs.ob));
        double range[2];
        ASSERT_EQ(ag_domain(ob.ob, range), 0);
        EXPECT_EQ(range[0], 0.0);
        EXPECT_EQ(range[1], 1.0);
        EXPECT_EQ(ag_dim(ob.ob), 2);
        for (double t : {0.0, 0.1, 0.5, 0.6, 1.0}) {
            for (int side : {1, -1}) {
                double P[2], D1[2], D2[2];
                double* out[3] = {P, D1, D2};
                ASSERT_EQ(ag_eval1_n(ob.ob, side, 2, out, t), 0);
                // The reference takes the span beginning at t; from below, the
                // span ending there is reached just under t's knot.
                const double at = side < 0 && t > 0 ? std::nextafter(t, 0.0) : t;
                const auto ref = agReferenceEval(data, at, 2);
                for (int k = 0; k < 3; ++k)
                    for (int c = 0; c < 2; ++c)
                        EXPECT_NEAR(out[k][c], ref[std::size_t(k)][std::size_t(c)],
                                    1e-12 * std::max(1.0, std::fabs(ref[std::size_t(k)][std::size_t(c)])))
                            << "t " << t << " side " << side << " order " << k;
            }
        }
    }
}

// A copy owns a compact spline of its own and no box until one is asked for;
// the box holds the control points, and follows them after boxdel.
TEST(agCompactSplineClass, CopiesAndBoxes)
{
    const agSplineData data = sample(true);
    Owned<ag_spline> bs(agMakeSpline(data));
    Owned<ag_compact_spline> ob(compactOf(bs.ob));
    ASSERT_NE(ag_box(ob.ob), nullptr);

    Owned<ag_compact_spline> copy(static_cast<ag_compact_spline*>(ag_copy(ob.ob)));
    ASSERT_NE(copy.ob, nullptr);
    ASSERT_NE(copy.ob->compact, nullptr);
    EXPECT_NE(copy.ob->compact, ob.ob->compact) << "a compact spline of its own";
    EXPECT_EQ(copy.ob->box, nullptr) << "no box until asked";

    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (std::size_t i = 0; i < data.points.size(); i += 3)
        for (std::size_t c = 0; c < 2; ++c) {
            lo[c] = std::min(lo[c], data.points[i + c]);
            hi[c] = std::max(hi[c], data.points[i + c]);
        }
    const ag_mmbox* box = ag_box(copy.ob);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(copy.ob->box, box);
    double min[2], max[2];
    ASSERT_EQ(ag_box_get(copy.ob, min, max), 0);
    for (int c = 0; c < 2; ++c) {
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
    double P[2];
    ASSERT_EQ(ag_eval1_0(copy.ob, P, 0.0), 0);
    EXPECT_EQ(P[0], data.points[0]);

    // The size: 120, the box, 8 bytes for each of n + 2m knots and
    // (n + m) * dimh control values: 5 spans and degree 3 with weights give
    // 120 + 88 + 192 = 400.
    EXPECT_EQ(ag_size(copy.ob), 400 + ag_box_size(copy.ob->box, 2));
}

// The stream form is the flag 1 and the spline in full; read back it
// evaluates as the original, bit for bit.
TEST(agCompactSplineClass, RoundTripsThroughTheStream)
{
    for (bool rational : {false, true}) {
        SCOPED_TRACE(rational ? "rational" : "polynomial");
        Owned<ag_spline> bs(agMakeSpline(sample(rational)));
        Owned<ag_compact_spline> ob(compactOf(bs.ob));
        const Bytes bytes = written(ob.ob);
        Owned<ag_spline> full(ob.ob->compact->toAG());
        Bytes expected = bigEndian(1);
        const Bytes spline = written(full.ob);
        expected.insert(expected.end(), spline.begin(), spline.end());
        EXPECT_EQ(bytes, named(expected));

        agMemoryStream in(bytes);
        Owned<ag_ob> back(ag_read(in.handle()));
        ASSERT_NE(back.ob, nullptr);
        EXPECT_EQ(in.position(), bytes.size());
        for (double t = 0; t <= 1.0; t += 0.0625) {
            double a[2], b[2];
            ASSERT_EQ(ag_eval1_0(back.ob, a, t), 0);
            ASSERT_EQ(ag_eval1_0(ob.ob, b, t), 0);
            EXPECT_EQ(a[0], b[0]);
            EXPECT_EQ(a[1], b[1]);
        }
    }
}

// A nested object of another class, or a stream cut short anywhere, reads as
// nothing with nothing left behind (the library's memory counted here, the
// compact spline's by the sanitizer build); a failing write fails.
TEST(agCompactSplineClass, StreamFaultsFail)
{
    Owned<ag_spline> bs(agMakeSpline(sample(false)));
    Owned<ag_compact_spline> ob(compactOf(bs.ob));
    const Bytes good = written(ob.ob);

    Owned<ag_curve> crv(ag_crv_bs(static_cast<ag_spline*>(ag_copy(bs.ob))));
    Owned<ag_point> point(agMakePoint({1, 2}));
    Owned<ag_ob> nestedCompact(ag_copy(ob.ob));
    struct Case
    {
        const char* name;
        ag_ob* nested;
    };
    for (const Case& c :
         {Case{"a curve", crv.ob}, Case{"a point", point.ob}, Case{"a compact spline", nestedCompact.ob}}) {
        Bytes payload = bigEndian(1);
        const Bytes inner = written(c.nested);
        payload.insert(payload.end(), inner.begin(), inner.end());
        agCountingHooks hooks;
        agMemoryStream in(named(payload));
        EXPECT_EQ(ag_read(in.handle()), nullptr) << c.name;
        EXPECT_EQ(hooks.outstanding(), 0) << c.name;
        // The class's own reader reports it.
        agMemoryStream bare(payload);
        ag_ob* fresh = ag_create(AG_COMPACT_SPLINE_ID);
        EXPECT_EQ(ag_get_class_record(AG_COMPACT_SPLINE_ID)->read(bare.handle(), fresh), -1) << c.name;
        EXPECT_EQ(static_cast<ag_compact_spline*>(fresh)->compact, nullptr) << c.name;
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
}

// The close point, the point test and the display answer as the spline does;
// compare is not supported.
TEST(agCompactSplineClass, QueriesThroughASpline)
{
    Owned<ag_spline> bs(agMakeSpline(sample(true)));
    Owned<ag_compact_spline> ob(compactOf(bs.ob));
    const double P[2] = {0.4, -0.7};
    double viaCompact = kNaN, viaSpline = kNaN;
    EXPECT_EQ(ag_close_point(ob.ob, P, &viaCompact), ag_close_point(bs.ob, P, &viaSpline));
    EXPECT_NEAR(viaCompact, viaSpline, 1e-12);

    // The segment from (1, 2) to (3, 6) over [0, 1] holds (1.6, 3.2) at 0.3.
    const double ends[] = {1, 2, 3, 6};
    int error = 0;
    Owned<ag_spline> segment(ag_bs_array(1, 1, nullptr, 0, ends, 2, 0, &error));
    Owned<ag_compact_spline> segmentOb(compactOf(segment.ob));
    const double X[2] = {1.6, 3.2}, off[2] = {1.6, 3.3};
    double on = kNaN;
    EXPECT_EQ(ag_point_on(segmentOb.ob, X, &on, 1e-9), 1);
    EXPECT_NEAR(on, 0.3, 1e-12);
    EXPECT_EQ(ag_point_on(segmentOb.ob, off, &on, 1e-9), 0);
    EXPECT_EQ(ag_display(ob.ob), ag_display_bs(bs.ob));

    Owned<ag_ob> copy(ag_copy(ob.ob));
    EXPECT_EQ(ag_compare(ob.ob, copy.ob), -5);
    EXPECT_EQ(ag_check(ob.ob), 0);
    EXPECT_EQ(ag_span_count(ob.ob), 0);
}

} // namespace
