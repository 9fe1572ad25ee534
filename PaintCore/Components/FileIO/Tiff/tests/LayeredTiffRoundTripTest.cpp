/*
 * Exercises saving and opening of layered TIFF files from both ends. Fixtures and tests build a
 * stack in a headless engine, save it through qoLayeredTiffIO, then check the file with outside
 * programs (tiffinfo, tiffdump, tifffile, ImageMagick) or open it again and compare layers with
 * what was put in. An open goes into the same stack the layers came from and replaces them, so
 * expected pixels are copied out or generated again rather than read through old Layer pointers.
 * The strip writer's thread count is shared static state, so tests that change it set it back to 0
 * at their end. Cancelled, failed and damaged cases check what remains on disk or in the stack.
 */
#include "qoLayeredTiffIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "FaultyOutput.h"
#include "HeadlessEngine.h"
#include "Layer.h"
#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerPattern.h"
#include "LayerStack.h"
#include "LayersBlendCache.h"
#include "LayerTextObj.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "qoFileIOContext.h"
#include "qoLayeredTiffStrips.h"
#include "qoPathText.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

// Copies the pixels of a layer's image into a tightly packed buffer, four bytes a pixel, and hands
// back through `box` where they lie. The source and destination tiles passed to getSubTile3D are
// the same box, so the first byte belongs to the pixel at box.x, box.y and not to the canvas
// origin. Callers therefore compare `box` as well as the bytes: equal bytes alone do not prove an
// equal position.
std::vector<unsigned char> layerBytes(Layer* layer, ilTile& box)
{
    ilImage* image = layer->GetImage();
    box = LayerImages::bounds(image);
    // The cast comes first so that the whole product is worked out in size_t and not in int.
    std::vector<unsigned char> bytes(size_t(box.nx) * box.ny * 4);
    image->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, bytes.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                        nullptr);
    return bytes;
}

// A document of three layers and a group holding a text layer, with stack
// and layer metadata, saved through the real libtiff.
class LayeredTiffDocument : public ::testing::Test
{
protected:
    // The size is also written out as 64x48 in the ImageMagick command below; the two must change
    // together.
    static constexpr int kWidth = 64, kHeight = 48;

    // Gives each layer a different property to lose: offset, opacity, blend mode, lock, label,
    // metadata, aux image, text or group state. The order of the calls fixes the indices the tests
    // use, counted from 1 at the bottom: Paper 1, Ink 2, Hidden 3, Title 4 and its group Words 5,
    // since a group comes after its members.
    void SetUp() override
    {
        m_path = m_folder.file("doc.tif");
        LayerStack* stack = m_engine.layerStack();
        m_engine.addLayer("Paper", layerPattern(kWidth, kHeight, 1).get());
        // The name ends in a four-byte UTF-8 character, so a name cut or converted one unit at a
        // time would not come back equal.
        void* ink = m_engine.addLayer("Ink \xF0\x9F\x96\x8C", layerPattern(20, 30, 2).get());
        Layer* inkLayer = stack->GetLayerFromHandle(ink);
        // Of the 20 columns, 10 fall left of the canvas. The file therefore holds a 10 x 30
        // picture, and the round trip expects x 0, width 10 and y 5.
        inkLayer->SetOffset(-10, 5);
        inkLayer->SetOpacity(0.25f);
        inkLayer->SetLayerBlendMode(kPSDBlendMultiply);
        inkLayer->SetLayerColorLabel(3);
        inkLayer->SetChannelLock(1);
        inkLayer->SetMetadata("<layer note='ink'/>");
        void* hidden = m_engine.addLayer("Hidden", layerPattern(8, 8, 3).get());
        stack->GetLayerFromHandle(hidden)->SetActive(false, kLayerActiveUser);
        stack->GetLayerFromHandle(hidden)->SetLocked(true, true);
        // The aux image gets a directory of its own in the file, which is why five layers give six
        // sub-directories. Its width of 5 differs from the layer's 8, so the two cannot be
        // mistaken for each other.
        stack->GetLayerFromHandle(hidden)->SetAuxImage(layerPattern(5, 4, 9).get());
        void* group = m_engine.addGroup("Words");
        void* text = m_engine.addLayer("Title", layerPattern(30, 10, 4).get(), group);
        Layer* textLayer = stack->GetLayerFromHandle(text);
        textLayer->SetLayerFlags(LayerFlag::kText | LayerFlag::kRaster);
        const char* strings[] = {"Title"};
        TxtStyle style;
        textLayer->SetTextObject(new LayerTextObj(strings, &style, 1, 1, 1, 0, LayerTextObj::Point()));
        // Same offset as Ink, but a text layer is expected back unclipped, with all its 30 columns
        // and its offset of -10.
        textLayer->SetOffset(-10, 0);
        LayerGroup::As_LayerGroup(stack->GetLayerFromHandle(group))->SetCollapsed(true);
        stack->GetLayerFromHandle(group)->SetLayerBlendMode(kPSDBlendPassThrough);
        stack->SetLayerStackMetadata("<stack note='doc'/>");
        stack->SetBackgroundColor(PaintColor(1, 0, 0, 1), false, false);
        m_context.m_layerStack = m_engine.stack();
        // The composite is a pattern of its own and not a blend of the layers, so the checks can
        // tell that the saved composite comes from m_image.
        m_context.m_image = layerPattern(kWidth, kHeight, 7);
        m_context.m_filename = qoOS::Filename(qoOS::fromUTF8(m_path.c_str()));
        m_context.SetPerspectiveData("0,0;10,10");
        m_metadata.m_artist = "Somebody";
        m_metadata.m_xResolution = 300;
        m_metadata.m_yResolution = 300;
        m_context.m_metadata = &m_metadata;
    }

