/*
 * Checks the IFF reader on two levels: qoIffFileIO, which fills a context's image, size and
 * metadata, and the IL calls, which open a file, hand out rows and return error codes. A Python
 * generator writes the fixtures into one folder, which the fixture class holds in a static
 * pointer, so its set-up has to run before a test asks for a path. Tests that need exact header
 * bytes build a one-pixel file in memory and write it to a folder of their own. Good files are
 * compared with the generator's raw pixels, and bad ones are checked for the stage at which they
 * fail.
 */
#include "qoIffFileIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ILImageFile.h"
#include "IffSmallFiles.h"
#include "RunProgram.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoPathText.h"

namespace {

// The fixtures come from a generator written from the format's tables, run
// once for the whole suite.
class IffImage : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The folder has to exist first, because the generator gets its path as an argument.
        sm_folder = new TestFolder;
        ASSERT_EQ(runProgram({"python3", IFF_GENERATOR, sm_folder->path()}), 0);
    }
    static void TearDownTestSuite()
    {
        delete sm_folder;
        sm_folder = nullptr;
    }

    static std::string file(const std::string& name) { return sm_folder->file(name); }

    static qoOS::Filename filename(const std::string& name)
    {
        qoOS::Filename f;
        f.path = qoOS::fromUTF8(file(name).c_str());
        return f;
    }

    // Static because the suite's set-up and tear-down are static and run outside any one test
    // object.
    static TestFolder* sm_folder;
};

TestFolder* IffImage::sm_folder = nullptr;

TEST_F(IffImage, PixelsEqualTheGeneratorsSource)
{
    // 4 codings x 5 kinds x 2 depths give 40 names such as "rle-rgba-8"; the special layouts below
    // add 6.
    std::vector<std::string> names;
    for (const char* coding : {"none", "rle", "qrl", "qr4"})
        for (const char* kind : {"rgb", "rgba", "grey", "greya", "nocolour"})
            for (const char* bits : {"8", "16"})
                names.push_back(std::string(coding) + "-" + kind + "-" + bits);
    for (const char* name : {"out-of-order", "mixed-heights", "compression-65537", "long-tbhd", "chunk-before-tbmp",
                             "inside-cat"})
        names.push_back(name);

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> expected = readFileBytes(file(name + ".rgba"));
        // More than 8 bytes must be there before bytes 3 and 7 are read. Those single bytes are
        // taken as width and height, so a fixture must stay below 256 pixels a side; the pixels
        // start at byte 8.
        ASSERT_GT(expected.size(), 8u);
        const int width = expected[3], height = expected[7];

        qoIffFileIO format;
        qoFileIOContext context;
        context.m_filename = filename(name + ".iff");
        ASSERT_TRUE(format.readFlattenedImage(context));
        ASSERT_TRUE(context.m_image);
        ASSERT_EQ(context.m_image->getWidth(), width);
        ASSERT_EQ(context.m_image->getHeight(), height);
        // The whole buffer is compared at once, so the .rgba file must match the flat image in row
        // order and channel order too, not just in colour.
        EXPECT_EQ(std::memcmp(context.m_image->getData(), expected.data() + 8, size_t(width) * height * 4), 0);

        int w = 0, h = 0;
        EXPECT_TRUE(format.getFlattenedImageSize(context.m_filename, w, h));
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        qoFileMetadata metadata;
        EXPECT_TRUE(format.getFileMetadata(context, metadata));
        EXPECT_EQ(metadata.m_width, width);
        EXPECT_EQ(metadata.m_height, height);
        EXPECT_EQ(metadata.m_layerCount, 1);
    }
}

