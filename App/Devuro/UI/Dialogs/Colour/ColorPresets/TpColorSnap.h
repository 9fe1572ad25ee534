#pragma once

// A colour component within 0.0001 of 0 or 1 becomes exactly that, as every
// colour leaving a colour view or a preset file does.
inline float tpSnapColorComponent(float v)
{
    if (v < 0.0001f)
        return 0;
    if (v > 0.9999f)
        return 1;
    return v;
}
