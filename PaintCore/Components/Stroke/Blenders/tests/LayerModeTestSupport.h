#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "BlendMode.h"
#include "GenericBlender.h"
#include "LayerModeKernels.h"

// Running layer-mode kernels directly on rows of pixels.
namespace LayerModeTestSupport {

constexpr uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | g << 8 | b << 16 | a << 24;
}

inline int channel(uint32_t p, int i)
{
    return int((p >> (8 * i)) & 0xFF);
}

inline const char* modeName(int mode)
{
    static const char* const names[] = {"Normal",     "Multiply",   "Add",        "Screen",    "Overlay",
                                        "Lighten",    "Darken",     "Exclusion",  "Color",     "Hue",
                                        "Saturation", "Luminosity", "Difference", "ColorBurn", "LinearBurn",
                                        "HardLight",  "SoftLight",  "VividLight", "LinearLight", "PinLight",
                                        "HardMix",    "ColorDodge", "Glow",       "SoftGlow"};
    return mode >= 0 && mode < 24 ? names[mode] : "?";
}

// The modes that keep the output's alpha and leave a transparent output alone.
inline bool tintsOnly(int mode)
{
    return mode == npc::eBlendExclusion || mode == npc::eBlendDifference || (mode >= npc::eBlendVividLight &&
                                                                             mode <= npc::eBlendHardMix);
}

// A blender standing in for the kernels' view of one: the opacity and the
// steps of input and mask.
class KernelHost : public npc::GenericBlender
{
public:
    explicit KernelHost(int opacity16, int inputStep = 1, int maskStep = 1)
    {
        m_opacity16 = opacity16;
        m_hasInputImage = inputStep;
        m_hasMaskImage = maskStep;
    }
};

struct Form
{
    const char* name;
    const npc::LayerModeKernels& table;
};

inline std::vector<Form> forms()
{
    return {{"portable", npc::layerModePortableKernels()}, {"SSE2", npc::layerModeSSE2Kernels()}};
}

// A premultiplied pixel; alpha 0 and 255 often, since the kernels treat them
// apart.
inline uint32_t randomPremultiplied(std::mt19937& rng)
{
    const uint32_t pick = rng() % 8;
    const uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : rng() % 256;
    const auto colour = [&] { return a ? uint32_t(rng() % (a + 1)) : 0u; };
    return pack(colour(), colour(), colour(), a);
}

inline std::vector<uint32_t> randomRow(std::mt19937& rng, size_t n)
{
    std::vector<uint32_t> row(n);
    for (uint32_t& p : row)
        p = randomPremultiplied(rng);
    return row;
}

inline std::vector<uint8_t> randomMask(std::mt19937& rng, size_t n)
{
    std::vector<uint8_t> row(n);
    for (uint8_t& b : row) {
        const uint32_t pick = rng() % 6;
        b = uint8_t(pick == 0 ? 0 : pick == 1 ? 255 : rng() % 256);
    }
    return row;
}

// Which kernel of a set to run.
enum Kind { kPixels, kChunk };

// Runs one kernel of a set over out (whose data must be 16-byte aligned for
// the block kernels, with a count that is a multiple of 4).  An empty mask
// runs the unmasked kernel.
inline void run(const npc::BlendKernelSet& k, Kind kind, npc::GenericBlender& host, std::vector<uint32_t>& out,
                std::vector<uint32_t>& in, std::vector<uint8_t>& mask)
{
    if (mask.empty())
        (kind == kChunk ? k.blend_chunk_8 : k.blend_8)(&host, out.data(), in.data(), out.size());
    else
        (kind == kChunk ? k.blend_chunk_8_m : k.blend_8_m)(&host, out.data(), in.data(), mask.data(), out.size());
}

} // namespace LayerModeTestSupport
