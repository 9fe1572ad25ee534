#pragma once

#include <cstddef>
#include <cstdint>

namespace brvk {
namespace libPSD {

// The byte-run coding of PSD rows: a header byte n below 128 is followed by
// n + 1 literal bytes, n above 128 by one byte repeated 257 - n times; 128 is
// a no-op.

// Codes one row into out; the number of bytes coded, or -1 when out cannot
// hold them.  An odd result gets a trailing 128.
int PackBitsEncodeRow(const std::uint8_t* row, int width, std::uint8_t* out, int capacity);
// Decodes one coded row into out; false when the code runs past either end.
// decoded receives the bytes written.
bool PackBitsDecodeRow(const std::uint8_t* in, size_t inLength, std::uint8_t* out, size_t outLength,
                       size_t& decoded);

} // namespace libPSD
} // namespace brvk
