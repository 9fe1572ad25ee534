/*
 * Plain one-element-at-a-time conversions, which also finish the tails of the SSE2 forms.
 */
#include <cstring>

#include "ilConvertRuns.h"

namespace {

void u16ToU8(uint8_t* dst, const uint8_t* src, int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        uint16_t v;
        // memcpy lets the pointers be unaligned, which a uint16_t dereference would not allow.
        std::memcpy(&v, src + 2 * i, 2);
        // The cast wraps instead of clamping: 0x0134 becomes 0x34.
        dst[i] = uint8_t(v);
    }
}

void u8ToU16(uint8_t* dst, const uint8_t* src, int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        uint16_t v = src[i];
        std::memcpy(dst + 2 * i, &v, 2);
    }
}

void u8ToFloat(uint8_t* dst, const uint8_t* src, int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        float v = src[i];
        std::memcpy(dst + 4 * i, &v, 4);
    }
}

} // namespace

const ilConvertRunsKernels& convertRunsPortableKernels()
{
    static const ilConvertRunsKernels table = {u16ToU8, u8ToU16, u8ToFloat};
    return table;
}
