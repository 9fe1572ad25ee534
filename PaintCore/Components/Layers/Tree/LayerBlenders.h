#pragma once

#include <memory>

#include "PSDBlendMode.h"

namespace npc {
class GenericBlender;
}

// The blender that composites a layer or group of the given blend mode.
// Documents may carry numbers that are no layer mode or that have no blender;
// those composite as Normal, so that every layer shows and none is dropped.
std::shared_ptr<npc::GenericBlender> CreateLayerBlender(PSDBlendMode mode);
