#pragma once

#include <memory>

#include "BlendMode.h"
#include "GenericBlender.h"

namespace npc {

// The blender of a blend mode, object and count in one allocation; empty for
// a mode without a blender.
std::shared_ptr<GenericBlender> createGenericBlender(BlendMode mode);

} // namespace npc
