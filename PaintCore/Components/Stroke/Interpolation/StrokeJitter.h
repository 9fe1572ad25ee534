#pragma once

namespace npc {

// v moves by a uniform amount in (-amount, amount].
void applyJitter(float& v, float amount);
// v falls by a uniform amount in [0, amount).
void applyJitterDownward(float& v, float amount);

} // namespace npc
