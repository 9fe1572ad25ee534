/*
 * Checks PSD layer data carried inside TIFF files, from the byte level up. The first tests drive
 * qoPhotoshopTiffFiler alone, over memory, across its window edges. The fixture's tests then save
 * a document with qoPsdFileIO, which puts the layers in tag 37724 and the resources in tag 34377,
 * and read it back with libtiff, its command line tools and qoLayeredTiffIO. That reader reaches
 * the PSD data through a process-wide route set in SetUp(). The last group feeds it hand-made, cut
 * and altered files, where layer data must give its layers or be refused, and must not quietly
 * open as the flat composite.
 */
#include "qoPhotoshopTiffFiler.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <iterator>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FaultyOutput.h"
#include "FuzzDriver.h"
#include "HeadlessEngine.h"
#include "Layer.h"
#include "LayerGroup.h"
#include "LayerStack.h"
#include "PSDBlendKeys.h"
#include "RunProgram.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoLayeredTiffIO.h"
#include "qoPathText.h"
#include "qoPhotoshopTiffReader.h"
#include "qoPsdFileIO.h"
#include "qoTiffFileExtraData.h"
#include "qoUtilAsyncTaskProgress.h"

using namespace brvk::libPSD;
using Bytes = std::vector<std::uint8_t>;
using Entry = qoPhotoshopTiffFiler::DirEntry;

namespace {

// Sizes and positions below are given in multiples of this, so they keep crossing window edges if
// the window size changes.
constexpr std::uint32_t kWindow = qoPhotoshopTiffFiler::kWindowSize;

// ---- the filer's windows --------------------------------------------------

TEST(PhotoshopTiffFiler, WritesAcrossWindowsAndPatchesEarlierOnes)
{
    // The patch is 0x12345678 as it should lie in the file: 12 34 56 78 with swapping on, 78 56 34
    // 12 with it off.
    struct Case { const char* name; bool swap; Bytes patch; };
    const Case cases[] = {{"big-endian", true, {0x12, 0x34, 0x56, 0x78}}, {"file order", false, {0x78, 0x56, 0x34, 0x12}}};
    for (const Case& c : cases) {
        // The entry holds tag, type, count and offset. Offset 100 makes the data start away from
        // 0, so mixing up positions in the file with positions in the data shows.
        qoPhotoshopTiffFiler filer(Entry{37724, 7, 0, 100}, c.swap);
        // Three full windows and 17 bytes more, so the last window is only partly filled.
        Bytes data(3 * kWindow + 17);
        // Without the i / 251 term the values would repeat every 256 bytes, and data written to a
        // wrong place could still compare equal.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = std::uint8_t(i * 7 + i / 251);
        ASSERT_TRUE(filer.writeChars(data.data(), data.size())) << c.name;
        EXPECT_EQ(filer.tell(), 100 + std::int64_t(data.size())) << c.name;
        // Patch a number in the first window and one that straddles the
        // edge of the second.
        const std::int64_t end = filer.tell();
        // The second position leaves two bytes of the number in one window and two in the next.
        // Both lie before the end of the data, so the filer has to go back to windows it has
        // already passed.
        for (std::int64_t at : {std::int64_t(10), std::int64_t(2 * kWindow - 2)}) {
            ASSERT_TRUE(filer.seekTo(100 + at, 0)) << c.name;
            ASSERT_TRUE(filer.writeUInt32(0x12345678u)) << c.name;
            // The expected copy is patched in step with the filer, so that the whole block can be
            // compared at the end.
            for (int k = 0; k < 4; ++k)
                data[size_t(at) + size_t(k)] = c.patch[size_t(k)];
        }
        // Without going back to the end, the short would overwrite data right after the last patch
        // instead of extending the block.
        ASSERT_TRUE(filer.seekTo(end, 0)) << c.name;
        ASSERT_TRUE(filer.writeShort(std::uint16_t(0xabcd))) << c.name;
        data.push_back(c.swap ? 0xab : 0xcd);
        data.push_back(c.swap ? 0xcd : 0xab);
        // Comes before the entry and the block are examined, so that both cover the short just
        // appended.
        ASSERT_TRUE(filer.flush()) << c.name;
        Entry entry;
        filer.getDirEntry(entry);
        EXPECT_EQ(entry.offset, 100u) << c.name;
        EXPECT_EQ(entry.count, data.size()) << c.name;
        // The block is indexed by file position, so it includes the 100 bytes ahead of the data,
        // and the comparison starts after them.
        ASSERT_EQ(filer.block().size(), 100 + data.size()) << c.name;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), filer.block().begin() + 100)) << c.name;

        // The same bytes read back through windows, numbers straddling edges.
        qoPhotoshopTiffFiler reader(Entry{37724, 7, std::uint32_t(data.size()), 0}, data.data(), PSDFileMeta(),
                                    c.swap);
        ASSERT_TRUE(reader.seekTo(2 * kWindow - 2, 0)) << c.name;
        std::uint32_t value = 0;
        ASSERT_TRUE(reader.readUInt32(value)) << c.name;
        EXPECT_EQ(value, 0x12345678u) << c.name;
        Bytes back(data.size());
        ASSERT_TRUE(reader.seekTo(0, 0)) << c.name;
        ASSERT_TRUE(reader.readChars(back.data(), back.size())) << c.name;
        EXPECT_EQ(back, data) << c.name;
        EXPECT_TRUE(reader.isEof()) << c.name;
        char past = 0;
        EXPECT_FALSE(reader.readChar(past)) << c.name;
        // Reading at the end and seeking one byte past it both fail, while the end itself is a
        // valid position, as isEof() has just shown.
        EXPECT_FALSE(reader.seekTo(std::int64_t(data.size()) + 1, 0)) << c.name;
        // A filer made over existing bytes refuses to write or save.
        EXPECT_FALSE(reader.writeUInt32(1)) << c.name;
        EXPECT_FALSE(reader.saveData()) << c.name;
    }
}

