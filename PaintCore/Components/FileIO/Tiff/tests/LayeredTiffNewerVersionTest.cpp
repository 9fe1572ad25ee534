#include "qoLayeredTiffIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FuzzDriver.h"
#include "HeadlessEngine.h"
#include "Layer.h"
#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerPattern.h"
#include "LayerStack.h"
#include "LayerTextObj.h"
#include "PSDBlendMode.h"
#include "RunProgram.h"
#include "qoFileIOContext.h"
#include "qoPathText.h"

namespace {

constexpr uint16_t kSoftware = 305, kModel = 272, kHostComputer = 316, kSubIFDs = 330;
constexpr uint16_t kLayerLine = qoLayeredTiffIO::kTagLayerMetadata;
constexpr uint16_t kAdditionalLine = qoLayeredTiffIO::kTagLayerAdditionalData;

// The bytes of a classic TIFF file, changed in place the way another writer
// would have written the same document: texts of its directories replaced
// (the new value goes at the end of the file) and its byte order turned.
class TiffBytes
{
public:
    explicit TiffBytes(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)), m_big(m_bytes.at(0) == 'M') {}

    const std::vector<unsigned char>& bytes() const { return m_bytes; }

    // IFD 0, then its sub-directories in the order the SubIFDs tag lists them.
    std::vector<uint32_t> directories() const
    {
        std::vector<uint32_t> out = {get(4, 4)};
        if (const size_t entry = find(out[0], kSubIFDs)) {
            const size_t at = valueAt(entry);
            for (uint32_t i = 0; i < get(entry + 4, 4); ++i)
                out.push_back(get(at + 4 * i, 4));
        }
        return out;
    }

    // An ASCII value of a directory, empty when the directory has none.
    std::string text(uint32_t directory, uint16_t tag) const
    {
        const size_t entry = find(directory, tag);
        if (!entry)
            return std::string();
        const size_t at = valueAt(entry);
        return std::string(reinterpret_cast<const char*>(&m_bytes[at]));
    }

    void setText(uint32_t directory, uint16_t tag, const std::string& value)
    {
        const size_t entry = find(directory, tag);
        ASSERT_NE(entry, 0u) << tag;
        ASSERT_GT(value.size(), 3u) << "a value kept outside the entry";
        m_bytes.resize((m_bytes.size() + 1) & ~size_t(1)); // values start on a word
        put(entry + 4, uint32_t(value.size() + 1), 4);
        put(entry + 8, uint32_t(m_bytes.size()), 4);
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
        m_bytes.push_back(0);
    }

    // Every number of the header and the directories in the other byte
    // order; the strips are bytes of 8-bit samples and stay as they are.
    void swapByteOrder()
    {
        const std::vector<uint32_t> all = directories();
        for (uint32_t directory : all) {
            const uint32_t count = get(directory, 2);
            for (uint32_t i = 0; i < count; ++i) {
                const size_t entry = directory + 2 + 12 * size_t(i);
                const uint32_t type = get(entry + 2, 2);
                const uint32_t elements = get(entry + 4, 4) * (type == 5 || type == 10 ? 2 : 1);
                const size_t width = elementWidth(type);
                const bool outside = size_t(get(entry + 4, 4)) * typeWidth(type) > 4;
                const size_t at = valueAt(entry);
                for (uint32_t e = 0; width > 1 && e < elements; ++e)
                    reverse(at + e * width, width);
                reverse(entry, 2);
                reverse(entry + 2, 2);
                reverse(entry + 4, 4);
                if (outside)
                    reverse(entry + 8, 4);
            }
            reverse(directory + 2 + 12 * size_t(count), 4);
            reverse(directory, 2);
        }
        m_bytes[0] = m_bytes[1] = m_big ? 'I' : 'M';
        reverse(2, 2);
        reverse(4, 4);
        m_big = !m_big;
    }

private:
    // The bytes of one value of a TIFF field type.
    static size_t typeWidth(uint32_t type)
    {
        switch (type) {
        case 3: case 8: return 2;
        case 4: case 9: case 11: case 13: return 4;
        case 5: case 10: case 12: return 8;
        default: return 1;
        }
    }
    // The width of the numbers a value is made of (a rational is two).
    static size_t elementWidth(uint32_t type) { return type == 5 || type == 10 ? 4 : typeWidth(type); }

