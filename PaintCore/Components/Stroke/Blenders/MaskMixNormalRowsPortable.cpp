#include "MaskMixNormalRows.h"

#include "LayerModePortable.h"
#include "PixelLerp.h"

namespace npc {

namespace {

// As NormalBlender's portable kernel: a zero source leaves the output, a zero
// output takes the source.
inline uint32_t over(uint32_t s, uint32_t d)
{
    return s == 0 ? d : d == 0 ? s : LayerModePortable::normal(s, d);
}

void normalRow(uint32_t* out, const uint32_t* source, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        out[i] = over(source[i], out[i]);
}

void mixNormalRow(uint32_t* out, const uint32_t* target, const uint32_t* saved, const uint8_t* mask, unsigned count)
{
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t m = mask[i];
        const uint32_t s = m == 0 ? target[i] : m == 255 ? saved[i] : PixelLerp::lerp(target[i], saved[i], m);
        out[i] = over(s, out[i]);
    }
}

} // namespace

const MaskMixNormalRowsKernels& maskMixNormalRowsPortableKernels()
{
    static const MaskMixNormalRowsKernels table = {normalRow, mixNormalRow};
    return table;
}

} // namespace npc