TEST(PhotoshopTiffFiler, WritesBeyondThirtyTwoBitOffsetsFail)
{
    // The start lies 16 bytes below 2^32, so of the 64 bytes written only the first 16 have
    // offsets that a 32-bit TIFF entry can express.
    qoPhotoshopTiffFiler filer(Entry{34377, 7, 0, 0xfffffff0u}, true);
    const Bytes data(64, 1);
    // The answer is not checked, because the failure may come out only at flush(). What counts is
    // that flush() reports it and writeFailed() remembers it.
    filer.writeChars(data.data(), data.size());
    EXPECT_FALSE(filer.flush());
    EXPECT_TRUE(filer.writeFailed());
}

TEST(PhotoshopTiffFiler, RangeOfEntryStaysInsideItsBytes)
{
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8};
    qoPhotoshopTiffFiler reader(Entry{37724, 7, 8, 0}, data.data(), PSDFileMeta(), true);
    // A range that claims more than is there ends with the bytes.
    reader.setDirEntry(Entry{37724, 7, 1000, 6});
    // length() is the end position within the data, not the size of the range: the range starts at
    // 6 and holds only 2 bytes. That is enough for one short, 07 08, and the next read fails.
    EXPECT_EQ(reader.length(), 8);
    std::uint16_t value = 0;
    ASSERT_TRUE(reader.readShort(value));
    EXPECT_EQ(value, 0x0708);
    EXPECT_FALSE(reader.readShort(value));
}

// ---- documents -------------------------------------------------------------

constexpr int kWidth = 11;
// Width and height differ, so mixed-up axes show in the pixels.
constexpr int kHeight = 6;

qo::Reference<ilVQMemoryImg> pattern(int width, int height, int seed)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    // A linear congruential sequence, which relies on unsigned arithmetic wrapping around. The
    // same seed gives the same image each time, so a test can rebuild it.
    unsigned state = unsigned(seed) * 2654435761u + 7;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1103515245u + 12345u;
        // Setting the lowest bit keeps alpha from being 0, where straight colour could not be
        // restored. Colour modulo a + 1 then stays at or below alpha.
        const unsigned a = (state >> 24) | 1;
        p[4 * i + 3] = (unsigned char)a;
        for (int c = 0; c < 3; ++c)
            p[4 * i + c] = (unsigned char)(((state >> (8 * c)) & 0xff) % (a + 1));
    }
    return image;
}

