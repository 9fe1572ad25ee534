#include "qoQvmFileIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FaultyOutput.h"
#include "FuzzDriver.h"
#include "HeadlessEngine.h"
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoMacImageFileManager.h"
#include "qoPathText.h"

#include <zlib.h>

namespace {

qoOS::Filename filename(const std::string& path)
{
    qoOS::Filename f;
    f.path = qoOS::fromUTF8(path.c_str());
    return f;
}

// One pixel of a layer's image, as R, G, B, A bytes (image coordinates).
unsigned pixelOf(Layer* layer, int x, int y)
{
    unsigned char p[4] = {};
    layer->GetImage()->getSubTile3D(x, y, 0, 1, 1, 1, p, x, y, 0, 1, 1, 1, nullptr);
    return unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24;
}

// A file whose inflated content is inflated, deflated here with zlib.
void writeQvm(const std::string& path, const std::vector<unsigned char>& inflated)
{
    uLongf size = compressBound(uLong(inflated.size()));
    std::vector<unsigned char> file(size);
    ASSERT_EQ(compress(file.data(), &size, inflated.data(), uLong(inflated.size())), Z_OK);
    file.resize(size);
    ASSERT_TRUE(writeFileBytes(path, file));
}

class QvmFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(runProgram({"python3", QVM_TOOL, "write", m_folder.path()}), 0); }

    std::string file(const std::string& name) const { return m_folder.file(name); }

    // The other program's reading of a file, as JSON text.
    std::string readOutside(const std::string& path)
    {
        std::string out;
        EXPECT_EQ(runProgram({"python3", QVM_TOOL, "read", path}, &out), 0);
        return out;
    }

    TestFolder m_folder;
};

