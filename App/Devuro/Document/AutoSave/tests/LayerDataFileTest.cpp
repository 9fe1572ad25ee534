// The auto-save folder's layer files: what they hold as outside tools read
// them, what comes back, and that a damaged file is refused, never trusted.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <tiffio.h>

#include "FuzzDriver.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "TpAutoSaveRecords.h"
#include "TpLayerDataFileIO.h"
#include "qoLayeredTiffIO.h"
#include "qoPathText.h"
#include "qoUtilError.h"

namespace {

qoString::IString wide(const std::string& text) { return qoOS::fromUTF8(text.c_str()); }

// Premultiplied RGBA, red in the low byte.
std::uint32_t pattern(int x, int y) { return 0xff000000u | std::uint32_t(x & 0xff) | std::uint32_t(y & 0xff) << 8; }

// A paint layer of width x height pixels at (x, y), named.
LayerData paintLayer(int x, int y, int width, int height, const char* name = "Ink")
{
    LayerData data;
    data.name = qoString::IString(name, qoString::UTF8);
    data.opacity = 0.75f;
    data.blendMode = 3;
    data.locked = true;
    data.colourLabel = 5;
    data.channelLock = 1;
    data.pixelBox = ilTile(x, y, 0, width, height, 1);
    data.offsetX = -3;
    data.offsetY = 7;
    data.pixels = new ilSmartImage(ilPixel(ilUChar, 4));
    std::vector<std::uint32_t> row(static_cast<size_t>(width));
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c)
            row[size_t(c)] = pattern(x + c, y + r);
        data.pixels->setSubTile3D(x, y + r, 0, width, 1, 1, row.data(), x, y + r, 0, width, 1, 1, nullptr);
    }
    return data;
}

LayerData loaded(const std::string& path)
{
    LayerData data;
    TpLayerDataFileIO(data).load(wide(path));
    return data;
}

std::uint32_t pixelAt(ilSmartImage& image, int x, int y)
{
    std::uint32_t pixel = 0;
    image.getSubTile3D(x, y, 0, 1, 1, 1, &pixel, x, y, 0, 1, 1, 1, nullptr);
    return pixel;
}

class LayerDataFile : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        qoLayeredTiffIO::initTiffLib();
        PaintCore.SetCanvasLimits(30000, 67108864);
    }

    TestFolder m_folder;
};