TEST_F(IffImage, RefusedFilesGiveNoImage)
{
    const struct
    {
        const char* name;
        bool sized;      // the header can still be read
        int readError;   // the image layer's error on reading rows; 0: the open fails
    } cases[] = {
        {"compression-4", true, IL_ERR_NO_CODER},
        {"form-cimg", false, 0},
        {"empty", false, 0},
        {"text", false, 0},
        {"tile-outside", true, IL_ERR_CODING},
        {"uncovered", true, IL_ERR_ROWS},
        {"overlap", true, IL_ERR_ROWS},
        {"huge-header", false, IL_ERR_TOO_LARGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qoIffFileIO format;
        qoFileIOContext context;
        context.m_filename = filename(std::string(c.name) + ".iff");
        // The context starts with a stale 2 x 2 image, so the check below proves that a failed
        // read clears it and does not merely leave a null pointer alone.
        context.m_image = new ilVQMemoryImg(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved);
        EXPECT_FALSE(format.readFlattenedImage(context));
        EXPECT_FALSE(context.m_image);
        int w = -1, h = -1;
        // Size and metadata depend on the header alone: "uncovered" still reports a size though
        // its rows cannot be read, while "huge-header" is refused at the header.
        EXPECT_EQ(format.getFlattenedImageSize(context.m_filename, w, h), c.sized);
        qoFileMetadata metadata;
        EXPECT_EQ(format.getFileMetadata(context, metadata), c.sized);

        ILfile* image = ILopenRead(file(std::string(c.name) + ".iff").c_str());
        // With no error expected from the rows, the open itself must have failed, so there is no
        // handle to read from or close.
        if (!c.readError) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        std::vector<unsigned char> row(13 * 4);
        int error = 0;
        // Stops at the first error, whichever of the 9 rows brings it; a file that read through
        // would leave error at 0 and fail the check.
        for (int i = 0; i < 9 && !error; ++i)
            error = ILreadline(image, row.data(), nullptr);
        EXPECT_EQ(error, c.readError);
        ILclose(image);
    }
}

// A bytes-per-value field of 0xffff wrapped to 0, so that a tile of 0 coded
// bytes was "uncompressed" and decoded from a null buffer.  A value size the
// codings cannot read is refused with the header, before any tile is read.
TEST_F(IffImage, ValueSizesTheCodingsDoNotReadAreRefused)
{
    const std::vector<unsigned char> pixel = {0x80, 0x10, 0x20, 0x30}; // alpha, blue, green, red
    const struct
    {
        const char* name;
        std::vector<unsigned char> file;
        bool opens;
    } cases[] = {
        {"8-bit", onePixelImage(0, 0, pixel), true},
        {"0xffff wraps to 0, empty tile", onePixelImage(0xff, 0xff, {}), false},
        {"0xffff wraps to 0", onePixelImage(0xff, 0xff, pixel), false},
        {"3 bytes", onePixelImage(0, 2, pixel), false},
        {"256 bytes", onePixelImage(0, 0xff, pixel), false},
    };
    TestFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("one.iff");
        ASSERT_TRUE(writeFileBytes(path, c.file));
        const int error = c.opens ? 0 : IL_ERR_TOO_LARGE;
        // The open succeeds even for the refused sizes; the error comes with the first call that
        // needs the header.
        ILfile* image = ILopenRead(path.c_str());
        ASSERT_NE(image, nullptr);
        unsigned char row[4] = {};
        EXPECT_EQ(ILreadline(image, row, nullptr), error);
        if (c.opens) {
            // The tile's bytes run alpha, blue, green, red, but the row comes back with blue 0x10
            // first and alpha 0x80 last, which reads as 0x80302010 from the low byte up.
            EXPECT_EQ(row[0] | row[1] << 8 | row[2] << 16 | unsigned(row[3]) << 24, 0x80302010u); // B G R A
        }
        ILclose(image);
        // Opened afresh so that the size query meets the header by itself, not after a row read
        // has already failed on it.
        image = ILopenRead(path.c_str());
        ASSERT_NE(image, nullptr);
        int width = 0, height = 0;
        EXPECT_EQ(ILgetsize(image, &width, &height), error);
        ILclose(image);

        qoIffFileIO format;
        qoFileIOContext context;
        context.m_filename.path = qoOS::fromUTF8(path.c_str());
        EXPECT_EQ(format.readFlattenedImage(context), c.opens);
    }
}

