/*
 * Feeds the layered TIFF reader files that are foreign, cut, altered or whole, and checks whether
 * each opens or is refused and what the layer stack holds afterwards. Input bytes come from a
 * Python script, from a directory builder that lays out a one-layer file by hand, or from the
 * program's own save, and small helpers then damage them in place. Tests write the bytes to a
 * temporary folder, open them through the one shared reader instance while standard output is
 * captured, and compare the stack, the refusal and the printed text. The application record is
 * global to the reader, so a scoped object sets and restores it.
 */
#include "qoLayeredTiffIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FuzzDriver.h"
#include "HeadlessEngine.h"
#include "Layer.h"
#include "LayerImages.h"
#include "LayerPattern.h"
#include "LayerStack.h"
#include "LayerTextObj.h"
#include "LayerTypes.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "qoFileIOContext.h"
#include "qoLayeredTiffInput.h"
#include "qoMacImageFileManager.h"
#include "qoPathText.h"
#include "qoQuickTimeImageIO.h"

namespace {

// Writes a layered file with an independent writer: the composite (4 x 4
// in one strip, unless the layout gives its height and rows per strip), then
// one sub-directory per layer line given (2 x 2 pixels), with the stack line
// and the application record when the layout gives one.
// Optional extra tags per layer: rowsPerStrip and a text record.
const char kWriter[] = R"(
import sys, json, numpy, tifffile
layout = json.loads(sys.argv[2])
layers = layout['layers']
height = layout.get('height', 4)
with tifffile.TiffWriter(sys.argv[1]) as t:
    t.write(numpy.zeros((height, 4, 4), numpy.uint8), photometric='rgb', extrasamples=[1],
            software=layout['software'], subifds=len(layers), rowsperstrip=layout.get('rows', height),
            extratags=[(50784, 's', 0, layout['stack'], True)] +
                      ([(50790, 's', 0, layout['app'], True)] if 'app' in layout else []))
    for l in layers:
        extra = [(50784, 's', 0, l['line'], True)]
        if 'record' in l:
            b = bytes.fromhex(l['record'])
            extra.append((50786, 'B', len(b), b, True))
        t.write(numpy.full((2, 2, 4), 200, numpy.uint8), photometric='rgb', extrasamples=[1],
                rowsperstrip=l.get('rows', 2), extratags=extra)
)";

// Goes through the reader's own serializer, so the Python script writes property lines in the form
// the reader expects. The parent is a position in the layer list counted from 1, and 0 means no
// parent. Flags of 5 make a text layer, as the summary test below counts it, while the default of
// 1 does not.
std::string layerLine(int blend, bool group, int parent, bool aux = false, int flags = 1)
{
    // The size comes from the serializer's class, so the buffer follows the line format when that
    // grows.
    char line[qoLayeredTiffIO::kLineBufferSize];
    qoLayeredTiffIO::serializeLayerProperties(1, 0, true, false, aux, unsigned(flags), blend, group, false, 0, parent,
                                              line);
    // The conversion to std::string copies the text out before the local buffer goes away.
    return line;
}

// Pastes the parts together without escaping, so no argument may hold a quote or a backslash. The
// layers are finished JSON objects as layer() makes them. The tail adds further keys after the
// layers array and has to start with its own comma, as in the tail that sets a height of 300 and
// strips of 128 rows.
std::string json(const std::string& software, const std::string& stack, const std::vector<std::string>& layers,
                 const std::string& tail = "")
{
    std::string out = "{\"software\": \"" + software + "\", \"stack\": \"" + stack + "\", \"layers\": [";
    for (size_t i = 0; i < layers.size(); ++i)
        out += (i ? ", " : "") + layers[i];
    return out + "]" + tail + "}";
}

// Wraps a property line as one element of the layers array. The extra text lands inside the same
// object, so it too has to start with a comma, as the rows and record additions below do.
std::string layer(const std::string& line, const std::string& extra = "")
{
    return "{\"line\": \"" + line + "\"" + extra + "}";
}

// A group nested depth levels deep around one layer: the layer first, then
// each group naming the next as its parent.
std::vector<std::string> nested(int depth)
{
    // For a depth of 2 the parents come out as 2, 3 and 0: the layer is entry 1 and names entry 2,
    // the first group names entry 3, and the last group stands at the top level. The list
    // therefore has depth + 1 entries, and the count in the stack line has to match that.
    std::vector<std::string> layers = {layer(layerLine(0, false, 2))};
    for (int g = 0; g < depth; ++g)
        layers.push_back(layer(layerLine(0, true, g + 1 < depth ? g + 3 : 0)));
    return layers;
}

// Holds a temporary folder and one engine for the tests that open files from the Python script.
// Googletest builds a new fixture for each test, so tests do not share layers, but the rows of a
// table inside one test open into the same stack one after another.
class LayeredTiffForeignWriter : public ::testing::Test
{
protected:
    // Runs the script to write a file and returns its path. It checks with EXPECT because
    // googletest's ASSERT macros cannot be used in a function that returns a value, so a failed
    // script still yields a path and the open after it fails as well. A name used again overwrites
    // the earlier file, which the table tests rely on.
    std::string make(const std::string& name, const std::string& description)
    {
        const std::string path = m_folder.file(name + ".tif");
        // With -c, Python puts the first argument after the script at sys.argv[1], so the path and
        // the description arrive where the script looks for them.
        EXPECT_EQ(runProgram({"/usr/bin/python3", "-c", kWriter, path, description}), 0) << name;
        return path;
    }

    // Opens path into the engine's stack; the result of open.
    bool open(const std::string& path, qoFileIOContext& context)
    {
        context.m_layerStack = m_engine.stack();
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(path.c_str()));
        return qoLayeredTiffIO::Instance_()->open(context);
    }

    // Goes through the stack with indices from 1, children included, and returns the greatest
    // number of groups around a layer. An empty stack gives 0, the same as a stack without
    // nesting.
    int depthOfDeepest()
    {
        int deepest = 0;
        LayerStack* stack = m_engine.layerStack();
        for (int i = 1; i <= stack->GetLayerCount(true); ++i)
            deepest = std::max(deepest, stack->GetLayerDepth(i, true));
        return deepest;
    }

    TestFolder m_folder;
    // The canvas matches the 4 x 4 composite that the script writes when the layout names no
    // height.
    HeadlessEngine m_engine{4, 4};
};

