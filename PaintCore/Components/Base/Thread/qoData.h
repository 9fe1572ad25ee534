#ifndef QODATA_H
#define QODATA_H

#include "qoReference.h"
#include "qoReferenceCount.h"

#include <cstdint>

// A reference-counted byte buffer.  An owning buffer frees its bytes when it dies;
// otherwise the bytes belong to the caller.
class qoData : public qo::ReferenceCount {
public:
    // An owning buffer's bytes must come from `new unsigned char[]`.
    qoData(unsigned char* bytes, unsigned long size, bool takeOwnership);
    ~qoData() override;
    qoData(const qoData&) = delete;
    qoData& operator=(const qoData&) = delete;

    unsigned char* getDataPtr() const { return m_bytes; }
    std::uint64_t getDataSize() const { return m_size; }

    // Replaces the contents with a fresh, uninitialised owned buffer of that size.
    unsigned char* reserve(unsigned long size);
    // A new owning buffer with a copy of the bytes.
    qo::Reference<qoData> replicate() const;

private:
    unsigned char* m_bytes;
    std::uint64_t m_size;
    bool m_owned;
};

#endif
