#include "qoUtilBitField.h"

#include <algorithm>

namespace qoUtil {

BitField::BitField(int n)
{
    if (n < 0)
        return;
    // One word more than needed when n is a multiple of 32: the stored layout
    // callers size their loops by.
    m_words = qo::vector<std::uint32_t>(n / 32 + 1, 0u);
    m_bitCount = n;
}

BitField::~BitField() = default;

void BitField::setAll()
{
    for (int w = 0; w < m_words.size(); ++w)
        m_words[w] = 0xffffffffu;
    m_setCount = m_bitCount;
}

void BitField::setBit(int i, bool on)
{
    std::uint32_t& word = m_words[i / 32];
    const std::uint32_t mask = 1u << (i % 32);
    if (((word & mask) != 0) == on)
        return;
    word ^= mask;
    m_setCount += on ? 1 : -1;
}

BitField& BitField::operator|=(const BitField& other)
{
    // Over the shorter field, so a smaller other is never read past its end.
    const int words = std::min(m_words.size(), other.m_words.size());
    for (int w = 0; w < words; ++w)
        m_words[w] |= other.m_words[w];
    int count = 0;
    for (int i = 0; i < m_bitCount; ++i)
        count += isSet(i) ? 1 : 0;
    m_setCount = count;
    return *this;
}

} // namespace qoUtil
