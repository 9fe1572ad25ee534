#pragma once

#include "ColorSequence.h"
#include "qoReferenceCount.h"
#include "qoVector.h"

// One saved gradient, its stops in order: what it holds now and what a reset
// puts back.
class TpGradientColorPreset : public qo::ReferenceCount
{
public:
    using Stops = qo::vector<ColorSequenceIndex>;

    TpGradientColorPreset(const Stops& value, const Stops& defaultValue)
        : m_value(value), m_defaultValue(defaultValue) {}

    void setValue(const Stops& stops) { m_value = stops; }
    void setValue(const Stops& stops, const Stops& defaultStops);
    const Stops& getValue() const { return m_value; }
    const Stops& getDefaultValue() const { return m_defaultValue; }
    void reset() { m_value = m_defaultValue; }

private:
    Stops m_value;
    Stops m_defaultValue;
};
