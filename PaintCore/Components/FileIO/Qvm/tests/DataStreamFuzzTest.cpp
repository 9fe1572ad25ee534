/*
 * Runs the stream's typed reads and its inflate on mutated input, to show that bad data does not
 * crash them. The test writes one well-formed record and keeps it plain and compressed as two
 * seeds; readRecord then takes each input twice, field by field and as a zlib stream.
 */
#include "qoDataStream.h"

#include <gtest/gtest.h>

#include <memory>

#include "FuzzDriver.h"
#include "qoUtilError.h"

namespace {

// Reads a record the way a layered reader walks one: numbers, a text, a
// counted colour array, a counted buffer and a compressed block.
void readRecord(const FuzzBytes& bytes)
{
    qoDataStream stream(const_cast<unsigned char*>(bytes.data()), int(bytes.size()), true, false);
    try {
        int count = 0;
        unsigned int word = 0;
        short s = 0;
        char* text = nullptr;
        stream.readUInt32(word).readShort(s).readUTF(text);
        // Takes the text at once, so that a later read that throws still frees it.
        std::unique_ptr<char[]> owned(text);
        stream.readInt32(count);
        // The bound keeps a mutated count from asking for a huge array.
        if (count >= 0 && count < 4096) {
            std::unique_ptr<unsigned int[]> colours(new unsigned int[size_t(count) + 1]);
            stream.readColors(colours.get(), count);
        }
        stream.readInt32(count);
        unsigned char small[64];
        stream.readBuffer(small, count > 64 ? 64 : count);
    } catch (const qoUtil::Error&) {
    }
    qoDataStream whole(const_cast<unsigned char*>(bytes.data()), int(bytes.size()), true, false);
    whole.uncompress(1 << 20);
}

TEST(DataStreamFuzz, TypedReadsOfMutatedRecordsNeverCrash)
{
    // Starts without capacity, so the first write has to grow the buffer.
    qoDataStream seed(0u, true, true);
    const unsigned int colours[] = {1, 2, 3};
    const unsigned char buffer[] = {1, 2, 3, 4, 5};
    seed.writeUInt32(7).writeShort(1).writeUTF("name").writeInt32(3).writeColors(colours, 3);
    seed.writeInt32(5).writeBuffer(buffer, 5);
    // Copied before compress(), which replaces these bytes.
    const FuzzBytes record(seed.getData(), seed.getData() + seed.getLength());
    ASSERT_TRUE(seed.compress());
    const FuzzBytes packed(seed.getData(), seed.getData() + seed.getLength());

    FuzzOptions options;
    options.seconds = fuzzSeconds(2);
    EXPECT_GT(runFuzz({record, packed}, readRecord, options), 2);
}

} // namespace