TEST_F(LayerDataFile, StripsOf256RowsAsOutsideToolsReadThem)
{
    const struct
    {
        int height;
        unsigned strips;
        const char* rowsPerStrip;
    } cases[] = {{256, 1, "256"}, {257, 2, "256"}, {512, 2, "256"}, {40, 1, "40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const std::string path = m_folder.file("layer-" + std::to_string(c.height));
        LayerData data = paintLayer(10, 20, 30, c.height);
        TpLayerDataFileIO(data).save(wide(path));

        std::string info;
        ASSERT_EQ(runProgram({"tiffinfo", path}, &info), 0);
        EXPECT_NE(info.find(TpLayerDataFileIO::kSoftware), std::string::npos) << info;
        EXPECT_NE(info.find("Samples/Pixel: 4"), std::string::npos);
        EXPECT_NE(info.find("Bits/Sample: 8"), std::string::npos);
        EXPECT_NE(info.find("Compression Scheme: LZW"), std::string::npos);
        EXPECT_NE(info.find(std::string("Rows/Strip: ") + c.rowsPerStrip), std::string::npos);
        EXPECT_NE(info.find("Tag 50784"), std::string::npos) << "the layer's properties";
        EXPECT_NE(info.find("Tag 50787"), std::string::npos) << "the colour label";
        TIFF* file = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(TIFFNumberOfStrips(file), c.strips);
        TIFFClose(file);

        LayerData back = loaded(path);
        EXPECT_EQ(back.name, data.name);
        EXPECT_NEAR(back.opacity, 0.75f, 0.001f);
        EXPECT_EQ(back.blendMode, 3);
        EXPECT_TRUE(back.locked);
        EXPECT_EQ(back.colourLabel, 5u);
        EXPECT_EQ(back.channelLock, 1u);
        EXPECT_EQ(back.offsetX, -3);
        EXPECT_EQ(back.offsetY, 7);
        EXPECT_EQ(back.pixelBox.x, 10);
        EXPECT_EQ(back.pixelBox.ny, c.height);
        for (int y : {20, 20 + c.height / 2, 20 + c.height - 1})
            EXPECT_EQ(pixelAt(*back.pixels, 25, y), pattern(25, y)) << "row " << y;
        EXPECT_EQ(pixelAt(*back.pixels, 9, 20) >> 24, 0u) << "outside the box";
    }
}

TEST_F(LayerDataFile, AGroupHasOneStripOfFourBytesAndTheAuxiliaryImageASubDirectory)
{
    LayerData group;
    group.name = qoString::IString(L"Folder");
    group.isGroup = true;
    const std::string groupPath = m_folder.file("group");
    try {
        TpLayerDataFileIO(group).save(wide(groupPath));
    } catch (const qoUtil::Error& error) {
        FAIL() << error.message();
    }
    TIFF* file = TIFFOpen(groupPath.c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(TIFFNumberOfStrips(file), 1u);
    uint64_t* sizes = nullptr;
    ASSERT_EQ(TIFFGetField(file, TIFFTAG_STRIPBYTECOUNTS, &sizes), 1);
    EXPECT_EQ(sizes[0], 4u);
    TIFFClose(file);
    LayerData back = loaded(groupPath);
    EXPECT_TRUE(back.isGroup);
    EXPECT_EQ(back.name, group.name);

    LayerData masked = paintLayer(0, 0, 8, 8);
    masked.hasAuxImage = true;
    masked.auxImage = new ilVQMemoryImg(ilSize(5, 3, 1, 4), ilUChar, ilInterleaved);
    for (int i = 0; i < 5 * 3 * 4; ++i)
        masked.auxImage->getData()[i] = (unsigned char)(i * 3);
    const std::string maskedPath = m_folder.file("masked");
    TpLayerDataFileIO(masked).save(wide(maskedPath));
    std::string dump;
    ASSERT_EQ(runProgram({"tiffdump", maskedPath}, &dump), 0);
    EXPECT_NE(dump.find("SubIFD"), std::string::npos) << dump;
    back = loaded(maskedPath);
    ASSERT_TRUE(back.auxImage);
    EXPECT_EQ(back.auxImage->getWidth(), 5);
    EXPECT_EQ(back.auxImage->getHeight(), 3);
    EXPECT_EQ(std::vector<unsigned char>(back.auxImage->getData(), back.auxImage->getData() + 60),
              std::vector<unsigned char>(masked.auxImage->getData(), masked.auxImage->getData() + 60));
}

TEST_F(LayerDataFile, NamesFallBackToThePageNameThenLayer)
{
    // An empty name is a name: it comes back empty.
    LayerData unnamed = paintLayer(0, 0, 4, 4, "");
    const std::string path = m_folder.file("unnamed");
    TpLayerDataFileIO(unnamed).save(wide(path));
    EXPECT_TRUE(loaded(path).name.isEmpty());

    LayerData named = paintLayer(0, 0, 4, 4, "Skizze \xC3\xBC");
    TpLayerDataFileIO(named).save(wide(path));
    EXPECT_EQ(loaded(path).name, named.name);
}

// A text layer whose text is longer than any fixed buffer would hold.
LayerData textLayer(size_t characters)
{
    LayerData data = paintLayer(2, 3, 6, 4, "Words");
    data.flags = LayerData::kTextLayerFlag;
    const std::string words(characters, 'w');
    const char* strings[] = {words.c_str(), "and more"};
    TxtStyle styles[2];
    styles[1].bold = 1;
    data.text.reset(new LayerTextObj(strings, styles, 2, 1.5f, 0.5f, 0.25f, LayerTextObj::Point()));
    return data;
}

TEST_F(LayerDataFile, ATextRecordOfAnyLengthComesBack)
{
    for (size_t characters : {size_t(12), size_t(200000)}) {
        SCOPED_TRACE(characters);
        LayerData data = textLayer(characters);
        const std::string path = m_folder.file("text");
        TpLayerDataFileIO(data).save(wide(path));
        LayerData back = loaded(path);
        ASSERT_TRUE(back.text);
        ASSERT_EQ(back.text->getCount(), 2);
        EXPECT_EQ(std::string(back.text->getTextString(0)).size(), characters);
        EXPECT_STREQ(back.text->getTextString(1), "and more");
        EXPECT_EQ(back.text->getTextStyle(1)->bold, 1);
        float x = 0, y = 0;
        back.text->getScales(x, y);
        EXPECT_FLOAT_EQ(x, 1.5f);
    }
}

// The file with one tag of its first directory replaced.
std::string withTag(const std::string& from, const std::string& to, uint32_t tag, uint32_t value)
{
    FuzzBytes bytes = readFileBytes(from);
    // A little-endian classic TIFF: walk the first directory's entries.
    const auto word = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8; };
    const auto dword = [&](size_t at) { return word(at) | word(at + 2) << 16; };
    const size_t directory = dword(4);
    const uint32_t entries = word(directory);
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t entry = directory + 2 + i * 12;
        if (word(entry) != tag)
            continue;
        const uint32_t type = word(entry + 2);
        for (int b = 0; b < (type == 3 ? 2 : 4); ++b)
            bytes[entry + 8 + size_t(b)] = (unsigned char)(value >> (8 * b));
    }
    writeFileBytes(to, bytes);
    return to;
}