    // Runs tiffinfo on the saved document, with the extra arguments placed before the path, and
    // returns what it printed. The exit status is checked with EXPECT because a fatal ASSERT
    // cannot be used in a function that returns a value.
    std::string tiffinfo(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> arguments = {"tiffinfo"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        arguments.push_back(m_path);
        std::string out;
        EXPECT_EQ(runProgram(arguments, &out), 0);
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the folder and the engine are
    // there before the context is filled and outlast it.
    TestFolder m_folder;
    HeadlessEngine m_engine{kWidth, kHeight};
    qoFileIOContext m_context;
    qoFileMetadata m_metadata;
    std::string m_path;
};

// Checks the file with readers that share no code with the layered reader, so a mistake made alike
// in writing and reading would still show. The composite directory is checked first, then the
// layer directories, the composite's pixels and the number of sub-directories.
TEST_F(LayeredTiffDocument, OutsideToolsReadTheDirectories)
{
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->save(m_context));
    std::string info = tiffinfo();
    // The composite directory alone; the sub-directories follow it.
    info = info.substr(0, info.find("TIFF Directory", info.find("TIFF Directory") + 1));
    // The comma-separated record agrees with the fixture: 005 for the five layers with group
    // members counted, ff0000ff for the opaque red background. The fourth field is 000 here, where
    // there is no thumbnail, and 001 in the cases below that have one.
    for (const char* expected :
         {"Bits/Sample: 8", "Samples/Pixel: 4", "Compression Scheme: LZW", "Extra Samples: 1<assoc-alpha>",
          "Software: Zelto MultiLayer TIFF V1.1", "HostComputer: 005, 004, ff0000ff, 000, 0, 000",
          "Tag 50784: 005, 004, ff0000ff", "Tag 50785: <stack note='doc'/>", "Tag 50790: V1_"}) {
        EXPECT_NE(info.find(expected), std::string::npos) << expected << "\n" << info;
    }
    // The composite is plain LZW without a predictor, unlike the layer directories, whose
    // predictor is checked below.
    EXPECT_EQ(info.find("Predictor"), std::string::npos);

    // The layers, in B, G, R, A order with the bottom row first, decoded by
    // an independent reader.
    std::string out;
    // Prints one line for each sub-directory: compression, predictor, orientation, X and Y
    // position, page name, whether tag 272 equals tag 50784, tag 50787, then rows, columns and the
    // first eight pixel bytes as 16 hex digits. The checks below depend on this order.
    ASSERT_EQ(runProgram({"/usr/bin/python3", "-c",
                          "import sys, tifffile\n"
                          "with tifffile.TiffFile(sys.argv[1]) as t:\n"
                          "  for p in t.pages[0].pages:\n"
                          "    tags = {k.code: k.value for k in p.tags.values()}\n"
                          "    a = p.asarray()\n"
                          "    print(p.compression.value, p.predictor.value, tags.get(274), tags.get(286), "
                          "tags.get(287), tags.get(285), tags.get(272) == tags.get(50784), tags.get(50787), "
                          "a.shape[0], a.shape[1], a.tobytes().hex()[:16])\n",
                          m_path},
                         &out),
              0);
    std::vector<std::string> lines;
    for (size_t at = 0, next; (next = out.find('\n', at)) != std::string::npos; at = next + 1)
        lines.push_back(out.substr(at, next - at));
    // Paper, Ink, Hidden and its aux image, Title, Words.
    ASSERT_EQ(lines.size(), 6u) << out;
    // Compression 8 is Deflate, predictor 2 is horizontal differencing and orientation 4 puts the
    // first row at the bottom left. rfind with position 0 can match only at the start of the line,
    // so this is a prefix test.
    EXPECT_EQ(lines[0].rfind("8 2 4 ", 0), 0u) << lines[0];
    // Rows are printed before columns: 30 10 is the Ink layer after its 20 columns were cut to the
    // 10 on the canvas.
    EXPECT_NE(lines[1].find("Ink \xF0\x9F\x96\x8C True 3, 0, 0, 0, 0, 0, 0, 0 30 10"), std::string::npos) << lines[1];
    LayerStack* stack = m_engine.layerStack();
    ilTile box;
    const std::vector<unsigned char> paper = layerBytes(stack->GetLayerFromIndex(1, true), box);
    // Eight bytes make 16 hex digits, and the last place is for the terminating null.
    char hex[17];
    // Turns the engine's first two pixels into the file's B, G, R, A order. XOR with 2 swaps bytes
    // 0 and 2 of each pixel and the others stay: i = 0, 1, 2, 3 read bytes 2, 1, 0, 3, and i = 4
    // reads byte 6. Each snprintf writes two digits and a null, which the next one overwrites.
    for (int i = 0; i < 8; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", paper[size_t(i ^ (i % 4 == 0 ? 2 : i % 4 == 2 ? 2 : 0))]);
    EXPECT_NE(lines[0].find(hex), std::string::npos) << lines[0] << " vs " << hex;
    EXPECT_NE(lines[4].find("Title"), std::string::npos) << lines[4];

    std::string dump;
    ASSERT_EQ(runProgram({"tiffdump", m_path}, &dump), 0);
    // The composite as ImageMagick sees it, against our composite
    // unpremultiplied, top row first.
    ilVQMemoryImg* composite = m_context.m_image.get();
    std::vector<unsigned char> straight(size_t(kWidth) * kHeight * 4);
    // Row y of the output is read from row kHeight - 1 - y, so output row 0 comes from row 47, the
    // top of the engine's bottom-up image.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const unsigned char* in = composite->getData() + (size_t(kHeight - 1 - y) * kWidth + x) * 4;
            unsigned char* out = straight.data() + (size_t(y) * kWidth + x) * 4;
            // Divides the alpha out again, rounding to nearest by adding half of it first: colour
            // 100 at alpha 200 gives (25500 + 100) / 200 = 128. A pixel with alpha 0 has no colour
            // to recover and becomes 0, which also keeps the division from a zero divisor.
            for (int k = 0; k < 3; ++k)
                out[k] = in[3] ? static_cast<unsigned char>(std::min(255, (in[k] * 255 + in[3] / 2) / in[3])) : 0;
            out[3] = in[3];
        }
    }
    const std::string raw = m_folder.file("composite.rgba");
    ASSERT_TRUE(writeFileBytes(raw, straight));
    std::string metric;
    // ImageMagick's compare writes its metric to stderr, so stderr goes into the pipe and stdout
    // is thrown away. The shell returns the status of tail, not of compare, so only the text can
    // be judged. The [0] picks the composite directory, and the fuzz of 0.5%, about one level in
    // 255, leaves room for a different rounding of the unpremultiplied colours.
    runProgram({"sh", "-c",
                "compare -quiet -metric AE -fuzz 0.5% '" + m_path + "[0]' -size 64x48 -depth 8 'rgba:" + raw +
                    "' null: 2>&1 >/dev/null | tail -c 20"},
               &metric);
    // ImageMagick warns about the private tags first; the count comes last.
    EXPECT_EQ(metric.substr(metric.find_last_of(" \n") == std::string::npos ? 0 : metric.find_last_of(" \n") + 1),
              "0")
        << metric;