// The layer's pixels over a canvas of width x height (rows bottom-up).
Bytes pixelsOf(Layer* layer, int width, int height)
{
    qo::Reference<ilVQMemoryImg> canvas(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    // Cleared first, so that a layer without an image, or one that covers only part of the canvas,
    // compares as transparent there.
    std::memset(canvas->getData(), 0, size_t(width) * size_t(height) * 4);
    if (ilImage* image = layer->GetImage())
        canvas->copyTile3D(0, 0, 0, width, height, 1, image, 0, 0, 0, nullptr, 1);
    return Bytes(canvas->getData(), canvas->getData() + size_t(width) * size_t(height) * 4);
}

int largestDifference(const Bytes& a, const Bytes& b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

class PsdInsideTiff : public ::testing::Test
{
protected:
    // The route to PSD data is process-wide and installed by the PSD format,
    // which the program's file manager makes at start-up; every case here
    // has it, not only those that happen to run after a save.
    void SetUp() override
    {
        qoLayeredTiffIO::setPhotoshopTiffRoute(&qoPhotoshopTiffReader::theOne());
        m_engine.layerStack()->DeleteAllLayers();
    }

    // The type decides what qoPsdFileIO writes. The tests pass it as "tif", "TIF" and "TIFF", and
    // each has to give a TIFF.
    void prepare(qoFileIOContext& context, const std::string& file, const char* type = "tif")
    {
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(file.c_str()));
        context.m_layerStack = m_engine.stack();
        context.m_fileType = type;
        // Seed 99 is not used by the layers, so the composite cannot pass for one of them.
        context.m_image = pattern(kWidth, kHeight, 99);
    }

    // Three layers, the middle one in a collapsed group, one in Multiply.
    std::vector<qo::Reference<ilVQMemoryImg>> document()
    {
        // Returned in the order bottom, inside, top, which is the order the reading test compares
        // in.
        std::vector<qo::Reference<ilVQMemoryImg>> images = {pattern(kWidth, kHeight, 1),
                                                            pattern(kWidth, kHeight, 2),
                                                            pattern(kWidth, kHeight, 3)};
        LayerStack* stack = m_engine.layerStack();
        m_engine.addLayer("bottom", images[0].get());
        void* group = m_engine.addGroup("folder");
        // The name holds a character beyond the 16-bit range of Unicode, which takes four bytes in
        // UTF-8 and two units in UTF-16, so a conversion that handles single units only would
        // damage it.
        m_engine.addLayer("inside \xf0\x9f\x8e\xa8", images[1].get(), group);
        // Makes the group current without entering it, so the next layer goes above the group and
        // not inside.
        stack->SetCurrentLayer(stack->GetLayerIndex(group, true), false, false, true);
        void* top = m_engine.addLayer("top", images[2].get());
        stack->GetLayerFromHandle(top)->SetLayerBlendMode(kPSDBlendMultiply);
        LayerGroup::As_LayerGroup(stack->GetLayerFromHandle(group))->SetCollapsed(true);
        return images;
    }

    std::string save(const char* name, const char* type = "tif")
    {
        const std::string file = m_folder.file(name);
        qoFileIOContext context;
        prepare(context, file, type);
        // EXPECT is used rather than ASSERT because googletest's ASSERT macros return without a
        // value and so cannot stand in a function that returns one. The layers stay in the stack
        // after saving; tests that need it empty clear it themselves.
        EXPECT_TRUE(qoPsdFileIO().save(context)) << name;
        return file;
    }

    HeadlessEngine m_engine{kWidth, kHeight};
    TestFolder m_folder;
};

TEST_F(PsdInsideTiff, OutsideToolsSeeTheLayout)
{
    document();
    const std::string file = save("layers.tif", "TIFF");
    std::string info;
    ASSERT_EQ(runProgram({"tiffinfo", file}, &info), 0);
    EXPECT_NE(info.find("Software: Adobe Photoshop CS3 Windows"), std::string::npos) << info;
    EXPECT_NE(info.find("Compression Scheme: None"), std::string::npos) << info;
    EXPECT_NE(info.find("Extra Samples: 1<assoc-alpha>"), std::string::npos) << info;
    EXPECT_NE(info.find("Samples/Pixel: 4"), std::string::npos) << info;
    std::string dump;
    ASSERT_EQ(runProgram({"tiffdump", file}, &dump), 0);
    // libtiff knows 34377 as a BYTE tag and writes it so.
    EXPECT_NE(dump.find("34377 (0x8649) BYTE"), std::string::npos) << dump;
    EXPECT_NE(dump.find("37724 (0x935c) UNDEFINED"), std::string::npos) << dump;

    // The layer block begins with its title and the signatures in the
    // file's (little-endian) order; the resources stay big-endian.
    TIFF* tif = TIFFOpen(file.c_str(), "r");
    ASSERT_TRUE(tif);
    EXPECT_FALSE(TIFFIsBigEndian(tif));
    std::uint32_t count = 0;
    const char* data = nullptr;
    ASSERT_EQ(TIFFGetField(tif, TIFFTAG_IMAGESOURCEDATA, &count, &data), 1);
    // The zero byte that ends the title is part of the data and has to be added by itself, since a
    // string made from a literal stops before it. The signatures read backwards because they are
    // stored as little-endian numbers. Together this makes 35 + 1 + 8 = 44 bytes.
    const std::string expected = std::string("Adobe Photoshop Document Data Block") + '\0' + "MIB8ryaL";
    // Checked first so that the string below does not read past the end of the tag's data.
    ASSERT_GE(count, expected.size());
    EXPECT_EQ(std::string(data, expected.size()), expected);
    ASSERT_EQ(TIFFGetField(tif, TIFFTAG_PHOTOSHOP, &count, &data), 1);
    ASSERT_GE(count, 4u);
    EXPECT_EQ(std::string(data, 4), "8BIM");
    TIFFClose(tif);
}

// A disk that fails or fills half-way through a save leaves the previous
// file as it was and no temporary file, and the save answers false.
TEST_F(PsdInsideTiff, AFailedSaveLeavesThePreviousFile)
{
    const std::vector<qo::Reference<ilVQMemoryImg>> images = document();
    expectFailedSavesLeaveThePreviousFiles(m_folder.path(), [this] {
        qoFileIOContext context;
        prepare(context, m_folder.file("doc.tif"));
        return qoPsdFileIO().save(context);
    });
}

TEST_F(PsdInsideTiff, LayeredTiffReaderRestoresTheLayers)
{
    const std::vector<qo::Reference<ilVQMemoryImg>> images = document();
    const std::string file = save("round.tif");
    // Clearing the stack makes sure that the layers examined below came from the file.
    m_engine.layerStack()->DeleteAllLayers();

    qoFileIOContext context;
    prepare(context, file);
    // prepare() supplies a composite for saving; opening has to start without one.
    context.m_image = nullptr;
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->open(context));
    EXPECT_TRUE(context.m_photoshopTiff);
    EXPECT_TRUE(context.m_layersLoaded);
    EXPECT_EQ(context.m_size.x, kWidth);
    EXPECT_EQ(context.m_size.y, kHeight);
    const qoTiffFileExtraData* extra = dynamic_cast<const qoTiffFileExtraData*>(context.m_extraData.get());
    ASSERT_TRUE(extra);
    EXPECT_TRUE(extra->isWrittenByUs());

    LayerStack* stack = m_engine.layerStack();
    // Three entries at the top level, and four when the layer inside the folder is counted too.
    // Unlike the summary's count further down, the stack has no entry for the group's end marker.
    ASSERT_EQ(stack->GetLayerCount(false), 3);
    ASSERT_EQ(stack->GetLayerCount(true), 4);
    Layer* bottom = stack->GetLayerFromIndex(1, false);
    LayerGroup* group = LayerGroup::As_LayerGroup(stack->GetLayerFromIndex(2, false));
    Layer* top = stack->GetLayerFromIndex(3, false);
    ASSERT_TRUE(group);
    EXPECT_STREQ(bottom->GetLayerName().asUTF8(), "bottom");
    EXPECT_STREQ(group->GetLayerName().asUTF8(), "folder");
    EXPECT_TRUE(group->IsCollapsed());
    ASSERT_TRUE(group->GetFirstChild());
    EXPECT_STREQ(group->GetFirstChild()->GetLayerName().asUTF8(), "inside \xf0\x9f\x8e\xa8");
    EXPECT_EQ(top->GetLayerBlendMode(), kPSDBlendMultiply);
    const Layer* layers[] = {bottom, group->GetFirstChild(), top};
    for (int i = 0; i < 3; ++i) {
        const Bytes expected(images[size_t(i)]->getData(), images[size_t(i)]->getData() + kWidth * kHeight * 4);
        // Straight colour in the file against premultiplied colour in memory costs rounding, hence
        // a difference of 1 is allowed.
        EXPECT_LE(largestDifference(pixelsOf(const_cast<Layer*>(layers[i]), kWidth, kHeight), expected), 1) << i;
    }

    // The summary sees the PSD layers.
    qoFileMetadata metadata;
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->getFileMetadata(context, metadata));
    EXPECT_EQ(metadata.m_layerCount, 5); // the group's end marker is a record too
    EXPECT_EQ(metadata.m_groupCount, 1);
    EXPECT_EQ(metadata.m_blendModeCounts[int(kPSDBlendMultiply)], 1);
    // This flag stays false for layers that come from Photoshop data.
    EXPECT_FALSE(metadata.m_isLayeredTiff);
}