// Each row becomes a file that has to open with odd values brought within limits: too few layers,
// blend modes out of range, nesting that is too deep, or parents that form a loop. The stack is
// shared by the rows, so the exact layer count also shows that the layers of the row before were
// replaced.
TEST_F(LayeredTiffForeignWriter, FilesOfAnotherWriterOpenWithinTheirLimits)
{
    const std::string v11 = "Zelto MultiLayer TIFF V1.1";
    // The first field is the layer count, the third the background and the fourth the
    // sub-directory where the layers start, as the stack line tests further down use them. This
    // one claims three layers for a row that supplies two. Lines for version 1.0 lack the fourth
    // field.
    const std::string stack3 = "003, 001, ffffffff, 000, 1";
    // Twelve groups around one layer make 13 entries, hence the 013 in that row's stack line. The
    // reader keeps ten groups, so 11 layers remain, and the 13-deep file, with 14 entries, ends at
    // the same 11.
    std::vector<std::string> deep12 = nested(12);
    std::vector<std::string> deep13 = nested(13);
    struct Case
    {
        const char* name;
        // The JSON layout that the script reads, built by json() above.
        std::string description;
        bool opens;
        int layers;    // with children
        // A parent counts when it lies further on in the list. In the cycle row, entry 1 names
        // entry 2 and keeps that link while entry 2 names entry 1 and loses it, which gives a
        // depth of 1. A group that names itself ends at depth 0.
        int maxDepth;  // groups around the deepest layer
        int blendOfFirst;
    } cases[] = {
        {"three claimed, two present", json(v11, stack3, {layer(layerLine(0, false, 0)), layer(layerLine(3, false, 0))}),
         true, 2, 0, 0},
        {"version 10 from sub-directory 0",
         json("Zelto MultiLayer TIFF V1.0", "002, 001, ffffffff, 1",
              {layer(layerLine(0, false, 0)), layer(layerLine(0, false, 0))}),
         true, 2, 0, 0},
        {"blend 30 opens as normal", json(v11, "001, 001, ffffffff, 000, 1", {layer(layerLine(30, false, 0))}), true,
         1, 0, 0},
        {"blend -5 opens as normal", json(v11, "001, 001, ffffffff, 000, 1", {layer(layerLine(-5, false, 0))}), true,
         1, 0, 0},
        {"pass-through stays", json(v11, "001, 001, ffffffff, 000, 1", {layer(layerLine(65535, true, 0))}), true, 1,
         0, 65535},
        {"group 12 deep keeps 10", json(v11, "013, 001, ffffffff, 000, 1", deep12), true, 11, 10, 0},
        {"group 13 deep keeps 10", json(v11, "014, 001, ffffffff, 000, 1", deep13), true, 11, 10, 0},
        {"parent cycle keeps only the forward link",
         json(v11, "002, 001, ffffffff, 000, 1", {layer(layerLine(0, true, 2)), layer(layerLine(0, true, 1))}), true,
         2, 1, 0},
        {"parent names itself", json(v11, "001, 001, ffffffff, 000, 1", {layer(layerLine(0, true, 1))}), true, 1, 0,
         0},
        {"aux flag past the last directory",
         json(v11, "001, 001, ffffffff, 000, 1", {layer(layerLine(0, false, 0, true))}), true, 1, 0, 0},
        {"rows per strip 0", json(v11, "001, 001, ffffffff, 000, 1", {layer(layerLine(0, false, 0), ", \"rows\": 0")}),
         true, 1, 0, 0},
        {"text run longer than the record",
         json(v11, "001, 001, ffffffff, 000, 1",
              {layer(layerLine(0, false, 0, false, 5),
                     ", \"record\": \"2000000001aa0200000000000000000001000000ffffffff\"")}),
         true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = make("case", c.description);
        qoFileIOContext context;
        // The checks below read the stack the file should have filled, so a row that does not open
        // as expected ends the test here.
        ASSERT_EQ(open(path, context), c.opens);
        LayerStack* stack = m_engine.layerStack();
        // The flag tells a file opened as layers from one opened as a flat picture, because open
        // returns true for both.
        EXPECT_TRUE(context.m_layersLoaded);
        EXPECT_EQ(stack->GetLayerCount(true), c.layers);
        EXPECT_EQ(depthOfDeepest(), c.maxDepth);
        EXPECT_EQ(int(stack->GetLayerFromIndex(stack->GetLayerCount(true), true)->GetLayerBlendMode()) ==
                      c.blendOfFirst || c.blendOfFirst == 0,
                  true);
        // Besides 0 to 23 the one mode let through is 65535, which the pass-through row writes on
        // its group. The 30 and the -5 from the other rows must therefore have been replaced while
        // the file was read.
        for (int i = 1; i <= stack->GetLayerCount(true); ++i) {
            const int mode = int(stack->GetLayerFromIndex(i, true)->GetLayerBlendMode());
            EXPECT_TRUE((mode >= 0 && mode <= 23) || mode == 65535) << mode;
        }
    }
}

// A text layer whose record breaks off keeps its pixels and comes back as a
// layer without a text object, and the next save writes no record for it.
TEST_F(LayeredTiffForeignWriter, ABrokenTextRecordLeavesThePixels)
{
    // Version 3, one run whose text claims more than the record holds, then
    // a trailer of seven 1.0s.
    std::string record = "4a00000001aa0300000000000000000001000000"
                         "ffffffff000000000000000000000000" "02000000" "4100" "ffffff7f";
    // In hexadecimal with the low byte first, 0000803f is the 32-bit float 1.0, whose bits are
    // 0x3f800000.
    for (int i = 0; i < 7; ++i)
        record += "0000803f";
    const std::string path =
        make("broken", json("Zelto MultiLayer TIFF V1.1", "001, 001, ffffffff, 000, 1",
                            {layer(layerLine(0, false, 0, false, 5), ", \"record\": \"" + record + "\"")}));
    qoFileIOContext context;
    ASSERT_TRUE(open(path, context));
    LayerStack* stack = m_engine.layerStack();
    // The layer at index 1 is used through its pointer straight after this, so the test stops here
    // if the layer is missing.
    ASSERT_EQ(stack->GetLayerCount(true), 1);
    Layer* text = stack->GetLayerFromIndex(1, true);
    EXPECT_EQ(text->GetTextObject(), nullptr);
    // The script's layers are 2 x 2 pixels of four bytes, so four 32-bit words hold one. Starting
    // from zero makes a pixel that was never read fail the comparison.
    std::uint32_t pixels[4] = {};
    text->GetImage()->getSubTile3D(0, 0, 0, 2, 2, 1, pixels, 0, 0, 0, 2, 2, 1, nullptr);
    // The script fills every sample with 200, which is 0xc8. With four equal bytes the word reads
    // the same in either byte order.
    for (std::uint32_t p : pixels)
        EXPECT_EQ(p, 0xc8c8c8c8u);

    // A new context for the save keeps it free of anything the open left behind. The image given
    // here is the composite that goes with the layers, at the canvas size of 4 x 4.
    qoFileIOContext save;
    save.m_layerStack = m_engine.stack();
    save.m_image = new ilVQMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved);
    const std::string again = m_folder.file("again.tif");
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(save, again.c_str()));
    std::string dump;
    ASSERT_EQ(runProgram({"tiffdump", again}, &dump), 0);
    // 50786 is the tag under which the script stores a layer's text record, and tiffdump shows
    // tags it has no name for by their number.
    EXPECT_EQ(dump.find("50786"), std::string::npos) << dump;
}

// Ordinary TIFFs made by ImageMagick carry no layer records, so they have to open as one flat
// image, apart from two kinds that are refused. The rows differ in the conversion options, and the
// source is the same 9 x 7 gradient for all.
TEST_F(LayeredTiffForeignWriter, ForeignTiffsOpenFlat)
{
    const std::string source = m_folder.file("source.png");
    ASSERT_EQ(runProgram({"convert-im6.q16", "-size", "9x7", "gradient:red-blue", source}), 0);
    struct Case
    {
        const char* name;
        // These go between the source and the output on the command line, so ImageMagick applies
        // them to the image it has read. The two CMYK rows differ by the depth of 8, without which
        // the samples come out with 16 bits.
        std::vector<std::string> options;
    } cases[] = {
        {"rgb", {}},
        {"16-bit", {"-depth", "16"}},
        {"palette", {"-type", "Palette"}},
        {"cmyk", {"-alpha", "off", "-colorspace", "CMYK", "-depth", "8"}},
        {"cmyk 16-bit", {"-alpha", "off", "-colorspace", "CMYK"}},
        {"tiled", {"-define", "tiff:tile-geometry=16x16"}},
        {"jpeg", {"-compress", "JPEG"}},
        {"planar", {"-interlace", "Plane"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.file(std::string(c.name) + ".tif");
        std::vector<std::string> arguments = {"convert-im6.q16", source};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // The TIFF: prefix fixes the output format whatever the file name says.
        arguments.push_back("TIFF:" + path);
        ASSERT_EQ(runProgram(arguments), 0);
        qoFileIOContext context;
        // Googletest allows one capture of standard output at a time. It is therefore started just
        // before the open and collected just after, with no check in between that could leave the
        // test while it still runs.
        testing::internal::CaptureStdout();
        const bool opened = open(path, context);
        const std::string printed = testing::internal::GetCapturedStdout();
        // JPEG composites are refused outright, and libtiff's RGBA reader
        // refuses 16-bit CMYK, saying why; every other kind reads flat.
        if (std::string(c.name) == "jpeg") {
            // The option table is matched by name here, so renaming this row or the 16-bit CMYK
            // row would send it on to the checks for files that open.
            EXPECT_FALSE(opened);
            continue;
        }
        if (std::string(c.name) == "cmyk 16-bit") {
            EXPECT_FALSE(opened);
            // The module named in libtiff's message is the path of the file, which ties the
            // complaint to this row.
            EXPECT_NE(printed.find("Tiff Library Message - Module: " + path + "\n"), std::string::npos) << printed;
            EXPECT_NE(printed.find("can not handle"), std::string::npos) << printed;
            continue;
        }
        ASSERT_TRUE(opened);
        // A flat open leaves the picture in the context's image and the layers flag unset, the
        // opposite of what the layered rows above expect. The width of 9 comes from the source
        // picture.
        EXPECT_FALSE(context.m_layersLoaded);
        ASSERT_TRUE(context.m_image);
        EXPECT_EQ(context.m_image->getWidth(), 9);
        // The summary reader goes to the file by its path, apart from the open above, and counts a
        // flat picture as one layer.
        qoFileMetadata metadata;
        EXPECT_TRUE(qoLayeredTiffIO::Instance_()->getFileMetadataImp(path.c_str(), metadata));
        EXPECT_EQ(metadata.m_layerCount, 1);
        EXPECT_FALSE(metadata.m_isLayeredTiff);
    }
}

// Reads the summary of a file without opening it. The three layers have blend modes 0, 1 and 0,
// which gives the counts of two and one, and the second one's flags of 5 make it the single text
// layer.
TEST_F(LayeredTiffForeignWriter, MetadataSummaryCountsWithoutLayers)
{
    const std::string v11 = "Zelto MultiLayer TIFF V1.1";
    const std::string path =
        make("summary", json(v11, "003, 001, ffffffff, 000, 1",
                             {layer(layerLine(0, false, 0)), layer(layerLine(1, false, 0, false, 5)),
                              layer(layerLine(0, false, 0))}));
    qoFileMetadata metadata;
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->getFileMetadataImp(path.c_str(), metadata));
    EXPECT_TRUE(metadata.m_isLayeredTiff);
    EXPECT_EQ(metadata.m_formatVersion, 11);
    EXPECT_EQ(metadata.m_layerCount, 3);
    EXPECT_EQ(metadata.m_textLayerCount, 1);
    EXPECT_EQ(metadata.m_groupCount, 0);
    EXPECT_EQ(metadata.m_blendModeCounts, (std::map<int, int>{{0, 2}, {1, 1}}));
    // The fixture's stack starts empty and has to stay so, because the summary must not load
    // layers.
    EXPECT_EQ(m_engine.layerStack()->GetLayerCount(true), 0);

    const std::string newer = make("newer", json("Zelto MultiLayer TIFF V1.2", "001, 001, ffffffff, 000, 1",
                                                 {layer(layerLine(0, false, 0))}));
    // The same metadata object serves all three files, so each call has to replace what the
    // previous one left. The version number is the two digits run together, 12 for V1.2, while
    // V1.10 is not taken for a layered version and counts as one flat layer.
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->getFileMetadataImp(newer.c_str(), metadata));
    EXPECT_EQ(metadata.m_formatVersion, 12);
    const std::string foreign = make("foreign", json("Zelto MultiLayer TIFF V1.10", "001, 001, ffffffff, 000, 1",
                                                     {layer(layerLine(0, false, 0))}));
    ASSERT_TRUE(qoLayeredTiffIO::Instance_()->getFileMetadataImp(foreign.c_str(), metadata));
    EXPECT_FALSE(metadata.m_isLayeredTiff);
    EXPECT_EQ(metadata.m_layerCount, 1);
}

