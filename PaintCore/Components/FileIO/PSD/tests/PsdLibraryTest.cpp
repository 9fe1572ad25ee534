/*
 * Tests the PSD library on its own terms: PackBits rows against a separate decoder, and damaged
 * files against every reader that may meet them. Damaged input comes as named cases, as a good
 * file cut short, and as random mutations of several seeds. Each is written to a temporary file,
 * since the readers take a file name. The named and cut files must be refused or fail to decode,
 * while readAll ignores results and only needs the calls to return.
 */
#include "PSDFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FuzzDriver.h"
#include "HeadlessEngine.h"
#include "PSDPackBits.h"
#include "PsdBytes.h"
#include "RunProgram.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoIkzFileIO.h"
#include "qoPathText.h"
#include "qoPsdFileIO.h"

using namespace brvk::libPSD;

namespace {

// A decoder written from the format's description, not the library's.
std::vector<std::uint8_t> unpack(const std::uint8_t* p, size_t n)
{
    // A header below 128 is followed by that many plus one literal bytes, so 2 copies 3. One above
    // 128 repeats the next byte 257 - h times, so 250 gives 7 copies. 128 matches neither branch
    // and adds nothing. The lengths are followed as they stand, so the input must be a complete
    // coded row.
    std::vector<std::uint8_t> out;
    for (size_t i = 0; i < n;) {
        const int h = p[i++];
        if (h < 128) {
            for (int k = 0; k <= h; ++k)
                out.push_back(p[i++]);
        } else if (h > 128) {
            const std::uint8_t v = p[i++];
            for (int k = 0; k < 257 - h; ++k)
                out.push_back(v);
        }
    }
    return out;
}

TEST(PsdPackBits, RandomRowsDecodeToTheOriginalWithinTheRowBound)
{
    // The fixed seed makes a failing trial number repeatable.
    std::mt19937 random(7);
    for (int trial = 0; trial < 2000; ++trial) {
        // The first 50 trials pin the width to 1, the shortest row, where a run cannot form.
        const int width = trial < 50 ? 1 : 1 + int(random() % 700);
        std::vector<std::uint8_t> row(static_cast<size_t>(width));
        // About a quarter of the rows draw from all 256 values and come out mostly literal. The
        // others use one to three values and are full of runs; with one value, the whole row is a
        // single repeated byte.
        const int alphabet = 1 + int(random() % 4 == 0 ? 255 : random() % 3);
        for (std::uint8_t& b : row)
            b = std::uint8_t(random() % unsigned(alphabet));
        const int capacity = 2 * width + 2;
        std::vector<std::uint8_t> coded(static_cast<size_t>(capacity));
        const int n = PackBitsEncodeRow(row.data(), width, coded.data(), capacity);
        ASSERT_GT(n, 0) << "width " << width;
        // Coded rows must have an even length, even where the data alone would be odd.
        ASSERT_EQ(n % 2, 0);
        EXPECT_EQ(unpack(coded.data(), size_t(n)), row) << "trial " << trial;
        // Our decoder agrees.
        std::vector<std::uint8_t> back(static_cast<size_t>(width));
        size_t decoded = 0;
        // The coded row must also fill our decoder's output exactly, as the buffer has just the
        // row's width.
        ASSERT_TRUE(PackBitsDecodeRow(coded.data(), size_t(n), back.data(), back.size(), decoded));
        EXPECT_EQ(back, row);
    }
    // Too small an output is reported, never overrun.
    std::vector<std::uint8_t> row = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<std::uint8_t> small(4);
    // Eight different bytes need at least nine coded ones, so four cannot hold them and the
    // encoder must answer -1.
    EXPECT_EQ(PackBitsEncodeRow(row.data(), 8, small.data(), 4), -1);
}

struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> plane(size_t n, std::uint8_t v) { return std::vector<std::uint8_t>(n, v); }

// The rectangle is fixed at 3 x 2, so a raw channel needs six samples; the bad cases break this on
// purpose.
PsdRecord record(const char* name, std::vector<std::pair<int, std::vector<std::uint8_t>>> channels)
{
    PsdRecord r;
    r.name = name;
    r.bottom = 2;
    r.right = 3;
    r.channels = std::move(channels);
    return r;
}

// A header alone whose sides are 0xffffffff: their product overflows 64 bits.
const std::vector<std::uint8_t> kHugeSides = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3,
                                              0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, 8, 0, 3};

