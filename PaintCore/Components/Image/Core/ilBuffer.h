#pragma once

#include <cstdint>

#include "ilTypes.h"

// A raw block described as an nx by ny by nz by nc array of one element type,
// either owned or in caller memory.
class ilBuffer {
public:
    static constexpr int64_t kSlack = 4096; // excess capacity tolerated before shrinking

    // An owned block of the whole size (null data when allocation fails).
    ilBuffer(ilType type, int nx, int ny, int nz, int nc);
    // Caller memory, not owned, of exactly the whole size.  With null data only
    // the sizes are computed, for callers that allocate a block of their own.
    ilBuffer(void* data, ilType type, int nx, int ny, int nz, int nc);
    ~ilBuffer();
    ilBuffer(const ilBuffer&) = delete;
    ilBuffer& operator=(const ilBuffer&) = delete;

    // Recomputes the sizes after the dimensions changed; reallocates an owned
    // block when the capacity is too small, or too large by kSlack or more.
    // False when a needed block could not be allocated (data is then null).
    bool checkSize();
    // Changes the dimensions and then checks the size.
    bool resize(ilType type, int nx, int ny, int nz, int nc);

    ilType getType() const { return m_type; }
    int getNx() const { return m_nx; }
    int getNy() const { return m_ny; }
    int getNz() const { return m_nz; }
    int getNc() const { return m_nc; }
    int64_t getElemSize() const { return m_elemSize; }
    int64_t getRowSize() const { return m_rowSize; }
    int64_t getPlaneSize() const { return m_planeSize; }
    int64_t getVolumeSize() const { return m_volumeSize; }
    int64_t getTotalSize() const { return m_totalSize; }
    int64_t getCapacity() const { return m_capacity; }
    bool ownsData() const { return m_owned != nullptr; }
    void* getData() const { return m_data; }

private:
    void computeSizes();
    bool allocateOwned();

    ilType m_type;
    int32_t m_nx, m_ny, m_nz, m_nc;
    int64_t m_elemSize = 0, m_rowSize = 0, m_planeSize = 0, m_volumeSize = 0, m_totalSize = 0;
    void* m_owned = nullptr;
    int64_t m_capacity = 0;
    void* m_data = nullptr;
};