// Files of ours that this program does not read for their version were
// refused as damaged, though nothing in them was; the refusal says why.
TEST_F(LayeredTiffForeignWriter, AFileRefusedForItsVersionSaysWhy)
{
    // This has the five fields of version 1.1. The version 1.0 row writes its own line of four
    // fields.
    const std::string stack = "001, 001, ffffffff, 000, 1";
    const std::vector<std::string> one = {layer(layerLine(0, false, 0))};
    const std::string damaged = "the file is damaged: its layers cannot be read";
    const struct
    {
        const char* name;
        std::string description;
        // This is the part of the reason to search for, and some rows leave out its opening words.
        // In the first row, 300 rows in strips of 128 make strips of 128, 128 and 44. The last row
        // misspells the format name, so there is no version to report and the file counts as
        // damaged.
        std::string message;
    } cases[] = {
        {"version 11, 300 rows in strips of 128",
         json("Zelto MultiLayer TIFF V1.1", stack, one, ", \"height\": 300, \"rows\": 128"),
         "the file cannot be read: its composite of 300 rows lies in strips of 128 rows, which this program does not "
         "read in a file of version V1.1"},
        {"version 11, 300 rows in one strip",
         json("Zelto MultiLayer TIFF V1.1", stack, one, ", \"height\": 300, \"rows\": 300"),
         "its composite of 300 rows lies in one strip declared 300 rows long, which this program does not read in a "
         "file of version V1.1"},
        {"version 10, 4 rows in strips of 2",
         json("Zelto MultiLayer TIFF V1.0", "001, 001, ffffffff, 1", one, ", \"rows\": 2"),
         "its composite of 4 rows lies in strips of 2 rows, which this program does not read in a file of version "
         "V1.0"},
        {"labelled V1.10", json("Zelto MultiLayer TIFF V1.10", stack, one),
         "the file cannot be read: it names a version of the layered format that this program does not read"},
        {"labelled V0.9", json("Zelto MultiLayer TIFF V0.9", stack, one),
         "it names a version of the layered format that this program does not read"},
        {"the format not named", json("Zelto MultiLayer TIFG V1.1", stack, one), damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = make("refused", c.description);
        qoFileIOContext context;
        // Taken anew for each row because the rows share the fixture's stack.
        const int layersBefore = m_engine.layerStack()->GetLayerCount(true);
        testing::internal::CaptureStdout();
        const bool opened = open(path, context);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(opened);
        EXPECT_FALSE(context.m_layersLoaded);
        EXPECT_TRUE(context.refused());
        EXPECT_EQ(m_engine.layerStack()->GetLayerCount(true), layersBefore) << "refused before any layer went";
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        // This check has to stand beside the next one: an empty refusal would be found in any
        // printed text, but it cannot contain the message expected here.
        EXPECT_NE(context.m_refusal.find(c.message), std::string::npos) << context.m_refusal;
        EXPECT_NE(printed.find(context.m_refusal), std::string::npos) << "the reason is the one printed";
        // A version that is not read is no damage, so these refusals must not use the word at all.
        // The misspelled row is left out because damage is its expected reason.
        if (c.message != damaged) {
            EXPECT_EQ(printed.find("damaged"), std::string::npos) << printed;
        }
    }
}

// A TIFF entry and its value bytes (little-endian).
struct TiffEntry
{
    uint16_t tag;
    uint16_t type; // 2 ASCII, 3 SHORT, 4 LONG
    // The number of values and not of bytes. Four SHORTs have a count of 4 and take 8 bytes, and
    // the count of a text includes its closing zero.
    uint32_t count;
    std::vector<unsigned char> value;
};

// Stores each value as two bytes, low byte first. A single value fits inside the entry, while the
// four 8s for the bits per sample take 8 bytes and are placed after the directory.
TiffEntry shorts(uint16_t tag, std::vector<uint16_t> values)
{
    TiffEntry e{tag, 3, uint32_t(values.size()), {}};
    for (uint16_t v : values)
        e.value.insert(e.value.end(), {uint8_t(v), uint8_t(v >> 8)});
    return e;
}

// One LONG fills the four value bytes of an entry exactly, so it never moves out of it. The
// oneLayerTiff function depends on this when it fills in the layer's offset afterwards.
TiffEntry long32(uint16_t tag, uint32_t v)
{
    return {tag, 4, 1, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}};
}

// TIFF counts the closing zero of a text, so the 26 characters of the stack line used below give a
// count of 27.
TiffEntry text(uint16_t tag, const std::string& t)
{
    TiffEntry e{tag, 2, uint32_t(t.size() + 1), std::vector<unsigned char>(t.begin(), t.end())};
    e.value.push_back(0);
    return e;
}

// A directory's bytes when it starts at offset at: the entries, then the
// values of more than 4 bytes in entry order.
std::vector<unsigned char> directory(const std::vector<TiffEntry>& entries, uint32_t at)
{
    // Two buffers grow side by side, one with the entries and one with the larger values, and are
    // joined at the end. TIFF wants the entries in ascending order of tag, and nothing here sorts
    // them, so callers pass them in that order.
    std::vector<unsigned char> out, values;
    const auto put = [](std::vector<unsigned char>& to, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            to.push_back(uint8_t(v >> (8 * i)));
    };
    put(out, uint32_t(entries.size()), 2);
    // The values start after the 2-byte entry count, 12 bytes for each entry and the 4-byte offset
    // of the next directory. For the 13 entries of the composite at offset 16 that is 16 + 2 + 156
    // + 4 = 178.
    const uint32_t valuesAt = at + 2 + 12 * uint32_t(entries.size()) + 4;
    for (const TiffEntry& e : entries) {
        put(out, e.tag, 2);
        put(out, e.type, 2);
        put(out, e.count, 4);
        // TIFF keeps a value of up to four bytes in the entry itself, starting at its first byte,
        // so a short one is filled up with zeros. A larger one leaves its offset there instead.
        if (e.value.size() <= 4) {
            std::vector<unsigned char> inline4 = e.value;
            inline4.resize(4, 0);
            out.insert(out.end(), inline4.begin(), inline4.end());
        } else {
            // The offset counts from the start of the file, which is why the function has to know
            // where the directory will stand. It is taken before the value is appended, so it
            // points at the value's first byte.
            put(out, valuesAt + uint32_t(values.size()), 4);
            values.insert(values.end(), e.value.begin(), e.value.end());
        }
    }
    // A next offset of zero ends the chain of directories. The layer's directory is reached
    // through the composite's SubIFDs entry instead.
    put(out, 0, 4);
    out.insert(out.end(), values.begin(), values.end());
    return out;
}

// The smallest layered file: a 1 x 1 canvas with one 1 x 1 layer, laid out
// by hand.  Header, the two pixels, the composite's directory, then the
// layer's, whose layer line is the last value: the last bytes of the file.
std::vector<unsigned char> oneLayerTiff(const std::string& layerLine)
{
    // Gives the nine entries that both directories share, for one pixel of four 8-bit samples. The
    // sole difference between the two is the offset of the strip that holds the pixel.
    const auto pixelDirectory = [](uint32_t strip) {
        return std::vector<TiffEntry>{shorts(256, {1}), shorts(257, {1}), shorts(258, {8, 8, 8, 8}),
                                      shorts(259, {1}), shorts(262, {2}), long32(273, strip), shorts(277, {4}),
                                      shorts(278, {1}), long32(279, 4)};
    };
    std::vector<TiffEntry> composite = pixelDirectory(8);
    composite.push_back(text(305, "Zelto MultiLayer TIFF V1.1"));
    // Remembers the place of the SubIFDs entry so that it can be replaced once the size of the
    // directory is known.
    const size_t subIFD = composite.size();
    composite.push_back(long32(330, 0)); // the layer's directory, set below
    composite.push_back(shorts(338, {1}));
    composite.push_back(text(50784, "001, 001, ffffffff, 000, 1"));
    std::vector<TiffEntry> layer = pixelDirectory(12);
    layer.push_back(shorts(338, {1}));
    layer.push_back(text(50784, layerLine));

    // The header names the first directory at offset 16. Between them lie the two pixels, the
    // composite's four zero bytes at offset 8 and the layer's at offset 12, which are the strip
    // offsets given above.
    std::vector<unsigned char> file = {'I', 'I', 42, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x40, 0x60, 0x80};
    // The directory is built once to measure it and once to keep it. Both have the same size,
    // because the offset that changes stays inside its entry. Here it takes 224 bytes, so the
    // layer's directory starts at 240.
    composite[subIFD] = long32(330, uint32_t(16 + directory(composite, 16).size()));
    const std::vector<unsigned char> first = directory(composite, 16);
    file.insert(file.end(), first.begin(), first.end());
    // The file's size at this point is the same 240 that was stored in the composite, so the
    // stored offset and the real place agree.
    const std::vector<unsigned char> second = directory(layer, uint32_t(file.size()));
    file.insert(file.end(), second.begin(), second.end());
    return file;
}

