/*
 * Holds a byte buffer whose ownership flag decides whether replacing or destroying it frees the
 * bytes.
 */
#include "qoData.h"

#include <cstring>

qoData::qoData(unsigned char* bytes, unsigned long size, bool takeOwnership)
    : m_bytes(bytes), m_size(size), m_owned(takeOwnership)
{
}

qoData::~qoData()
{
    if (m_owned)
        delete[] m_bytes;
}

unsigned char* qoData::reserve(unsigned long size)
{
    // Pointers taken earlier to owned bytes dangle after this.
    if (m_owned)
        delete[] m_bytes;
    m_bytes = new unsigned char[size];
    m_size = size;
    m_owned = true;
    return m_bytes;
}

qo::Reference<qoData> qoData::replicate() const
{
    qo::Reference<qoData> copy(new qoData(nullptr, 0, true));
    // An empty source gives a copy with a null pointer and size 0.
    if (m_bytes && m_size != 0) {
        unsigned char* bytes = copy->reserve(static_cast<unsigned long>(m_size));
        std::memcpy(bytes, m_bytes, static_cast<size_t>(m_size));
    }
    return copy;
}