    // Five layers and one aux image, no thumbnail.
    const size_t tag = dump.find("(330)");
    // Tag 330 is SubIFDs. tiffdump prints the number of values just before the angle bracket, so "
    // 6<" means six sub-directories.
    ASSERT_NE(tag, std::string::npos) << dump;
    const std::string line = dump.substr(tag, dump.find('\n', tag) - tag);
    EXPECT_NE(line.find(" 6<"), std::string::npos) << line;
}

// Saves the fixture's document, opens it into the same stack and checks the properties layer by
// layer.
TEST_F(LayeredTiffDocument, RoundTripKeepsLayersAndProperties)
{
    LayerStack* stack = m_engine.layerStack();
    ilTile paperBox;
    // Taken before the open, which replaces the layers; afterwards there is no original left to
    // compare with.
    const std::vector<unsigned char> paper = layerBytes(stack->GetLayerFromIndex(1, true), paperBox);
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->save(m_context));

    // A new context and new metadata, so the values checked below can only have come from the
    // file.
    qoFileIOContext context;
    context.m_layerStack = m_engine.stack();
    context.m_filename = m_context.m_filename;
    qoFileMetadata metadata;
    context.m_metadata = &metadata;
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->open(context));
    EXPECT_TRUE(context.m_layersLoaded);
    EXPECT_EQ(context.m_size.x, kWidth);
    EXPECT_STREQ(context.GetPerspectiveData(), "0,0;10,10");
    EXPECT_EQ(metadata.m_artist, "Somebody");
    EXPECT_EQ(metadata.m_xResolution, 300);
    // With true the count takes in the members of groups, with false only the top level: five
    // against four, Title being the one inside Words. Five also shows that the old layers were
    // replaced and not added to.
    ASSERT_EQ(stack->GetLayerCount(true), 5);
    ASSERT_EQ(stack->GetLayerCount(false), 4);
    EXPECT_STREQ(stack->GetLayerStackMetadata(), "<stack note='doc'/>");
    EXPECT_FALSE(stack->IsBackgroundColorOn());
    // The bytes from high to low are alpha, blue, green, red, so the opaque red set in the fixture
    // reads as 0xff0000ff.
    EXPECT_EQ(stack->GetBackgroundColor()->GetABGR(), 0xff0000ffu);
    EXPECT_EQ(stack->GetCurrentLayer(), 4);

    Layer* paperLayer = stack->GetLayerFromIndex(1, true);
    EXPECT_EQ(paperLayer->GetLayerName().compare(L"Paper"), 0);
    ilTile box;
    EXPECT_EQ(layerBytes(paperLayer, box), paper);

    Layer* ink = stack->GetLayerFromIndex(2, true);
    EXPECT_STREQ(ink->GetLayerName().asUTF8(), "Ink \xF0\x9F\x96\x8C");
    // The opacity need only be near: the tolerance allows for a rounded value in the file.
    EXPECT_NEAR(ink->GetOpacity(), 0.25f, 0.0005f);
    EXPECT_EQ(ink->GetLayerBlendMode(), kPSDBlendMultiply);
    EXPECT_EQ(ink->GetLayerColorLabel(), 3u);
    EXPECT_EQ(ink->GetChannelLock(), 1u);
    EXPECT_STREQ(ink->GetMetadata(), "<layer note='ink'/>");
    // Called only for the box; the pixels returned are dropped.
    layerBytes(ink, box);
    // Clipped at the canvas's left edge.
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.nx, 10);
    EXPECT_EQ(box.y, 5);

    Layer* hidden = stack->GetLayerFromIndex(3, true);
    EXPECT_FALSE(hidden->IsActive());
    EXPECT_TRUE(hidden->IsLocked());
    ASSERT_TRUE(hidden->GetAuxImage());
    EXPECT_EQ(LayerImages::bounds(hidden->GetAuxImage()).nx, 5);

    Layer* text = stack->GetLayerFromIndex(4, true);
    Layer* group = stack->GetLayerFromIndex(5, true);
    ASSERT_TRUE(group->IsGroup());
    // Compares pointers within the newly opened stack: the member must hang from the group that
    // was read, not merely from some group.
    EXPECT_EQ(text->GetParent(), group);
    EXPECT_TRUE(LayerGroup::As_LayerGroup(group)->IsCollapsed());
    EXPECT_EQ(group->GetLayerBlendMode(), kPSDBlendPassThrough);
    ASSERT_TRUE(text->GetTextObject());
    // The text layer keeps its place left of the canvas and its full width, where Ink was cut at
    // the edge.
    int x = 0, y = 0;
    text->GetOffset(x, y);
    EXPECT_EQ(x, -10);
    EXPECT_EQ(LayerImages::bounds(text->GetImage()).nx, 30);
}