TEST_F(PsdInsideTiff, LayerBlockAboveOneWindowRoundTrips)
{
    // Noise does not code in byte runs, so every channel is stored raw and
    // the block passes several windows.
    constexpr int side = 600;
    // The fixture's engine has an 11 x 6 canvas, so this test makes its own at the larger size.
    HeadlessEngine engine(side, side);
    qo::Reference<ilVQMemoryImg> first = pattern(side, side, 5), second = pattern(side, side, 6);
    engine.addLayer("one", first.get());
    engine.addLayer("two", second.get());
    const std::string file = m_folder.file("big.tif");
    {
        qoFileIOContext context;
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(file.c_str()));
        context.m_layerStack = engine.stack();
        context.m_fileType = "TIF";
        context.m_image = pattern(side, side, 7);
        ASSERT_TRUE(qoPsdFileIO().save(context));
    }
    TIFF* tif = TIFFOpen(file.c_str(), "r");
    ASSERT_TRUE(tif);
    std::uint32_t count = 0;
    const void* data = nullptr;
    ASSERT_EQ(TIFFGetField(tif, TIFFTAG_IMAGESOURCEDATA, &count, &data), 1);
    // Shows that the data really passes the window edges. If the layers were stored much smaller,
    // the comparison below would no longer test what it is meant to.
    EXPECT_GT(count, 2 * kWindow);
    TIFFClose(tif);

    engine.layerStack()->DeleteAllLayers();
    qoFileIOContext context;
    context.m_filename = qoOS::Filename(qoOS::fromUTF8(file.c_str()));
    context.m_layerStack = engine.stack();
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->open(context));
    EXPECT_TRUE(context.m_photoshopTiff);
    ASSERT_EQ(engine.layerStack()->GetLayerCount(true), 2);
    const qo::Reference<ilVQMemoryImg> images[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        const Bytes expected(images[i]->getData(), images[i]->getData() + size_t(side) * side * 4);
        EXPECT_LE(largestDifference(pixelsOf(engine.layerStack()->GetLayerFromIndex(i + 1, true), side, side),
                                    expected),
                  1)
            << i;
    }
}

