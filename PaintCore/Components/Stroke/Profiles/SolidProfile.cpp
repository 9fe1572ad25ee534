/*
 * Evaluates a flat disc with a parabolic rim, whose steepness is computed once from the hardness.
 */
#include "SolidProfile.h"

// Hardness 1 would divide by zero; with a factor of 0 the falloff is 1 everywhere.
SolidProfile::SolidProfile(float hardness)
    : GenericFunction(ClassID()), m_hardness(hardness),
      m_k(hardness == 1 ? 0.0f : 1.0f / ((1 - hardness) * (1 - hardness)))
{
}

int SolidProfile::ClassID()
{
    static const GenericFunctionClassID id;
    return id.id();
}

float SolidProfile::hardness() const
{
    return m_hardness;
}

float SolidProfile::operator()(float x) const
{
    if (x <= m_hardness)
        return 1;
    // For hardness 0.5 the factor is 4, so x = 0.75 gives 1 - 4 * 0.0625 = 0.75 and x = 1 gives 0.
    // Beyond the rim the result is negative, as nothing clamps it.
    const float d = x - m_hardness;
    return 1 - m_k * d * d;
}

qo::Reference<GenericFunction> SolidProfile::copy() const
{
    return qo::Reference<GenericFunction>(new SolidProfile(*this));
}

bool SolidProfile::operator==(const GenericFunction& other) const
{
    return sameClass(other) && m_hardness == static_cast<const SolidProfile&>(other).m_hardness;
}

bool SolidProfile::is_solid() const
{
    return true;
}
