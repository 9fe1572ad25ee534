/*
 * Keeps the byte sizes of an array in step with its dimensions and manages an optional heap block
 * behind them. Sizes are computed before a capacity is set or tested, since both use m_totalSize.
 * Only m_owned is freed, while m_data may point at caller memory.
 */
#include "ilBuffer.h"

#include <algorithm>
#include <cstdlib>

ilBuffer::ilBuffer(ilType type, int nx, int ny, int nz, int nc)
    : m_type(type), m_nx(nx), m_ny(ny), m_nz(nz), m_nc(nc)
{
    computeSizes();
    allocateOwned();
}

ilBuffer::ilBuffer(void* data, ilType type, int nx, int ny, int nz, int nc)
    : m_type(type), m_nx(nx), m_ny(ny), m_nz(nz), m_nc(nc)
{
    computeSizes();
    m_capacity = m_totalSize;
    m_data = data;
}

ilBuffer::~ilBuffer()
{
    std::free(m_owned);
}

void ilBuffer::computeSizes()
{
    // Negative dimensions describe no memory at all.
    int64_t nx = std::max(m_nx, 0), ny = std::max(m_ny, 0), nz = std::max(m_nz, 0), nc = std::max(m_nc, 0);
    m_elemSize = ilDataSize(m_type, 1);
    m_rowSize = ilDataSize(m_type, nx);
    m_planeSize = ilDataSize(m_type, nx * ny);
    m_volumeSize = ilDataSize(m_type, nx * ny * nz);
    m_totalSize = ilDataSize(m_type, nx * ny * nz * nc);
}

bool ilBuffer::allocateOwned()
{
    // The old block goes before the new one is requested, so resizing does not carry the contents
    // over.
    std::free(m_owned);
    // One byte at least, so that an empty buffer still has a valid block.
    m_owned = std::malloc(size_t(std::max<int64_t>(m_totalSize, 1)));
    m_data = m_owned;
    m_capacity = m_owned ? m_totalSize : 0;
    return m_owned != nullptr;
}

bool ilBuffer::checkSize()
{
    computeSizes();
    // With 10000 bytes of capacity, a new total of 5904 reallocates and 5905 does not.
    if (m_capacity < m_totalSize || (m_owned && m_capacity - m_totalSize >= kSlack))
        return allocateOwned();
    return true;
}

bool ilBuffer::resize(ilType type, int nx, int ny, int nz, int nc)
{
    m_type = type;
    m_nx = nx;
    m_ny = ny;
    m_nz = nz;
    m_nc = nc;
    return checkSize();
}
