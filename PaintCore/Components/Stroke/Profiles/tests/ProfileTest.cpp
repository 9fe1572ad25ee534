/*
 * Checks falloffs from both ends: through MakeProfile, as a brush obtains them, and by building
 * the concrete classes directly. The first group covers the built-in table, the effect of the
 * radius on solid discs, and which custom records are refused. The second covers evaluation,
 * equality, copying, class ids and the degree of a polynomial. Most checks are tables of named
 * cases, and the name is traced so that a failure shows which row caused it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BrushProfile.h"
#include "LinearProfile.h"
#include "Poly1D.h"
#include "SolidProfile.h"
#include "SplineProfile.h"

namespace {

// Fills the whole record whatever the count, so that in the tests of refused records the outcome
// depends on kind and count and not on missing values.
BrushProfile::ProfFunc customRecord(int kind, int count)
{
    BrushProfile::ProfFunc f{};
    f.kind = kind;
    f.count = count;
    for (int i = 0; i < BrushProfile::ProfFunc::kValues; ++i)
        f.values[i] = 0.01f * static_cast<float>(i);
    return f;
}

} // namespace

TEST(BrushProfile, BuiltInFalloffs)
{
    struct Case { const char* name; BrushProfile::BrushProfileType type; float x; float expected; float tolerance; };
    // The airbrush value at the rim is the sum of its coefficients: 1 + 1.42525 - 7.01 + 4.587 =
    // 0.00225. For the hard buzz, 0.975 lies midway between the peak at 0.95 and the trough at 1,
    // hence 0.5. The last three rows have no table entry and must still give a usable falloff of
    // 0.
    const Case cases[] = {
        {"airbrush at the centre", BrushProfile::eAirbrush, 0, 1, 0},
        {"airbrush at the rim", BrushProfile::eAirbrush, 1, 0.00225f, 1e-5f},
        {"gauss airbrush at the centre", BrushProfile::eGaussAirbrush, 0, 1, 0},
        {"gauss airbrush at the rim", BrushProfile::eGaussAirbrush, 1, 0, 0},
        {"soft buzz on its peak", BrushProfile::eSoftBuzz, 0.3f, 1, 1e-6f},
        {"soft buzz half-way down a piece", BrushProfile::eSoftBuzz, (0.3f + 0.381546f) / 2,
         (1 + 0.50336f) / 2, 1e-5f},
        {"soft buzz beyond its last point", BrushProfile::eSoftBuzz, 0.6f, 0, 0},
        {"medium buzz at the centre", BrushProfile::eMediumBuzz, 0, 0.0416f, 0},
        {"hard buzz on a peak", BrushProfile::eHardBuzz, 0.05f, 1, 1e-5f},
        {"hard buzz in a trough", BrushProfile::eHardBuzz, 0.9f, 0, 1e-5f},
        {"hard buzz between", BrushProfile::eHardBuzz, 0.975f, 0.5f, 1e-4f},
        {"hard buzz at the rim", BrushProfile::eHardBuzz, 1, 0, 1e-5f},
        {"hard buzz beyond the rim", BrushProfile::eHardBuzz, 1.5f, 0, 0},
        {"sharp is the zero polynomial", BrushProfile::eSharp, 0.5f, 0, 0},
        {"a type without a record", static_cast<BrushProfile::BrushProfileType>(9), 0.5f, 0, 0},
        {"custom outside the table", BrushProfile::eCustom, 0.5f, 0, 0},
        {"negative type", static_cast<BrushProfile::BrushProfileType>(-3), 0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qo::Reference<GenericFunction> f = MakeProfile(c.type, 10);
        // Stops this test before the dereferences below if no falloff was made.
        ASSERT_TRUE(f);
        EXPECT_EQ(f->ref_count(), 1) << "the caller holds the one count";
        EXPECT_NEAR((*f)(c.x), c.expected, c.tolerance);
    }
}

TEST(BrushProfile, HardBuzzRecordHoldsItsPoints)
{
    const BrushProfile::ProfFunc& f = ProfileFunctions(BrushProfile::eHardBuzz);
    EXPECT_EQ(f.kind, 3);
    ASSERT_EQ(f.count, 21);
    EXPECT_LE(f.count, BrushProfile::ProfFunc::kMaxPoints);
    // Point 20 is the last one and occupies values 40 and 41, x first.
    EXPECT_EQ(f.values[40], 1.0f);
    EXPECT_EQ(f.values[41], 0.0f);
}

TEST(BrushProfile, SolidHardnessFollowsTheRadius)
{
    struct Case { const char* name; BrushProfile::BrushProfileType type; float radius; float hardness; };
    // The expected numbers follow from a * (1 - 1/c + radius / (255c)). With radius 102 and c = 8
    // the last term is 102 / 2040 = 0.05, so the hardness is 0.99 * 0.925 = 0.91575.
    const Case cases[] = {
        {"regular solid, radius 0: c = 2", BrushProfile::eRegularSolid, 0, 0.45f},
        {"regular solid, radius 255: c = 8", BrushProfile::eRegularSolid, 255, 0.9f},
        {"medium solid, radius 0", BrushProfile::eMediumSolid, 0, 0.475f},
        {"hard solid, radius 0: c = 8 always", BrushProfile::eHardSolid, 0, 0.99f * 0.875f},
        {"hard solid, radius 255", BrushProfile::eHardSolid, 255, 0.99f},
        {"hard solid, radius 102", BrushProfile::eHardSolid, 102, 0.99f * (0.875f + 102.0f / 2040)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qo::Reference<GenericFunction> f = MakeProfile(c.type, c.radius);
        // is_solid guards the cast below: among these falloff classes, SolidProfile is the one
        // that answers true.
        ASSERT_TRUE(f && f->is_solid());
        EXPECT_NEAR(static_cast<SolidProfile&>(*f).hardness(), c.hardness, 1e-6f);
    }
}

TEST(BrushProfile, CustomRecordsAreCheckedBeforeUse)
{
    struct Case { const char* name; int kind; int count; bool made; };
    // Limits are tested from both sides. For splines and linear pieces the count is in points, so
    // 31 of them use all 62 values and a count of 62 would need 124.
    const Case cases[] = {
        {"8 polynomial coefficients", 0, 8, true},
        {"9 polynomial coefficients", 0, 9, false},
        {"one solid value", 1, 1, true},
        {"two solid values", 1, 2, false},
        {"31 spline points", 2, 31, true},
        {"32 spline points", 2, 32, false},
        {"31 linear points fill the record", 3, 31, true},
        {"32 linear points would read past it", 3, 32, false},
        {"62 linear points", 3, 62, false},
        {"negative count", 3, -1, false},
        {"negative polynomial count", 0, -5, false},
        {"unknown kind", 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BrushProfile::ProfFunc f = customRecord(c.kind, c.count);
        EXPECT_EQ(!MakeProfile(&f, 10).isNull(), c.made);
    }
    EXPECT_TRUE(MakeProfile(static_cast<const BrushProfile::ProfFunc*>(nullptr), 10).isNull());
}

TEST(BrushProfile, CustomTypeUsesItsOwnRecord)
{
    BrushProfile profile;
    EXPECT_EQ(profile.type, BrushProfile::eAirbrush);
    profile.custom = customRecord(1, 1);
    profile.custom.values[0] = 0.5f;

    profile.type = BrushProfile::eCustom;
    // At radius 255 the solid formula multiplies by 1 - 1/8 + 1/8 = 1, so the hardness comes out
    // as the stored 0.5.
    qo::Reference<GenericFunction> f = MakeProfile(profile, 255);
    ASSERT_TRUE(f && f->is_solid());
    EXPECT_FLOAT_EQ(static_cast<SolidProfile&>(*f).hardness(), 0.5f);

    // The custom record is still filled in but must now be ignored. The class id shows that the
    // built-in spline was used.
    profile.type = BrushProfile::eGaussAirbrush;
    f = MakeProfile(profile, 255);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->classId(), SplineProfile::ClassID());
}

TEST(BrushProfile, SameCoeffsComparesValuesOnly)
{
    // Index 61 lies past both counts, so the change below also shows that unused values take part
    // in the comparison.
    BrushProfile::ProfFunc a = customRecord(0, 3), b = customRecord(2, 7);
    EXPECT_TRUE(a.SameCoeffs(b)) << "count and kind are not compared";
    b.values[61] = 5;
    EXPECT_FALSE(a.SameCoeffs(b));
    a.values[61] = b.values[61] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(a.SameCoeffs(b)) << "a NaN equals nothing";
}

TEST(GenericFunction, Evaluation)
{
    const float gaussPoints[] = {1, 1, 2, 1};
    // The first two points share x = 0, which makes a piece of no width followed by a slope from
    // 0.5 down to 0.
    const float stepPoints[] = {0, 1, 0, 0.5f, 1, 0};
    struct Case { const char* name; qo::Reference<GenericFunction> f; float x; float expected; };
    // The cubic at 0.5 adds 1, 2 * 0.5 and 4 * 0.125. The spline rows take only the y values into
    // account, so the x values 1 and 2 have no effect. Before its first point the linear falloff
    // returns the last y, 0, and not the first, 1.
    const Case cases[] = {
        {"zero polynomial", new Poly1D(), 0.7f, 0},
        {"zero polynomial at 0", new Poly1D(), 0, 0},
        {"constant polynomial", new Poly1D(3), 0.7f, 3},
        {"cubic", new Poly1D(1, 2, 0, 4), 0.5f, 1 + 1 + 0.5f},
        {"solid inside its hardness", new SolidProfile(0.5f), 0.5f, 1},
        {"solid on its rim", new SolidProfile(0.5f), 0.75f, 0.75f},
        {"solid of hardness 1 beyond 1", new SolidProfile(1), 1.5f, 1},
        {"two-point spline is 1 - x^2", new SplineProfile(2, gaussPoints), 0.5f, 0.75f},
        {"empty spline", new SplineProfile(0, gaussPoints), 0.5f, 0},
        {"linear piece of no width", new LinearProfile(3, stepPoints), 0, 1},
        {"linear inside a piece", new LinearProfile(3, stepPoints), 0.5f, 0.25f},
        {"linear before its first point", new LinearProfile(3, stepPoints), -1, 0},
        {"empty linear", new LinearProfile(0, stepPoints), 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ((*c.f)(c.x), c.expected);
        // The double overload narrows its argument to float first, so both calls must agree.
        EXPECT_FLOAT_EQ((*c.f)(static_cast<double>(c.x)), c.expected);
    }
}

TEST(GenericFunction, Equality)
{
    const float points[] = {0, 1, 0.5f, 0.5f};
    const float otherPoints[] = {0, 1, 0.6f, 0.5f};
    // constantSolid and solid both evaluate to 1 everywhere, yet they must compare unequal because
    // their classes differ. The two splines likewise give the same curve and differ in one x
    // value, 0.5 against 0.6.
    const qo::Reference<GenericFunction> poly(new Poly1D(1, 2)), samePoly(new Poly1D(1, 2)),
        otherPoly(new Poly1D(1, 3)), solid(new SolidProfile(1)), constantSolid(new Poly1D(1)),
        spline(new SplineProfile(2, points)), splineOtherX(new SplineProfile(2, otherPoints)),
        linear(new LinearProfile(2, points)), sameLinear(new LinearProfile(2, points));
    struct Case { const char* name; GenericFunction* a; GenericFunction* b; bool equal; };
    const Case cases[] = {
        {"equal coefficients", poly.get(), samePoly.get(), true},
        {"other coefficients", poly.get(), otherPoly.get(), false},
        {"polynomial against solid of the same values", constantSolid.get(), solid.get(), false},
        {"spline x values count", spline.get(), splineOtherX.get(), false},
        {"spline against linear of the same points", spline.get(), linear.get(), false},
        {"equal linear", linear.get(), sameLinear.get(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(*c.a == *c.b, c.equal);
        // Checked separately because != is a virtual of its own, defined as the negation of ==.
        EXPECT_EQ(*c.a != *c.b, !c.equal);
    }
    for (const GenericFunction* f : {poly.get(), solid.get(), spline.get(), linear.get()}) {
        const qo::Reference<GenericFunction> copy = f->copy();
        // The copy must start with its own count and not take over that of the object it was made
        // from.
        EXPECT_EQ(copy->ref_count(), 1);
        EXPECT_TRUE(*copy == *f);
        EXPECT_NE(copy->ResourceID(), f->ResourceID()) << "a copy is a resource of its own";
    }
}

TEST(GenericFunction, ClassIdsDifferAndDestructionInvalidates)
{
    // These calls assign an id to any class that has not been used yet. The order in which tests
    // run may change the numbers, so the loop checks just that they are valid and differ.
    const int ids[] = {Poly1D::ClassID(), SolidProfile::ClassID(), SplineProfile::ClassID(),
                       LinearProfile::ClassID()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(ids[i], 0);
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
    // Each destroyed object takes the next invalid id.
    const int before = GenericFunctionID::last_invalid_id_;
    { Poly1D a, b; }
    // Invalid ids count downwards, so two destroyed polynomials lower the counter by 2. No other
    // falloff may be destroyed between the two readings.
    EXPECT_EQ(GenericFunctionID::last_invalid_id_, before - 2);
}

TEST(Poly1D, DegreeFollowsTheCoefficients)
{
    Poly1D p;
    EXPECT_EQ(p.degree(), -1);
    // Arguments left out default to 0, so a call with one value also clears the higher
    // coefficients.
    p.set_coeff(3);
    EXPECT_EQ(p.degree(), 0);
    p.set_coeff(0, 0, 0, 0, 0, 0, 0, 2);
    EXPECT_EQ(p.degree(), 7);
    // The one term is 2 * 0.5^7 = 2 / 128, which takes the evaluation through all the lower zero
    // coefficients.
    EXPECT_FLOAT_EQ(p(0.5f), 2.0f / 128);
}
