/*
 * Checks that PSD files not written by this program open with the right layers, groups, names and
 * pixels. The files come either from ImageMagick or from PsdBytes, which lays out records that a
 * converter would hardly produce. Each test writes its file into a temporary folder, opens it into
 * the fixture's engine through qoPsdFileIO, and then looks at the layer stack. Pixels are compared
 * top row first, with ImageMagick's own decoding or with values worked out by hand.
 */
#include "qoPsdFileIO.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessEngine.h"
#include "ImageMagick.h"
#include "Layer.h"
#include "LayerGroup.h"
#include "LayerStack.h"
#include "PsdBytes.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoPathText.h"

namespace {

std::vector<std::uint8_t> samples(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(std::uint8_t(v));
    return out;
}

// Splits the value into four bytes, highest first, as PSD stores numbers: 0x80000000 becomes 128,
// 0, 0, 0.
std::vector<std::uint8_t> u32Data(std::uint32_t v) { return samples({int(v >> 24), int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)}); }

class PsdForeignFiles : public ::testing::Test
{
protected:
    // Opens file into the canvas; the context's size comes back.
    bool open(const std::string& file, ilSize* size = nullptr)
    {
        qoFileIOContext context;
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(file.c_str()));
        context.m_layerStack = m_engine.stack();
        const bool opened = qoPsdFileIO().open(context);
        // Copied after a failed open too; the 16-bit test relies on this to see that the size was
        // reset to zero.
        if (size)
            *size = context.m_size;
        return opened;
    }

    LayerStack* stack() { return m_engine.layerStack(); }
    // Indices start at 1 from the bottom of the stack and skip layers inside groups, as the false
    // argument asks for the top level only.
    Layer* top(int index) { return stack()->GetLayerFromIndex(index, false); }

    // A box of a layer's pixels, top row first (engine rows are bottom-up).
    magick::Pixels box(Layer* layer, int x, int top, int width, int height, int canvasHeight)
    {
        qo::Reference<ilVQMemoryImg> out(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
        // Turns a distance from the top into an engine row: on a canvas 8 high, a box 3 high at
        // top 3 starts at row 8 - 3 - 3 = 2.
        out->copyTile3D(0, 0, 0, width, height, 1, layer->GetImage(), x, canvasHeight - top - height, 0, nullptr, 1);
        return magick::topDown(out.get());
    }

    std::string write(const char* name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string file = m_folder.file(name);
        writeFileBytes(file, bytes);
        return file;
    }

    // Only the starting canvas. Tests that open a file of another size pass that file's height to
    // box, such as 2 or 1.
    HeadlessEngine m_engine{10, 8};
    TestFolder m_folder;
};

TEST_F(PsdForeignFiles, OutsideProgramLayersWithOffsets)
{
    const std::string file = m_folder.file("offsets.psd");
    // The first image, the red one, becomes the file's composite, and the two in brackets become
    // layers. One is half transparent and both are smaller than the canvas, so offsets and alpha
    // are exercised together.
    ASSERT_TRUE(magick::convert({"-size", "10x8", "xc:red", "(", "-size", "4x3", "gradient:blue-green", "-alpha",
                                 "set", "-channel", "A", "-evaluate", "set", "50%", "+channel", "-set", "label",
                                 "first", "-repage", "+2+3", ")", "(", "-size", "5x2", "xc:rgba(10,200,30,1)", "-set",
                                 "label", "second one", "-repage", "+4+1", ")", "-depth", "8", file}));
    ilSize size;
    ASSERT_TRUE(open(file, &size));
    EXPECT_EQ(size.x, 10);
    EXPECT_EQ(size.y, 8);
    ASSERT_EQ(stack()->GetLayerCount(true), 2);
    struct Case { const char* name; int x, y, w, h; };
    const Case cases[] = {{"first", 2, 3, 4, 3}, {"second one", 4, 1, 5, 2}};
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        Layer* layer = top(i + 1);
        qoString::IString name = layer->GetLayerName();
        // Trailing spaces are stripped first, so padding after the name does not fail the
        // comparison.
        EXPECT_STREQ(name.rstripSpaces().asUTF8(), c.name);
        std::string bytes;
        // ImageMagick numbers the composite 0, so layer i of the loop is image i + 1, the same
        // number as its index in our stack.
        ASSERT_EQ(runProgram({"convert-im6.q16", file + "[" + std::to_string(i + 1) + "]", "-depth", "8", "rgba:-"},
                             &bytes),
                  0);
        const magick::Pixels ours = box(layer, c.x, c.y, c.w, c.h, 8);
        // A difference of 1 allows for rounding between the two decoders.
        EXPECT_LE(magick::largestDifference(ours, magick::Pixels(bytes.begin(), bytes.end())), 1) << c.name;
        // Nothing outside the layer's rectangle.
        const magick::Pixels around = box(layer, 0, 0, 10, 8, 8);
        int opaque = 0;
        // Steps through the alpha bytes of the whole canvas. The box itself was compared above, so
        // more than 4 x 3 = 12 visible pixels for "first" would mean that some lie outside it.
        for (size_t k = 3; k < around.size(); k += 4)
            opaque += around[k] != 0;
        EXPECT_LE(opaque, c.w * c.h) << c.name;
    }
}