// A document of ten patterned layers that fill its canvas, saved.
class LayeredTiffComposite : public ::testing::Test
{
protected:
    static constexpr int kSide = 64, kLayers = 10;

    void SetUp() override
    {
        for (int i = 0; i < kLayers; ++i)
            m_engine.addLayer(("Layer " + std::to_string(i)).c_str(), layerPattern(kSide, kSide, i).get());
        qoFileIOContext context;
        context.m_layerStack = m_engine.stack();
        context.m_image = layerPattern(kSide, kSide, 99);
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(context, m_path.c_str()));
    }

    // The later members are initialised from the earlier ones, m_stack from m_engine and m_path
    // from m_folder, so this order of declaration must stay.
    TestFolder m_folder;
    HeadlessEngine m_engine{kSide, kSide};
    LayerStack* m_stack = m_engine.layerStack();
    const std::string m_path = m_folder.file("layers.tif");
};

TEST_F(LayeredTiffComposite, AnOpenKeepsNoCompositesOfTheLayersItDeletes)
{
    // Each open makes layers with new ids, so composites kept of the layers
    // before it could never be used again: they would only hold pages.
    std::vector<int> kept;
    for (int open = 0; open < 3; ++open) {
        qoFileIOContext reading;
        reading.m_layerStack = m_engine.stack();
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->open(reading, m_path.c_str()));
        // Asking for the composite makes sure it exists before the entries are counted.
        ASSERT_TRUE(m_stack->GetBelowCompositeImage());
        kept.push_back(m_stack->GetBlendCache().GetEntryCount());
    }
    // Without this, three counts of zero would satisfy the equality below and prove nothing.
    EXPECT_GT(kept[0], 0);
    EXPECT_EQ(kept, std::vector<int>(3, kept[0]));
}

// The composites below the current layer read the same whether the blend
// cache served them or not: the one an open ends with, and those after moves
// to other layers, which start from the runs the cache kept.
TEST_F(LayeredTiffComposite, CompositesAfterAnOpenMatchThoseBuiltWithoutTheCache)
{
    // Reads the whole canvas of the below composite, 64 * 64 * 4 = 16384 bytes. If there is no
    // image the bytes stay zero, so a composite missing in just one of the two passes shows up as
    // a difference unless the other is blank.
    const auto below = [&]() {
        std::vector<unsigned char> bytes(size_t(kSide) * kSide * 4);
        if (ilSmartImage* image = m_stack->GetBelowCompositeImage())
            image->getSubTile3D(0, 0, 0, kSide, kSide, 1, bytes.data(), 0, 0, 0, kSide, kSide, 1, nullptr);
        return bytes;
    };
    // The current layers in turn, the opened top one first and last.
    const int currents[] = {kLayers, 6, 9, 3, 8, kLayers};
    std::vector<std::vector<unsigned char>> served, fromScratch;
    // The file is opened anew for each pass, so both go through the same steps from the same state
    // and differ only in the use of the cache.
    for (bool cached : {true, false}) {
        qoFileIOContext reading;
        reading.m_layerStack = m_engine.stack();
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->open(reading, m_path.c_str()));
        for (size_t step = 0; step < std::size(currents); ++step) {
            // Step 0 leaves the current layer as the open set it, so the composite that the open
            // itself ended with is tested too.
            if (step > 0)
                m_stack->SetCurrentLayer(currents[step], true, false, true);
            ASSERT_EQ(m_stack->GetCurrentLayer(), currents[step]);
            if (!cached) {
                // Clearing must come before MakeBelow: the composite is then rebuilt with no kept
                // run to start from. In the other order it could still be made from cached
                // entries.
                m_stack->GetBlendCache().Clear();
                m_stack->MakeBelow();
            }
            (cached ? served : fromScratch).push_back(below());
        }
        if (cached) {
            // Shows that the cache really held runs in the first pass; otherwise both passes would
            // have built from nothing and their agreement would say little.
            EXPECT_GT(m_stack->GetBlendCache().GetEntryCount(), 1);
        }
    }
    for (size_t step = 0; step < std::size(currents); ++step)
        EXPECT_TRUE(served[step] == fromScratch[step]) << "current layer " << currents[step];
}

