#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "qoTiffStripRows.h"

namespace {

TEST(TiffStripRows, TablesAreTheFormsOfTheFamily)
{
    const qoTiffStripRowsKernels& chosen = qoTiffStripRowsKernelsChosen();
    EXPECT_TRUE(chosen.encodeRow == qoTiffStripRowsPortableKernels().encodeRow ||
                chosen.encodeRow == qoTiffStripRowsSSE2Kernels().encodeRow);
    EXPECT_TRUE(chosen.decodeRow == qoTiffStripRowsPortableKernels().decodeRow ||
                chosen.decodeRow == qoTiffStripRowsSSE2Kernels().decodeRow);
}

// Two pixels: R and B exchanged, then the second pixel less the first.
TEST(TiffStripRows, ExchangesRedAndBlueThenDifferences)
{
    for (const qoTiffStripRowsKernels* kernels : {&qoTiffStripRowsPortableKernels(), &qoTiffStripRowsSSE2Kernels()}) {
        std::vector<unsigned char> row = {10, 20, 30, 40, 5, 25, 35, 45};
        kernels->encodeRow(row.data(), 2);
        EXPECT_EQ(row, (std::vector<unsigned char>{30, 20, 10, 40, 35 - 30, 5, 5 - 10 + 256, 5}));
    }
}

// Every width around the four-pixel steps and a long row, random bytes: the
// SSE2 forms give the portable forms' bytes, decoding gives back what was
// encoded, and nothing past the row moves.
TEST(TiffStripRows, SSE2FormsMatchThePortableFormsBitForBit)
{
    std::mt19937 random(130);
    for (unsigned width : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 64u, 1000u, 2048u}) {
        SCOPED_TRACE(width);
        std::vector<unsigned char> original(size_t(width) * 4 + 8);
        for (unsigned char& byte : original)
            byte = static_cast<unsigned char>(random());
        std::vector<unsigned char> portable = original, sse2 = original;
        qoTiffStripRowsPortableKernels().encodeRow(portable.data(), width);
        qoTiffStripRowsSSE2Kernels().encodeRow(sse2.data(), width);
        EXPECT_EQ(sse2, portable);

        std::vector<unsigned char> decoded = portable;
        qoTiffStripRowsPortableKernels().decodeRow(portable.data(), width);
        qoTiffStripRowsSSE2Kernels().decodeRow(decoded.data(), width);
        EXPECT_EQ(portable, original);
        EXPECT_EQ(decoded, original);
    }
}

} // namespace