// Cut files and mutations of valid ones: each answers false or a valid stack.
TEST_F(LayeredTiffForeignWriter, CutAndMutatedFilesFailCleanly)
{
    // The seeds cover a file from the script, one saved by the program, and the hand-made file
    // both whole and cut. Each is first cut at regular steps and then handed to the fuzz driver as
    // a starting point.
    std::vector<FuzzBytes> seeds;
    seeds.push_back(readFileBytes(make("seed1", json("Zelto MultiLayer TIFF V1.1", "003, 001, ffffffff, 000, 1",
                                                     {layer(layerLine(0, false, 3)), layer(layerLine(2, false, 3)),
                                                      layer(layerLine(0, true, 0))}))));
    {
        qoFileIOContext context;
        context.m_layerStack = m_engine.stack();
        // One layer and one group are enough for the program's own save to serve as the second
        // seed.
        m_engine.addLayer("a");
        m_engine.addGroup("g");
        context.m_image = new ilVQMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved);
        const std::string own = m_folder.file("own.tif");
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(context, own.c_str()));
        seeds.push_back(readFileBytes(own));
    }
    // The smallest files of faults mended.
    const FuzzBytes small = oneLayerTiff("0.050, 00000000, 1, 0, 0, 0, 1, 0, 0, 0, 00000");
    seeds.push_back(small);
    // Without its last 20 bytes the layer's property line breaks off in the middle, because the
    // line and its closing zero are the last 47 bytes.
    seeds.push_back(FuzzBytes(small.begin(), small.end() - 20));
    const std::string input = m_folder.file("input.tif");
    // Runs one input through both the full open and the summary reader. Their results are not
    // looked at, since a damaged input may be refused or may still open, but the stack has to be
    // usable after either. The same file is overwritten for each input.
    const auto entry = [&](const FuzzBytes& bytes) {
        writeFileBytes(input, bytes);
        qoFileIOContext context;
        open(input, context);
        LayerStack* stack = m_engine.layerStack();
        // A failed ASSERT returns from this lambda alone, so the loops that call it go on with the
        // next input.
        ASSERT_GE(stack->GetLayerCount(true), 0);
        qoFileMetadata metadata;
        qoLayeredTiffIO::Instance_()->getFileMetadataImp(input.c_str(), metadata);
    };
    for (const FuzzBytes& seed : seeds) {
        // Starts with an empty file and keeps 64 bytes more each time, always short of the whole.
        // The hand-made file of 433 bytes gives seven cuts, from 0 to 384.
        for (size_t cut = 0; cut < seed.size(); cut += 64)
            entry(FuzzBytes(seed.begin(), seed.begin() + long(cut)));
    }
    FuzzOptions options;
    options.seconds = fuzzSeconds(3);
    EXPECT_GT(runFuzz(seeds, entry, options), 0);
}

// A file cut before a layer's property line opened that layer with the
// defaults (an opacity of 0.05 became 1) and reported success; it is refused
// as damaged, the reason printed with the layer's number.
TEST(LayeredTiffCutFile, ALayerWhosePropertiesAreCutIsRefused)
{
    const std::string line = "0.050, 00000000, 1, 0, 0, 0, 1, 0, 0, 0, 00000";
    const std::vector<unsigned char> whole = oneLayerTiff(line);
    const struct
    {
        const char* name;
        // The property line is 46 characters and a closing zero, the last 47 bytes of the file.
        // Cutting line.size() + 1 removes all of it, 20 breaks it off in the middle, and 1 takes
        // just the zero, although the entry still claims 47 bytes.
        size_t cut; // bytes taken from the end
        bool opens;
    } cases[] = {
        {"whole", 0, true},
        {"line cut off", line.size() + 1, false},
        {"line cut in the middle", 20, false},
        {"only its end", 1, false},
    };
    TestFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row keeps the layer of the whole file from being mistaken for one
        // read from a cut file.
        HeadlessEngine engine(1, 1);
        const std::string path = folder.file("cut.tif");
        // The rows write to the same path, so each one replaces the file of the row before.
        ASSERT_TRUE(writeFileBytes(path, std::vector<unsigned char>(whole.begin(), whole.end() - long(c.cut))));
        qoFileIOContext context;
        context.m_layerStack = engine.stack();
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(path.c_str()));
        testing::internal::CaptureStdout();
        const bool opened = qoLayeredTiffIO::Instance_()->open(context);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(opened, c.opens);
        // Both the return value and the flag have to agree, so a refused file cannot pass for one
        // whose layers were loaded.
        EXPECT_EQ(context.m_layersLoaded, c.opens);
        LayerStack* stack = engine.layerStack();
        ASSERT_EQ(stack->GetLayerCount(true), 1);
        if (c.opens) {
            EXPECT_FLOAT_EQ(stack->GetLayerOpacity(1), 0.05f);
        } else {
            // The number in the message counts layers from 1, so the single layer of this file is
            // layer 1.
            EXPECT_NE(printed.find("layer 1 has lost its properties"), std::string::npos) << printed;
        }
    }
}

// Opens path into engine's stack; whether it opened, with what was printed.
bool openPrinting(const std::string& path, HeadlessEngine& engine, qoFileIOContext& context, std::string& printed)
{
    // The context belongs to the caller, who can still read its refusal and its layers flag after
    // the open. It has to be a fresh one, since just the stack and the file name are set here.
    context.m_layerStack = engine.stack();
    context.m_filename = qoOS::Filename(qoOS::fromUTF8(path.c_str()));
    testing::internal::CaptureStdout();
    const bool opened = qoLayeredTiffIO::Instance_()->open(context);
    // The capture ends before the function returns, so callers may stop at a failed check without
    // leaving it open.
    printed = testing::internal::GetCapturedStdout();
    return opened;
}

// A file cut inside the last layer's directory lost its additional line
// (libtiff drops the value it cannot read whole) and opened with that
// layer's colour label 0.  Every cut either keeps the label or is refused.
TEST(LayeredTiffCutFile, ALayerWhoseLabelIsCutIsRefused)
{
    TestFolder folder;
    const std::string path = folder.file("labels.tif");
    {
        // The engine that saves the file goes away at the end of this block, before the cut copies
        // are opened into engines of their own.
        HeadlessEngine engine(4, 4);
        engine.addLayer("under");
        void* top = engine.addLayer("top");
        // A label other than 0 is needed, because 0 is what a layer without its additional line
        // would show. The top layer gets it, as its directory is the one the cuts reach, and it is
        // read back below at index 2.
        engine.layerStack()->GetLayerFromHandle(top)->SetLayerColorLabel(3);
        qoFileIOContext context;
        context.m_layerStack = engine.stack();
        context.m_image = new ilVQMemoryImg(ilSize(4, 4, 1, 4), ilUChar, ilInterleaved);
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(context, path.c_str()));
    }
    const FuzzBytes whole = readFileBytes(path);
    const std::string cutPath = folder.file("cut.tif");
    int refused = 0;
    // The first pass cuts nothing, so the loop also shows that the whole file keeps its label.
    // After that one more byte goes from the end each time, up to 74.
    for (size_t cut = 0; cut <= 74; ++cut) {
        SCOPED_TRACE(cut);
        writeFileBytes(cutPath, FuzzBytes(whole.begin(), whole.end() - long(cut)));
        HeadlessEngine engine(4, 4);
        qoFileIOContext context;
        std::string printed;
        if (openPrinting(cutPath, engine, context, printed)) {
            LayerStack* stack = engine.layerStack();
            ASSERT_EQ(stack->GetLayerCount(true), 2);
            EXPECT_EQ(stack->GetLayerFromIndex(2, true)->GetLayerColorLabel(), 3u);
        } else {
            ++refused;
            EXPECT_NE(printed.find("has lost its properties"), std::string::npos) << printed;
        }
    }
    // Without this the test would also pass if no cut reached the part of the file that matters.
    EXPECT_GT(refused, 0);
}

// A changed byte in a layer line opened the layer with other properties (a
// blend mode of 15 as 0); the layer is refused, its number named.
TEST(LayeredTiffCutFile, ALayerLineNotInItsWrittenFormIsRefused)
{
    TestFolder folder;
    const std::string path = folder.file("flipped.tif");
    // The first line has a letter where the blend mode's first digit was, and the second has a
    // semicolon in place of the last comma. Both are as long as an undamaged line, so the layout
    // of the file does not change.
    for (const char* line : {"1.000, 00000000, 1, 0, 0, 0, 1, q5, 0, 0, 00000",
                             "1.000, 00000000, 1, 0, 0, 0, 1, 15, 0, 0; 00000"}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(writeFileBytes(path, oneLayerTiff(line)));
        HeadlessEngine engine(1, 1);
        qoFileIOContext context;
        std::string printed;
        EXPECT_FALSE(openPrinting(path, engine, context, printed));
        EXPECT_NE(printed.find("layer 1 has damaged properties"), std::string::npos) << printed;
        // The whole text is compared, which fixes the order of its parts: the general reason
        // first, then the layer it was found in.
        EXPECT_EQ(context.m_refusal, "the file is damaged: its layers cannot be read; layer 1 has damaged properties");
    }
}

// A file of ours whose stack line or layer directories cannot be read opened
// as one flat picture and reported success; it is damaged, and said so.
TEST(LayeredTiffCutFile, UnreadableLayerRecordsAreDamageNotAFlatPicture)
{
    const std::vector<unsigned char> whole = oneLayerTiff("1.000, 00000000, 1, 0, 0, 0, 1, 0, 0, 0, 00000");
    const std::string stackLine = "001, 001, ffffffff, 000, 1";
    // Searches the raw bytes, since the place of the line follows from the entries before it.
    // Building the string from two iterators keeps the zero bytes, where building it from a
    // pointer would stop at the first.
    const size_t stackAt = std::string(whole.begin(), whole.end()).find(stackLine);
    // The offsets below are added to this position, and adding to npos would wrap around to the
    // start of the file.
    ASSERT_NE(stackAt, std::string::npos);
    TestFolder folder;
    const std::string path = folder.file("cut.tif");
    // Cut inside the stack line, the last value of the composite's directory:
    // the layer's directory goes with it.
    for (size_t keep : {stackAt + 1, stackAt + 10, stackAt + stackLine.size()}) {
        // The kept lengths end after one character of the line, after ten, and after all 26 but
        // without the closing zero. The layer's directory starts behind that zero, so none of the
        // three files has any of it.
        SCOPED_TRACE(keep);
        ASSERT_TRUE(writeFileBytes(path, std::vector<unsigned char>(whole.begin(), whole.begin() + long(keep))));
        HeadlessEngine engine(1, 1);
        qoFileIOContext context;
        std::string printed;
        EXPECT_FALSE(openPrinting(path, engine, context, printed));
        EXPECT_FALSE(context.m_layersLoaded);
        EXPECT_NE(printed.find("the file is damaged: its layers cannot be read"), std::string::npos) << printed;
    }
}

