#pragma once

namespace npc {

// One pen sample, or one stamp laid along a stroke, in target-image pixels.
struct DrawStampParams
{
    float x = 0;
    float y = 0;
    float radius = 0;
    float flow = 0;          // opacity of this stamp, 0 .. 1
    float strokeOpacity = 0; // opacity of the stroke here, 0 .. 1
    float rotation = 0;      // degrees
    float stretch = 0;       // scale along the stamp's own x (pen tilt)
    float squish = 0;        // scale along the stamp's own y (1: round)
};

} // namespace npc