TEST_F(PsdInsideTiff, CancelledSaveKeepsThePreviousFile)
{
    document();
    const std::string file = save("kept.tif");
    const Bytes before = readFileBytes(file);
    qoUtil::AsyncTaskProgress progress;
    // Cancelled before the save begins, so the save finds the request already there.
    progress.cancel();
    qoFileIOContext context;
    prepare(context, file);
    context.m_progress = &progress;
    // A cancelled save answers true: cancelling is not a failure. That the old bytes are still in
    // place is therefore checked by itself.
    EXPECT_TRUE(qoPsdFileIO().save(context));
    EXPECT_EQ(readFileBytes(file), before);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.path()), std::filesystem::directory_iterator()),
              1);
}

// ---- directories that are not PSD data, and hostile ones ------------------

// A one-pixel RGBA TIFF whose directory carries the given tags.
struct HandMade
{
    // The tests fill this in by position, so the order of the fields matters: software, resources,
    // layer block, byte order. A null software leaves that tag out, and so does an empty layer
    // block for its own tag.
    const char* software = "Adobe Photoshop CS3 Windows";
    bool resources = true;
    Bytes layerBlock;
    bool bigEndian = false;
};

void writeHandMade(const std::string& path, const HandMade& h)
{
    // In libtiff "wb" writes a big-endian file and "wl" a little-endian one. The layer block is
    // passed on as plain bytes, so the caller has to build it in the matching order.
    TIFF* tif = TIFFOpen(path.c_str(), h.bigEndian ? "wb" : "wl");
    ASSERT_TRUE(tif);
    const uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 1);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    if (h.software)
        TIFFSetField(tif, TIFFTAG_SOFTWARE, h.software);
    const Bytes noResources = {'8', 'B', 'I', 'M', 0x04, 0x00, 0, 0, 0, 0, 0, 2, 0, 0};
    if (h.resources)
        TIFFSetField(tif, TIFFTAG_PHOTOSHOP, uint32_t(noResources.size()), noResources.data());
    if (!h.layerBlock.empty())
        TIFFSetField(tif, TIFFTAG_IMAGESOURCEDATA, uint32_t(h.layerBlock.size()), h.layerBlock.data());
    const unsigned char pixel[4] = {10, 20, 30, 255};
    // Comes after all the tags, because libtiff wants the layout of the image set before any pixel
    // data is written.
    TIFFWriteEncodedStrip(tif, 0, const_cast<unsigned char*>(pixel), 4);
    TIFFClose(tif);
}

