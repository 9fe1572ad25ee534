/*
 * Plain C++ form of the bicubic filter: both passes hand four taps and their packed weights to
 * cubicTaps for each output pixel, and the same template bodies serve both pixel sizes.
 */
#include "ilVQBicubicRows.h"

#include "ilVQResampleKernels.h"

namespace {

template <class Pixel>
void filterColumns(Pixel* out, const Pixel* row, const int32_t* first, const uint32_t* weights, unsigned count)
{
    for (unsigned i = 0; i < count; ++i) {
        // Nothing is clamped here, so the caller keeps first[i] to first[i] + 3 inside the row.
        const Pixel* p = row + first[i];
        out[i] = Pixel(ilVQKernels::cubicTaps(row, p[0], p[1], p[2], p[3], weights[i]));
    }
}

template <class Pixel>
void filterRows(Pixel* out, const Pixel* r0, const Pixel* r1, const Pixel* r2, const Pixel* r3, uint32_t weights,
                unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        out[i] = Pixel(ilVQKernels::cubicTaps(r0, r0[i], r1[i], r2[i], r3[i], weights));
}

} // namespace

const ilVQBicubicRowsKernels& ilVQBicubicRowsPortableKernels()
{
    static const ilVQBicubicRowsKernels table = {filterColumns<uint32_t>, filterColumns<uint8_t>,
                                                 filterRows<uint32_t>, filterRows<uint8_t>};
    return table;
}