    uint32_t get(size_t at, int bytes) const
    {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= uint32_t(m_bytes.at(at + size_t(m_big ? bytes - 1 - i : i))) << (8 * i);
        return value;
    }
    void put(size_t at, uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            m_bytes.at(at + size_t(m_big ? bytes - 1 - i : i)) = uint8_t(value >> (8 * i));
    }
    void reverse(size_t at, size_t length)
    {
        std::reverse(m_bytes.begin() + long(at), m_bytes.begin() + long(at + length));
    }

    // The entry of tag in directory, 0 when there is none.
    size_t find(uint32_t directory, uint16_t tag) const
    {
        for (uint32_t i = 0; i < get(directory, 2); ++i) {
            const size_t entry = directory + 2 + 12 * size_t(i);
            if (get(entry, 2) == tag)
                return entry;
        }
        return 0;
    }
    size_t valueAt(size_t entry) const
    {
        return size_t(get(entry + 4, 4)) * typeWidth(get(entry + 2, 2)) > 4 ? get(entry + 8, 4) : entry + 8;
    }

    std::vector<unsigned char> m_bytes;
    bool m_big;
};

// What an open made of one layer, to compare two opens.
struct LayerFacts
{
    std::string name;
    float opacity;
    int blend, parent, x, y;
    unsigned label, channelLock, flags;
    bool visible, locked, group, collapsed, aux;
    std::string text;
    std::vector<int> box;
    std::vector<unsigned char> pixels;

    bool operator==(const LayerFacts& o) const
    {
        return name == o.name && opacity == o.opacity && blend == o.blend && parent == o.parent && x == o.x &&
               y == o.y && label == o.label && channelLock == o.channelLock && flags == o.flags &&
               visible == o.visible && locked == o.locked && group == o.group && collapsed == o.collapsed &&
               aux == o.aux && text == o.text && box == o.box && pixels == o.pixels;
    }
};

std::ostream& operator<<(std::ostream& out, const LayerFacts& f)
{
    return out << f.name << " opacity " << f.opacity << " blend " << f.blend << " parent " << f.parent << " at "
               << f.x << "," << f.y << " label " << f.label << " lock " << f.channelLock << " flags " << f.flags
               << (f.visible ? "" : " hidden") << (f.locked ? " locked" : "") << (f.group ? " group" : "")
               << (f.collapsed ? " collapsed" : "") << (f.aux ? " aux" : "") << " text '" << f.text << "' "
               << f.pixels.size() << " bytes";
}

std::vector<LayerFacts> factsOf(LayerStack* stack)
{
    std::vector<LayerFacts> all;
    const int count = stack->GetLayerCount(true);
    for (int i = 1; i <= count; ++i) {
        Layer* layer = stack->GetLayerFromIndex(i, true);
        LayerFacts f{};
        f.name = layer->GetLayerName().asUTF8();
        f.opacity = layer->GetOpacity();
        f.blend = int(layer->GetLayerBlendMode());
        for (int p = 1; p <= count; ++p)
            if (layer->GetParent() && stack->GetLayerFromIndex(p, true) == layer->GetParent())
                f.parent = p;
        layer->GetOffset(f.x, f.y);
        f.label = unsigned(layer->GetLayerColorLabel());
        f.channelLock = layer->GetChannelLock();
        f.flags = layer->GetLayerFlags();
        f.visible = layer->IsActive();
        f.locked = layer->IsLocked();
        f.group = layer->IsGroup();
        f.collapsed = f.group && LayerGroup::As_LayerGroup(layer)->IsCollapsed();
        f.aux = layer->GetAuxImage() != nullptr;
        if (LayerTextObj* text = layer->GetTextObject())
            f.text = text->getCount() > 0 ? text->getTextString(0) : "";
        if (!f.group) {
            const ilTile box = LayerImages::bounds(layer->GetImage());
            f.box = {box.x, box.y, box.nx, box.ny};
            f.pixels.resize(size_t(box.nx) * size_t(box.ny) * 4);
            layer->GetImage()->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, f.pixels.data(), box.x, box.y, 0,
                                            box.nx, box.ny, 1, nullptr);
        }
        all.push_back(f);
    }
    return all;
}