// The box of an image's pixels and a digest of them (FNV-1a).
std::string pixelsOf(ilImage* image)
{
    const ilTile box = LayerImages::bounds(image);
    // The buffer starts as zeros, so a byte that the read leaves alone adds the same to the digest
    // each time.
    std::vector<unsigned char> pixels(size_t(box.nx) * size_t(box.ny) * 4);
    // The area to read and the layout of the buffer are given as the same box, so the rows lie one
    // after another without gaps.
    image->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                        nullptr);
    // The two large numbers are the 64-bit starting value and multiplier of FNV-1a, which mixes in
    // the byte before it multiplies. The product is meant to wrap around, which unsigned
    // arithmetic defines.
    uint64_t digest = 14695981039346656037ull;
    for (unsigned char byte : pixels)
        digest = (digest ^ byte) * 1099511628211ull;
    // The box goes into the text as well, so equal pixels at another place or in another shape do
    // not compare equal.
    return std::to_string(box.x) + "," + std::to_string(box.y) + " " + std::to_string(box.nx) + "x" +
           std::to_string(box.ny) + " pixels " + std::to_string(digest);
}

// Each layer of a stack, bottom up: its name, its depth among groups, its
// pixels and those of its auxiliary image.
std::vector<std::string> layersOf(LayerStack* stack)
{
    std::vector<std::string> layers;
    for (int i = 1; i <= stack->GetLayerCount(true); ++i) {
        Layer* layer = stack->GetLayerFromIndex(i, true);
        // A line starts like "ink at depth 0, " and goes on with the box and the digest. The test
        // of layer kinds further down picks out layers by the name and " at depth ", so the two
        // have to change together.
        std::string text = std::string(layer->GetLayerName().asUTF8()) + " at depth " +
                           std::to_string(stack->GetLayerDepth(i, true)) + ", " + pixelsOf(layer->GetImage());
        if (layer->GetAuxImage())
            text += ", an auxiliary image at " + pixelsOf(layer->GetAuxImage());
        layers.push_back(text);
    }
    return layers;
}

// A picture as this program writes it: count layers on a canvas of width x
// height (behind a thumbnail above 262,144 pixels), bottom up; the top one a
// group around the two below it when grouped, and the first, third, fifth
// and so on with an auxiliary image when aux.  Its bytes and layers.
struct Written
{
    std::vector<unsigned char> bytes;
    // Taken from the stack that was saved, so a test can compare them with what an open gives
    // back.
    std::vector<std::string> layers;
};

Written layersWritten(const std::string& path, int width, int height, int count, bool grouped = false,
                      bool aux = false)
{
    HeadlessEngine engine(width, height);
    // The group is itself a layer of the stack, so one fewer is painted to keep the total at
    // count.
    const int painted = grouped ? count - 1 : count;
    void* group = nullptr;
    for (int i = 0; i < painted; ++i) {
        // The group is added just before the last two painted layers. For a count of 5 there are
        // four painted layers, and the group is made at i = 2 to hold the third and the fourth. A
        // grouped picture therefore needs at least two painted layers.
        if (grouped && i == painted - 2)
            group = engine.addGroup("group");
        // The width grows with i and the seed is i, so both the box and the pixels tell the layers
        // apart.
        void* handle = engine.addLayer(("layer " + std::to_string(i + 1)).c_str(), layerPattern(6 + i, 5, i).get(),
                                       group);
        // With i at 0, 2 and 4, five layers get three auxiliary images, which makes eight
        // sub-directories. Seeds from 20 up keep these pixels different from those of the layers.
        if (aux && i % 2 == 0)
            engine.layerStack()->GetLayerFromHandle(handle)->SetAuxImage(layerPattern(3, 2 + i, 20 + i).get());
    }
    qoFileIOContext context;
    context.m_layerStack = engine.stack();
    context.m_image = layerPattern(width, height, 7);
    EXPECT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(context, path.c_str()));
    // The layers are described while the engine still exists, since it goes away when the function
    // returns.
    return {readFileBytes(path), layersOf(engine.layerStack())};
}

// The application record this program's start-up sets, for the life of the
// object.
class ProgramAppInfo
{
public:
    // The previous record has already been saved when this runs, because members are initialized
    // before the constructor's body.
    ProgramAppInfo() { qoLayeredTiffIO::setAppInfo("Linux", "Inkmoor", "8.2.0"); }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // later tests find the record as it was.
    ~ProgramAppInfo()
    {
        qoLayeredTiffIO::setAppInfo(m_was.m_platform.c_str(), m_was.m_productName.c_str(), m_was.m_version.c_str());
    }
    // A copy would restore the record a second time when it went away, perhaps while the original
    // was still in use.
    ProgramAppInfo(const ProgramAppInfo&) = delete;
    ProgramAppInfo& operator=(const ProgramAppInfo&) = delete;

private:
    const qoFileAppInfo m_was = qoLayeredTiffIO::appInfo();
};

// The first directory's entry for tag in a little-endian file: its offset,
// 0 when there is none.
size_t entryOf(const std::vector<unsigned char>& file, uint16_t tag)
{
    // Reads length bytes from the last to the first, so the byte at the lowest offset ends up
    // lowest in the value. The header bytes 16, 0, 0, 0 give 16.
    const auto number = [&](size_t at, int length) {
        uint32_t value = 0;
        for (int i = length - 1; i >= 0; --i)
            value = value << 8 | file[at + size_t(i)];
        return value;
    };
    // Bytes 4 to 7 of the header hold the offset of the first directory, which starts with a
    // 2-byte count of its 12-byte entries.
    const size_t directory = number(4, 4);
    for (size_t i = 0, n = number(directory, 2); i < n; ++i) {
        const size_t at = directory + 2 + 12 * i;
        if (number(at, 2) == tag)
            return at;
    }
    // No entry can lie at offset 0, where the header is, so 0 is free to mean that the tag is
    // missing.
    return 0;
}

// The text of tag with field index (from 0) replaced by one of its length.
void changeField(std::vector<unsigned char>& file, uint16_t tag, size_t index, const std::string& value)
{
    const size_t entry = entryOf(file, tag);
    ASSERT_NE(entry, 0u) << tag;
    // The last four bytes of an entry are taken as an offset, so the text has to be longer than
    // four bytes with its closing zero. The stack line and its copy in HostComputer are.
    size_t at = size_t(file[entry + 8]) | size_t(file[entry + 9]) << 8 | size_t(file[entry + 10]) << 16 |
                size_t(file[entry + 11]) << 24;
    // Each step goes to the next comma and past the space after it. In a line such as "004, 001,
    // ffffffff, 000, 1" field 3 is reached over offsets 5 and 10 and lies at 20.
    for (size_t i = 0; i < index; ++i)
        at = size_t(std::find(file.begin() + long(at), file.end(), ',') - file.begin()) + 2;
    // The comma has to follow the new value directly, or the fields after it would shift. The last
    // field has no comma behind it, so it cannot be changed with this function.
    ASSERT_EQ(file[at + value.size()], ',') << "a field of another length";
    std::copy(value.begin(), value.end(), file.begin() + long(at));
}

// A directory entry set to zeros, as if the tag had never been written.
void zeroEntry(std::vector<unsigned char>& file, uint16_t tag)
{
    const size_t entry = entryOf(file, tag);
    ASSERT_NE(entry, 0u) << tag;
    // The entry keeps its 12 bytes and the directory its count, so the other entries and all
    // offsets stay where they are. The value the entry pointed to is left in the file, though
    // nothing leads to it now.
    std::fill(file.begin() + long(entry), file.begin() + long(entry + 12), 0);
}

void put32(std::vector<unsigned char>& file, size_t at, uint32_t value)
{
    // Low byte first, as in the files that entryOf reads.
    for (size_t i = 0; i < 4; ++i)
        file[at + i] = uint8_t(value >> (8 * i));
}

// The count of a first-directory entry lowered to count, its values left.
void lowerCount(std::vector<unsigned char>& file, uint16_t tag, uint32_t count)
{
    const size_t entry = entryOf(file, tag);
    ASSERT_NE(entry, 0u) << tag;
    ASSERT_GT(count, 1u) << "a single value would be read from the entry itself";
    // The values are offsets in order, so a lower count drops the last ones. Their bytes and the
    // directories they lead to stay in the file.
    put32(file, entry + 4, count);
}

// A first-directory text set to one no longer than it, as a metadata tool
// would write it.
void setText(std::vector<unsigned char>& file, uint16_t tag, const std::string& text)
{
    const size_t entry = entryOf(file, tag);
    ASSERT_NE(entry, 0u) << tag;
    const uint32_t count = uint32_t(text.size() + 1);
    // A text of more than four bytes with its zero keeps using the old offset: "Mac Pro" has a
    // count of 8. An empty one has a count of 1 and is stored in the entry by clearing its value
    // bytes.
    ASSERT_TRUE(count > 4 || text.empty()) << "a text of 1 to 3 letters lies in the entry";
    put32(file, entry + 4, count);
    if (text.empty()) {
        put32(file, entry + 8, 0);
        return;
    }
    size_t at = 0;
    for (size_t i = 0; i < 4; ++i)
        at |= size_t(file[entry + 8 + i]) << (8 * i);
    // Written over the old text where it lies, which is why the caller may not pass a longer one.
    // What remains of the old text after the new closing zero is outside the count.
    std::copy(text.begin(), text.end(), file.begin() + long(at));
    file[at + text.size()] = 0;
}

// Every occurrence of a text in the file replaced by one of its length.
void replaceAll(std::vector<unsigned char>& file, const std::string& from, const std::string& to)
{
    // Equal lengths keep every offset in the file valid.
    ASSERT_EQ(from.size(), to.size());
    int replaced = 0;
    // The copy returns the position after the new text, so the search goes on from there and does
    // not look at what was just written.
    for (auto at = file.begin(); (at = std::search(at, file.end(), from.begin(), from.end())) != file.end(); ++replaced)
        at = std::copy(to.begin(), to.end(), at);
    // A text that is nowhere in the file would leave it undamaged, and the row would then test
    // nothing.
    ASSERT_GT(replaced, 0) << from;
}

