#pragma once

#include <cstdint>

// Values shared by layers, layer stacks and the paint manager.

// A layer's handle is its unique id carried as an untyped pointer; ids start
// at 1, so the null handle names no layer (and, as a group, the top level).
inline void* LayerHandleOf(std::uint64_t id) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)); }
inline void* const kCurrentLayerHandle = reinterpret_cast<void*>(static_cast<std::intptr_t>(-2));
inline void* const kNoLayerHandle = reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));

// Rotation and scaling centre; while set is false it is computed afresh from
// the content on every request.
struct LayerPivot
{
    float x = 0;
    float y = 0;
    bool set = false;
};

// 0 to 7, 0 meaning no label.
using LayerColorLabel = std::uint32_t;
constexpr LayerColorLabel kMaxLayerColorLabel = 7;

// How a visibility change was asked for; every caller passes kLayerActiveUser.
using LayerActiveMethod = std::uint32_t;
constexpr LayerActiveMethod kLayerActiveUser = 1;

// Layer flag bits.  Full composites include the layers whose flags share a bit
// with the composite's mask.
namespace LayerFlag {
constexpr std::uint32_t kRaster = 0x001;
// The first marker layer from the bottom keeps this bit and loses kRaster,
// kAboveMarker and kBelowMarker.
constexpr std::uint32_t kMarker = 0x002;
constexpr std::uint32_t kText = 0x004;
constexpr std::uint32_t kAboveMarker = 0x008;
constexpr std::uint32_t kBelowMarker = 0x010;
// Counted by the stack's count of thumbnails not ready.
constexpr std::uint32_t kThumbnailCounted = 0x020;
// Reset to exactly this bit when the stack updates flags.
constexpr std::uint32_t kSpecial = 0x040;
// Set by the application with kThumbnailCounted on text layers; no meaning here.
constexpr std::uint32_t kApplication = 0x080;
constexpr std::uint32_t kShape = 0x100;
constexpr std::uint32_t kTemporary = 0x200;
// The flags of a new paint, mask or stencil layer and of a new group.
constexpr std::uint32_t kNewLayer = kApplication | kThumbnailCounted | kRaster;
// The layers whose offset can change.
constexpr std::uint32_t kMovable = kRaster | kMarker | kText | kSpecial;
} // namespace LayerFlag

// Opacity rules of every composite: an opacity of 0.002 or less hides a layer,
// one of 0.998 or more is taken as opaque and not applied, and one that is
// applied scales by the byte round(v x 255).  The comparisons are made in
// double precision, so the float nearest 0.002 (a little above it) still shows.
constexpr double kHiddenOpacity = 0.002;
constexpr double kOpaqueOpacity = 0.998;
inline bool IsOpacityHidden(float opacity) { return static_cast<double>(opacity) <= kHiddenOpacity; }
inline bool IsOpacityOpaque(float opacity) { return static_cast<double>(opacity) >= kOpaqueOpacity; }
// round(v x 255), halves away from zero, held to a byte so that a display
// opacity out of range (or no number) cannot spill into the next channel when
// replicated: below 0 it is 0.
inline std::uint8_t OpacityFactor(float opacity)
{
    const double scaled = static_cast<double>(opacity) * 255.0;
    if (!(scaled > 0))
        return 0;
    return scaled >= 255 ? 255 : static_cast<std::uint8_t>(scaled + 0.5);
}
// The factor in every byte of a packed word, as the multiplying fills take it.
inline std::uint32_t OpacityFactorWord(float opacity) { return OpacityFactor(opacity) * 0x01010101u; }
