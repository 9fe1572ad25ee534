/*
 * Turns single symmetry bits on or off in m_flags without touching the others, so symmetries can
 * combine.
 */
#include "Symmetry.h"

void Symmetry::setXSymmetry(bool on)
{
    setFlag(kXSymmetry, on);
}

void Symmetry::setYSymmetry(bool on)
{
    setFlag(kYSymmetry, on);
}

void Symmetry::setRadialSymmetry(bool on)
{
    setFlag(kRadialSymmetry, on);
}

void Symmetry::setFlag(int flag, bool on)
{
    m_flags = on ? m_flags | flag : m_flags & ~flag;
}