// A line with fields added at its end, as a later writer would.
std::string added(const std::string& line, const std::string& fields)
{
    return fields.empty() ? line : line + ", " + fields;
}

// A line with its field at index (from 0) replaced.
std::string withField(const std::string& line, size_t index, const std::string& value)
{
    size_t from = 0;
    for (size_t i = 0; i < index; ++i)
        from = line.find(',', from) + 1;
    const size_t to = line.find(',', from);
    return line.substr(0, from) + (index ? " " : "") + value + (to == std::string::npos ? "" : line.substr(to));
}

// How a twin of the written file differs from it.
struct Twin
{
    const char* label = "V1.2";
    bool bigEndian = false;
    std::string stackFields, layerFields, additionalFields;
    // A layer (from 1) whose line gets a damaged known field.
    int damagedLayer = 0;
};

// A document of four layers and a group holding a text layer, big enough to
// carry a thumbnail (its layers begin at sub-directory 1), written by the
// program as a version-11 file.
class LayeredTiffNewerVersion : public ::testing::Test
{
protected:
    static constexpr int kSide = 520;

    void SetUp() override
    {
        LayerStack* stack = m_engine.layerStack();
        stack->GetLayerFromHandle(m_engine.addLayer("Paper", layerPattern(40, 30, 1).get()))->SetOffset(3, 4);
        Layer* ink = stack->GetLayerFromHandle(m_engine.addLayer("Ink \xF0\x9F\x96\x8C", layerPattern(20, 30, 2).get()));
        ink->SetOpacity(0.25f);
        ink->SetLayerBlendMode(kPSDBlendMultiply);
        ink->SetLayerColorLabel(3);
        ink->SetChannelLock(1);
        Layer* hidden = stack->GetLayerFromHandle(m_engine.addLayer("Hidden", layerPattern(8, 8, 3).get()));
        hidden->SetActive(false, kLayerActiveUser);
        hidden->SetLocked(true, true);
        hidden->SetAuxImage(layerPattern(5, 4, 9).get());
        void* group = m_engine.addGroup("Words");
        Layer* title = stack->GetLayerFromHandle(m_engine.addLayer("Title", layerPattern(30, 10, 4).get(), group));
        title->SetLayerFlags(LayerFlag::kText | LayerFlag::kRaster);
        const char* strings[] = {"Title"};
        TxtStyle style;
        title->SetTextObject(new LayerTextObj(strings, &style, 1, 1, 1, 0, LayerTextObj::Point()));
        LayerGroup::As_LayerGroup(stack->GetLayerFromHandle(group))->SetCollapsed(true);
        stack->GetLayerFromHandle(group)->SetLayerBlendMode(kPSDBlendPassThrough);
        stack->SetBackgroundColor(PaintColor(1, 0, 0, 1), false, false);
        qoFileIOContext context;
        context.m_layerStack = m_engine.stack();
        context.m_image = new ilVQMemoryImg(ilSize(kSide, kSide, 1, 4), ilUChar, ilInterleaved);
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(context, m_written.c_str()));
    }

    // The written file as twin says, at path.
    void makeTwin(const Twin& twin, const std::string& path)
    {
        TiffBytes file(readFileBytes(m_written));
        const std::vector<uint32_t> directories = file.directories();
        const uint32_t first = directories[0];
        std::string software = file.text(first, kSoftware);
        software.replace(software.rfind("V1.1"), 4, twin.label);
        file.setText(first, kSoftware, software);
        for (uint16_t tag : {kHostComputer, kLayerLine})
            file.setText(first, tag, added(file.text(first, tag), twin.stackFields));
        int layer = 0;
        for (size_t d = 1; d < directories.size(); ++d) {
            std::string line = file.text(directories[d], kLayerLine);
            if (line.empty())
                continue; // the thumbnail, an aux image
            if (++layer == twin.damagedLayer)
                line = withField(line, 7, "1x");
            for (uint16_t tag : {kModel, kLayerLine})
                file.setText(directories[d], tag, added(line, twin.layerFields));
            file.setText(directories[d], kAdditionalLine,
                         added(file.text(directories[d], kAdditionalLine), twin.additionalFields));
        }
        if (twin.bigEndian)
            file.swapByteOrder();
        ASSERT_TRUE(writeFileBytes(path, file.bytes()));
    }

    bool open(const std::string& path, std::string& printed)
    {
        qoFileIOContext context;
        context.m_layerStack = m_engine.stack();
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(path.c_str()));
        testing::internal::CaptureStdout();
        const bool opened = qoLayeredTiffIO::Instance_()->open(context);
        printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(context.m_layersLoaded, opened);
        return opened;
    }

    qoFileMetadata summary(const std::string& path)
    {
        qoFileMetadata metadata;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(qoLayeredTiffIO::Instance_()->getFileMetadataImp(path.c_str(), metadata));
        testing::internal::GetCapturedStdout();
        return metadata;
    }

    TestFolder m_folder;
    HeadlessEngine m_engine{kSide, kSide};
    const std::string m_written = m_folder.file("written.tif");
};