TEST_F(PsdForeignFiles, GreyscaleBecomesGreyAndDeepFilesAreRefused)
{
    const std::string grey = m_folder.file("grey.psd");
    ASSERT_TRUE(magick::convert({"-size", "10x8", "gradient:white-black", "-colorspace", "gray", "(", "-size",
                                 "10x8", "gradient:black-white", "-colorspace", "gray", "-set", "label", "g1", ")",
                                 "-depth", "8", grey}));
    ASSERT_TRUE(open(grey));
    ASSERT_EQ(stack()->GetLayerCount(true), 1);
    const magick::Pixels pixels = box(top(1), 0, 0, 10, 8, 8);
    std::string bytes;
    ASSERT_EQ(runProgram({"convert-im6.q16", grey + "[1]", "-depth", "8", "rgba:-"}, &bytes), 0);
    EXPECT_LE(magick::largestDifference(pixels, magick::Pixels(bytes.begin(), bytes.end())), 1);
    // Grey is stored as one channel, so the import must repeat it in red, green and blue.
    for (size_t k = 0; k < pixels.size(); k += 4) {
        ASSERT_EQ(pixels[k], pixels[k + 1]);
        ASSERT_EQ(pixels[k], pixels[k + 2]);
    }
    // The layer is a vertical gradient, so its first and last pixels must differ; a layer filled
    // with one grey would pass the loop above.
    EXPECT_NE(pixels[0], pixels[pixels.size() - 4]);

    const std::string deep = m_folder.file("deep.psd");
    ASSERT_TRUE(magick::convert({"-size", "6x5", "gradient:red-blue", "(", "-size", "6x5", "xc:blue", "-set",
                                 "label", "deep", ")", "-depth", "16", deep}));
    // Starts at 1 x 1 so that the zeros expected below must come from the refused open and not
    // from the initial value.
    ilSize size(1, 1, 1, 4);
    EXPECT_FALSE(open(deep, &size));
    EXPECT_EQ(size.x, 0);
    EXPECT_EQ(size.y, 0);
    qoFileMetadata metadata;
    // Metadata still succeeds for 16-bit files, but it returns before visiting the layers, which
    // is why the blend mode counts stay empty.
    ASSERT_TRUE(qoPsdFileIO::getFileMetadata(qoOS::Filename(qoOS::fromUTF8(deep.c_str())), metadata));
    EXPECT_EQ(metadata.m_width, 6);
    EXPECT_EQ(metadata.m_height, 5);
    EXPECT_EQ(metadata.m_layerCount, 1);
    EXPECT_TRUE(metadata.m_blendModeCounts.empty());
    qoFileIOContext flat;
    flat.m_filename = qoOS::Filename(qoOS::fromUTF8(deep.c_str()));
    EXPECT_FALSE(qoPsdFileIO().readFlattenedImage(flat));
}