TEST_F(QvmFile, FilesOfEveryVersionOpen)
{
    const struct
    {
        const char* name;
        bool lockRead;
        bool composite;
    } cases[] = {{"v1.qvm", false, false}, {"v2.qvm", true, false}, {"v3.qvm", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessEngine engine(4, 3);
        qoQvmFileIO format;
        qoFileIOContext context;
        context.m_filename = filename(file(c.name));
        context.m_layerStack = engine.stack();
        ASSERT_TRUE(format.open(context));
        EXPECT_TRUE(context.m_layersLoaded);
        EXPECT_EQ(context.m_size.x, 4);
        EXPECT_EQ(context.m_size.y, 3);
        LayerStack* stack = engine.layerStack();
        ASSERT_EQ(stack->GetLayerCount(true), 3);
        EXPECT_EQ(std::string(stack->GetLayerName(1).asUTF8()), "Bottom");
        EXPECT_EQ(std::string(stack->GetLayerName(2).asUTF8()), "\xC3\x9C" "berzug");
        EXPECT_EQ(std::string(stack->GetLayerName(3).asUTF8()), "Empty");
        EXPECT_FLOAT_EQ(stack->GetLayerOpacity(2), 0.55f);
        EXPECT_TRUE(stack->isLayerActive(1, nullptr));
        EXPECT_FALSE(stack->isLayerActive(2, nullptr));
        EXPECT_EQ(stack->isLayerLocked(2), c.lockRead);
        EXPECT_EQ(stack->getLayerBlendMode(2), kPSDBlendMultiply);  // index 10
        EXPECT_EQ(stack->getLayerBlendMode(3), kPSDBlendScreen);     // index 12

        // y counted from the top: the 2 x 2 layer at the top fills image rows 1 and 2.
        Layer* bottom = stack->GetLayerFromIndex(1, true);
        int ox = 0, oy = 0;
        bottom->GetOffset(ox, oy);
        EXPECT_EQ(pixelOf(bottom, 0 - ox, 2 - oy), 0xFF302010u);  // 0xFF102030, R G B A
        EXPECT_EQ(pixelOf(bottom, 1 - ox, 2 - oy), 0x80202020u);  // 0x40 premultiplied by 0x80
        EXPECT_EQ(pixelOf(bottom, 1 - ox, 1 - oy), 0xFFFFFFFFu);
        Layer* second = stack->GetLayerFromIndex(2, true);
        second->GetOffset(ox, oy);
        EXPECT_EQ(pixelOf(second, 1 - ox, 1 - oy), 0x40000040u);

        qoFileIOContext flat;
        flat.m_filename = context.m_filename;
        EXPECT_EQ(format.readFlattenedImage(flat), c.composite);
        EXPECT_EQ(std::string(flat.m_fileType.asChar()), "QVM");
        if (c.composite) {
            // Row 0 of the file is the top: pixel i of the file at (i % 4, 2 - i / 4).
            const unsigned* p = reinterpret_cast<const unsigned*>(flat.m_image->getData());
            EXPECT_EQ(p[2 * 4 + 1], 0xFF030201u);
            EXPECT_EQ(p[0 * 4 + 0], 0xFF181008u); // file pixel 8: 0xFF081018
        }
        int w = 0, h = 0;
        EXPECT_TRUE(format.getFlattenedImageSize(context.m_filename, w, h));
        EXPECT_EQ(w * 10 + h, 43);
        qoFileMetadata metadata;
        EXPECT_EQ(format.getFileMetadata(context, metadata), c.composite);
        if (c.composite) {
            EXPECT_EQ(metadata.m_layerCount, 3);
            EXPECT_EQ(metadata.m_blendModeCounts[kPSDBlendMultiply], 1);
            EXPECT_TRUE(metadata.m_hasHiddenLayers);
            EXPECT_TRUE(metadata.m_hasLockedLayers);
        }
    }
}

TEST_F(QvmFile, SavedFileReadsOutside)
{
    HeadlessEngine engine(5, 4);
    qo::Reference<ilVQMemoryImg> pixels(new ilVQMemoryImg(ilSize(2, 1, 1, 4), ilUChar, ilInterleaved));
    const unsigned two[2] = {0xFF0000FFu, 0x80000080u}; // opaque red; half-transparent red, premultiplied
    std::memcpy(pixels->getData(), two, sizeof two);
    engine.addLayer("first", pixels.get());
    engine.addLayer("second");
    LayerStack* stack = engine.layerStack();
    stack->SetLayerOpacity(2, 0.5f);
    stack->SetLayerLocked(2, true);
    stack->setLayerBlendMode(kPSDBlendScreen, 2);

    qoFileIOContext context;
    context.m_filename = filename(file("saved.qvm"));
    context.m_layerStack = engine.stack();
    context.m_image = new ilVQMemoryImg(ilSize(5, 4, 1, 4), ilUChar, ilInterleaved);
    reinterpret_cast<unsigned*>(context.m_image->getData())[0] = 0x80000080u; // bottom-left
    qoQvmFileIO format;
    ASSERT_TRUE(format.save(context));

    const std::string json = readOutside(file("saved.qvm"));
    const auto has = [&](const std::string& part) { return json.find(part) != std::string::npos; };
    EXPECT_TRUE(has("\"version\": 3")) << json;
    EXPECT_TRUE(has("\"count\": 2")) << json;
    // The composite follows the last record.
    const size_t offset = json.find("\"offset\": "), end = json.find("\"end_of_records\": ");
    ASSERT_NE(offset, std::string::npos);
    EXPECT_EQ(std::stoi(json.substr(offset + 10)), std::stoi(json.substr(end + 18))) << json;
    // The first layer at x 0, y 3 from the top, straight ARGB: 0xFFFF0000 and 0x80FF0000.
    EXPECT_TRUE(has("\"name\": \"first\", \"kind\": 0, \"x\": 0, \"y\": 3, \"w\": 2, \"h\": 1, \"opacity\": 100, "
                    "\"visible\": 1, \"blend\": 0, \"locked\": 0, \"bytes\": 8, \"pixels\": [4294901760, 2164195328]"))
        << json;
    // Screen is index 12; an empty layer has no pixels.
    EXPECT_TRUE(has("\"name\": \"second\", \"kind\": 0, \"x\": 0, \"y\": 0, \"w\": 0, \"h\": 0, \"opacity\": 50, "
                    "\"visible\": 1, \"blend\": 12, \"locked\": 1, \"bytes\": 0"))
        << json;
    EXPECT_TRUE(has("\"tail\": [0, 0, 0, 0, 0, 0, 0]")) << json;
    // The composite top row first, straight: its bottom-left pixel is the first of the last row.
    EXPECT_TRUE(has("0, 0, 0, 0, 0, 2164195328, 0, 0, 0, 0]")) << json;

    // And back.
    HeadlessEngine other(5, 4);
    qoFileIOContext back;
    back.m_filename = context.m_filename;
    back.m_layerStack = other.stack();
    ASSERT_TRUE(format.open(back));
    LayerStack* reread = other.layerStack();
    ASSERT_EQ(reread->GetLayerCount(true), 2);
    EXPECT_EQ(reread->getLayerBlendMode(2), kPSDBlendScreen);
    EXPECT_TRUE(reread->isLayerLocked(2));
    Layer* first = reread->GetLayerFromIndex(1, true);
    int ox = 0, oy = 0;
    first->GetOffset(ox, oy);
    EXPECT_EQ(pixelOf(first, 1 - ox, 0 - oy), 0x80000080u);
}

TEST_F(QvmFile, BlendTableRoundTrips)
{
    for (int mode = 0; mode <= 21; ++mode)
        EXPECT_EQ(qoQvmFileIO::blendModeOfIndex(qoQvmFileIO::indexOfBlendMode(mode)), mode) << mode;
    for (int index : {2, 5, 7, 8, 13, 27, 200})
        EXPECT_EQ(qoQvmFileIO::blendModeOfIndex(index), 0) << index;
    EXPECT_EQ(qoQvmFileIO::indexOfBlendMode(kPSDBlendPassThrough), 0);
}

TEST_F(QvmFile, DamagedFilesFail)
{
    const struct
    {
        const char* name;
        const char* printed; // on standard output
        bool flatReads; // the composite is whole
    } cases[] = {
        {"truncated.qvm", "Out of range!", false},
        {"notzlib.qvm", "", false},
        {"badcount.qvm", "", true},
        {"bomb.qvm", "", false},
        {"missing.qvm", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessEngine engine(4, 3);
        engine.addLayer("kept");
        const int other = PaintCore.AddLayerStack(FakeHost::viewerParms(4, 3));
        ASSERT_EQ(PaintCore.GetCurrentLayerStack(), other);
        qoQvmFileIO format;
        qoFileIOContext context;
        context.m_filename = filename(file(c.name));
        context.m_layerStack = engine.stack();
        testing::internal::CaptureStdout();
        const bool opened = format.open(context);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(opened);
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        EXPECT_FALSE(context.m_layersLoaded);
        EXPECT_EQ(PaintCore.GetCurrentLayerStack(), other);
        EXPECT_EQ(std::string(engine.layerStack()->GetLayerName(engine.layerStack()->GetLayerCount(true)).asUTF8()),
                  "kept");
        qoFileIOContext flat;
        flat.m_filename = context.m_filename;
        testing::internal::CaptureStdout();
        const bool read = format.readFlattenedImage(flat);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(read, c.flatReads);
    }
}

TEST_F(QvmFile, FailedSaveKeepsThePreviousFile)
{
    HeadlessEngine engine(4, 3);
    engine.addLayer("one");
    const std::string path = file("v3.qvm");
    const std::vector<unsigned char> before = readFileBytes(path);
    qoQvmFileIO format;
    qoFileIOContext context;
    context.m_filename = filename(path);
    context.m_layerStack = engine.stack();
    // No composite: nothing is written.
    EXPECT_FALSE(format.save(context));
    EXPECT_EQ(readFileBytes(path), before);
    // A folder that cannot take the file.
    context.m_image = new ilVQMemoryImg(ilSize(4, 3, 1, 4), ilUChar, ilInterleaved);
    context.m_filename = filename(file("no-such-folder/x.qvm"));
    EXPECT_FALSE(format.save(context));
}

// A disk that fails or fills half-way through a save leaves the previous
// file as it was and no temporary file, and the save answers false.
TEST_F(QvmFile, ADiskThatFailsHalfWayLeavesThePreviousFile)
{
    HeadlessEngine engine(4, 3);
    engine.addLayer("one");
    engine.addLayer("two");
    TestFolder folder;
    expectFailedSavesLeaveThePreviousFiles(folder.path(), [&] {
        qoFileIOContext context;
        context.m_filename = filename(folder.file("doc.qvm"));
        context.m_layerStack = engine.stack();
        context.m_image = new ilVQMemoryImg(ilSize(4, 3, 1, 4), ilUChar, ilInterleaved);
        return qoQvmFileIO().save(context);
    });
}

// Smallest files of the faults: a version 3 header of a 4 x 3 canvas with
// the layer count and composite offset given, then the records.
std::vector<unsigned char> header43(unsigned char countHigh, unsigned char countLow)
{
    return {0, 3, 0, 0, 0, 0, 0, 4, 0, 0, 0, 3, countHigh, countLow, 0, 0, 0, 18};
}

std::vector<unsigned char> operator+(std::vector<unsigned char> a, const std::vector<unsigned char>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A record without pixels named "new": length, name, kind, x 0, y, w 0, h 0,
// opacity 100, visible, blend 0, unlocked, no pixels, no blocks.
std::vector<unsigned char> emptyRecord(unsigned char y0, unsigned char y1, unsigned char y2, unsigned char y3)
{
    return {0, 0, 0, 37, 0, 3, 'n', 'e', 'w', 0, 0, 0, 0, 0, y0, y1, y2, y3, 0, 0, 0, 0, 0, 0, 0, 0,
            100, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

// A 1 x 1 record whose pixel count says 8 bytes.
const std::vector<unsigned char> kWrongPixelCount = {0, 0, 0, 42, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                     0, 0, 0, 1, 0, 0, 0, 1, 100, 1, 0, 0, 0, 0, 0, 8,
                                                     1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0};

// An open that does not read the whole file fails and leaves the target
// stack as it was: a layer count below 1, a position whose arithmetic would
// overflow, a record that fails after an earlier one was read.
TEST_F(QvmFile, FailedOpensLeaveTheStackAsItWas)
{
    const struct
    {
        const char* name;
        std::vector<unsigned char> inflated;
        bool metadata;
    } cases[] = {
        {"count 0", header43(0, 0), false},
        {"count -3", header43(0xff, 0xfd), false},
        {"y INT_MIN without pixels", header43(0, 1) + emptyRecord(0x80, 0, 0, 0), false},
        {"y INT_MAX without pixels", header43(0, 1) + emptyRecord(0x7f, 0xff, 0xff, 0xff), false},
        {"second record fails", header43(0, 2) + emptyRecord(0, 0, 0, 0) + kWrongPixelCount, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessEngine engine(4, 3);
        engine.addLayer("kept");
        engine.addLayer("also kept");
        LayerStack* stack = engine.layerStack();
        const int other = PaintCore.AddLayerStack(FakeHost::viewerParms(4, 3));
        const std::string path = file("case.qvm");
        writeQvm(path, c.inflated);
        qoQvmFileIO format;
        qoFileIOContext context;
        context.m_filename = filename(path);
        context.m_layerStack = engine.stack();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(format.open(context));
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(context.m_layersLoaded);
        EXPECT_EQ(PaintCore.GetCurrentLayerStack(), other);
        EXPECT_EQ(stack->GetLayerCount(true), 2);
        EXPECT_EQ(std::string(stack->GetLayerName(1).asUTF8()), "kept");
        EXPECT_EQ(std::string(stack->GetLayerName(2).asUTF8()), "also kept");
        qoFileMetadata metadata;
        EXPECT_EQ(format.getFileMetadata(context, metadata), c.metadata);
    }
}

void putBigEndian(std::vector<unsigned char>& out, unsigned value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back((unsigned char)(value >> shift));
}

// What the reader premultiplied with before it took a table: the float
// product rounded, kept as the reference the table must give bit for bit.
unsigned char premultipliedByFloat(unsigned char c, unsigned char a)
{
    const float v = float(c) * (float(a) / 255.0f) + 0.5f;
    return v >= 255.0f ? 255 : (unsigned char)(v);
}

// Every alpha and colour byte together: a 256 x 256 canvas whose one layer
// and composite hold, in file row a and column c, alpha a and the colours c,
// c ^ 0x55 and 255 - c.
TEST_F(QvmFile, PixelsPremultiplyAsTheFloatProductRounds)
{
    constexpr int kSide = 256;
    std::vector<unsigned char> pixels;
    for (int a = 0; a < kSide; ++a)
        for (int c = 0; c < kSide; ++c)
            pixels.insert(pixels.end(), {(unsigned char)a, (unsigned char)c, (unsigned char)(c ^ 0x55),
                                         (unsigned char)(255 - c)});
    std::vector<unsigned char> record;
    putBigEndian(record, 5, 2);
    record.insert(record.end(), {'t', 'a', 'b', 'l', 'e', 0});
    for (int value : {0, 0, kSide, kSide})
        putBigEndian(record, unsigned(value), 4);
    record.insert(record.end(), {100, 1, 0, 0});
    putBigEndian(record, unsigned(pixels.size()), 4);
    record.insert(record.end(), pixels.begin(), pixels.end());
    record.insert(record.end(), {0, 0, 0, 0, 0, 0, 0});
    std::vector<unsigned char> inflated;
    for (unsigned value : {3u, 0u})
        putBigEndian(inflated, value, 2);
    putBigEndian(inflated, kSide, 4);
    putBigEndian(inflated, kSide, 4);
    putBigEndian(inflated, 1, 2);
    putBigEndian(inflated, unsigned(18 + 4 + record.size()), 4);
    putBigEndian(inflated, unsigned(record.size()), 4);
    inflated = inflated + record + pixels;
    const std::string path = file("table.qvm");
    writeQvm(path, inflated);

    HeadlessEngine engine(kSide, kSide);
    qoQvmFileIO format;
    qoFileIOContext context;
    context.m_filename = filename(path);
    context.m_layerStack = engine.stack();
    ASSERT_TRUE(format.open(context));
    Layer* layer = engine.layerStack()->GetLayerFromIndex(1, true);
    ASSERT_NE(layer, nullptr);
    int ox = 0, oy = 0;
    layer->GetOffset(ox, oy);
    qoFileIOContext flat;
    flat.m_filename = context.m_filename;
    ASSERT_TRUE(format.readFlattenedImage(flat));
    const unsigned* composite = reinterpret_cast<const unsigned*>(flat.m_image->getData());
    int wrong = 0;
    for (int a = 0; a < kSide; ++a) {
        for (int c = 0; c < kSide; ++c) {
            const unsigned expected = unsigned(premultipliedByFloat((unsigned char)c, (unsigned char)a)) |
                                      unsigned(premultipliedByFloat((unsigned char)(c ^ 0x55), (unsigned char)a)) << 8 |
                                      unsigned(premultipliedByFloat((unsigned char)(255 - c), (unsigned char)a)) << 16 |
                                      unsigned(a) << 24;
            const int y = kSide - 1 - a; // rows bottom-up
            const unsigned layerPixel = pixelOf(layer, c - ox, y - oy);
            const unsigned compositePixel = composite[y * kSide + c];
            if ((layerPixel != expected || compositePixel != expected) && ++wrong <= 5)
                ADD_FAILURE() << "alpha " << a << " colour " << c << ": layer " << std::hex << layerPixel
                              << ", composite " << compositePixel << ", expected " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The inflated document of one w x h layer of the given file pixels, and the
// composite's bytes after it; the header's composite offset is moved by
// offsetShift from the truth, or is 0 with noOffset.
std::vector<unsigned char> oneLayerDocument(int w, int h, const std::vector<unsigned char>& pixels, int offsetShift,
                                            bool noOffset)
{
    std::vector<unsigned char> record;
    putBigEndian(record, 1, 2);
    record.push_back('L');
    record.push_back(0);
    for (int value : {0, 0, w, h})
        putBigEndian(record, unsigned(value), 4);
    record.insert(record.end(), {100, 1, 0, 0});
    putBigEndian(record, unsigned(pixels.size()), 4);
    record.insert(record.end(), pixels.begin(), pixels.end());
    record.insert(record.end(), {0, 0, 0, 0, 0, 0, 0});
    std::vector<unsigned char> inflated;
    for (unsigned value : {3u, 0u})
        putBigEndian(inflated, value, 2);
    putBigEndian(inflated, unsigned(w), 4);
    putBigEndian(inflated, unsigned(h), 4);
    putBigEndian(inflated, 1, 2);
    putBigEndian(inflated, noOffset ? 0u : unsigned(int(18 + 4 + record.size()) + offsetShift), 4);
    putBigEndian(inflated, unsigned(record.size()), 4);
    return inflated + record + pixels;
}

// The inflated size the header implies sizes the buffer of the inflate; the
// layer's pixels come out the same when it is right, too small, too large
// or no size at all, and on a layer of many bands of rows.
TEST_F(QvmFile, LayersOpenTheSameWhateverSizeTheHeaderImplies)
{
    constexpr int kWidth = 96, kHeight = 700;
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
    unsigned state = 99;
    for (unsigned char& byte : pixels) {
        state = state * 1103515245u + 12345u;
        byte = (unsigned char)(state >> 24);
    }
    const struct
    {
        const char* name;
        int offsetShift;
        bool noOffset;
    } cases[] = {{"the true size", 0, false}, {"too small", -4096, false}, {"too large", 50000, false},
                 {"none", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file("sized.qvm");
        writeQvm(path, oneLayerDocument(kWidth, kHeight, pixels, c.offsetShift, c.noOffset));
        HeadlessEngine engine(kWidth, kHeight);
        qoQvmFileIO format;
        qoFileIOContext context;
        context.m_filename = filename(path);
        context.m_layerStack = engine.stack();
        ASSERT_TRUE(format.open(context));
        Layer* layer = engine.layerStack()->GetLayerFromIndex(1, true);
        ASSERT_NE(layer, nullptr);
        int ox = 0, oy = 0;
        layer->GetOffset(ox, oy);
        std::vector<unsigned> image(size_t(kWidth) * kHeight);
        layer->GetImage()->getSubTile3D(-ox, -oy, 0, kWidth, kHeight, 1, image.data(), -ox, -oy, 0, kWidth, kHeight,
                                        1, nullptr);
        int wrong = 0;
        for (int row = 0; row < kHeight; ++row) {
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char* p = &pixels[(size_t(row) * kWidth + x) * 4];
                const unsigned expected = unsigned(premultipliedByFloat(p[1], p[0])) |
                                          unsigned(premultipliedByFloat(p[2], p[0])) << 8 |
                                          unsigned(premultipliedByFloat(p[3], p[0])) << 16 | unsigned(p[0]) << 24;
                const unsigned got = image[size_t(kHeight - 1 - row) * kWidth + x];
                if (got != expected && ++wrong <= 5)
                    ADD_FAILURE() << "row " << row << " x " << x << ": " << std::hex << got << ", expected "
                                  << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Headers alone whose width x height x 4 passes 64 bits: sides of
// 0x7fffffff, and two negative sides.
const std::vector<unsigned char> kSides7fffffff = {0, 3, 0, 0, 0x7f, 0xff, 0xff, 0xff, 0x7f, 0xff, 0xff, 0xff,
                                                   0, 1, 0, 0, 0, 18};
const std::vector<unsigned char> kSidesIntMin = {0, 3, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0, 0, 1, 0, 0, 0, 18};

// The sides are checked before the product is taken.
TEST_F(QvmFile, FlatReadsOfImpossibleSidesFail)
{
    const struct
    {
        const char* name;
        std::vector<unsigned char> inflated;
    } cases[] = {
        {"0x7fffffff a side", kSides7fffffff},
        {"INT_MIN a side", kSidesIntMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file("case.qvm");
        writeQvm(path, c.inflated);
        qoQvmFileIO format;
        qoFileIOContext context;
        context.m_filename = filename(path);
        EXPECT_FALSE(format.readFlattenedImage(context));
        EXPECT_FALSE(context.m_image);
    }
}

// Opacity is stored in whole percent: a save rounds to it, so that opening
// and saving a saved file changes nothing.
TEST_F(QvmFile, OpacityRoundsToTheStoredPercent)
{
    HeadlessEngine engine(2, 2);
    engine.addLayer("a");
    engine.addLayer("b");
    engine.addLayer("c");
    LayerStack* stack = engine.layerStack();
    const float opacities[] = {0.53f, 0.29f, 0.574f};
    const float stored[] = {0.53f, 0.29f, 0.57f};
    for (int i = 0; i < 3; ++i)
        stack->SetLayerOpacity(i + 1, opacities[i]);
    qoFileIOContext context;
    context.m_filename = filename(file("opacity.qvm"));
    context.m_layerStack = engine.stack();
    context.m_image = new ilVQMemoryImg(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved);
    qoQvmFileIO format;
    ASSERT_TRUE(format.save(context));
    const std::vector<unsigned char> first = readFileBytes(file("opacity.qvm"));

    HeadlessEngine other(2, 2);
    qoFileIOContext back;
    back.m_filename = context.m_filename;
    back.m_layerStack = other.stack();
    ASSERT_TRUE(format.open(back));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(other.layerStack()->GetLayerOpacity(i + 1), stored[i]) << i;
    back.m_image = new ilVQMemoryImg(ilSize(2, 2, 1, 4), ilUChar, ilInterleaved);
    ASSERT_TRUE(format.save(back));
    EXPECT_EQ(readFileBytes(file("opacity.qvm")), first);
}

TEST_F(QvmFile, Fuzz)
{
    HeadlessEngine engine(4, 3);
    engine.addLayer("one");
    std::vector<FuzzBytes> seeds;
    for (const char* name : {"v1.qvm", "v2.qvm", "v3.qvm"})
        seeds.push_back(readFileBytes(file(name)));
    // The smallest files of faults mended.
    for (const auto& inflated : {header43(0xff, 0xfd), header43(0, 1) + emptyRecord(0x80, 0, 0, 0),
                                 header43(0, 2) + emptyRecord(0, 0, 0, 0) + kWrongPixelCount, kSides7fffffff}) {
        writeQvm(file("seed.qvm"), inflated);
        seeds.push_back(readFileBytes(file("seed.qvm")));
    }
    // Our own output as well.
    {
        qoQvmFileIO format;
        qoFileIOContext context;
        context.m_filename = filename(file("own.qvm"));
        context.m_layerStack = engine.stack();
        context.m_image = new ilVQMemoryImg(ilSize(4, 3, 1, 4), ilUChar, ilInterleaved);
        ASSERT_TRUE(format.save(context));
        seeds.push_back(readFileBytes(file("own.qvm")));
    }
    const std::string input = file("input.qvm");
    qoQvmFileIO format;
    FuzzOptions options;
    options.seconds = fuzzSeconds(4);
    options.hangFile = m_folder.path() + ".hang";
    testing::internal::CaptureStdout();
    const int runs = runFuzz(seeds, [&](const FuzzBytes& bytes) {
        writeFileBytes(input, bytes);
        qoFileIOContext context;
        context.m_filename = filename(input);
        context.m_layerStack = engine.stack();
        format.open(context);
        qoFileIOContext flat;
        flat.m_filename = context.m_filename;
        format.readFlattenedImage(flat);
        int w = 0, h = 0;
        format.getFlattenedImageSize(flat.m_filename, w, h);
        qoFileMetadata metadata;
        format.getFileMetadata(flat, metadata);
    }, options);
    testing::internal::GetCapturedStdout();
    EXPECT_GT(runs, int(seeds.size()));
}

} // namespace

namespace {

// The platform's registry holds both formats in their rows.
TEST_F(QvmFile, Registered)
{
    qoMacImageFileManager manager;
    EXPECT_TRUE(manager.canReadImageFileType("QVM"));
    EXPECT_TRUE(manager.canWriteMultilayerImageFileType("QVM"));
    EXPECT_TRUE(manager.canReadImageFileType("IFF"));
    EXPECT_FALSE(manager.canWriteImageFileType("IFF"));

    HeadlessEngine engine(4, 3);
    qoFileIOContext context;
    context.m_filename = filename(file("v3.qvm"));
    context.m_fileType = "QVM";
    context.m_layerStack = engine.stack();
    EXPECT_TRUE(manager.openImageIntoLayerStack(context));
    EXPECT_EQ(engine.layerStack()->GetLayerCount(true), 3);
}

} // namespace