// An outside reader finds the twin the same file as the written one, in its
// byte order, but for the texts the twin changes: the same tag values, strip
// bytes and (where it decodes them: not LZW) pixels.
const char kCompare[] = R"(
import sys, numpy, tifffile
def pages(path):
    t = tifffile.TiffFile(path)
    return t, [t.pages[0]] + list(t.pages[0].pages)
def strips(t, page):
    out = b''
    for at, length in zip(page.dataoffsets, page.databytecounts):
        t.filehandle.seek(at)
        out += t.filehandle.read(length)
    return out
a, first = pages(sys.argv[1])
b, second = pages(sys.argv[2])
print(b.byteorder, len(first), len(second))
for i, (p, q) in enumerate(zip(first, second)):
    tp = {k.code: k.value for k in p.tags.values()}
    tq = {k.code: k.value for k in q.tags.values()}
    for code in sorted(set(tp) | set(tq)):
        if tp.get(code) != tq.get(code):
            print(i, code)
    if strips(a, p) != strips(b, q):
        print(i, 'strips')
    if p.compression != 5 and not numpy.array_equal(p.asarray(), q.asarray()):
        print(i, 'pixels')
)";

// A file of a later version, whose writer added fields at the end of the
// stack line, of every layer line and of every additional line, was refused
// as damaged, and its summary counted no group and no text layer.  It opens
// as the version-11 file it grew from, in either byte order, and is
// summarised as that file.
TEST_F(LayeredTiffNewerVersion, ALaterVersionOpensAsTheFileItGrewFrom)
{
    std::string printed;
    ASSERT_TRUE(open(m_written, printed));
    LayerStack* stack = m_engine.layerStack();
    const std::vector<LayerFacts> written = factsOf(stack);
    ASSERT_EQ(written.size(), 5u);
    const int current = stack->GetCurrentLayer();
    const qoFileMetadata writtenSummary = summary(m_written);
    EXPECT_EQ(writtenSummary.m_groupCount, 1);
    EXPECT_EQ(writtenSummary.m_textLayerCount, 1);
    EXPECT_EQ(writtenSummary.m_blendModeCounts,
              (std::map<int, int>{{0, 3}, {kPSDBlendMultiply, 1}, {kPSDBlendPassThrough, 1}}));

    struct Case
    {
        const char* name;
        Twin twin;
    } cases[] = {
        {"big-endian, fields added", {"V1.2", true, "042", "00003", "5"}},
        {"little-endian, fields added", {"V1.2", false, "042", "00003", "5"}},
        {"fields of other forms added", {"V1.2", true, "7.5e3, ab", "x, , 1", "zz"}},
        {"a much later version", {"V3.7", false, "042", "00003", "5"}},
        {"big-endian, no field added", {"V1.2", true, "", "", ""}},
    };
    const std::string path = m_folder.file("twin.tif");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeTwin(c.twin, path);
        std::string differences;
        ASSERT_EQ(runProgram({"/usr/bin/python3", "-c", kCompare, m_written, path}, &differences), 0);
        // IFD 0, the thumbnail, five layers and an aux image: the layers'
        // lines differ, in pages 2, 3, 4, 6 and 7.
        std::string expected = std::string(c.twin.bigEndian ? ">" : "<") + " 8 8\n0 305\n";
        if (!c.twin.stackFields.empty())
            expected += "0 316\n0 50784\n";
        for (int page : {2, 3, 4, 6, 7})
            if (!c.twin.layerFields.empty())
                expected += std::to_string(page) + " 272\n" + std::to_string(page) + " 50784\n" +
                            std::to_string(page) + " 50787\n";
        EXPECT_EQ(differences, expected);

        EXPECT_TRUE(open(path, printed)) << printed;
        const std::vector<LayerFacts> twin = factsOf(stack);
        EXPECT_EQ(twin.size(), written.size());
        for (size_t i = 0; i < std::min(twin.size(), written.size()); ++i)
            EXPECT_EQ(twin[i], written[i]);
        EXPECT_EQ(stack->GetCurrentLayer(), current);
        EXPECT_FALSE(stack->IsBackgroundColorOn());
        EXPECT_EQ(stack->GetBackgroundColor()->GetABGR(), 0xff0000ffu);

        const qoFileMetadata s = summary(path);
        EXPECT_TRUE(s.m_isLayeredTiff);
        EXPECT_GT(s.m_formatVersion, qoLayeredTiffIO::kVersion);
        EXPECT_EQ(s.m_layerCount, 5);
        EXPECT_EQ(s.m_groupCount, 1);
        EXPECT_EQ(s.m_textLayerCount, 1);
        EXPECT_EQ(s.m_blendModeCounts, writtenSummary.m_blendModeCounts);
        EXPECT_TRUE(s.m_hasLockedLayers && s.m_hasAlphaLockedLayers && s.m_hasHiddenLayers);
        EXPECT_EQ(s.m_backgroundColor, writtenSummary.m_backgroundColor);
        EXPECT_EQ(s.m_backgroundShown, writtenSummary.m_backgroundShown);
    }
}

