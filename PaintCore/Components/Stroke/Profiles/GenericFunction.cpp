/*
 * Defines the class id counters and the default behaviour that concrete falloffs inherit.
 */
#include "GenericFunction.h"

int GenericFunctionID::last_id_ = 0;
int GenericFunctionID::last_invalid_id_ = 0;

float GenericFunction::operator()(double x) const
{
    return (*this)(static_cast<float>(x));
}

bool GenericFunction::operator!=(const GenericFunction& other) const
{
    return !(*this == other);
}

bool GenericFunction::is_solid() const
{
    return false;
}

GenericFunction::~GenericFunction()
{
    // Each destruction uses up one more invalid id, so the counter also shows how many objects
    // have gone.
    m_classId = GenericFunctionID::fresh_invalid_id();
}
