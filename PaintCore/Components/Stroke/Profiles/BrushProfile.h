#pragma once

#include <cstdint>

#include "GenericFunction.h"

// The radial hardness profile of a brush as brush parameters carry it: a
// built-in falloff named by its type, or a custom coefficient record.
struct BrushProfile
{
    // Stored by brush presets under the keys "airbrush", "gaussAirbrush",
    // "regularSolid", "mediumSolid", "hardSolid", "softBuzz", "mediumBuzz",
    // "hardBuzz", "sharp" and "custom".
    enum BrushProfileType : int32_t {
        eAirbrush = 0,
        eGaussAirbrush = 1,
        eRegularSolid = 2,
        eMediumSolid = 3,
        eHardSolid = 4,
        eSoftBuzz = 5,
        eMediumBuzz = 6,
        eHardBuzz = 7,
        eSharp = 8,
        eCustom = 255,
    };

    // Coefficients of one falloff.  Kinds 0 (polynomial) and 1 (solid) count
    // values; kinds 2 (spline) and 3 (linear) read the values as (x, y) pairs
    // and count points.
    struct ProfFunc
    {
        static constexpr int kValues = 62;
        static constexpr int kMaxPoints = kValues / 2;

        int32_t count;
        int32_t kind;
        float values[kValues];

        // All values equal (a NaN equals nothing); count and kind are not compared.
        bool SameCoeffs(const ProfFunc& other) const;
    };

    // Zero-filled: type 0 and an all-zero record.
    BrushProfile();

    BrushProfileType type;
    ProfFunc custom; // used when type is eCustom
};

// The built-in record of a type; types other than 0 .. 8 have the all-zero
// record (the zero polynomial).
const BrushProfile::ProfFunc& ProfileFunctions(BrushProfile::BrushProfileType type);

// The falloff of a record for a stamp of the given radius, or null when the
// record is not one: an unknown kind, a negative count, more than 8
// polynomial coefficients, more than one solid value, or more points than the
// record holds.
qo::Reference<GenericFunction> MakeProfile(const BrushProfile::ProfFunc* record, float radius);
// The falloff of a built-in type.
qo::Reference<GenericFunction> MakeProfile(BrushProfile::BrushProfileType type, float radius);
// The custom record for eCustom, else the built-in one of the type.
qo::Reference<GenericFunction> MakeProfile(const BrushProfile& profile, float radius);
