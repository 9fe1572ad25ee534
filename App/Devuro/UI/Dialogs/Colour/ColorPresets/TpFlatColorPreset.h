#pragma once

#include "PaintColor.h"
#include "qoReferenceCount.h"

// One saved flat colour: what it holds now and what a reset puts back.
class TpFlatColorPreset : public qo::ReferenceCount
{
public:
    TpFlatColorPreset(const PaintColor& value, const PaintColor& defaultValue)
        : m_value(value), m_defaultValue(defaultValue) {}

    void setValue(const PaintColor& value) { m_value = value; }
    void setValue(const PaintColor& value, const PaintColor& defaultValue);
    const PaintColor& getValue() const { return m_value; }
    const PaintColor& getDefaultValue() const { return m_defaultValue; }
    void reset() { m_value = m_defaultValue; }

private:
    PaintColor m_value;
    PaintColor m_defaultValue;
};
