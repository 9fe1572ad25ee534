/*
 * Picks one table of row functions for the whole process and maps a blend-factor pair to the path
 * that indexes it. The two steps are independent: a pair gives the same path whichever table was
 * chosen.
 */
#include "BlendFactor.h"
#include "ColourSourceBlend.h"

namespace {

const ColourSourceBlendKernels& choose()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init(); // the choice may be made while static objects are built
    if (__builtin_cpu_supports("sse2"))
        return colourSourceBlendSSE2Kernels();
#endif
    return colourSourceBlendPortableKernels();
}

} // namespace

const ColourSourceBlendKernels& colourSourceBlendKernels()
{
    static const ColourSourceBlendKernels& chosen = choose();
    return chosen;
}

ColourBlendPath colourBlendPath(int srcFactor, int dstFactor)
{
    struct Pair
    {
        int src, dst;
        ColourBlendPath path;
    };
    static constexpr Pair kPairs[] = {
        {kBlendOne, kBlendOneMinusSrcAlpha, kColourOver},
        {kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kColourBlend},
        {kBlendOneMinusDstAlpha, kBlendOne, kColourBehind},
        {kBlendDstAlpha, kBlendZero, kColourIn},
        {kBlendZero, kBlendSrcAlpha, kColourMaskIn},
        {kBlendOne, kBlendZero, kColourCopy},
        {kBlendZero, kBlendOneMinusSrcAlpha, kColourErase},
        {kBlendOneMinusDstAlpha, kBlendSrcAlpha, kColourAtop},
        {kBlendOneMinusDstAlpha, kBlendZero, kColourOut},
        {kBlendOne, kBlendOne, kColourAdd},
    };
    for (const Pair& p : kPairs) {
        if (p.src == srcFactor && p.dst == dstFactor)
            return p.path;
    }
    // A pair not listed takes the path that looks up both factors for each pixel, so its row must
    // carry them. kColourWeighted is never returned here, as no pair stands for it.
    return kColourGeneral;
}
