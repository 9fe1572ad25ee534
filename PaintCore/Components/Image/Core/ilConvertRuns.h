#pragma once

#include <cstdint>
#include <type_traits>

// Contiguous element runs of the common narrow conversions, one kernel family
// laid out as ScaleTileBilinearRows.h describes: this table, filled by
// ilConvertRunsPortable.cpp, overridden by ilConvertRunsSSE2.cpp, chosen in
// ilConvertRunsKernels.cpp.  Pointers may be unaligned; source and destination
// must not overlap.
struct ilConvertRunsKernels
{
    void (*u16ToU8)(uint8_t* dst, const uint8_t* src, int64_t count);   // keeps the low byte
    void (*u8ToU16)(uint8_t* dst, const uint8_t* src, int64_t count);
    void (*u8ToFloat)(uint8_t* dst, const uint8_t* src, int64_t count);
};

// The table callers use.
const ilConvertRunsKernels& convertRunsKernels();
// Each form's table, for tests and benchmarks.
const ilConvertRunsKernels& convertRunsPortableKernels();
const ilConvertRunsKernels& convertRunsSSE2Kernels();

namespace ilConvertRuns {

// Converts a contiguous run of count elements from S to D when a kernel
// exists for the pair; false leaves the run to the generic loop.
template <class D, class S>
inline bool run(uint8_t* dst, const uint8_t* src, int64_t count)
{
    if (dst + count * int64_t(sizeof(D)) > src && src + count * int64_t(sizeof(S)) > dst)
        return false; // overlapping memory keeps the element-by-element order
    if constexpr (std::is_same_v<D, uint8_t> && std::is_same_v<S, uint16_t>) {
        convertRunsKernels().u16ToU8(dst, src, count);
        return true;
    } else if constexpr (std::is_same_v<D, uint16_t> && std::is_same_v<S, uint8_t>) {
        convertRunsKernels().u8ToU16(dst, src, count);
        return true;
    } else if constexpr (std::is_same_v<D, float> && std::is_same_v<S, uint8_t>) {
        convertRunsKernels().u8ToFloat(dst, src, count);
        return true;
    } else {
        return false;
    }
}

} // namespace ilConvertRuns
