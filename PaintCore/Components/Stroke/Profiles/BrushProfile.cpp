/*
 * Turns a brush's profile, given as a built-in type or a custom record, into a falloff object that
 * can be evaluated. Both routes end in the MakeProfile overload that takes a record: a built-in
 * type is first looked up in a constant table, while a custom profile passes its own record. That
 * overload checks the count against the limit of the kind before it builds anything, so callers
 * must be ready for null. The radius affects solid records and is ignored for the other kinds.
 */
#include "BrushProfile.h"

#include <initializer_list>

#include "LinearProfile.h"
#include "Poly1D.h"
#include "SolidProfile.h"
#include "SplineProfile.h"

namespace {

// These numbers are what ProfFunc::kind holds, also in records from brush databases, so existing
// ones must keep their meaning.
enum Kind { kPolynomial = 0, kSolid = 1, kSpline = 2, kLinear = 3 };
constexpr int kBuiltInTypes = 9;

BrushProfile::ProfFunc zeroRecord()
{
    return BrushProfile::ProfFunc{};
}

// The count is stored as given and is not derived from the list. Values that the list leaves out
// stay 0, and the list must fit in the record's 62 values.
BrushProfile::ProfFunc record(int kind, int count, std::initializer_list<float> values)
{
    BrushProfile::ProfFunc f = zeroRecord();
    f.kind = kind;
    f.count = count;
    int i = 0;
    for (float v : values)
        f.values[i++] = v;
    return f;
}

// Alternating 0 and 1 every 0.05 from 0 to 1: 21 points.
BrushProfile::ProfFunc hardBuzz()
{
    // The points fill 42 of the 62 values. Odd points are peaks: i = 1 gives (0.05, 1) and i = 20
    // gives (1, 0), so the falloff ends at 0.
    BrushProfile::ProfFunc f = zeroRecord();
    f.kind = kLinear;
    f.count = 21;
    for (int i = 0; i <= 20; ++i) {
        f.values[2 * i] = static_cast<float>(0.05 * i);
        f.values[2 * i + 1] = (i % 2) ? 1.0f : 0.0f;
    }
    return f;
}

struct BuiltInRecords
{
    BrushProfile::ProfFunc types[kBuiltInTypes];
    BrushProfile::ProfFunc zero;
};

const BuiltInRecords& builtIns()
{
    // Built once, on the first call. The entries must stand in the order of the enum, because
    // ProfileFunctions uses the type as the index.
    static const BuiltInRecords table = {
        {
            record(kPolynomial, 5, {1, 0, 1.42525f, -7.01f, 4.587f}),
            record(kSpline, 6, {0, 1, 0.2f, 0.786628f, 0.4f, 0.382893f}),
            record(kSolid, 1, {0.9f}),
            record(kSolid, 1, {0.95f}),
            record(kSolid, 1, {0.99f}),
            record(kLinear, 11,
                   {0, 1, 0.115306f, 0.88608f, 0.181868f, 0.49504f, 0.3f, 1, 0.381546f, 0.50336f, 0.498026f, 0}),
            record(kLinear, 11,
                   {0, 0.0416f, 0.115306f, 0.88608f, 0.198508f, 0, 0.3f, 1, 0.398186f, 0, 0.498026f, 0}),
            hardBuzz(),
            record(kPolynomial, 0, {}),
        },
        zeroRecord(),
    };
    return table;
}

// The caller must have checked that count is at most 8, the size of the local array. Coefficients
// beyond the count are 0, so a count of 0 gives the zero polynomial.
Poly1D* MakeProfile_Poly1D(const BrushProfile::ProfFunc& f)
{
    float c[Poly1D::kCoefficients] = {};
    for (int i = 0; i < f.count; ++i)
        c[i] = f.values[i];
    return new Poly1D(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
}

// Small brushes get a softer rim than large ones; above 0.98 the rim keeps
// its width whatever the radius.
SolidProfile* makeSolid(float a, float radius)
{
    // For a = 0.9, radius 0 gives c = 2 and hardness 0.9 * 0.5 = 0.45, while radius 255 gives c =
    // 8 and hardness 0.9. For a = 0.99, c stays 8, yet the hardness still rises from 0.86625 at
    // radius 0 to 0.99 at radius 255.
    const float c = a > 0.98f ? 8.0f : radius / 255.0f * 6.0f + 2.0f;
    return new SolidProfile(a * (1.0f - 1.0f / c + radius / (255.0f * c)));
}

} // namespace

// Compares the whole array, including values past either record's count.
bool BrushProfile::ProfFunc::SameCoeffs(const ProfFunc& other) const
{
    for (int i = 0; i < kValues; ++i)
        if (!(values[i] == other.values[i]))
            return false;
    return true;
}

BrushProfile::BrushProfile() : type(eAirbrush), custom{}
{
}

const BrushProfile::ProfFunc& ProfileFunctions(BrushProfile::BrushProfileType type)
{
    const BuiltInRecords& table = builtIns();
    // The enum can carry any 32-bit number, so both ends are checked before indexing. eCustom
    // (255) also lands here and gets the zero record.
    if (type < 0 || type >= kBuiltInTypes)
        return table.zero;
    return table.types[type];
}

qo::Reference<GenericFunction> MakeProfile(const BrushProfile::ProfFunc* f, float radius)
{
    // Records come from brush databases: a count beyond what the record holds
    // is refused rather than read past its end.
    if (!f || f->count < 0)
        return nullptr;
    switch (f->kind) {
    case kPolynomial:
        if (f->count > Poly1D::kCoefficients)
            return nullptr;
        return qo::Reference<GenericFunction>(MakeProfile_Poly1D(*f));
    case kSolid:
        if (f->count > 1)
            return nullptr;
        return qo::Reference<GenericFunction>(makeSolid(f->values[0], radius));
    case kSpline:
        // The SplineProfile constructor would cut a larger count down to its maximum; checking
        // here refuses the record instead of changing its shape.
        if (f->count > SplineProfile::kMaxPoints)
            return nullptr;
        return qo::Reference<GenericFunction>(new SplineProfile(f->count, f->values));
    case kLinear:
        if (f->count > BrushProfile::ProfFunc::kMaxPoints)
            return nullptr;
        return qo::Reference<GenericFunction>(new LinearProfile(f->count, f->values));
    default:
        return nullptr;
    }
}

// Given eCustom, this yields a falloff that is 0 everywhere, not null, since a bare type carries
// no custom record.
qo::Reference<GenericFunction> MakeProfile(BrushProfile::BrushProfileType type, float radius)
{
    return MakeProfile(&ProfileFunctions(type), radius);
}

qo::Reference<GenericFunction> MakeProfile(const BrushProfile& profile, float radius)
{
    if (profile.type == BrushProfile::eCustom)
        return MakeProfile(&profile.custom, radius);
    return MakeProfile(profile.type, radius);
}
