/*
 * Plain byte-by-byte row kernels, each undoing the other, for processors where the SSE2 table is
 * not chosen.
 */
#include "qoTiffStripRows.h"

#include <utility>

namespace {

// Pixels 10 20 30 255 and 12 25 29 255 become 30 20 10 255 and 255 5 2 0.
void encodeRow(unsigned char* row, unsigned count)
{
    const unsigned bytes = count * 4;
    for (unsigned i = 0; i < bytes; i += 4)
        std::swap(row[i], row[i + 2]);
    // From the end, so that every byte is taken from its undifferenced left
    // neighbour.
    for (unsigned i = bytes; i-- > 4;)
        row[i] = static_cast<unsigned char>(row[i] - row[i - 4]);
}

// Runs forwards, because each sum needs its left neighbour already restored.
void decodeRow(unsigned char* row, unsigned count)
{
    const unsigned bytes = count * 4;
    for (unsigned i = 4; i < bytes; ++i)
        row[i] = static_cast<unsigned char>(row[i] + row[i - 4]);
    for (unsigned i = 0; i < bytes; i += 4)
        std::swap(row[i], row[i + 2]);
}

} // namespace

const qoTiffStripRowsKernels& qoTiffStripRowsPortableKernels()
{
    static const qoTiffStripRowsKernels table = {encodeRow, decodeRow};
    return table;
}