// Builds seven records, bottom to top: divider, "hidden", folder "open", divider, "locked", folder
// "closed" and "zip". A group's divider lies below its children and the folder record with its
// name and state above them, so the importer has to start a group before it knows what it is
// called.
TEST_F(PsdForeignFiles, HandBuiltGroupsCodingsAndBlocks)
{
    // Six equal samples per channel fill the 3 x 2 rectangle that the next lambda gives its
    // records.
    const auto rgb = [](int r, int g, int b) {
        return std::vector<std::pair<int, std::vector<std::uint8_t>>>{
            {0, rawChannel(std::vector<std::uint8_t>(6, std::uint8_t(r)))},
            {1, rawChannel(std::vector<std::uint8_t>(6, std::uint8_t(g)))},
            {2, rawChannel(std::vector<std::uint8_t>(6, std::uint8_t(b)))}};
    };
    const auto layer = [&](const char* name, int r, int g, int b) {
        PsdRecord rec;
        rec.name = name;
        rec.bottom = 2;
        rec.right = 3;
        rec.channels = rgb(r, g, b);
        return rec;
    };
    const auto section = [](const char* name, std::vector<std::uint8_t> data, const char* key = "lsct") {
        PsdRecord rec;
        rec.name = name;
        // The channels hold no bytes at all, not even a compression code, so the importer must
        // accept a length of zero for records without pixels.
        rec.channels = {{-1, {}}, {0, {}}, {1, {}}, {2, {}}};
        rec.blocks = {{key, std::move(data)}};
        return rec;
    };
    std::vector<PsdRecord> records;
    records.push_back(section("</Layer group>", u32Data(3)));
    PsdRecord hidden = layer("hidden", 10, 20, 30);
    // Flag value 2 hides the layer, and opacity 128 must come back as 128/255, not as one half.
    hidden.flags = 2;
    hidden.opacity = 128;
    // The label is the second byte, the low half of a 16-bit number, so 0, 5 reads as 5.
    hidden.blocks = {{"lclr", samples({0, 5, 0, 0, 0, 0, 0, 0})}};
    records.push_back(hidden);
    records.push_back(section("open", u32Data(1)));
    // This group uses the other block key, "lsdk", for its divider, while its folder uses "lsct";
    // the two must still pair up.
    records.push_back(section("</Layer group>", u32Data(3), "lsdk"));
    PsdRecord locked = layer("locked", 1, 2, 3);
    // The flag is set together with the top bit of the "lspf" value; the test expects the pair to
    // lock the layer as a whole.
    locked.flags = 1;
    locked.blocks = {{"lspf", u32Data(0x80000000u)}};
    records.push_back(locked);
    std::vector<std::uint8_t> passData = u32Data(2);
    // Appends four characters of each word without the terminating zero, making 12 bytes: the
    // type, a signature and the blend key. That key must win over the record's own "norm".
    for (const char* part : {"8BIM", "pass"})
        passData.insert(passData.end(), part, part + 4);
    records.push_back(section("closed", passData));
    // Zip and zip with prediction; a user mask that is not imported.
    PsdRecord zipped = layer("zip", 0, 0, 0);
    std::vector<std::uint8_t> z = PsdBytes::zip(samples({10, 20, 30, 40, 50, 60}));
    zipped.channels[0].second = {0, 2};
    zipped.channels[0].second.insert(zipped.channels[0].second.end(), z.begin(), z.end());
    // With prediction, each row holds differences from the sample to its left. Row 10, 10, 10
    // decodes to 10, 20, 30 and row 40, 0, 0 to 40, 40, 40, with the sum starting anew on each
    // row.
    std::vector<std::uint8_t> p = PsdBytes::zip(samples({10, 10, 10, 40, 0, 0}));
    zipped.channels[1].second = {0, 3};
    zipped.channels[1].second.insert(zipped.channels[1].second.end(), p.begin(), p.end());
    zipped.channels.push_back({-2, rawChannel(std::vector<std::uint8_t>(6, 255))});
    zipped.key = "mul ";
    // The Unicode name claims more units than its block holds.
    zipped.blocks = {{"luni", samples({0, 0, 0, 50, 0, 'Z', 0, 'i', 0, 'p'})}};
    records.push_back(zipped);
    // The count is stored as -7: its absolute value is the number of records, and the sign must
    // not upset the import.
    const std::string file = write("built.psd", psdFile(3, 2, records, -int(records.size())));

    ASSERT_TRUE(open(file));
    ASSERT_EQ(stack()->GetLayerCount(false), 3);
    LayerGroup* open = LayerGroup::As_LayerGroup(top(1));
    LayerGroup* closed = LayerGroup::As_LayerGroup(top(2));
    ASSERT_TRUE(open && closed);
    EXPECT_STREQ(open->GetLayerName().asUTF8(), "open");
    EXPECT_FALSE(open->IsCollapsed());
    EXPECT_TRUE(closed->IsCollapsed());
    EXPECT_EQ(closed->GetLayerBlendMode(), kPSDBlendPassThrough);
    Layer* inHidden = open->GetFirstChild();
    ASSERT_TRUE(inHidden);
    EXPECT_STREQ(inHidden->GetLayerName().asUTF8(), "hidden");
    EXPECT_FALSE(inHidden->IsActive());
    EXPECT_NEAR(inHidden->GetOpacity(), 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(inHidden->GetLayerColorLabel(), 5u);
    ASSERT_TRUE(closed->GetFirstChild());
    EXPECT_TRUE(closed->GetFirstChild()->IsLocked());
    Layer* zip = top(3);
    // The capital letter shows that the Unicode name replaced the record's "zip", and that the
    // claimed 50 units were cut to the three present.
    EXPECT_STREQ(zip->GetLayerName().asUTF8(), "Zip");
    EXPECT_EQ(zip->GetLayerBlendMode(), kPSDBlendMultiply);
    const magick::Pixels pixels = box(zip, 0, 0, 3, 2, 2);
    const int red[] = {10, 20, 30, 40, 50, 60}, green[] = {10, 20, 30, 40, 40, 40};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pixels[size_t(4 * i)], red[i]) << i;
        EXPECT_EQ(pixels[size_t(4 * i + 1)], green[i]) << i;
        // The record has no transparency channel, so the import must supply full alpha.
        EXPECT_EQ(pixels[size_t(4 * i + 3)], 255) << i;
    }
}

