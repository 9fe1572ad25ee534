// The client's Base64 against the RFC 4648 vectors and Qt's decoder, and
// what it answers when its buffer cannot be had.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <QByteArray>
#include <gtest/gtest.h>

#include "qoBase64.h"

namespace {

std::string encoded(const std::string& bytes)
{
    size_t length = 0;
    char* text =
        qoAnalytics::base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &length);
    if (!text)
        return "<none>";
    std::string result(text, length);
    // Reads the buffer up to its zero, so it has to come before the free.
    EXPECT_EQ(result.size(), std::char_traits<char>::length(text)) << "zero-terminated after its length";
    std::free(text);
    return result;
}

TEST(AnalyticsBase64, KnownVectors)
{
    // Lengths 0 to 6 meet each remainder by 3, and so no padding, one "=" and two.
    const struct { const char* bytes; const char* text; } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"[]", "W10="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encoded(c.bytes), c.text) << '"' << c.bytes << '"';
}

TEST(AnalyticsBase64, EveryByteValueRoundTripsWithoutLineBreaks)
{
    for (size_t size : {size_t(1), size_t(2), size_t(3), size_t(255), size_t(256), size_t(257), size_t(20000)}) {
        std::string bytes(size, '\0');
        // 7919 is odd, so any 256 neighbouring positions take all 256 byte values; the sizes from
        // 256 up therefore contain every one.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7919 + size) & 0xFF);
        const std::string text = encoded(bytes);
        // Each started group of three bytes gives four characters: 257 bytes make 86 groups and
        // 344 characters.
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4) << size;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << size;
        EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(text)).toStdString(), bytes) << size;
        EXPECT_EQ(QByteArray::fromStdString(bytes).toBase64().toStdString(), text) << size;
    }
}

int sAllocations = 0;

void* refuse(size_t)
{
    ++sAllocations;
    return nullptr;
}

TEST(AnalyticsBase64, NoBufferGivesNoText)
{
    const unsigned char bytes[] = {'a', 'b', 'c'};
    // An arbitrary value that shows whether a failed call writes to the length.
    size_t length = 99;
    sAllocations = 0;
    EXPECT_EQ(qoAnalytics::base64_encode(bytes, sizeof bytes, &length, refuse), nullptr);
    EXPECT_EQ(sAllocations, 1);
    EXPECT_EQ(length, 99u) << "untouched";
    // A text whose size does not fit: nothing is asked for, nothing is read.
    EXPECT_EQ(qoAnalytics::base64_encode(bytes, SIZE_MAX - 2, &length, refuse), nullptr);
    // Still 1 from the first call: the second gave up before it reached the allocator.
    EXPECT_EQ(sAllocations, 1);
}

} // namespace
