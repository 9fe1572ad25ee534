#include "qoIffFileIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FuzzDriver.h"
#include "IffSmallFiles.h"
#include "RunProgram.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoPathText.h"

namespace {

// Mutations of the generator's files through the size query, the metadata and
// the flat read: each answers or fails, and an image read is of the size the
// header gave.
TEST(IffFuzz, Reader)
{
    TestFolder folder;
    ASSERT_EQ(runProgram({"python3", IFF_GENERATOR, folder.path()}), 0);
    std::vector<FuzzBytes> seeds;
    for (const char* name : {"rle-rgba-8", "qrl-rgb-8", "qr4-rgba-8", "none-greya-16", "rle-grey-16",
                             "mixed-heights", "out-of-order", "inside-cat"}) {
        FuzzBytes bytes = readFileBytes(folder.file(std::string(name) + ".iff"));
        if (!bytes.empty())
            seeds.push_back(bytes);
    }
    ASSERT_GE(seeds.size(), 8u);
    // The smallest files of faults mended.
    seeds.push_back(onePixelImage(0xff, 0xff, {}));

    const std::string input = folder.file("input.iff");
    qoOS::Filename file;
    file.path = qoOS::fromUTF8(input.c_str());
    qoIffFileIO format;
    FuzzOptions options;
    options.seconds = fuzzSeconds(4);
    options.hangFile = folder.path() + ".hang";
    const int runs = runFuzz(seeds, [&](const FuzzBytes& bytes) {
        writeFileBytes(input, bytes);
        int width = 0, height = 0;
        const bool sized = format.getFlattenedImageSize(file, width, height);
        qoFileIOContext context;
        context.m_filename = file;
        qoFileMetadata metadata;
        EXPECT_EQ(format.getFileMetadata(context, metadata), sized);
        if (format.readFlattenedImage(context)) {
            ASSERT_TRUE(sized);
            ASSERT_EQ(context.m_image->getWidth(), width);
            ASSERT_EQ(context.m_image->getHeight(), height);
        }
    }, options);
    EXPECT_GT(runs, int(seeds.size()));
}

} // namespace
