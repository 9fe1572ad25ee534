/*
 * Hands out a layer-mode kernel table copied from the portable one, built once on first use.
 */
#include "LayerModeBlenders.h"

namespace npc {

namespace {

LayerModeKernels makeTable()
{
    LayerModeKernels t = layerModePortableKernels();
    return t;
}

} // namespace

const LayerModeKernels& layerModeSSE2Kernels()
{
    static const LayerModeKernels table = makeTable();
    return table;
}

} // namespace npc
