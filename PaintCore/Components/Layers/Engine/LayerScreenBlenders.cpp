/*
 * Keeps one blender per layer mode and one for replacing, making each at its first loan. Both
 * public calls go through lend, which hands out the kept blender or a new one; the Loan's
 * destructor then clears it for the next use.
 */
#include "LayerScreenBlenders.h"

#include "BlenderFactory.h"
#include "GenericBlender.h"
#include "LayerBlenders.h"

namespace {

std::shared_ptr<npc::GenericBlender> makeLayerBlender(int mode)
{
    return CreateLayerBlender(static_cast<PSDBlendMode>(mode));
}

std::shared_ptr<npc::GenericBlender> makeReplaceBlender(int)
{
    return npc::createGenericBlender(npc::eBlendReplace);
}

} // namespace

LayerScreenBlenders::Loan::~Loan()
{
    // A loan that was moved from holds null, so the clearing is left to the loan it moved into.
    if (!m_blender)
        return;
    m_blender->reset();
    m_blender->setOutputImage(nullptr, 0, 0);
}

LayerScreenBlenders::Loan LayerScreenBlenders::layer(PSDBlendMode mode)
{
    // For a new mode operator[] inserts a null entry, which lend fills through the reference.
    return lend(m_layers[int(mode)], &makeLayerBlender, int(mode));
}

LayerScreenBlenders::Loan LayerScreenBlenders::replace()
{
    return lend(m_replace, &makeReplaceBlender, 0);
}

LayerScreenBlenders::Loan LayerScreenBlenders::lend(std::shared_ptr<npc::GenericBlender>& kept,
                                                    std::shared_ptr<npc::GenericBlender> (*make)(int), int mode)
{
    if (!kept)
        kept = make(mode);
    // The use count tells a blender on loan: the loan holds the second.
    if (kept.use_count() > 1)
        return Loan(make(mode));
    return Loan(kept);
}