// The fields a version knows are still read strictly, and a version-11 line
// has no room for more: such files are refused with the layer named, and
// the summary counts none of the lines that fail.
TEST_F(LayeredTiffNewerVersion, KnownFieldsStayStrict)
{
    struct Case
    {
        const char* name;
        Twin twin;
        const char* message;
        std::map<int, int> blendCounts;
        int groups, textLayers;
    } cases[] = {
        {"a later version with a damaged blend mode",
         {"V1.2", true, "042", "00003", "5", 2},
         "layer 2 has damaged properties",
         {{0, 3}, {kPSDBlendPassThrough, 1}},
         1,
         1},
        {"version 11 with a layer field added", {"V1.1", false, "", "00003", ""}, "layer 1 has damaged properties",
         {}, 0, 0},
        {"version 11 with an additional field added", {"V1.1", true, "", "", "5"}, "layer 1 has damaged properties",
         {{0, 3}, {kPSDBlendMultiply, 1}, {kPSDBlendPassThrough, 1}}, 1, 1},
    };
    const std::string path = m_folder.file("twin.tif");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeTwin(c.twin, path);
        std::string printed;
        EXPECT_FALSE(open(path, printed));
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        EXPECT_EQ(m_engine.layerStack()->GetLayerCount(true), 1);
        const qoFileMetadata s = summary(path);
        EXPECT_EQ(s.m_layerCount, 5);
        EXPECT_EQ(s.m_blendModeCounts, c.blendCounts);
        EXPECT_EQ(s.m_groupCount, c.groups);
        EXPECT_EQ(s.m_textLayerCount, c.textLayers);
    }
}

// Mutations of later-version files, in both byte orders: each answers false
// or a valid stack.
TEST_F(LayeredTiffNewerVersion, MutatedLaterVersionsFailCleanly)
{
    std::vector<FuzzBytes> seeds;
    const std::string path = m_folder.file("twin.tif");
    for (bool big : {true, false}) {
        makeTwin({"V1.2", big, "042", "00003", "5"}, path);
        seeds.push_back(readFileBytes(path));
    }
    const std::string input = m_folder.file("input.tif");
    const auto entry = [&](const FuzzBytes& bytes) {
        writeFileBytes(input, bytes);
        qoFileIOContext context;
        context.m_layerStack = m_engine.stack();
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(input.c_str()));
        qoLayeredTiffIO::Instance_()->open(context);
        ASSERT_GE(m_engine.layerStack()->GetLayerCount(true), 0);
        qoFileMetadata metadata;
        qoLayeredTiffIO::Instance_()->getFileMetadataImp(input.c_str(), metadata);
    };
    FuzzOptions options;
    options.seconds = fuzzSeconds(3);
    EXPECT_GT(runFuzz(seeds, entry, options), 0);
}

} // namespace