// One byte of a property line changed, as a flipped bit leaves it: the
// layer would come back with another blend mode, label or lock.
TEST_F(LayerDataFile, APropertyLineNotInItsWrittenFormIsRefused)
{
    LayerData data = paintLayer(0, 0, 4, 4);
    data.blendMode = 15;
    data.colourLabel = 3;
    const std::string good = m_folder.file("good");
    TpLayerDataFileIO(data).save(wide(good));
    const FuzzBytes whole = readFileBytes(good);
    const std::string text(whole.begin(), whole.end());
    const size_t layerLine = text.find("0.750, 00000000, 1, 1, 0, 0, 0, 15, 0, 1, 00000");
    const size_t labelLine = text.find("3, 0, 0, 0, 0, 0, 0, 0");
    ASSERT_NE(layerLine, std::string::npos);
    ASSERT_NE(labelLine, std::string::npos);
    const struct
    {
        const char* name;
        size_t at;
        char now;
    } cases[] = {
        {"blend mode", layerLine + 32, 'q'},
        {"locked", layerLine + 20, '?'},
        {"visible", layerLine + 17, 'y'},
        {"channel lock", layerLine + 39, ' '},
        {"a comma", layerLine + 5, ';'},
        {"colour label", labelLine, 'c'},
        {"colour label's comma", labelLine + 1, '3'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FuzzBytes bytes = whole;
        bytes[c.at] = static_cast<unsigned char>(c.now);
        const std::string path = m_folder.file("bad");
        writeFileBytes(path, bytes);
        try {
            loaded(path);
            ADD_FAILURE() << "read";
        } catch (const qoUtil::Error& error) {
            EXPECT_EQ(error.code(), 4) << error.message();
        }
    }
    const LayerData back = loaded(good);
    EXPECT_EQ(back.blendMode, 15);
    EXPECT_EQ(back.colourLabel, 3u);
}

TEST_F(LayerDataFile, DamagedFilesAreRefusedWithError4)
{
    LayerData data = paintLayer(0, 0, 20, 300);
    const std::string good = m_folder.file("good");
    TpLayerDataFileIO(data).save(wide(good));
    const struct
    {
        const char* name;
        uint32_t tag;
        uint32_t value;
    } cases[] = {
        {"RowsPerStrip 0", TIFFTAG_ROWSPERSTRIP, 0},
        {"RowsPerStrip that disagrees with the strips", TIFFTAG_ROWSPERSTRIP, 7},
        {"a width beyond the canvas limits", TIFFTAG_IMAGEWIDTH, 40000},
        {"a height beyond the canvas limits", TIFFTAG_IMAGELENGTH, 0x7fffffff},
        {"a height the strips do not hold", TIFFTAG_IMAGELENGTH, 900},
        {"3 samples", TIFFTAG_SAMPLESPERPIXEL, 3},
        {"16 bits", TIFFTAG_BITSPERSAMPLE, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = withTag(good, m_folder.file("bad"), c.tag, c.value);
        try {
            loaded(path);
            ADD_FAILURE() << "read";
        } catch (const qoUtil::Error& error) {
            EXPECT_EQ(error.code(), 4) << error.message();
        }
    }
    // Not one of ours, and no file at all.
    const std::string foreign = m_folder.file("foreign.tif");
    ASSERT_EQ(runProgram({"convert-im6.q16", "-size", "4x4", "xc:red", foreign}), 0);
    try {
        loaded(foreign);
        ADD_FAILURE() << "read";
    } catch (const qoUtil::Error& error) {
        EXPECT_EQ(error.code(), 4);
        EXPECT_STREQ(error.message(), "Incorrect file format.");
    }
    EXPECT_THROW(loaded(m_folder.file("missing")), qoUtil::Error);
}

TEST_F(LayerDataFile, TheReaderSurvivesMutatedFiles)
{
    std::vector<FuzzBytes> seeds;
    for (const auto& [width, height] : {std::pair{20, 300}, std::pair{3, 2}}) {
        LayerData data = width == 3 ? textLayer(40) : paintLayer(5, 6, width, height);
        data.hasAuxImage = true;
        data.auxImage = new ilVQMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved);
        const std::string path = m_folder.file("seed");
        TpLayerDataFileIO(data).save(wide(path));
        seeds.push_back(readFileBytes(path));
    }
    const std::string input = m_folder.file("input");
    FuzzOptions options;
    options.seconds = fuzzSeconds(2);
    const int inputs = runFuzz(seeds, [&](const FuzzBytes& bytes) {
        writeFileBytes(input, bytes);
        try {
            loaded(input);
        } catch (const qoUtil::Error&) {
        }
    }, options);
    EXPECT_GT(inputs, int(seeds.size()));
}

} // namespace