// Nests one level deeper than the importer keeps as groups and checks that the surplus level loses
// no record.
TEST_F(PsdForeignFiles, DeepNestingBecomesPlainLayers)
{
    std::vector<PsdRecord> records;
    const auto section = [](std::uint32_t type) {
        PsdRecord rec;
        rec.name = type == 3 ? "</Layer group>" : "g";
        rec.blocks = {{"lsct", u32Data(type)}};
        return rec;
    };
    for (int i = 0; i < 11; ++i)
        records.push_back(section(3));
    PsdRecord leaf;
    leaf.name = "leaf";
    records.push_back(leaf);
    for (int i = 0; i < 11; ++i)
        records.push_back(section(1));
    // The file has 11 + 1 + 11 = 23 records. The outer ten pairs merge into ten groups, and the
    // three left over, divider, leaf and folder, stay separate layers, giving 13.
    ASSERT_TRUE(open(write("deep-groups.psd", psdFile(3, 2, records, int(records.size())))));
    // Ten groups, and the innermost divider and folder as plain layers.
    int groups = 0;
    for (int i = 1; i <= stack()->GetLayerCount(true); ++i)
        groups += stack()->GetLayerFromIndex(i, true)->IsGroup();
    EXPECT_EQ(groups, 10);
    EXPECT_EQ(stack()->GetLayerCount(true), 13);
}

TEST_F(PsdForeignFiles, CompositeOnlyFileBecomesOneLayer)
{
    PsdBytes b;
    // The three zero lengths stand for colour data, resources and the layer section, so the only
    // picture is the raw composite behind the compression code.
    b.header(3, 2, 1).u32(0).u32(0).u32(0).u16(0);
    b.raw(samples({200, 10, 0, 20, 50, 60}));
    ASSERT_TRUE(open(write("composite.psd", b.bytes)));
    ASSERT_EQ(stack()->GetLayerCount(true), 1);
    EXPECT_STREQ(top(1)->GetLayerName().asUTF8(), "CompositeImage");
    const magick::Pixels pixels = box(top(1), 0, 0, 2, 1, 1);
    // The composite is stored by channel: 200, 10 is red, 0, 20 green and 50, 60 blue. The first
    // pixel is therefore 200, 0, 50, with alpha filled in as 255.
    EXPECT_EQ(magick::Pixels(pixels.begin(), pixels.end()), samples({200, 0, 50, 255, 10, 20, 60, 255}));
}

} // namespace