// A stack line that leads to other layers than were written, or to none,
// opened short (from sub-directory 1 on a canvas without a thumbnail) or
// blank (from sub-directory 200, or 800) without a word, and the image
// manager took the blank canvas of that open for a flat picture; a file of
// ours whose sub-directories and stack line were lost opened flat though its
// application record was left.  A file of this program whose layer count was
// lowered in its line, or in its SubIFDs entry, opened short too, and one
// whose HostComputer held a machine's name was refused though it was whole.
// Damaged files are refused, saying why, by the reader and by the image
// manager's open, and the stack they were opened into keeps its layers.
// Files that read whole open as before, another writer's short ones too.
TEST(LayeredTiffStackLine, ALineThatLeadsToOtherLayersIsRefusedAndTheStackStays)
{
    // Set before the first save, so the saves and opens below run under the same application
    // record.
    const ProgramAppInfo program;
    TestFolder folder;
    const Written small = layersWritten(folder.file("small.tif"), 24, 18, 4);
    // At 600 x 450 the canvas has 270,000 pixels, enough for a thumbnail, which takes
    // sub-directory 0 and moves the layers to 1. The 24 x 18 canvas has 432 and its layers start
    // at 0.
    const Written large = layersWritten(folder.file("large.tif"), 600, 450, 4);
    const Written three = layersWritten(folder.file("three.tif"), 24, 18, 3);
    const Written grouped = layersWritten(folder.file("grouped.tif"), 24, 18, 5, true);
    const Written seven = layersWritten(folder.file("seven.tif"), 600, 450, 7);
    const Written aux = layersWritten(folder.file("aux.tif"), 24, 18, 5, false, true);
    // The helpers that damage a file read little-endian numbers, so a file saved in the other byte
    // order stops the test here.
    for (const Written* written : {&small, &large, &three, &grouped, &seven, &aux})
        ASSERT_EQ(written->bytes[0], 'I');
    // Three layers counted over two directories by an independent writer,
    // with an application record or none.
    const auto foreign = [&](const std::string& name, const std::string& app) {
        // The application record decides how a short file is judged. The same product on the same
        // platform, even in an earlier version, is held to its count of three and refused, while
        // the other records and a missing one let two layers open.
        const std::string path = folder.file(name + ".tif");
        EXPECT_EQ(runProgram({"/usr/bin/python3", "-c", kWriter, path,
                              json("Zelto MultiLayer TIFF V1.1", "003, 001, ffffffff, 000, 1",
                                   {layer(layerLine(0, false, 0)), layer(layerLine(3, false, 0))},
                                   app.empty() ? "" : ", \"app\": \"" + app + "\"")}),
                  0);
        // An empty list of layers makes the loop below skip the comparison with what was painted,
        // as the script's layers were never in a stack here.
        return Written{readFileBytes(path), {}};
    };
    const Written another = foreign("foreign", "");
    const Written anotherProgram = foreign("other program", "V1_Linux_Otherpaint_2.0");
    const Written anotherPlatform = foreign("other platform", "V1_Mac_Inkmoor_8.2.0");
    const Written earlierVersion = foreign("earlier version", "V1_Linux_Inkmoor_8.1.0");
    const std::string v10 = folder.file("v10.tif");
    ASSERT_EQ(runProgram({"/usr/bin/python3", "-c", kWriter, v10,
                          json("Zelto MultiLayer TIFF V1.0", "002, 001, ffffffff, 1",
                               {layer(layerLine(0, false, 0)), layer(layerLine(0, false, 0))},
                               ", \"app\": \"V1_Linux_Inkmoor_7.0\"")}),
              0);
    const Written version10 = {readFileBytes(v10), {}};
    using Damage = std::function<void(std::vector<unsigned char>&)>;
    // The returned function outlives this call, so it captures the index, the value and the tags
    // by copy.
    const auto field = [](size_t index, const std::string& value, std::vector<uint16_t> tags) -> Damage {
        return [=](std::vector<unsigned char>& file) {
            for (uint16_t tag : tags)
                changeField(file, tag, index, value);
        };
    };
    // Changing the stack line and its copy in HostComputer together keeps them equal, so the row
    // reaches the check of the value itself. A row that names one tag gets the disagreement as its
    // reason.
    const auto firstLayer = [&](const std::string& value, std::vector<uint16_t> tags) {
        return field(3, value, tags);
    };
    const uint16_t line = qoLayeredTiffIO::kTagLayerMetadata, host = 316, subIFDs = 330;
    const auto count = [&](const std::string& value, std::vector<uint16_t> tags) { return field(0, value, tags); };
    // An auxiliary image's directory follows that of its layer. Of the eight in the picture with
    // three such images, the first six hold four layers and two images, and the first seven hold
    // all five layers but not the last image. Behind a thumbnail, the first two hold one layer.
    const auto subDirectories = [&](uint32_t n) -> Damage {
        return [=](std::vector<unsigned char>& f) { lowerCount(f, subIFDs, n); };
    };
    const auto hostComputer = [&](const std::string& text) -> Damage {
        return [=](std::vector<unsigned char>& f) { setText(f, host, text); };
    };
    const struct
    {
        const char* name;
        // Refers to one of the pictures made above, which many rows share, so the loop copies the
        // bytes before it damages them.
        const Written& picture;
        // An empty function leaves the bytes as they were written.
        Damage damage;
        const char* reason; // null: opens as written, in this many layers
        // Rows with a reason leave this at 0, since they are compared with the stack's former
        // layers instead.
        int layers = 0;
    } cases[] = {
        {"first layer 1 on a 24 x 18 canvas", small, firstLayer("001", {line, host}),
         "its stack line starts its layers after a thumbnail, which a canvas of 24 x 18 pixels does not have"},
        {"first layer 200 of 4", small, firstLayer("200", {line, host}),
         "its stack line starts its layers at sub-directory 200, past the 4 it has"},
        {"first layer 800 of 4", small, firstLayer("800", {line, host}),
         "its stack line starts its layers at sub-directory 800, past the 4 it has"},
        {"4 layers counted, no sub-directories", small, [&](std::vector<unsigned char>& f) { zeroEntry(f, subIFDs); },
         "its stack line counts 4 layers, and it has no layer directories"},
        {"one bit of the first layer, the copy intact", small, firstLayer("001", {line}),
         "its stack line and the copy of it in HostComputer disagree"},
        {"one bit of the background, the copy intact", small,
         [&](std::vector<unsigned char>& f) { changeField(f, line, 2, "fffffffb"); },
         "its stack line and the copy of it in HostComputer disagree"},
        {"the application record left, sub-directories and line zeroed", small,
         [&](std::vector<unsigned char>& f) {
             // The stack line is zeroed as well, yet the expected reason still counts 4 layers,
             // because the copy in HostComputer is left to read them from.
             zeroEntry(f, subIFDs);
             zeroEntry(f, line);
         },
         "its stack line counts 4 layers, and it has no layer directories"},
        {"the application record left alone", small,
         [&](std::vector<unsigned char>& f) {
             // With the line and its copy both gone there is no count left to report, so the
             // reason is a different one from the row above.
             zeroEntry(f, subIFDs);
             zeroEntry(f, line);
             zeroEntry(f, host);
         },
         "it has layer records but no stack line"},
        {"3 layers counted as 2", three, count("002", {line, host}),
         "its stack line counts 2 layers, and 3 sub-directories carry layer records"},
        {"3 layers counted as 1", three, count("001", {line, host}),
         "its stack line counts 1 layer, and 3 sub-directories carry layer records"},
        {"3 layers counted as 2 without the copy", three,
         [&](std::vector<unsigned char>& f) {
             // Zeroing the copy leaves the changed line as the one record of the count, so nothing
             // can disagree with it and the number of directories has to show the loss.
             zeroEntry(f, host);
             changeField(f, line, 0, "002");
         },
         "its stack line counts 2 layers, and 3 sub-directories carry layer records"},
        {"5 layers with 3 auxiliary images counted as 4", aux, count("004", {line, host}),
         "its stack line counts 4 layers, and 5 sub-directories carry layer records"},
        {"7 layers behind a thumbnail counted as 6", seven, count("006", {line, host}),
         "its stack line counts 6 layers, and 7 sub-directories carry layer records"},
        {"SubIFDs 5 to 4, the group lost", grouped, subDirectories(4),
         "its stack line counts 5 layers, and 4 sub-directories carry layer records"},
        {"SubIFDs 8 to 2 behind a thumbnail", seven, subDirectories(2),
         "its stack line counts 7 layers, and 1 sub-directory carries a layer record"},
        {"SubIFDs 8 to 6 over auxiliary images", aux, subDirectories(6),
         "its stack line counts 5 layers, and 4 sub-directories carry layer records"},
        {"SubIFDs 8 to 7, the top layer's auxiliary image lost", aux, subDirectories(7),
         "its layer 5 names an auxiliary image that no sub-directory holds"},
        {"every layer naming an auxiliary image it does not have", small,
         [&](std::vector<unsigned char>& f) {
             // The search text has to equal the saved property line character for character, so it
             // is built with the flags that a painted layer has. The replacement differs in the
             // auxiliary flag alone.
             const int painted = int(LayerFlag::kNewLayer);
             replaceAll(f, layerLine(0, false, 0, false, painted), layerLine(0, false, 0, true, painted));
         },
         "its layer 1 names an auxiliary image that no sub-directory holds"},
        {"3 counted over 2, an earlier version of this program", earlierVersion, nullptr,
         "its stack line counts 3 layers, and 2 sub-directories carry layer records"},
        {"HostComputer a machine's name, no ZeltoLayerMetadata", grouped,
         [&](std::vector<unsigned char>& f) {
             // A name in HostComputer cannot stand in for the missing line. The rows at the end of
             // the table show that the same name does no harm while the line is there.
             zeroEntry(f, line);
             setText(f, host, "Mac Pro");
         },
         "it has layer records but no stack line"},
        {"HostComputer a stack line counting 2", grouped, count("002", {host}),
         "its stack line and the copy of it in HostComputer disagree"},
        {"whole", small, nullptr, nullptr, 4},
        {"3 counted over 2, another writer", another, nullptr, nullptr, 2},
        {"3 counted over 2, another program's record", anotherProgram, nullptr, nullptr, 2},
        {"3 counted over 2, this program's product on another platform", anotherPlatform, nullptr, nullptr, 2},
        {"2 layers of version 10 of this program", version10, nullptr, nullptr, 2},
        {"first layer 1 behind the thumbnail of 600 x 450", large, nullptr, nullptr, 4},
        {"3 layers whole", three, nullptr, nullptr, 3},
        {"a group whole", grouped, nullptr, nullptr, 5},
        {"7 layers behind a thumbnail whole", seven, nullptr, nullptr, 7},
        {"5 layers with 3 auxiliary images whole", aux, nullptr, nullptr, 5},
        {"HostComputer a machine's name", grouped, hostComputer("Mac Pro"), nullptr, 5},
        {"HostComputer empty", grouped, hostComputer(""), nullptr, 5},
    };
    // The manager holds a second format besides the layered one, so the rows also show that a file
    // refused as layered is not opened by way of the other.
    qo::vector<qo::Reference<qoImageFileIO>> formats;
    formats.append(qo::Reference<qoImageFileIO>(qoLayeredTiffIO::Instance_()));
    formats.append(qo::Reference<qoImageFileIO>(new qoQuickTimeImageIO));
    qoMacImageFileManager manager(formats);
    const std::string path = folder.file("opened.tif");
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes = c.picture.bytes;
        if (c.damage)
            c.damage(bytes);
        ASSERT_TRUE(writeFileBytes(path, bytes));
        // The reader reports directly and the manager returns an image, so both ways of opening
        // are held to the same results.
        for (const bool throughManager : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (throughManager ? ", by the image manager" : ", by the reader"));
            HeadlessEngine engine(24, 18);
            // Two layers of its own let the test see whether a refused file left the stack alone.
            // A file that opens has to replace them.
            engine.addLayer("mine 1", layerPattern(5, 4, 11).get());
            engine.addLayer("mine 2", layerPattern(3, 7, 12).get());
            const std::vector<std::string> before = layersOf(engine.layerStack());
            qoFileIOContext context;
            context.m_layerStack = engine.stack();
            context.m_filename = qoOS::Filename(qoOS::fromUTF8(path.c_str()));
            testing::internal::CaptureStdout();
            const bool opened = throughManager ? manager.openImageIntoLayerStack(context).get() != nullptr
                                               : qoLayeredTiffIO::Instance_()->open(context);
            const std::string printed = testing::internal::GetCapturedStdout();
            const std::vector<std::string> after = layersOf(engine.layerStack());
            if (c.reason) {
                // The general reason comes first and the row's own after it. The context's refusal
                // has to equal this text, while the printed output may hold more.
                const std::string refusal = std::string("the file is damaged: its layers cannot be read; ") + c.reason;
                EXPECT_FALSE(opened);
                EXPECT_FALSE(context.m_layersLoaded);
                EXPECT_NE(printed.find(refusal), std::string::npos) << printed;
                EXPECT_EQ(context.m_refusal, refusal) << "the reason goes back with the open";
                // Names, depths, boxes and pixel digests are all compared, so a layer that was
                // replaced or cleared shows up too.
                EXPECT_EQ(after, before) << "the stack keeps its layers";
                continue;
            }
            EXPECT_TRUE(opened);
            EXPECT_EQ(context.m_refusal, "");
            // The flag is required when the reader is called directly. For the manager the
            // returned image stands for success.
            EXPECT_TRUE(context.m_layersLoaded || throughManager);
            EXPECT_EQ(int(after.size()), c.layers);
            // Files from the script have no painted layers to compare with, and whatever the
            // reader prints about them is accepted.
            if (!c.picture.layers.empty()) {
                EXPECT_EQ(after, c.picture.layers);
                EXPECT_EQ(printed, "") << "nothing to say of a file of ours that reads";
            }
        }
    }
}