// FLDS records are kept by type, a later one replacing an earlier one.
TEST_F(IffImage, FieldsAreKeptByType)
{
    std::vector<unsigned char> file = onePixelImage(0, 0, {0x80, 0x10, 0x20, 0x30});
    // Every record is an 8-byte head and its data padded to 4 bytes, so the three take 12 bytes
    // each and the chunk states 36. The lengths 4, 1 and 2 leave out the padding.
    const std::vector<unsigned char> fields = {'F', 'L', 'D', 'S', 0, 0, 0, 36,
                                               'N', 'A', 'M', 'E', 0, 0, 0, 4, 'a', 'b', 'c', 'd',
                                               'S', 'I', 'Z', 'E', 0, 0, 0, 1, '7', 0, 0, 0,
                                               'N', 'A', 'M', 'E', 0, 0, 0, 2, 'x', 'y', 0, 0};
    // After the TBHD chunk, and counted in the CIMG form's size.
    file.insert(file.begin() + 52, fields.begin(), fields.end());
    // Offset 52 is the 12-byte form head plus the 8 + 32 bytes of TBHD. The size's low byte goes
    // from 76 to 120 (44 bytes more), so no carry into the next byte is needed.
    file[7] = static_cast<unsigned char>(file[7] + fields.size());
    TestFolder folder;
    const std::string path = folder.file("fields.iff");
    ASSERT_TRUE(writeFileBytes(path, file));
    ILfile* image = ILopenRead(path.c_str());
    ASSERT_NE(image, nullptr);
    ASSERT_NE(ILgetheader(image), nullptr);
    std::string kept;
    // The list ends at the m_end node embedded in it, not at a null pointer.
    for (FLnode* node = image->m_fields.m_head.m_next; node != &image->m_fields.m_end; node = node->m_next) {
        const ILfield* field = reinterpret_cast<const ILfield*>(node);
        // A field's data lies directly behind its ILfield struct, and m_length counts it without
        // padding.
        kept += std::string(reinterpret_cast<const char*>(field + 1), size_t(field->m_length)) + ";";
    }
    // The second NAME comes after SIZE: the replacing record goes to the end of the list and does
    // not take the old one's place.
    EXPECT_EQ(kept, "7;xy;");
    EXPECT_NE(FLgetnodebytype(&image->m_fields, int(FLid("SIZE"))), nullptr);
    unsigned char row[4] = {};
    EXPECT_EQ(ILreadline(image, row, nullptr), 0);
    ILclose(image);
}

TEST_F(IffImage, FormCimgIsRefusedWith101)
{
    EXPECT_EQ(ILopenRead(file("form-cimg.iff").c_str()), nullptr);
    EXPECT_EQ(FLerror(), IL_ERR_SEARCH);
    EXPECT_EQ(ILopenRead(file("text.iff").c_str()), nullptr);
    EXPECT_NE(FLerror(), 0);
}

TEST_F(IffImage, RowsAfterTheLastFail)
{
    ILfile* image = ILopenRead(file("rle-rgba-8.iff").c_str());
    ASSERT_NE(image, nullptr);
    std::vector<unsigned char> row(13 * 4);
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(ILreadline(image, row.data(), nullptr), 0) << i;
    // The nine rows are used up, so a tenth read must report an error and not repeat a row or
    // return success.
    EXPECT_EQ(ILreadline(image, row.data(), nullptr), IL_ERR_ROWS);
    ILclose(image);
}

TEST_F(IffImage, Registration)
{
    qoIffFileIO format;
    EXPECT_TRUE(format.canRead());
    EXPECT_FALSE(format.canWrite());
    EXPECT_FALSE(format.supportMultiLayers());
    EXPECT_TRUE(format.matchReadExtension(".iff"));
    EXPECT_FALSE(format.matchWriteExtension(".iff"));
    qoFileIOContext context;
    // Reading goes through readFlattenedImage only: the layered open fails, as does save, in line
    // with the capabilities checked above.
    EXPECT_FALSE(format.open(context));
    EXPECT_FALSE(format.save(context));
}

} // namespace