// The smallest complete file used here, 170 bytes: one layer with three colours and transparency,
// then a zero composite. Other tests cut it, patch it or use it as a seed.
std::vector<std::uint8_t> validFile()
{
    return psdFile(3, 2, {record("a", {{0, rawChannel(plane(6, 10))}, {1, rawChannel(plane(6, 20))},
                                       {2, rawChannel(plane(6, 30))}, {-1, rawChannel(plane(6, 255))}})},
                   1);
}

// Every entry point a damaged file reaches; none may crash, hang or allocate
// without bound.
void readAll(const std::string& file)
{
    HeadlessEngine engine(4, 4);
    const qoOS::Filename name(qoOS::fromUTF8(file.c_str()));
    // The second pass gives the same bytes to the other format's reader, which must cope with
    // content that is not its own.
    for (int native = 0; native < 2; ++native) {
        qoFileIOContext context;
        context.m_filename = name;
        context.m_layerStack = engine.stack();
        qoPsdFileIO psd;
        qoIkzFileIO ikz;
        qoImageFileIO& format = native ? static_cast<qoImageFileIO&>(ikz) : psd;
        format.open(context);
        // Runs on the context that open has just used, whether or not that open succeeded, so a
        // failed open must leave it usable.
        format.readFlattenedImage(context);
        int w = 0, h = 0;
        format.getFlattenedImageSize(name, w, h);
        qoFileMetadata metadata;
        format.getFileMetadata(context, metadata);
    }
}

class PsdBadInput : public ::testing::Test
{
protected:
    std::string write(const std::vector<std::uint8_t>& bytes)
    {
        const std::string file = m_folder.file("bad.psd");
        writeFileBytes(file, bytes);
        return file;
    }
    TestFolder m_folder;
};

TEST_F(PsdBadInput, NamedCasesFailClearly)
{
    // Row counts 9 and 2, then runs of 7 bytes into rows of 3.
    const std::vector<std::uint8_t> rleOverrun = {0, 1, 0, 9, 0, 2, 250, 7, 250, 7, 250, 7, 250, 7, 0};
    // Six samples follow as if the channel were raw, so only the unknown compression code can make
    // it fail.
    std::vector<std::uint8_t> code4 = {0, 4, 1, 2, 3, 4, 5, 6};
    // Raising the top byte of the layer section's length makes it claim about two billion bytes in
    // a file of 170.
    std::vector<std::uint8_t> layrBeyond = validFile();
    // The layer-and-mask length sits after header, colour and resource lengths.
    layrBeyond[26 + 8] = 0x7f;
    std::vector<std::uint8_t> resources;
    {
        PsdBytes b;
        b.header(3, 3, 2).u32(0);
        // The section length is right, two entries of 12 bytes each. The first entry's size would
        // be negative as a signed number, and the second claims 5 bytes where none are left.
        b.u32(24).text("8BIM").u16(1000).u16(0).u32(0xfffffff0u).text("8BIM").u16(1057).u16(0).u32(5);
        b.u32(0).u32(0);
        resources = b.bytes;
    }
    const BadCase cases[] = {
        {"rle overrun", psdFile(3, 2, {record("r", {{0, rleOverrun}})}, 1)},
        {"compression 4", psdFile(3, 2, {record("c", {{0, code4}})}, 1)},
        {"Layr beyond its block", layrBeyond},
        {"8BIM negative lengths", resources},
        {"count -32768", psdFile(3, 2, {}, -32768)},
        {"count 32767", psdFile(3, 2, {}, 32767)},
        {"sides of 0xffffffff", kHugeSides},
    };
    for (const BadCase& c : cases) {
        const std::string file = write(c.bytes);
        PSDFile* psd = PSDOpen(file.c_str(), false);
        const int error = PSDGetLastError(psd);
        // Starts as true so that a file which opens without error but has no layers fails the
        // check below: with nothing to decode, the open itself must report the damage.
        bool decoded = true;
        if (error == 0 && !psd->layers().empty()) {
            // Filled with 0xee so that zeros after a failure can only have been written by the
            // reader.
            std::vector<std::uint8_t> buffer(6, 0xee);
            decoded = PSDReadChannelImageData(psd, 0, 0, buffer.data(), buffer.size());
            // A failed channel leaves no stale bytes.
            if (!decoded) {
                EXPECT_EQ(buffer, plane(6, 0)) << c.name;
            }
        }
        EXPECT_TRUE(error != 0 || !decoded) << c.name;
        PSDClose(psd);
        readAll(file);
    }
}