// The picture a row of the table below paints: layers named, each with
// pixels of its own, added above the current layer of the canvas or of the
// key frame (inside group when one is given) and made current.
class Painting
{
public:
    Painting(HeadlessEngine& engine, int keyFrame) : m_engine(engine), m_keyFrame(keyFrame) {}

    int keyFrame() const { return m_keyFrame; }
    // Each call raises the seed, so no two layers of a row have the same pixels. The width runs
    // through 5 to 8 with it, which sets the boxes of neighbouring layers apart.
    void* paint(const char* name, void* group = nullptr, int stack = -1)
    {
        ++m_seed;
        return m_engine.addLayer(name, layerPattern(5 + m_seed % 4, 4, m_seed).get(), group, stack);
    }
    void* empty(const char* name) { return m_engine.addLayer(name); }
    void* group(const char* name, int stack = -1) { return m_engine.addGroup(name, nullptr, stack); }
    void* mask(const char* name) { return oneChannel(name, false, nullptr); }
    void* stencil(const char* name, void* group = nullptr) { return oneChannel(name, true, group); }
    // The stack selects by index, so the handle is turned into one at the time of the call,
    // counting children as well.
    void current(void* handle)
    {
        LayerStack* stack = m_engine.layerStack();
        stack->SetCurrentLayer(stack->GetLayerIndex(handle, true), false, false, true);
    }
    Layer* layer(void* handle) const { return m_engine.layerStack()->GetLayerFromHandle(handle); }

private:
    void* oneChannel(const char* name, bool stencil, void* group)
    {
        ++m_seed;
        // A mask and a stencil are both made from one channel of coverage, 4 x 3 and so 12 bytes.
        qo::Reference<ilVQMemoryImg> coverage(new ilVQMemoryImg(ilSize(4, 3, 1, 1), ilUChar, ilInterleaved));
        // The largest value is 40 + 187 + seed, or 227 plus the seed, which stays within a byte
        // for the few layers a row paints.
        for (int i = 0; i < 12; ++i)
            coverage->getData()[i] = static_cast<unsigned char>(40 + 17 * i + m_seed);
        LayerStack* stack = m_engine.layerStack();
        // Exactly one of the two flags, mask or stencil, is set, so the caller's choice decides
        // the kind of layer.
        stack->AddLayer(coverage.get(), nullptr, !stencil, stencil, false, false, ShapeType(0), -2, false, 0, 0, false,
                        group, true);
        // AddLayer's result is not used. The new layer is picked up as the current one, so this
        // has to come directly after the call.
        Layer* added = stack->GetCurrentLayerObject();
        added->SetLayerName(qoString::IString(name, qoString::UTF8));
        return added->GetHandle();
    }

    HeadlessEngine& m_engine;
    int m_keyFrame;
    int m_seed = 0;
};

// Each layer of a stack as layersOf tells it, and whether it is flagged as
// text.
std::vector<std::string> layersAndFlagsOf(LayerStack* stack)
{
    std::vector<std::string> layers = layersOf(stack);
    // Stack indices start at 1 and the vector's at 0, hence the i - 1. It works because layersOf
    // goes through the stack in the same order.
    for (int i = 1; i <= stack->GetLayerCount(true); ++i) {
        if (stack->GetLayerFromIndex(i, true)->GetLayerFlags() & LayerFlag::kText)
            layers[size_t(i - 1)] += ", text";
    }
    return layers;
}

