/*
 * Checks who owns the bytes of a `qoData`. A replica must have a buffer of its own, or none when
 * there is nothing to copy, and `reserve` must swap in a new buffer without touching the caller's.
 * The sources are built over arrays on the test's stack, so a shared buffer shows up as an equal
 * address or a changed byte.
 */
#include "qoData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct ReplicateCase {
    const char* name;
    // When false, a null pointer is passed whatever the size says.
    bool withBytes;
    unsigned long size;
    bool copiesBytes;
};

TEST(qoDataTest, ReplicateOwnsACopyOrNothing)
{
    unsigned char bytes[] = {1, 2, 3, 4};
    const ReplicateCase cases[] = {
        {"bytes are copied", true, 4, true},
        {"bytes of size 0", true, 0, false},
        {"null bytes with a size", false, 4, false},
        {"null and empty", false, 0, false},
    };
    for (const ReplicateCase& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<qoData> source(new qoData(c.withBytes ? bytes : nullptr, c.size, false));
        qo::Reference<qoData> copy = source->replicate();
        EXPECT_EQ(1, copy->refCount());
        if (c.copiesBytes) {
            ASSERT_NE(nullptr, copy->getDataPtr());
            EXPECT_NE(bytes, copy->getDataPtr());
            EXPECT_EQ(c.size, copy->getDataSize());
            EXPECT_EQ(0, std::memcmp(bytes, copy->getDataPtr(), c.size));
        } else {
            // A null source with size 4 must yield size 0, so the size never promises bytes that
            // are not there.
            EXPECT_EQ(nullptr, copy->getDataPtr());
            EXPECT_EQ(0u, copy->getDataSize());
        }
    }
}

TEST(qoDataTest, ReserveReplacesTheContents)
{
    unsigned char callers[] = {9, 9};
    qo::Reference<qoData> data(new qoData(callers, sizeof callers, false));
    unsigned char* fresh = data->reserve(16);
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(fresh, data->getDataPtr());
    EXPECT_EQ(16u, data->getDataSize());
    std::memset(fresh, 7, 16);
    // The owned buffer is released on the next reserve and when the data dies.
    unsigned char* again = data->reserve(3);
    EXPECT_EQ(3u, data->getDataSize());
    std::memset(again, 1, 3);
    // The caller's array keeps its 9s: the writes of 7 and 1 went into reserved buffers.
    EXPECT_EQ(9, callers[0]);
}

} // namespace