// A layer block in little-endian order: title, then "8BIM" blocks.
struct LayerBlock
{
    // Each call appends to these bytes and returns the object, so a block is written as one chain
    // in file order. Nothing checks that the lengths agree with the contents, which is what lets
    // the tests build damaged blocks.
    Bytes bytes;
    // Has to be set before the first number is appended, as each number is laid out at once:
    // u32(2) gives 02 00 00 00, or 00 00 00 02 when this is true.
    bool big = false;
    LayerBlock& title(bool terminated = true)
    {
        const char text[] = "Adobe Photoshop Document Data Block";
        // The size of the array includes the closing zero, so 36 bytes are appended, or 35 when
        // the title is left unterminated.
        bytes.insert(bytes.end(), text, text + sizeof text - (terminated ? 0 : 1));
        return *this;
    }
    LayerBlock& u32(std::uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(std::uint8_t(big ? v >> (24 - 8 * k) : v >> (8 * k)));
        return *this;
    }
    LayerBlock& u16(std::uint16_t v)
    {
        bytes.push_back(std::uint8_t(big ? v >> 8 : v));
        bytes.push_back(std::uint8_t(big ? v : v >> 8));
        return *this;
    }
    // Taking the key as an array of five characters makes the compiler reject literals that are
    // not four letters long. Only the header is written; the caller appends the body. The length
    // is signed so that a test can claim a negative one: -8 is stored as 0xfffffff8.
    LayerBlock& block(const char (&key)[5], std::int32_t length)
    {
        return u32(FourCC("8BIM")).u32(FourCC(key)).u32(std::uint32_t(length));
    }
};

bool hasFiler(const std::string& path)
{
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return false;
    // The filer is asked for while the TIFF is still open, and only whether there is one is kept.
    // A file that libtiff cannot open counts as having none.
    const bool found = qoPhotoshopTiffReader::getPsTiffFiler(tif) != nullptr;
    TIFFClose(tif);
    return found;
}

// A layer section of no layers: its length and a count of 0.
Bytes emptySection(bool big)
{
    LayerBlock b;
    b.big = big;
    b.title().block("Layr", 4).u16(0).u16(0);
    return b.bytes;
}

TEST_F(PsdInsideTiff, OnlyPhotoshopDirectoriesWithLayerDataGetAFiler)
{
    LayerBlock skipped;
    // The reader has to step over the first block by its length, 4 bytes, to find the layer data
    // behind it.
    skipped.title().block("Mt16", 4).u32(0).block("Lr16", 4).u16(0).u16(0);
    LayerBlock big;
    big.big = true;
    big.title().block("Layr", 4).u16(0).u16(0);
    struct Case { const char* name; HandMade made; bool filer; };
    const Case cases[] = {
        {"layer section", {"Adobe Photoshop CS3 Windows", true, emptySection(false)}, true},
        {"big-endian file", {"Adobe Photoshop CS3 Windows", true, big.bytes, true}, true},
        {"Lr16 after another block", {"Adobe Photoshop 2020", true, skipped.bytes}, true},
        // The layer data decides, not the Software text; the resources are
        // not needed for the layers.
        {"other software", {"Some Paint Program", true, emptySection(false)}, true},
        {"no software", {nullptr, true, emptySection(false)}, true},
        {"no resources", {"Adobe Photoshop CS3 Windows", false, emptySection(false)}, true},
        {"no layer block", {"Adobe Photoshop CS3 Windows", true, {}}, false},
    };
    for (const Case& c : cases) {
        const std::string file = m_folder.file("made.tif");
        writeHandMade(file, c.made);
        EXPECT_EQ(hasFiler(file), c.filer) << c.name;
        // Without layers the file opens flat.
        qoFileIOContext context;
        prepare(context, file);
        context.m_image = nullptr;
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->open(context)) << c.name;
        // Finding a filer and opening as layers are separate matters: even where there is layer
        // data it holds no layers, so each of these files opens flat.
        EXPECT_FALSE(context.m_photoshopTiff) << c.name;
        ASSERT_TRUE(context.m_image) << c.name;
        // The canvas is 11 wide and the file 1, so a width of 1 shows that the image came from the
        // file.
        EXPECT_EQ(context.m_image->getWidth(), 1) << c.name;
    }
}