// The writer counted every layer of the stack in its stack line, stencil
// layers among them, and wrote a directory only for the layers its walk gave,
// which leaves out top-level stencils: the program refused its own file as
// damaged ("its stack line counts 3 layers, and 2 sub-directories carry
// layer records").  Its current layer and the parents of groups were indices
// of the whole stack too, so they named other directories above a stencil,
// and a stencil inside a group was written and opened as a paint layer of
// its coverage.  No stencil layer is written now, and every count and index
// the file holds names the layers written.  Each picture opens, by the
// reader and by the image manager, with the layers it wrote, in their order
// and groups, with their pixels, and with the current layer, or for a
// stencil the layer it rides on.
TEST(LayeredTiffStackLine, EveryKindOfLayerIsCountedAsItIsWritten)
{
    const ProgramAppInfo program;
    TestFolder folder;
    const struct
    {
        const char* name;
        int width, height;
        bool keyFrame; // the key frame's layers written after the canvas's
        // Paints the row's picture into a new engine. The last layer added is the current one
        // unless the row calls current afterwards.
        std::function<void(Painting&)> paint;
        // The names expected after opening, in stack order. Stencils are missing here, because
        // they are not written.
        std::vector<std::string> opens; // bottom up
        const char* current;
    } cases[] = {
        {"a stencil on the top-most layer, current", 24, 18, false,
         [](Painting& p) {
             p.paint("paper");
             p.paint("ink");
             p.stencil("stencil");
         },
         {"paper", "ink"}, "ink"},
        {"a top-level stencil under the current layer", 24, 18, false,
         [](Painting& p) {
             p.paint("paper");
             p.stencil("stencil");
             p.paint("ink");
         },
         {"paper", "ink"}, "ink"},
        {"a top-level stencil under a group", 24, 18, false,
         [](Painting& p) {
             p.paint("paper");
             p.stencil("stencil");
             void* group = p.group("group");
             p.paint("a", group);
             p.paint("b", group);
         },
         {"paper", "a", "b", "group"}, "b"},
        {"a stencil inside a group", 24, 18, false,
         [](Painting& p) {
             p.paint("paper");
             void* group = p.group("group");
             p.paint("a", group);
             p.stencil("stencil", group);
             p.paint("b", group);
         },
         {"paper", "a", "b", "group"}, "b"},
        {"a stencil inside a group, current", 24, 18, false,
         [](Painting& p) {
             p.paint("paper");
             void* group = p.group("group");
             p.paint("a", group);
             p.stencil("stencil", group);
         },
         {"paper", "a", "group"}, "a"},
        {"a stencil over a mask, current", 24, 18, false,
         [](Painting& p) {
             p.paint("paper");
             p.mask("mask");
             p.stencil("stencil");
         },
         {"paper", "mask"}, "paper"},
        {"the bottom-most layer a stencil, current", 24, 18, false,
         [](Painting& p) {
             void* stencil = p.stencil("stencil");
             p.paint("paper");
             p.paint("ink");
             // There is no layer under this stencil, so the one above it, paper, is expected as
             // the current layer.
             p.current(stencil);
         },
         {"paper", "ink"}, "paper"},
        {"stencils and auxiliary images behind a thumbnail", 600, 450, false,
         [](Painting& p) {
             p.layer(p.paint("paper"))->SetAuxImage(layerPattern(3, 2, 21).get());
             p.stencil("stencil 1");
             p.layer(p.paint("ink"))->SetAuxImage(layerPattern(2, 5, 22).get());
             void* group = p.group("group");
             p.paint("a", group);
             p.stencil("stencil 2", group);
         },
         {"paper", "ink", "a", "group"}, "a"},
        {"a stencil of the canvas under a key frame's group, the key frame current", 24, 18, true,
         [](Painting& p) {
             p.paint("paper");
             p.stencil("stencil");
             // The group and its layer go into the key frame's own stack, while the layers before
             // them are on the canvas. In the file they follow the canvas's layers, and the parent
             // has to name the group's place there.
             void* group = p.group("frame group", p.keyFrame());
             p.paint("ball", group, p.keyFrame());
         },
         {"paper", "ball", "frame group"}, "ball"},
        {"a mask layer", 24, 18, false,
         [](Painting& p) {
             p.paint("paper");
             p.mask("mask");
             p.paint("ink");
         },
         {"paper", "mask", "ink"}, "ink"},
        {"an empty layer, current", 24, 18, false,
         [](Painting& p) {
             p.paint("paper");
             void* empty = p.empty("empty");
             p.paint("ink");
             p.current(empty);
         },
         {"paper", "empty", "ink"}, "empty"},
        {"a group", 24, 18, false,
         [](Painting& p) {
             p.paint("paper");
             void* group = p.group("group");
             p.paint("a", group);
             p.paint("b", group);
             p.current(group);
         },
         {"paper", "a", "b", "group"}, "group"},
        {"an empty group", 24, 18, false,
         [](Painting& p) {
             p.paint("paper");
             p.group("group");
             p.paint("ink");
         },
         {"paper", "group", "ink"}, "ink"},
        {"a layer flagged as text", 24, 18, false,
         [](Painting& p) {
             p.paint("paper");
             Layer* title = p.layer(p.paint("title"));
             // The text flag is set along with a text object, so the comparison shows whether the
             // opened layer is still marked as text.
             title->SetLayerFlags(LayerFlag::kText | LayerFlag::kRaster);
             const char* strings[] = {"Title"};
             TxtStyle style;
             title->SetTextObject(new LayerTextObj(strings, &style, 1, 1, 1, 0, LayerTextObj::Point()));
         },
         {"paper", "title"}, "title"},
        {"auxiliary images", 24, 18, false,
         [](Painting& p) {
             p.layer(p.paint("paper"))->SetAuxImage(layerPattern(3, 2, 21).get());
             p.paint("ink");
             p.layer(p.paint("top"))->SetAuxImage(layerPattern(4, 4, 23).get());
         },
         {"paper", "ink", "top"}, "top"},
        {"a thumbnail", 600, 450, false,
         [](Painting& p) {
             p.paint("paper");
             p.paint("ink");
         },
         {"paper", "ink"}, "ink"},
    };
    qo::vector<qo::Reference<qoImageFileIO>> formats;
    formats.append(qo::Reference<qoImageFileIO>(qoLayeredTiffIO::Instance_()));
    formats.append(qo::Reference<qoImageFileIO>(new qoQuickTimeImageIO));
    qoMacImageFileManager manager(formats);
    const std::string path = folder.file("picture.tif");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each layer that opens as it was painted, by name.
        std::vector<std::string> expected;
        {
            // The painting engine is gone before the file is opened, so what the opened stack
            // holds can come from the file alone.
            HeadlessEngine engine(c.width, c.height);
            // Rows without a key frame pass -1, the value that Painting also uses when no stack is
            // named.
            const int keyFrame = c.keyFrame ? PaintCore.AddLayerStack(FakeHost::viewerParms(c.width, c.height)) : -1;
            Painting painting(engine, keyFrame);
            c.paint(painting);
            std::vector<std::string> painted = layersAndFlagsOf(engine.layerStack());
            if (LayerStack* frame = PaintCore.GetLayerStack(keyFrame)) {
                const std::vector<std::string> framed = layersAndFlagsOf(frame);
                // The canvas's layers come first and the key frame's after them, the order in
                // which the stacks are listed for the save.
                painted.insert(painted.end(), framed.begin(), framed.end());
            }
            for (const std::string& name : c.opens) {
                for (const std::string& layer : painted) {
                    // The words after the name keep a short name such as "a" from matching a
                    // longer one that begins with it.
                    if (layer.rfind(name + " at depth ", 0) == 0)
                        expected.push_back(layer);
                }
            }
            // A name that was not painted makes the list too short, and one painted twice makes it
            // too long.
            ASSERT_EQ(expected.size(), c.opens.size()) << "a layer of the row painted once";
            qoFileIOContext context;
            context.m_layerStack = engine.stack();
            context.m_image = layerPattern(c.width, c.height, 7);
            // The stacks to save, bottom up, with the canvas first.
            std::vector<int> written = {engine.stack()};
            if (c.keyFrame)
                written.push_back(keyFrame);
            ASSERT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(context, path.c_str(), written));
        }
        qoFileMetadata summary;
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->getFileMetadataImp(path.c_str(), summary));
        // The summary counts the layers written, so it has to agree with the open although the
        // stack that was saved may have held stencils too.
        EXPECT_EQ(summary.m_layerCount, int(c.opens.size()));
        for (const bool throughManager : {false, true}) {
            SCOPED_TRACE(throughManager ? "by the image manager" : "by the reader");
            HeadlessEngine engine(24, 18);
            // A layer that was there before the open and must be gone after it, since the
            // comparison below takes in the whole stack.
            engine.addLayer("mine", layerPattern(5, 4, 11).get());
            qoFileIOContext context;
            context.m_layerStack = engine.stack();
            context.m_filename = qoOS::Filename(qoOS::fromUTF8(path.c_str()));
            testing::internal::CaptureStdout();
            const bool opened = throughManager ? manager.openImageIntoLayerStack(context).get() != nullptr
                                               : qoLayeredTiffIO::Instance_()->open(context);
            const std::string printed = testing::internal::GetCapturedStdout();
            EXPECT_TRUE(opened) << printed;
            EXPECT_EQ(context.m_refusal, "");
            LayerStack* stack = engine.layerStack();
            EXPECT_EQ(layersAndFlagsOf(stack), expected);
            Layer* current = stack->GetCurrentLayerObject();
            // A stack without a current layer gives an empty name, which fails the comparison
            // instead of reading through a null pointer.
            EXPECT_STREQ(current ? current->GetLayerName().asUTF8() : "", c.current);
        }
    }
}

TEST(LayeredTiffMessages, ConcurrentJobsKeepTheirOwnMessages)
{
    // Two files damaged in two ways, read over and over on two threads at
    // once: each handle's record holds only its own file's complaints.
    TestFolder folder;
    struct Job { std::string file; const char* mine; const char* other; };
    const Job jobs[2] = {{folder.file("directory.tif"), "directory", "header"},
                         {folder.file("header.tif"), "header", "directory"}};
    // The header leads to a directory at offset 8 with one entry, and the file ends 8 bytes into
    // the 12 that the entry needs. The complaint is therefore about the directory.
    writeFileBytes(jobs[0].file, {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0, 1, 3, 0, 1, 0, 0, 0});
    // This file ends after four bytes, before the header is complete, and 43 stands where the
    // other file has 42. The complaint is about the header.
    writeFileBytes(jobs[1].file, {'I', 'I', 43, 0});
    // Both threads add to these counters, so they have to be atomic.
    std::atomic<int> mixed{0}, silent{0};
    const auto run = [&](const Job& job) {
        for (int i = 0; i < 40; ++i) {
            qoLayeredTiffInput input(job.file.c_str());
            const std::vector<std::string> messages = input.messages().messages();
            if (messages.empty())
                ++silent;
            for (const std::string& m : messages) {
                // A message counts as mixed when it has the other file's word or lacks its own, so
                // text from elsewhere is caught as well.
                if (m.find(job.other) != std::string::npos || m.find(job.mine) == std::string::npos)
                    ++mixed;
            }
        }
    };
    testing::internal::CaptureStdout();
    // std::cref hands each thread its job without a copy, which works because the jobs outlive
    // both joins.
    std::thread a(run, std::cref(jobs[0])), b(run, std::cref(jobs[1]));
    a.join();
    b.join();
    // Collected after both threads have ended, so no message can still be on its way to standard
    // output.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(silent.load(), 0);
    // Keeping the messages by handle does not replace printing them, and this checks that they
    // still reach standard output.
    EXPECT_NE(printed.find("Tiff Library Message - Module: "), std::string::npos);
}

} // namespace
