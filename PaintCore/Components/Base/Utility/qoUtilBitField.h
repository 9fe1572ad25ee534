#ifndef QOUTILBITFIELD_H
#define QOUTILBITFIELD_H

#include "qoVector.h"

#include <cstdint>

namespace qoUtil {

// A fixed-size set of bits that keeps the number of set bits at hand.  Indices are
// not checked.
class BitField {
public:
    explicit BitField(int n);  // n < 0 gives an empty field
    ~BitField();

    void setAll();  // also the spare bits of the last word
    void setBit(int i, bool on);
    bool isSet(int i) const { return (m_words[i / 32] >> (i % 32)) & 1u; }
    BitField& operator|=(const BitField& other);

    int bitCount() const { return m_bitCount; }
    int setCount() const { return m_setCount; }
    int wordCount() const { return m_words.size(); }

private:
    qo::vector<std::uint32_t> m_words;
    int m_bitCount = 0;
    int m_setCount = 0;
};

} // namespace qoUtil

#endif