// A cancelled save answers true, because cancelling is not a failure, yet writes nothing. A caller
// that must know whether the file was written has to ask the progress object as well.
TEST_F(LayeredTiffDocument, CancelledSaveKeepsThePreviousFile)
{
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->save(m_context));
    const std::vector<unsigned char> before = readFileBytes(m_path);
    qoUtil::AsyncTaskProgress progress;
    progress.cancel();
    m_context.m_progress = &progress;
    // With a different composite, a save that went through after all would change the bytes of the
    // file.
    m_context.m_image = layerPattern(kWidth, kHeight, 99);
    EXPECT_TRUE(qoLayeredTiffIO::Instance_()->save(m_context));
    EXPECT_EQ(readFileBytes(m_path), before);
    std::string listing;
    // The -A option lists hidden files too, so a temporary file left behind under a dotted name
    // would also appear.
    runProgram({"ls", "-A", m_folder.path()}, &listing);
    EXPECT_EQ(listing, "doc.tif\n");
}

// A disk that fails or fills half-way through a save leaves the previous
// file as it was and no temporary file, and the save answers false.
TEST_F(LayeredTiffDocument, AFailedSaveLeavesThePreviousFile)
{
    expectFailedSavesLeaveThePreviousFiles(m_folder.path(),
                                           [this] { return qoLayeredTiffIO::Instance_()->save(m_context); });
}

// Whether a file is layered is told by its layered records, not by the
// Software text alone: a written file whose Software text has one bit
// changed opened as one flat picture and reported success.  It opens its
// layers or is refused, saying why: damage where the text no longer names
// the format, a version it does not read where the version label changed.
TEST_F(LayeredTiffDocument, ASoftwareTextWithOneBitChangedNeverOpensFlat)
{
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->save(m_context));
    const std::vector<unsigned char> whole = readFileBytes(m_path);
    const std::string text = "Zelto MultiLayer TIFF V1.1";
    // The string is built from the whole range and so keeps null bytes, which lets find search the
    // binary file to its end.
    const size_t software = std::string(whole.begin(), whole.end()).find(text);
    ASSERT_NE(software, std::string::npos);
    const std::string changed = m_folder.file("changed.tif");
    int refused = 0;
    // Makes one damaged copy for each of the 26 characters, always starting from the whole file.
    // The bit is chosen by the character's offset in the file: at offset 10 it is bit 2, so the
    // byte is XORed with 4. Over the text this spreads the damage over all eight bit positions.
    for (size_t at = software; at < software + text.size(); ++at) {
        SCOPED_TRACE(at - software);
        std::vector<unsigned char> bytes = whole;
        bytes[at] = static_cast<unsigned char>(bytes[at] ^ (1 << (at % 8)));
        ASSERT_TRUE(writeFileBytes(changed, bytes));
        qoFileIOContext context;
        context.m_layerStack = m_engine.stack();
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(changed.c_str()));
        // The capture surrounds only the open and must be ended before the checks, so that what
        // they print is not swallowed.
        testing::internal::CaptureStdout();
        const bool opened = qoLayeredTiffIO::Instance_()->open(context);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(!opened || context.m_layersLoaded) << "opened flat";
        if (!opened) {
            // The version label is the last 4 of the 26 characters. Changes at positions 22 to 25
            // must be reported as an unknown version, those at 0 to 21 as damage.
            const bool inLabel = at - software >= text.size() - std::strlen("V1.1");
            EXPECT_NE(printed.find(inLabel ? "it names a version of the layered format that this program does not read"
                                           : "the file is damaged: its layers cannot be read"),
                      std::string::npos)
                << printed;
            ++refused;
        }
    }
    // If no copy were refused, the messages above would never have been checked.
    EXPECT_GT(refused, 0);
}

// As with a save, a cancelled open answers true. What tells it from a finished one is
// m_layersLoaded, which stays false, and the progress object; the stack is left with one layer in
// place of the five it had.
TEST_F(LayeredTiffDocument, CancelledReadLeavesOneEmptyLayer)
{
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->save(m_context));
    qoFileIOContext context;
    context.m_layerStack = m_engine.stack();
    context.m_filename = m_context.m_filename;
    qoUtil::AsyncTaskProgress progress;
    progress.cancel();
    context.m_progress = &progress;
    EXPECT_TRUE(qoLayeredTiffIO::Instance_()->open(context));
    EXPECT_TRUE(progress.cancelled());
    EXPECT_FALSE(context.m_layersLoaded);
    EXPECT_EQ(m_engine.layerStack()->GetLayerCount(true), 1);
}