TEST_F(PsdBadInput, FileCutAtEvery64thByte)
{
    HeadlessEngine engine(8, 8);
    const std::vector<std::uint8_t> whole = validFile();
    // A quarter of the 170 bytes is 42, less than 64, so the step is 7 and the cuts run from 0 to
    // 168. The whole file is left out, since it would rightly succeed.
    for (size_t cut = 0; cut < whole.size(); cut += 64 > whole.size() / 4 ? 7 : 64) {
        const std::string file = write(std::vector<std::uint8_t>(whole.begin(), whole.begin() + long(cut)));
        PSDFile* psd = PSDOpen(file.c_str(), false);
        // A cut in the image data shows when the composite is read.
        std::vector<std::uint8_t> composite(3 * 3 * 2);
        EXPECT_TRUE(PSDGetLastError(psd) != 0 ||
                    !PSDReadCompositeImageData(psd, 3, 3, 2, composite.data(), composite.size()))
            << "cut at " << cut;
        PSDClose(psd);
    }
}

TEST_F(PsdBadInput, Fuzz)
{
    // The seeds cover different depths of the reader: a good file, a bare header, a record with
    // many blocks, and a file saved by the exporter.
    std::vector<FuzzBytes> seeds = {validFile(), kHugeSides};
    // Channel 0 starts with just its compression code; the zipped samples are appended below.
    // Channel -2 adds a user mask.
    PsdRecord zipped = record("z", {{0, {0, 2}}, {-2, rawChannel(plane(6, 1))}});
    std::vector<std::uint8_t> z = PsdBytes::zip(plane(6, 9));
    zipped.channels[0].second.insert(zipped.channels[0].second.end(), z.begin(), z.end());
    // The format's words, for the mutations to break: block keys, section
    // types and locks.
    zipped.blocks = {{"luni", {0, 0, 0, 9, 0, 'x'}}, {"lsct", {0, 0, 0, 1}}, {"lclr", {0, 4, 0, 0, 0, 0, 0, 0}},
                     {"lspf", {0x80, 0, 0, 1}}, {"lsdk", {0, 0, 0, 2, '8', 'B', 'I', 'M', 'p', 'a', 's', 's'}},
                     {"Lr16", {0, 0, 0, 0}}, {"Layr", {0, 0}}};
    seeds.push_back(psdFile(3, 2, {zipped}, -1));
    // A file of our own writing.
    {
        HeadlessEngine engine(5, 3);
        engine.addGroup("g");
        engine.addLayer("in", nullptr);
        qoFileIOContext context;
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(m_folder.file("ours.psd").c_str()));
        context.m_layerStack = engine.stack();
        // The exporter also needs a composite, given here at the engine's own 5 x 3 size.
        context.m_image = new ilVQMemoryImg(ilSize(5, 3, 1, 4), ilUChar, ilInterleaved);
        // An assertion, because without this file the seed read on the next line would not exist.
        ASSERT_TRUE(qoPsdFileIO().save(context));
        seeds.push_back(readFileBytes(m_folder.file("ours.psd")));
    }
    const std::string input = m_folder.file("fuzz.psd");
    FuzzOptions options;
    options.seconds = fuzzSeconds(3);
    options.hangFile = m_folder.path() + ".hang";
    const int runs = runFuzz(seeds, [&](const FuzzBytes& bytes) {
        writeFileBytes(input, bytes);
        readAll(input);
    }, options);
    // More runs than the four seeds shows that the driver went on past the number of inputs it was
    // given.
    EXPECT_GT(runs, int(seeds.size()));
}

} // namespace