TEST_F(PsdInsideTiff, HostileLayerBlocksFailClearly)
{
    LayerBlock untitled;
    untitled.title(false);
    LayerBlock negative;
    // Taken as it stands, a length of -8 would move the reader back instead of on to the valid
    // section that follows.
    negative.title().block("Mt16", -8).block("Layr", 4).u16(0).u16(0);
    LayerBlock beyond;
    // Claims almost 2 GiB while only 4 bytes follow.
    beyond.title().block("Layr", 0x7ffffff0).u16(1).u16(0);
    LayerBlock tooMany;
    // The body is a length of 2 and a count, nothing more, so the 32767 layers announced have no
    // records behind them.
    tooMany.title().block("Layr", 6).u32(2).u16(0x7fff);
    LayerBlock tooManyNegative;
    // In PSD data a negative count stands for its absolute value. 0x8000 is -32768, whose absolute
    // value does not fit in a signed 16-bit number, so negating it in that type would go wrong.
    tooManyNegative.title().block("Layr", 6).u32(2).u16(0x8000);
    LayerBlock skipPastEnd;
    skipPastEnd.title().block("Mt16", 0x40000000).block("Layr", 4).u16(0).u16(0);
    LayerBlock channelBeyond;
    // One layer whose channel claims more bytes than the section holds.
    channelBeyond.title().block("Layr", 60).u32(56).u16(1);
    // The record gives a one-pixel rectangle and a single channel, number 0, whose length is
    // 0x7fffffff. The 12 further on is the size of the extra data and matches the three zero words
    // at the end.
    channelBeyond.u32(0).u32(0).u32(1).u32(1).u16(1).u16(0).u32(0x7fffffff);
    channelBeyond.u32(FourCC("8BIM")).u32(FourCC("norm")).u32(0xff).u32(12).u32(0).u32(0).u32(0);
    struct Case { const char* name; Bytes block; };
    const Case cases[] = {
        {"title without end", untitled.bytes},   {"negative length", negative.bytes},
        {"Layr beyond its block", beyond.bytes}, {"count 32767", tooMany.bytes},
        {"count -32768", tooManyNegative.bytes}, {"skip past the end", skipPastEnd.bytes},
        {"channel beyond", channelBeyond.bytes},
    };
    for (const Case& c : cases) {
        const std::string file = m_folder.file("hostile.tif");
        writeHandMade(file, {"Adobe Photoshop CS3 Windows", true, c.block});
        qoFileIOContext context;
        prepare(context, file);
        context.m_image = nullptr;
        // Each is refused as damage, saying so, and leaves the stack one
        // empty layer; the summary still counts the file as one layer.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(qoLayeredTiffIO::Instance_()->open(context)) << c.name;
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("the file is damaged: its layers cannot be read"), std::string::npos) << c.name;
        EXPECT_FALSE(context.m_photoshopTiff) << c.name;
        EXPECT_EQ(m_engine.layerStack()->GetLayerCount(true), 1) << c.name;
        qoFileMetadata metadata;
        EXPECT_TRUE(qoLayeredTiffIO::Instance_()->getFileMetadataImp(file.c_str(), metadata)) << c.name;
        EXPECT_EQ(metadata.m_layerCount, 1) << c.name;
    }
}

// Opens and summarises bytes written to a file; the answer does not matter.
void readAll(const std::string& path, int stack)
{
    // Both ways into the layer data are taken, the open and the summary, since each parses the
    // bytes by itself.
    qoFileIOContext context;
    context.m_filename = qoOS::Filename(qoOS::fromUTF8(path.c_str()));
    context.m_layerStack = stack;
    qoLayeredTiffIO::Instance_()->open(context);
    qoFileMetadata metadata;
    qoLayeredTiffIO::Instance_()->getFileMetadataImp(path.c_str(), metadata);
}

// A cut file whose layer data libtiff could not read whole opened as its flat
// composite and reported success; it is damaged, and said so.
TEST_F(PsdInsideTiff, ACutFileIsDamageNotAFlatPicture)
{
    document();
    const Bytes whole = readFileBytes(save("whole.tif"));
    const std::string input = m_folder.file("cut.tif");
    int damaged = 0;
    for (int percent = 5; percent < 100; percent += 5) {
        SCOPED_TRACE(percent);
        // Keeps the first 5, 10 and so on up to 95 percent of the file, rounded down to whole
        // bytes.
        writeFileBytes(input, Bytes(whole.begin(), whole.begin() + long(whole.size() * size_t(percent) / 100)));
        qoFileIOContext context;
        prepare(context, input);
        context.m_image = nullptr;
        testing::internal::CaptureStdout();
        const bool opened = qoLayeredTiffIO::Instance_()->open(context);
        const std::string printed = testing::internal::GetCapturedStdout();
        // Two outcomes are allowed: the open is refused, or it gives the layers. Success without
        // the layers is the one case that fails.
        EXPECT_TRUE(!opened || context.m_photoshopTiff) << "opened flat";
        if (printed.find("the file is damaged: its layers cannot be read") != std::string::npos)
            ++damaged;
    }
    // Makes sure that at least one cut reached the layer data. Otherwise every file could have
    // been refused earlier for another reason and the message would go untested.
    EXPECT_GT(damaged, 0);
}