// A layer with nothing on the canvas comes back as an empty layer with its
// name and properties: none of its pixels may turn up on the canvas.
TEST(LayeredTiffOffCanvas, ALayerWhollyOutsideComesBackEmpty)
{
    struct Case
    {
        const char* name;
        int x, y;
    };
    // The canvas is 16 x 16 and the layer 8 x 8. At x 40 it covers columns 40 to 47, at y 30 rows
    // 30 to 37, which is above because rows count from the bottom, and at -30, -20 it ends at
    // column -23 and row -13.
    const Case cases[] = {
        {"right of the canvas", 40, 2},
        {"above the canvas", 3, 30},
        {"left of and below the canvas", -30, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        HeadlessEngine engine(16, 16);
        engine.addLayer("Paper", layerPattern(16, 16, 1).get());
        void* handle = engine.addLayer("Far away", layerPattern(8, 8, 2).get());
        Layer* far = engine.layerStack()->GetLayerFromHandle(handle);
        far->SetOffset(float(c.x), float(c.y));
        far->SetOpacity(0.5f);
        far->SetLayerBlendMode(kPSDBlendScreen);
        far->SetLayerColorLabel(5);
        qoFileIOContext context;
        context.m_layerStack = engine.stack();
        context.m_image = layerPattern(16, 16, 3);
        const std::string path = folder.file("far.tif");
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(context, path.c_str()));

        qoFileIOContext read;
        read.m_layerStack = engine.stack();
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->open(read, path.c_str()));
        LayerStack* stack = engine.layerStack();
        // The layer must be kept even though it has no pixels to store.
        ASSERT_EQ(stack->GetLayerCount(true), 2);
        Layer* back = stack->GetLayerFromIndex(2, true);
        EXPECT_STREQ(back->GetLayerName().asUTF8(), "Far away");
        EXPECT_NEAR(back->GetOpacity(), 0.5f, 0.0005f);
        EXPECT_EQ(back->GetLayerBlendMode(), kPSDBlendScreen);
        EXPECT_EQ(back->GetLayerColorLabel(), 5u);
        ilTile box;
        const std::vector<unsigned char> bytes = layerBytes(back, box);
        // Holds for an empty box too, where the count and the size are both 0, so the layer may
        // come back with no pixels or with only transparent ones.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), long(bytes.size())) << "pixels on the canvas";
    }
}

// A flipbook frame is written as its background's layers followed by the key
// frame's: the key frame's members must point at its own groups.
TEST(LayeredTiffFrames, LaterStacksKeepTheirGroups)
{
    TestFolder folder;
    HeadlessEngine engine(8, 8);
    // A second stack in the same engine stands for the key frame; the layers below go to it by its
    // id.
    const int keyFrame = PaintCore.AddLayerStack(FakeHost::viewerParms(8, 8));
    void* background = engine.addGroup("Background group");
    engine.addLayer("Sky", layerPattern(4, 4, 1).get(), background);
    void* frame = engine.addGroup("Frame group", nullptr, keyFrame);
    engine.addLayer("Ball", layerPattern(4, 4, 2).get(), frame, keyFrame);
    qoFileIOContext context;
    context.m_layerStack = engine.stack();
    context.m_image = layerPattern(8, 8, 3);
    const std::string path = folder.file("frame.tif");
    // The stacks are written in the order listed, the background's first and so at the bottom.
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(context, path.c_str(), {engine.stack(), keyFrame}));

    qoFileIOContext read;
    read.m_layerStack = engine.stack();
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->open(read, path.c_str()));
    LayerStack* stack = engine.layerStack();
    // Both stacks come back as one: Sky 1, Background group 2, Ball 3, Frame group 4. Two of the
    // four are top-level.
    ASSERT_EQ(stack->GetLayerCount(true), 4);
    ASSERT_EQ(stack->GetLayerCount(false), 2);
    // A member's group is the next index up, so 1 must belong to 2 and 3 to 4. A parent position
    // counted from the start of the second stack would send Ball to the wrong group.
    for (int i : {1, 3}) {
        Layer* member = stack->GetLayerFromIndex(i, true);
        ASSERT_TRUE(member->GetParent()) << i;
        EXPECT_EQ(member->GetParent(), stack->GetLayerFromIndex(i + 1, true)) << i;
    }
    EXPECT_STREQ(stack->GetLayerFromIndex(3, true)->GetLayerName().asUTF8(), "Ball");
}

