#pragma once

#include "GenericFunction.h"

// A solid disc with a soft rim: 1 up to the hardness h, then a parabola that
// reaches 0 at the rim.
class SolidProfile : public GenericFunction
{
public:
    explicit SolidProfile(float hardness);

    static int ClassID();

    virtual float hardness() const;

    using GenericFunction::operator();
    float operator()(float x) const override;
    qo::Reference<GenericFunction> copy() const override;
    bool operator==(const GenericFunction& other) const override;
    bool is_solid() const override;

private:
    float m_hardness;
    float m_k; // 1 / (1 - h)^2, or 0 for h = 1
};