// Whether the file is layered is told by its layer data: a Software text
// with one bit changed opened the layers' composite flat, and so did layer
// data with one bit changed; such data opens its layers or is damage.
TEST_F(PsdInsideTiff, OneChangedBitNeverOpensTheFileFlat)
{
    document();
    const Bytes whole = readFileBytes(save("whole.tif"));
    const std::string bytes(whole.begin(), whole.end());
    const size_t software = bytes.find("Adobe Photoshop CS3 Windows");
    const size_t data = bytes.find("Adobe Photoshop Document Data Block");
    ASSERT_NE(software, std::string::npos);
    ASSERT_NE(data, std::string::npos);
    const std::string input = m_folder.file("changed.tif");
    const auto open = [&](size_t at, int bit, std::string& printed) {
        // Starts from the undamaged bytes each time, so a file differs from the original by
        // exactly one bit.
        Bytes changed = whole;
        changed[at] = static_cast<unsigned char>(changed[at] ^ (1 << bit));
        writeFileBytes(input, changed);
        qoFileIOContext context;
        prepare(context, input);
        context.m_image = nullptr;
        testing::internal::CaptureStdout();
        const bool opened = qoLayeredTiffIO::Instance_()->open(context);
        printed = testing::internal::GetCapturedStdout();
        return opened ? (context.m_photoshopTiff ? 1 : 0) : -1; // 1 layers, 0 flat, -1 refused
    };
    std::string printed;
    // Goes through the 15 characters of "Adobe Photoshop", changing a different bit from one
    // character to the next.
    for (size_t at = software; at < software + 15; ++at) {
        SCOPED_TRACE(at - software);
        EXPECT_EQ(open(at, int(at % 8), printed), 1) << "the Software text does not decide";
        EXPECT_EQ(m_engine.layerStack()->GetLayerCount(false), 3);
    }
    int damaged = 0;
    // Steps of 7 move the changed bit down by one each time, modulo 8, so eight steps in a row
    // cover all eight bits. The range takes in the title, the block headers and what follows them.
    for (size_t at = data; at < data + 600 && at < whole.size(); at += 7) {
        SCOPED_TRACE(at - data);
        const int result = open(at, int(at % 8), printed);
        // Either other outcome is fine: a changed bit may leave the layers readable or damage
        // them.
        EXPECT_NE(result, 0) << "opened flat";
        if (result < 0) {
            EXPECT_NE(printed.find("the file is damaged: its layers cannot be read"), std::string::npos) << printed;
            ++damaged;
        }
    }
    EXPECT_GT(damaged, 0);
}

TEST_F(PsdInsideTiff, CutFilesAndFuzz)
{
    document();
    const Bytes whole = readFileBytes(save("seed.tif"));
    const std::string input = m_folder.file("cut.tif");
    // Begins with an empty file and grows it by 64 bytes at a time. Nothing is compared; the
    // reader only has to come back from each one.
    for (size_t cut = 0; cut < whole.size(); cut += 64) {
        writeFileBytes(input, Bytes(whole.begin(), whole.begin() + long(cut)));
        readAll(input, m_engine.stack());
    }
    std::vector<FuzzBytes> seeds = {whole};
    LayerBlock words;
    // A second, tiny seed that puts block keys and a layer count of 0xffff, which is -1, within
    // easy reach of the mutations. Its lengths add up: 14 is 4 + 2 + 4 + 4, and the inner 10 is
    // what follows it.
    words.title().block("Mt16", 0).block("Lr16", 14).u32(10).u16(0xffff).u32(FourCC("lsct")).u32(FourCC("luni"));
    writeHandMade(input, {"Adobe Photoshop CS3 Windows", true, words.bytes});
    seeds.push_back(readFileBytes(input));
    FuzzOptions options;
    options.seconds = fuzzSeconds(3);
    options.hangFile = m_folder.path() + ".hang";
    const int runs = runFuzz(seeds, [&](const FuzzBytes& bytes) {
        // Every run overwrites the same file, because the reader works from a path and not from
        // memory.
        writeFileBytes(input, bytes);
        readAll(input, m_engine.stack());
    }, options);
    // More runs than seeds means that altered inputs were tried, not just the two starting files.
    EXPECT_GT(runs, int(seeds.size()));
}

} // namespace
