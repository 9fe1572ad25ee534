#include "LayerBlenders.h"

#include "BlenderFactory.h"

std::shared_ptr<npc::GenericBlender> CreateLayerBlender(PSDBlendMode mode)
{
    // Only the layer modes: a brush-only number (smudge, marker...) would need
    // images a layer composite never supplies.
    std::shared_ptr<npc::GenericBlender> blender;
    if (mode >= kPSDBlendNormal && mode <= kPSDBlendSoftGlow)
        blender = npc::createGenericBlender(static_cast<npc::BlendMode>(mode));
    return blender ? blender : npc::createGenericBlender(npc::eBlendNormal);
}