// Walks the sizes at which the file's structure changes. A thumbnail depends on the number of
// pixels, not on either side: 512 * 512 = 262144 has none, while 10000 * 27 = 270000 has one
// although it is only 27 rows high.
TEST(LayeredTiffGeometry, ThumbnailsAndStrips)
{
    struct Case
    {
        const char* name;
        int width, height;
        const char* thumbnail; // "" for none
        // Compared with the fourth comma-separated field of tag 50784, which Python reaches as
        // index 3.
        const char* firstField;
        // A strip holds 256 rows and the last one the rest, so the count is the height divided by
        // 256, rounded up: 600 rows give 3 strips and 257 give 2.
        int compositeStrips;
    } cases[] = {
        {"512 x 512 has none", 512, 512, "", "000", 2},
        {"513 x 512 (box-halved first)", 513, 512, "192 192", "001", 2},
        {"600 x 600", 600, 600, "192 192", "001", 3},
        {"10000 x 27", 10000, 27, "192 1", "001", 1},
        {"height 256", 8, 256, "", "000", 1},
        {"height 257", 8, 257, "", "000", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        HeadlessEngine engine(16, 16);
        // For the low canvases the layer is as tall as the composite, so its own strips meet the
        // 256-row limit too. The engine's 16 rows do not cut it: all 257 rows are expected in the
        // file.
        engine.addLayer("Only", layerPattern(8, c.height < 300 ? c.height : 4, 1).get());
        qoFileIOContext context;
        context.m_layerStack = engine.stack();
        context.m_image = layerPattern(c.width, c.height, 2);
        const std::string path = folder.file("g.tif");
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(context, path.c_str()));
        std::string out;
        ASSERT_EQ(runProgram({"/usr/bin/python3", "-c",
                              "import sys, tifffile\n"
                              "with tifffile.TiffFile(sys.argv[1]) as t:\n"
                              "  p = t.pages[0]\n"
                              "  print(len(p.dataoffsets), p.tags[50784].value.split(', ')[3])\n"
                              "  for s in p.pages:\n"
                              "    print(s.imagewidth, s.imagelength, s.tags.get(254).value if 254 in s.tags else 0, "
                              "s.tags[285].value, len(s.dataoffsets))\n",
                              path},
                             &out),
                  0);
        EXPECT_EQ(out.rfind(std::to_string(c.compositeStrips) + " " + c.firstField + "\n", 0), 0u) << out;
        if (*c.thumbnail) {
            // The 1 after the size is tag 254, which marks a reduced-resolution image; layers
            // carry 0 there.
            EXPECT_NE(out.find(std::string(c.thumbnail) + " 1 Thumbnail"), std::string::npos) << out;
        } else {
            EXPECT_EQ(out.find("Thumbnail"), std::string::npos) << out;
        }
        // The layer's strips: 256 rows, then the rest.
        if (c.height == 257) {
            // Reads as width 8, height 257, tag 254 of 0, the layer's name, and 2 strips: 256 rows
            // and a last one of a single row.
            EXPECT_NE(out.find("8 257 0 Only 2"), std::string::npos) << out;
        } else if (c.height == 256) {
            EXPECT_NE(out.find("8 256 0 Only 1"), std::string::npos) << out;
        }
    }
}

// Threads may finish strips in any order, but the file must not depend on it. The same document is
// saved with one, two and eight threads and compared byte by byte, then read back with each count
// and by an outside decoder.
TEST(LayeredTiffStrips, EveryThreadCountWritesTheSameBytes)
{
    // Layers of several strips, one with a short last strip.
    TestFolder folder;
    HeadlessEngine engine(300, 700);
    // 700 rows make strips of 256, 256 and 188 rows; the 257 rows of the next layer leave a last
    // strip of one row.
    engine.addLayer("Tall", layerPattern(300, 700, 4).get());
    engine.addLayer("Short", layerPattern(130, 257, 5).get());
    std::vector<unsigned char> files[3];
    const int threads[] = {1, 2, 8};
    for (int i = 0; i < 3; ++i) {
        qoLayeredTiffStripWriter::setThreads(threads[i]);
        qoFileIOContext context;
        context.m_layerStack = engine.stack();
        context.m_image = layerPattern(300, 700, 6);
        const std::string path = folder.file("t" + std::to_string(threads[i]) + ".tif");
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(context, path.c_str())) << threads[i];
        files[i] = readFileBytes(path);
    }
    qoLayeredTiffStripWriter::setThreads(0);
    EXPECT_EQ(files[0], files[1]);
    EXPECT_EQ(files[0], files[2]);

    // Decoding on one thread or on many gives the layers back exactly.
    for (int count : threads) {
        qoLayeredTiffStripWriter::setThreads(count);
        qoFileIOContext read;
        read.m_layerStack = engine.stack();
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->open(read, folder.file("t8.tif").c_str())) << count;
        LayerStack* stack = engine.layerStack();
        ASSERT_EQ(stack->GetLayerCount(true), 2) << count;
        for (int i = 0; i < 2; ++i) {
            // Repeats the seeds and sizes the layers were made with, so the expected pixels are
            // generated afresh and do not depend on an earlier open.
            const int seed = 4 + i, w = i == 0 ? 300 : 130, h = i == 0 ? 700 : 257;
            qo::Reference<ilVQMemoryImg> image = layerPattern(w, h, seed);
            ilTile box;
            const std::vector<unsigned char> bytes = layerBytes(stack->GetLayerFromIndex(i + 1, true), box);
            EXPECT_EQ(box.nx, w) << count;
            EXPECT_EQ(bytes, std::vector<unsigned char>(image->getData(), image->getData() + size_t(w) * h * 4))
                << count << " layer " << i;
        }
    }
    qoLayeredTiffStripWriter::setThreads(0);

    // An outside decoder reads the strips back as the engine's bytes, B, G,
    // R, A, bottom row first.
    std::string out;
    ASSERT_EQ(runProgram({"/usr/bin/python3", "-c",
                          "import sys, tifffile, hashlib\n"
                          "with tifffile.TiffFile(sys.argv[1]) as t:\n"
                          "  for s in t.pages[0].pages:\n"
                          "    print(hashlib.md5(s.asarray().tobytes()).hexdigest())\n",
                          folder.file("t8.tif")},
                         &out),
              0);
    std::string expected;
    for (int seed : {4, 5}) {
        const int w = seed == 4 ? 300 : 130, h = seed == 4 ? 700 : 257;
        qo::Reference<ilVQMemoryImg> image = layerPattern(w, h, seed);
        std::vector<unsigned char> bgra(image->getData(), image->getData() + size_t(w) * h * 4);
        // Swaps the first and third byte of each pixel, from the engine's order to the B, G, R, A
        // order that the file stores.
        for (size_t k = 0; k < bgra.size(); k += 4)
            std::swap(bgra[k], bgra[k + 2]);
        const std::string path = folder.file("expected.raw");
        writeFileBytes(path, bgra);
        std::string sum;
        runProgram({"md5sum", path}, &sum);
        // md5sum prints 32 hex digits and then the file name, of which only the digits are wanted.
        // Both sums are joined into one string, so the search below also demands that the layers
        // follow each other in this order.
        expected += sum.substr(0, 32) + "\n";
    }
    // Thumbnail first (the composite is above 512 x 512 pixels), then the layers.
    EXPECT_NE(out.find(expected), std::string::npos) << out;
}

