#pragma once

namespace qo {

// Hash of a sequence of 32-bit words (string characters): position dependent,
// mixed through four fixed tables of random words.  0 for no words.
unsigned int hashfunction(const unsigned int* words, int n);
unsigned int hashfunction(const wchar_t* chars, int n);

// The four 256-entry tables of random words behind hashfunction.
extern const unsigned int gHashBoxes[4][256];

} // namespace qo
