#pragma once

#include <cstdint>

#include "ilXY.h"

// Direct access to one page of an image's pixel memory: the page origin (x, y, z),
// the first channel c it holds, and the memory, laid out as one page of the
// image's page size, type and order.
class ilPage : public ilXYZCstruct<int> {
public:
    static constexpr uint32_t kValid = 0xface1234u;
    static constexpr uint32_t kDead = 0xdeadbeefu;

    ilPage() = default;
    ilPage(int x, int y, int z, int c, uint8_t* data);
    // Marks every field dead, so that a record used after release is recognisable.
    virtual ~ilPage();
    ilPage(const ilPage&) = delete;
    ilPage& operator=(const ilPage&) = delete;

    bool isValid() const { return m_signature == kValid; }

    uint32_t m_signature = kValid;
    uint8_t* m_data = nullptr;
};

// A page that owns a copy of the pixels (byteSize bytes); the base image's read-only
// pages.
class ilImagePage : public ilPage {
public:
    // data is null when the memory could not be had.
    ilImagePage(int x, int y, int z, int c, int64_t byteSize);
    ~ilImagePage() override;
};