// A layer of painting-like sparseness: transparent but for a frame along its
// edges, a diagonal stroke and a block of one opaque colour over whole pages.
qo::Reference<ilVQMemoryImg> sparse(int width, int height, int seed)
{
    // The pixels depend only on the size and the seed, so a test can call this again for the
    // expected picture after the open has replaced the layer.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    std::memset(p, 0, size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 4) {
            // The frame puts visible pixels in the outermost rows and columns, where a lost or
            // shifted edge would show.
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool stroke = std::abs(x - y) < 3;
            const bool block = x >= 400 && y < 300;
            if (frame || stroke) {
                // Alpha runs from 100 to 255, and the colours are kept at or below it, as
                // premultiplied pixels must be. At x 0, y 0 with seed 37, alpha is 137 and the
                // colours are 37, 0 and 68.
                const unsigned char a = static_cast<unsigned char>(100 + (x + y + seed) % 156);
                p[0] = static_cast<unsigned char>((x + seed) % (a + 1));
                p[1] = static_cast<unsigned char>(y % (a + 1));
                p[2] = a / 2;
                p[3] = a;
            } else if (block) {
                p[0] = 200, p[1] = 30, p[2] = static_cast<unsigned char>(seed), p[3] = 255;
            }
        }
    }
    return image;
}

TEST(LayeredTiffStrips, SparseLayersReadBackExactlyWhereverTheyLie)
{
    // Layers whose first row lies on a page row of the image and layers whose
    // rows straddle page rows, mostly transparent, on one thread and on many.
    struct Case
    {
        const char* name;
        // The offsets fit pages 128 rows high: 256 is two whole pages, 129 is one row past a page,
        // and 150 is 22 rows past one.
        int x, y;
    } cases[] = {{"at the origin", 0, 0}, {"on page rows", 128, 256}, {"between page rows", 37, 150},
                 {"one row below a page row", 3, 129}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layer fits on the 1000 x 1000 canvas at each offset, reaching at most column 827 and
        // row 855, so nothing is clipped and the full box must come back.
        constexpr int kWidth = 700, kHeight = 600;
        TestFolder folder;
        HeadlessEngine engine(1000, 1000);
        void* handle = engine.addLayer("Sparse", sparse(kWidth, kHeight, c.x).get());
        engine.layerStack()->GetLayerFromHandle(handle)->SetOffset(float(c.x), float(c.y));
        qoFileIOContext context;
        context.m_layerStack = engine.stack();
        context.m_image = layerPattern(1000, 1000, 1);
        const std::string path = folder.file("sparse.tif");
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(context, path.c_str()));
        qo::Reference<ilVQMemoryImg> expected = sparse(kWidth, kHeight, c.x);
        // Each open replaces the layer left by the one before, so all three thread counts read the
        // same file into the same stack.
        for (int threads : {1, 2, 8}) {
            qoLayeredTiffStripWriter::setThreads(threads);
            qoFileIOContext read;
            read.m_layerStack = engine.stack();
            ASSERT_TRUE(qoLayeredTiffIO::Instance_()->open(read, path.c_str())) << threads;
            ASSERT_EQ(engine.layerStack()->GetLayerCount(true), 1) << threads;
            ilTile box;
            const std::vector<unsigned char> bytes = layerBytes(engine.layerStack()->GetLayerFromIndex(1, true), box);
            EXPECT_EQ(box.x, c.x) << threads;
            EXPECT_EQ(box.y, c.y) << threads;
            EXPECT_EQ(box.nx, kWidth) << threads;
            EXPECT_EQ(box.ny, kHeight) << threads;
            // Compared as a bool because each buffer holds 1,680,000 bytes; a failure then reports
            // the thread count and not the pixels.
            EXPECT_TRUE(bytes == std::vector<unsigned char>(expected->getData(),
                                                            expected->getData() + size_t(kWidth) * kHeight * 4))
                << threads;
        }
        qoLayeredTiffStripWriter::setThreads(0);
    }
}

} // namespace
