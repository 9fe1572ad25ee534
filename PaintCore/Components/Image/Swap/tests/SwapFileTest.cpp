/*
 * Drives a SwapFile through writing pages, reading them back and releasing their records, on real
 * files in a folder made for the test. Helper functions build pages whose encoded length is known
 * beforehand, so the tests can predict a record's length, its place in the file and whether a
 * freed hole is taken again. FaultyIO stands between a swap file and the disk to make chosen calls
 * go wrong, while damageOnDisk alters stored bytes directly. SwapMessages captures the reports,
 * which are counted against the attempts made. The tests share the global name stem, the message
 * destination and the process environment, so what a test changes there is put back or set anew
 * before the next one.
 */
#include "SwapFile.h"
#include "SwapFileIO.h"
#include "SwapPageRuns.h"

#include "PntCallBackTable.h"
#include "PntHostFunctions.h"
#include "ilSmartImageFlags.h"
#include "qoAppOutput.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The lengths expected below follow from pages of 65536 and 16384 bytes. Zeros encode as two-byte
// packets standing for 128 bytes each, so a big page gives 512 packets or 1024 bytes, and a small
// one 128 packets or 256 bytes.
constexpr int kBig = SwapFile::kBigPageSize;
constexpr int kSmall = SwapFile::kSmallPageSize;

// The host entry is a plain function without a context argument, so the stem has to reach it
// through a global. It is read at the time of the call, which lets a test change it after SetUp
// and before the file is created.
std::string g_stem;
std::string hostStem() { return g_stem; }

// A fresh folder for the swap files of one test, named to the engine through
// the host's swap-file entry.
class SwapFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the template must be a writable
        // string that ends with them. The result is taken from the same buffer.
        std::string folder = (fs::temp_directory_path() / "swaptestXXXXXX").string();
        ASSERT_NE(mkdtemp(&folder[0]), nullptr);
        m_folder = folder;
        // The stem is set before the callbacks are installed, since a swap file asks for it when
        // it is created.
        g_stem = m_folder + "/ZUZ";
        PntCallBackTable table;
        table.m_getSwapFileName = &hostStem;
        m_host = std::make_unique<PntScopedCallBacks>(table);
    }

    void TearDown() override
    {
        // The host entry goes first, so it no longer names a place in the folder once that folder
        // is deleted.
        m_host.reset();
        fs::remove_all(m_folder);
    }

    std::string m_folder;
    std::unique_ptr<PntScopedCallBacks> m_host;
};

// Collects what the swap files report while it lives.
class SwapMessages
{
public:
    // tmpfile may return null. Then text() gives an empty string and the destructor has nothing to
    // close, so tests that expect a message fail on their own checks.
    SwapMessages() : m_file(std::tmpfile()) { SwapFile::Messages().setDestination(m_file, false); }
    ~SwapMessages()
    {
        // The destination goes back to stdout before the file is closed; the other order would
        // leave the reports pointing at a closed stream.
        SwapFile::Messages().setDestination(stdout, false);
        if (m_file)
            std::fclose(m_file);
    }
    // A copy would hold the same FILE and close it a second time.
    SwapMessages(const SwapMessages&) = delete;
    SwapMessages& operator=(const SwapMessages&) = delete;

    std::string text() const
    {
        std::string text;
        if (!m_file)
            return text;
        // C requires a repositioning between writing and reading the same stream, and rewind also
        // brings the text back to its start. A second call therefore returns the whole text again,
        // not just what was added since.
        std::rewind(m_file);
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, m_file)) > 0;)
            text.append(chunk, n);
        return text;
    }

private:
    std::FILE* m_file;
};

// The holder owns the file, and the returned pointer is valid as long as the holder keeps it.
// EXPECT is used because the fatal ASSERT macros work only in functions that return void.
SwapFile* makeFile(std::unique_ptr<SwapFile>& holder, int pageSize)
{
    holder = std::make_unique<SwapFile>();
    EXPECT_TRUE(holder->SetSize(pageSize));
    return holder.get();
}

// No two neighbouring bytes equal: never compresses.
Bytes noisePage(int n)
{
    // Neighbours differ by 7 modulo 256, so the encoder finds no pair and would write literal
    // packets alone, which are longer than their input.
    Bytes page(n);
    for (int i = 0; i < n; ++i)
        page[i] = static_cast<unsigned char>(i * 7);
    return page;
}

// A small page whose stream is exactly length bytes: 256 for zeros, 258 ... 382
// for a prefix of length - 257 different bytes before the zeros, raw for
// kSmall.
Bytes smallPageOfStream(int length)
{
    if (length == kSmall)
        return noisePage(kSmall);
    // For length 300 the page starts with the bytes 1 to 43, which take one literal packet of 44
    // bytes. The 16341 zeros after them make 127 full repeat packets and one of 85, another 256
    // bytes, 300 in all. A length of 257 cannot be had: no prefix byte gives 256 and one gives
    // 258.
    Bytes page(kSmall, 0);
    for (int i = 0; i < length - 257; ++i)
        page[i] = static_cast<unsigned char>(i + 1);
    return page;
}

TEST(SwapFileSize, OnlyThePageSizesOfTheCacheAreTaken)
{
    // Each case starts from a file already set to the small size, so a refused size must leave the
    // granule at 16 and not merely return false.
    struct Case { const char* name; int size; bool taken; int granule; };
    const Case cases[] = {
        {"big page", kBig, true, 64},
        {"small page", kSmall, true, 16},
        {"other power of two", 4096, false, 16},
        {"zero", 0, false, 16},
        {"negative", -kBig, false, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwapFile file;
        ASSERT_TRUE(file.SetSize(kSmall));
        EXPECT_EQ(file.SetSize(c.size), c.taken);
        EXPECT_EQ(file.Granule(), c.granule);
    }
}

TEST_F(SwapFileTest, SizeCannotChangeUnderLiveRecords)
{
    SwapFile file;
    ASSERT_TRUE(file.SetSize(kSmall));
    SwapFileObject* record = file.Write(Bytes(kSmall, 0).data());
    ASSERT_NE(record, nullptr);
    // One live record is enough to block the change, and a refusal keeps the old size. Once the
    // record is released the same call succeeds.
    EXPECT_FALSE(file.SetSize(kBig));
    EXPECT_EQ(file.PageSize(), kSmall);
    file.ReleaseSwapFileObj(record);
    EXPECT_TRUE(file.SetSize(kBig));
}

TEST_F(SwapFileTest, PagesRoundTrip)
{
    // The bytes of a pixel differ from one another, but taken plane by plane they form runs: 128
    // equal bytes in the first plane, 16 in the third, and constant second and fourth planes. It
    // compresses because big pages are encoded by planes.
    Bytes gradient(kBig);
    for (int p = 0; p < kBig / 4; ++p) {
        gradient[4 * p] = static_cast<unsigned char>(p / 128);      // changes once per row
        gradient[4 * p + 1] = 0x40;
        gradient[4 * p + 2] = static_cast<unsigned char>(p % 128 / 16);
        gradient[4 * p + 3] = 0xFF;
    }
    // No two neighbouring bytes of this page are equal, yet it must shrink to 1024 bytes. Split
    // into planes it is four constant runs of 16384 bytes, each 128 packets or 256 bytes long.
    Bytes solid(kBig);
    for (int p = 0; p < kBig / 4; ++p) {
        const unsigned char pixel[] = {0x10, 0x20, 0x40, 0x80};
        std::copy(pixel, pixel + 4, solid.begin() + 4 * p);
    }
    // The first 4096 bytes are noise and the rest is one value. The noise takes 33 literal
    // packets, 4129 bytes, and the 12288 equal bytes take 96 repeat packets, 192 bytes: a stream
    // of 4321.
    Bytes smallHalf(kSmall, 0x33);
    std::copy_n(noisePage(kSmall).begin(), kSmall / 4, smallHalf.begin());

    // A written value of -1 means that no exact length is given; the record must then just be
    // shorter than the page by more than 128 bytes, which is what the encoder promises when it
    // does not give up.
    struct Case { const char* name; int size; bool compressed; Bytes page; int written; };
    const std::vector<Case> cases = {
        {"big zeros", kBig, true, Bytes(kBig, 0), 1024},
        {"big solid colour", kBig, true, solid, 1024},
        {"big gradient", kBig, true, gradient, -1},
        {"big noise", kBig, true, noisePage(kBig), kBig},
        {"small zeros", kSmall, true, Bytes(kSmall, 0), 256},
        {"small quarter noise", kSmall, true, smallHalf, -1},
        {"small noise", kSmall, true, noisePage(kSmall), kSmall},
        {"uncompressed file, zeros", kSmall, false, Bytes(kSmall, 0), kSmall},
    };

    // Every record stays live until all are written, then they are read back
    // in reverse order.
    std::unique_ptr<SwapFile> files[2];
    SwapFile* big = makeFile(files[0], kBig);
    SwapFile* small = makeFile(files[1], kSmall);
    SwapFile plain;
    ASSERT_TRUE(plain.SetSize(kSmall));
    plain.SetCompressed(false);

    std::vector<SwapFileObject*> records;
    std::vector<SwapFile*> owners;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwapFile* file = !c.compressed ? &plain : c.size == kBig ? big : small;
        // The record's length is compared with a separate run of the encoder, so Write may take a
        // shortcut only where it ends in the same length.
        const int expected = c.compressed ? file->encodeRLE(c.page.data(), c.size) : c.size;
        if (c.written >= 0)
            EXPECT_EQ(expected, c.written);
        else
            EXPECT_LT(expected, c.size - 128);
        SwapFileObject* record = file->Write(c.page.data());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(static_cast<int>(record->m_written), expected);
        records.push_back(record);
        owners.push_back(file);
    }
    // The index is unsigned, so it is tested before it is decremented; a condition of i >= 0 would
    // hold forever.
    for (size_t i = cases.size(); i-- > 0;) {
        SCOPED_TRACE(cases[i].name);
        // The filler differs from what the read should leave, so bytes that Read does not write
        // show up in the comparison.
        Bytes page(cases[i].size, 0xAB);
        EXPECT_EQ(owners[i]->Read(records[i], page.data()), cases[i].size);
        EXPECT_EQ(page, cases[i].page);
    }
    for (size_t i = 0; i < records.size(); ++i)
        owners[i]->ReleaseSwapFileObj(records[i]);
    EXPECT_EQ(big->LiveObjects() + small->LiveObjects() + plain.LiveObjects(), 0);
}

// A page whose encoder's stream (the planes one after the other for a big
// page) is bytes without equal neighbours but for runs of 128 equal bytes
// spread over it and one more run of extra bytes at its end.
Bytes pageOfRuns(int size, int runs, int extra)
{
    Bytes stream(size);
    for (int i = 0; i < size; ++i)
        stream[i] = static_cast<unsigned char>(i * 7);
    // Writes length equal bytes from at on, and needs at to be 1 or more because it looks at the
    // byte before. Adding 128 flips the top bit, so the value differs from its left neighbour. If
    // it equals the right neighbour, flipping 0x40 parts them and leaves the top bit as it was.
    const auto run = [&](int at, int length) {
        unsigned char value = static_cast<unsigned char>(stream[at - 1] + 128);
        if (at + length < size && stream[at + length] == value)
            value ^= 0x40;
        std::fill_n(stream.begin() + at, length, value);
    };
    // The runs are spaced by size / (runs + 1), which has to stay above 128 or they would merge.
    // For sixty runs in a big page the spacing is 1074.
    for (int k = 0; k < runs; ++k)
        run(1 + k * (size / (runs + 1)), 128);
    // This run ends one byte before the end of the page, so a byte that differs from it still
    // follows and the run has exactly the wanted length.
    if (extra > 0)
        run(size - 1 - extra, extra);
    if (size == kSmall)
        return stream;
    Bytes page(size);
    // The inverse of the split into planes, with size / 4 bytes to a plane. Encoding the page
    // splits it again and meets the runs where they were placed in the stream.
    swapPageRunsPortableKernels().fromPlanes(stream.data(), size / 4, page.data());
    return page;
}

// A page with few pairs of equal neighbours is stored raw without being
// encoded: around the most pairs that allows, records are still exactly the
// encoder's.
TEST_F(SwapFileTest, PagesWithFewPairsAreStoredAsTheEncoderWould)
{
    struct Case { const char* name; int size; int runs; int extra; bool compressed; };
    // The pairs are those of the runs, 127 of a full one: the first case of
    // each size is the most that the file stores raw at once, and the first
    // compressed one has the fewest pairs that compress with these runs.
    const Case cases[] = {
        {"small, two runs and a pair", kSmall, 2, 2, false},
        {"small, two runs and four", kSmall, 2, 4, false},
        {"small, two runs and eight", kSmall, 2, 8, false},
        {"small, two runs and nine", kSmall, 2, 9, true},
        {"small, three runs", kSmall, 3, 0, true},
        {"big, five runs and a pair", kBig, 5, 2, false},
        {"big, five runs and three", kBig, 5, 3, false},
        {"big, five runs and seventeen", kBig, 5, 17, false},
        {"big, five runs and eighteen", kBig, 5, 18, true},
        {"big, six runs", kBig, 6, 0, true},
        {"big, sixty runs", kBig, 60, 0, true},
    };
    std::unique_ptr<SwapFile> files[2];
    SwapFile* big = makeFile(files[0], kBig);
    SwapFile* small = makeFile(files[1], kSmall);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwapFile* file = c.size == kBig ? big : small;
        const Bytes page = pageOfRuns(c.size, c.runs, c.extra);
        const int expected = file->encodeRLE(page.data(), c.size);
        // In the small page with two runs, the 5333 bytes before the second run fill 41 literal
        // packets and leave 126 bytes, so the scan takes the first byte of the run to complete a
        // 42nd. With eight extra bytes the stream comes to 16256, exactly 128 below the page size,
        // and is given up. With nine it is 16255 and is kept.
        EXPECT_EQ(expected < c.size, c.compressed);
        SwapFileObject* record = file->Write(page.data());
        ASSERT_NE(record, nullptr);
        // This is the check on the raw shortcut: whether or not Write ran the encoder, the length
        // stored has to be the encoder's.
        EXPECT_EQ(static_cast<int>(record->m_written), expected);
        Bytes back(c.size);
        EXPECT_EQ(file->Read(record, back.data()), c.size);
        EXPECT_EQ(back, page);
        file->ReleaseSwapFileObj(record);
    }
}

TEST_F(SwapFileTest, RecordsArePlacedBySizeClass)
{
    // With granules of 16 bytes, a freed record of 296 holds 18 whole granules. Another of 296
    // needs 19 and does not fit, while 272 needs 17 and does. Fitting is not enough: 319 leaves 19
    // granules, and a record of 256, which needs 16, is still not put there.
    struct Case { const char* name; int size; int first; int second; bool reused; };
    const Case cases[] = {
        // A hole holds its length rounded down to granules, a record needs
        // its length rounded up.
        {"same length, whole granules", kSmall, 288, 288, true},
        {"same length, part of a granule", kSmall, 296, 296, false},
        {"one granule shorter", kSmall, 296, 272, true},
        {"two granules shorter", kSmall, 296, 256, true},
        {"one byte longer", kSmall, 288, 289, false},
        {"three granules shorter", kSmall, 319, 256, false},
        {"raw into raw", kSmall, kSmall, kSmall, true},
        {"compressed into a raw hole: too small", kSmall, kSmall, 296, false},
        {"raw into a compressed hole", kSmall, 296, kSmall, false},
        {"big zeros into big zeros", kBig, 1024, 1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pageOf = [&](int length) {
            return c.size == kSmall ? smallPageOfStream(length) : Bytes(kBig, 0);
        };
        std::unique_ptr<SwapFile> holder;
        SwapFile* file = makeFile(holder, c.size);
        const Bytes firstPage = pageOf(c.first);
        const Bytes secondPage = pageOf(c.second);
        // The lengths that the helper promises are checked first, since the expectations about
        // holes mean nothing if a page encodes to another length.
        ASSERT_EQ(std::min(file->encodeRLE(firstPage.data(), c.size), c.size), c.first);
        ASSERT_EQ(std::min(file->encodeRLE(secondPage.data(), c.size), c.size), c.second);

        // The anchor keeps a record live, so that releasing the first one
        // frees its space instead of starting the file over.
        SwapFileObject* anchor = file->Write(pageOf(c.size == kSmall ? 256 : 1024).data());
        SwapFileObject* first = file->Write(firstPage.data());
        ASSERT_NE(first, nullptr);
        // Offset and file end are read while the first record is live. It is the last record in
        // the file, so end is also where a second one goes if the hole is not taken.
        const std::uint64_t hole = first->m_offset;
        const std::uint64_t end = file->FileEnd();
        file->ReleaseSwapFileObj(first);

        SwapFileObject* second = file->Write(secondPage.data());
        ASSERT_NE(second, nullptr);
        if (c.reused) {
            EXPECT_EQ(second->m_offset, hole);
            EXPECT_EQ(file->FileEnd(), end);
        } else {
            // A record that finds no hole is appended, and the file grows by its exact length, not
            // by whole granules: 289 bytes move the end by 289.
            EXPECT_EQ(second->m_offset, end);
            EXPECT_EQ(file->FileEnd(), end + c.second);
        }
        Bytes page(c.size);
        EXPECT_EQ(file->Read(second, page.data()), c.size);
        EXPECT_EQ(page, secondPage);
        Bytes anchorPage(c.size);
        EXPECT_EQ(file->Read(anchor, anchorPage.data()), c.size);
        EXPECT_EQ(anchorPage, pageOf(c.size == kSmall ? 256 : 1024));
        file->ReleaseSwapFileObj(second);
        file->ReleaseSwapFileObj(anchor);
    }
}

// A record of 319 bytes leaves a hole of 19 granules. The 258 bytes that take it next need only
// 17, but the record must keep class 19. If it took the class of its own length, the two spare
// granules would be lost on release and the 300 bytes, which need 19, would no longer fit.
TEST_F(SwapFileTest, SizeClassIsKeptForTheRecordsLife)
{
    SwapFile file;
    ASSERT_TRUE(file.SetSize(kSmall));
    SwapFileObject* anchor = file.Write(smallPageOfStream(256).data());
    SwapFileObject* first = file.Write(smallPageOfStream(319).data());   // class 19
    const std::uint64_t hole = first->m_offset;
    file.ReleaseSwapFileObj(first);

    // A shorter record takes the hole; released again, the hole still holds
    // 19 granules and takes a record of that size.
    SwapFileObject* shorter = file.Write(smallPageOfStream(258).data());
    ASSERT_EQ(shorter->m_offset, hole);
    EXPECT_EQ(shorter->m_sizeClass, 19);
    file.ReleaseSwapFileObj(shorter);
    SwapFileObject* longer = file.Write(smallPageOfStream(300).data());
    EXPECT_EQ(longer->m_offset, hole);

    file.ReleaseSwapFileObj(longer);
    file.ReleaseSwapFileObj(anchor);
}

// Writes and releases in a random order, with records of every length reusing
// each other's holes: every live record still reads back as written.
TEST_F(SwapFileTest, ReusedSpaceNeverOverlapsALiveRecord)
{
    for (int size : {kSmall, kBig}) {
        SCOPED_TRACE(testing::Message() << "page " << size);
        std::unique_ptr<SwapFile> holder;
        SwapFile* file = makeFile(holder, size);
        // The seed is the page size, so a failing sequence can be run again.
        std::mt19937 random(static_cast<unsigned>(size));
        // A limit of 1 gives runs of single bytes from four values, which hardly compress, and
        // 1000 gives long runs. The mixture produces records and holes of many lengths.
        const int maxRuns[] = {1, 2, 4, 16, 64, 1000};
        std::vector<std::pair<SwapFileObject*, Bytes>> live;
        int reused = 0;
        for (int op = 0; op < 250; ++op) {
            // Three operations in five are writes, so the live set tends to grow. An empty set
            // forces a write, which also keeps the modulo below from dividing by zero.
            if (live.empty() || random() % 5 < 3) {
                Bytes page;
                const int maxRun = maxRuns[random() % 6];
                while (static_cast<int>(page.size()) < size)
                    page.insert(page.end(), 1 + random() % maxRun, static_cast<unsigned char>(random() % 4));
                page.resize(size);
                // The end before the write tells the two placements apart: an offset below it
                // means the record went into freed space, an offset equal to it means it was
                // appended.
                const std::uint64_t end = file->FileEnd();
                SwapFileObject* record = file->Write(page.data());
                ASSERT_NE(record, nullptr);
                reused += record->m_offset < end;
                live.emplace_back(record, page);
            } else {
                const size_t i = random() % live.size();
                file->ReleaseSwapFileObj(live[i].first);
                live.erase(live.begin() + static_cast<long>(i));
            }
        }
        // Guards the test itself: without enough reuse, the comparison of the live records below
        // would prove nothing about overlapping.
        EXPECT_GT(reused, 20);
        for (const auto& [record, page] : live) {
            Bytes back(size);
            ASSERT_EQ(file->Read(record, back.data()), size);
            ASSERT_EQ(back, page);
        }
        for (const auto& entry : live)
            file->ReleaseSwapFileObj(entry.first);
        EXPECT_EQ(file->FileEnd(), 0u);
    }
}

TEST_F(SwapFileTest, FileStartsOverOnceNoRecordIsLive)
{
    SwapFile file;
    ASSERT_TRUE(file.SetSize(kSmall));
    SwapFileObject* a = file.Write(smallPageOfStream(296).data());
    EXPECT_EQ(a->m_offset, 0u);
    EXPECT_EQ(file.FileEnd(), 296u);
    SwapFileObject* b = file.Write(noisePage(kSmall).data());
    EXPECT_EQ(b->m_offset, 296u);
    EXPECT_EQ(file.FileEnd(), 296u + kSmall);

    file.ReleaseSwapFileObj(a);
    // Releasing a record while another is live leaves the end where it was; the space becomes a
    // hole. The end goes back to 0 with the last release, and the next record is then written at
    // offset 0.
    EXPECT_EQ(file.FileEnd(), 296u + kSmall);
    file.ReleaseSwapFileObj(b);
    EXPECT_EQ(file.LiveObjects(), 0);
    EXPECT_EQ(file.FileEnd(), 0u);

    const Bytes page = smallPageOfStream(300);
    SwapFileObject* c = file.Write(page.data());
    EXPECT_EQ(c->m_offset, 0u);
    Bytes back(kSmall);
    EXPECT_EQ(file.Read(c, back.data()), kSmall);
    EXPECT_EQ(back, page);
    file.ReleaseSwapFileObj(c);
    // Releasing null must change nothing, in particular not take the count of live records below
    // zero.
    file.ReleaseSwapFileObj(nullptr);
    EXPECT_EQ(file.LiveObjects(), 0);
}

TEST_F(SwapFileTest, FileIsPrivateAndNamelessFromTheStart)
{
    SwapFile file;
    const int fd = file.Init();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(file.Init(), fd);
    struct stat status;
    ASSERT_EQ(fstat(fd, &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // A link count of zero on an open descriptor means that the name is already gone. The data
    // stays reachable through the descriptor and the system frees it when the last one is closed.
    EXPECT_EQ(status.st_nlink, 0u);
    EXPECT_EQ(file.Name().rfind(g_stem, 0), 0u) << file.Name();
    // The stem is a prefix and not the whole name: the file's own name must be longer.
    EXPECT_GT(file.Name().size(), g_stem.size());
    // symlink_status looks at the name itself, so a dangling link left there would count as
    // existing, where a check that follows links would miss it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file.Name())));
    file.Kill();
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(SwapFileTest, PlantedLinkAtTheHostsNameIsLeftAlone)
{
    const std::string victim = m_folder + "/victim";
    // The stream is a temporary and closes at the end of the statement, so the four bytes are in
    // the file before the link to it is made. The size is compared with them later.
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, g_stem);

    SwapFile file;
    ASSERT_TRUE(file.SetSize(kSmall));
    SwapFileObject* record = file.Write(noisePage(kSmall).data());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(fs::is_symlink(g_stem));
    EXPECT_EQ(fs::file_size(victim), 4u);
    file.ReleaseSwapFileObj(record);
}

TEST_F(SwapFileTest, NamesOfAnyLength)
{
    std::string folder = m_folder;
    // The path has to grow through several folders because file systems commonly limit one name to
    // 255 bytes. Four names of 100 add 404 characters with their slashes.
    for (int i = 0; i < 4; ++i)
        folder += "/" + std::string(100, static_cast<char>('a' + i));
    fs::create_directories(folder);
    g_stem = folder + "/ZUZ";
    ASSERT_GT(g_stem.size(), 400u);

    SwapFile file;
    ASSERT_GE(file.Init(), 0);
    EXPECT_EQ(file.Name().rfind(g_stem, 0), 0u);
}

TEST_F(SwapFileTest, DescriptorZeroCountsAsOpen)
{
    // The copy is needed to give the process its standard input back. If descriptor 0 is not open,
    // dup fails and the test stops here, before anything is closed.
    const int savedInput = dup(0);
    ASSERT_GE(savedInput, 0);
    // POSIX hands out the lowest free descriptor, so the next file opened gets 0. A test for an
    // open file written as fd > 0 would take it for closed.
    close(0);
    {
        SwapFile file;
        ASSERT_TRUE(file.SetSize(kSmall));
        EXPECT_EQ(file.Init(), 0);
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(file.Init(), 0);
        const Bytes page = noisePage(kSmall);
        SwapFileObject* record = file.Write(page.data());
        Bytes back(kSmall);
        EXPECT_EQ(file.Read(record, back.data()), kSmall);
        EXPECT_EQ(back, page);
        file.ReleaseSwapFileObj(record);
    }
    // The inner scope has ended the swap file by now. Done earlier, dup2 would close descriptor 0
    // while the file was still using it.
    dup2(savedInput, 0);
    close(savedInput);
}

TEST_F(SwapFileTest, FailedCreationIsReportedAndRetried)
{
    const std::string missing = m_folder + "/missing";
    // The parent folder does not exist, so creating the file fails with ENOENT, whose text is part
    // of the expected message.
    g_stem = missing + "/ZUZ";
    SwapFile file;
    ASSERT_TRUE(file.SetSize(kSmall));

    SwapMessages messages;
    EXPECT_EQ(file.Init(), -1);
    EXPECT_EQ(file.Write(noisePage(kSmall).data()), nullptr);
    const std::string output = messages.text();
    EXPECT_NE(output.find("SwapFile::Open: (" + g_stem + ") Error: No such file or directory\n"),
              std::string::npos) << output;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.LiveObjects(), 0);

    // The same object has to succeed once the folder exists, so a failure must not be remembered
    // as final.
    fs::create_directory(missing);
    EXPECT_GE(file.Init(), 0);
}

TEST_F(SwapFileTest, WithoutHostNameTheTemporaryFolderIsUsed)
{
    // An empty table replaces the fixture's for the length of this test, so no host function
    // offers a name.
    PntScopedCallBacks noHost{PntCallBackTable()};
    const char* previous = std::getenv("TMPDIR");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("TMPDIR", m_folder.c_str(), 1);
    SwapFile file;
    EXPECT_GE(file.Init(), 0);
    EXPECT_EQ(file.Name().rfind(m_folder + "/ZUZ", 0), 0u) << file.Name();
    if (previous)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(SwapFileTest, PagingOutWhileGoingDownIsTraced)
{
    SwapFile file;
    ASSERT_TRUE(file.SetSize(kSmall));
    ilSmartImageFlags::GoingDown = 1;
    SwapMessages messages;
    SwapFileObject* record = file.Write(Bytes(kSmall, 0).data());
    const std::string output = messages.text();
    // The flag is global to the process, so it is cleared as soon as the text is taken and before
    // other calls can see it.
    ilSmartImageFlags::GoingDown = 0;
    EXPECT_NE(record, nullptr);
    EXPECT_EQ(output, "ZUZ: Paging Out 1\n");
    file.ReleaseSwapFileObj(record);
}

// ---------------------------------------------------------------------------
// Failing transfers, through a file layer that breaks on request.

class FaultyIO : public SwapFileIO
{
public:
    // The three ways a call can go wrong: an error with errno set, half of the bytes transferred,
    // or a full transfer with altered bytes. The last one reports success, so it can be noticed
    // only from the contents.
    enum Fault { kFail, kShort, kCorrupt };
    struct Plan {
        Fault fault = kFail;
        int times = 0;          // calls that go wrong; -1: every call
        int error = EIO;
        int calls = 0;
        // The call is counted before this is asked. With times 1 the first call has calls at 1 and
        // goes wrong, and the second has 2 and passes. The default of 0 lets each call through.
        bool active() { return times < 0 || calls <= times; }
    };

    ssize_t readAt(int fd, void* buffer, std::size_t bytes, std::uint64_t offset) override
    {
        ++m_read.calls;
        if (!m_read.active())
            return SwapFileIO::readAt(fd, buffer, bytes, offset);
        switch (m_read.fault) {
        case kFail:
            errno = m_read.error;
            return -1;
        case kShort:
            // Half of the bytes do arrive and the smaller count is returned, so the buffer holds a
            // mixture of new and old contents.
            return SwapFileIO::readAt(fd, buffer, bytes / 2, offset);
        case kCorrupt: {
            const ssize_t n = SwapFileIO::readAt(fd, buffer, bytes, offset);
            // Exclusive or with a nonzero value changes the byte whatever it was. Where the two
            // positions are the same, in a transfer of one byte, the two masks together still
            // leave a change.
            static_cast<unsigned char*>(buffer)[bytes / 2] ^= 0x5A;
            static_cast<unsigned char*>(buffer)[0] ^= 0x01;
            return n;
        }
        }
        return -1;
    }

    ssize_t writeAt(int fd, const void* buffer, std::size_t bytes, std::uint64_t offset) override
    {
        ++m_write.calls;
        if (!m_write.active())
            return SwapFileIO::writeAt(fd, buffer, bytes, offset);
        // Only the short fault is treated apart; a write plan with another fault returns -1 with
        // its errno value.
        if (m_write.fault == kShort)
            return SwapFileIO::writeAt(fd, buffer, bytes / 2, offset);
        errno = m_write.error;
        return -1;
    }

    Plan m_read;
    Plan m_write;
};

int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(SwapFileTest, FailedWritesGiveUpAndKeepTheFileConsistent)
{
    struct Case { const char* name; FaultyIO::Fault fault; int times; int error; bool written; int calls; };
    const Case cases[] = {
        {"disk full on every try", FaultyIO::kFail, -1, ENOSPC, false, SwapFile::kWriteAttempts},
        {"short write on every try", FaultyIO::kShort, -1, 0, false, SwapFile::kWriteAttempts},
        {"one failure, then written", FaultyIO::kFail, 1, ENOSPC, true, 2},
        {"fails until the last try", FaultyIO::kFail, SwapFile::kWriteAttempts - 1, EIO, true,
         SwapFile::kWriteAttempts},
    };
    for (const Case& c : cases) {
        for (int size : {kSmall, kBig}) {
            SCOPED_TRACE(testing::Message() << c.name << ", page " << size);
            std::unique_ptr<SwapFile> holder;
            SwapFile* file = makeFile(holder, size);
            FaultyIO io;
            file->SetIO(io);
            const Bytes page = noisePage(size);
            SwapFileObject* kept = file->Write(Bytes(size, 0).data());
            const std::uint64_t end = file->FileEnd();

            // The plan is set after the first record is written, so that record is not affected,
            // and the last field starts the count of calls again at zero.
            io.m_write = {c.fault, c.times, c.error, 0};
            SwapMessages messages;
            SwapFileObject* record = file->Write(page.data());
            const std::string output = messages.text();
            EXPECT_EQ(io.m_write.calls, c.calls);
            // A failed attempt gives one message, so a write that succeeds in the end has one
            // message fewer than calls.
            EXPECT_EQ(countOf(output, "An error has been encountered while writing to\n"), c.calls - (c.written ? 1 : 0));
            if (c.error == ENOSPC) {
                EXPECT_NE(output.find("No space left on device"), std::string::npos);
            }
            if (!c.written) {
                EXPECT_EQ(record, nullptr);
                EXPECT_EQ(file->LiveObjects(), 1);
                // A write that is given up must not move the end of the file, or the space would
                // stay lost for as long as another record is live.
                EXPECT_EQ(file->FileEnd(), end);
            } else {
                ASSERT_NE(record, nullptr);
                EXPECT_EQ(file->LiveObjects(), 2);
                // Noise is stored raw, so the successful record takes exactly one page.
                EXPECT_EQ(file->FileEnd(), end + size);
                Bytes back(size);
                EXPECT_EQ(file->Read(record, back.data()), size);
                EXPECT_EQ(back, page);
                file->ReleaseSwapFileObj(record);
            }
            file->ReleaseSwapFileObj(kept);
        }
    }
}

TEST_F(SwapFileTest, HoleOfAFailedWriteStaysFree)
{
    SwapFile file;
    ASSERT_TRUE(file.SetSize(kSmall));
    FaultyIO io;
    file.SetIO(io);
    SwapFileObject* anchor = file.Write(smallPageOfStream(256).data());
    // 288 bytes are exactly 18 granules of 16, so the hole can take a record of the same length
    // again. A length such as 296 would not fit its own hole and the test would show nothing.
    SwapFileObject* first = file.Write(smallPageOfStream(288).data());
    const std::uint64_t hole = first->m_offset;
    file.ReleaseSwapFileObj(first);

    io.m_write = {FaultyIO::kFail, -1, ENOSPC, 0};
    SwapMessages quiet; // the failures are reported; this test is about the space
    EXPECT_EQ(file.Write(smallPageOfStream(288).data()), nullptr);

    // A fresh plan has times at 0 and therefore passes calls on. If the failed write had used up
    // the hole, this record would land at the end of the file.
    io.m_write = FaultyIO::Plan();
    SwapFileObject* again = file.Write(smallPageOfStream(288).data());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_offset, hole);
    file.ReleaseSwapFileObj(again);
    file.ReleaseSwapFileObj(anchor);
}

TEST_F(SwapFileTest, FailedReadsNeverLeaveStalePixels)
{
    // Runs of 1000 bytes across the pixels become runs of 250 in each plane, so this page is
    // stored compressed.
    Bytes bigRuns(kBig);
    for (int i = 0; i < kBig; ++i)
        bigRuns[i] = static_cast<unsigned char>(i / 1000);
    struct Record { const char* name; int size; Bytes page; bool compressed; };
    const Record records[] = {
        {"small compressed", kSmall, smallPageOfStream(300), true},
        {"small raw", kSmall, noisePage(kSmall), false},
        {"big planar compressed", kBig, bigRuns, true},
        {"big raw", kBig, noisePage(kBig), false},
    };
    struct Case { const char* name; FaultyIO::Fault fault; int times; bool read; int calls; };
    const Case cases[] = {
        {"short read every time", FaultyIO::kShort, -1, false, SwapFile::kReadAttempts},
        {"read error every time", FaultyIO::kFail, -1, false, SwapFile::kReadAttempts},
        {"damaged bytes every time", FaultyIO::kCorrupt, -1, false, SwapFile::kReadAttempts},
        {"two failures, then read", FaultyIO::kFail, 2, true, 3},
        {"fails until the last try", FaultyIO::kShort, SwapFile::kReadAttempts - 1, true,
         SwapFile::kReadAttempts},
    };
    for (const Record& r : records) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << r.name << ": " << c.name);
            std::unique_ptr<SwapFile> holder;
            SwapFile* file = makeFile(holder, r.size);
            FaultyIO io;
            file->SetIO(io);
            SwapFileObject* record = file->Write(r.page.data());
            ASSERT_NE(record, nullptr);
            // Makes sure that the record has the form its table entry names, so both the
            // compressed and the raw way of reading are tested.
            ASSERT_EQ(record->m_written < static_cast<std::uint32_t>(r.size), r.compressed);

            // Set after the write, with the count at zero, so the calls counted below are those of
            // this one Read.
            io.m_read = {c.fault, c.times, EIO, 0};
            Bytes page(r.size, 0xAB);
            SwapMessages messages;
            const int result = file->Read(record, page.data());
            const std::string output = messages.text();
            EXPECT_EQ(io.m_read.calls, c.calls);
            EXPECT_EQ(countOf(output, "An error has been encountered while reading from\n"), c.read ? c.calls - 1 : c.calls);
            if (c.read) {
                EXPECT_EQ(result, r.size);
                EXPECT_EQ(page, r.page);
            } else {
                // A failed read is recognised by a result other than the page size, and the page
                // is cleared to zeros: neither the 0xAB filler nor half-read bytes may remain.
                EXPECT_NE(result, r.size);
                EXPECT_EQ(page, Bytes(r.size, 0));
            }
            file->ReleaseSwapFileObj(record);
        }
    }
}

TEST_F(SwapFileTest, ReadsWithoutARecordFail)
{
    SwapFile big;
    ASSERT_TRUE(big.SetSize(kBig));
    SwapFile small;
    ASSERT_TRUE(small.SetSize(kSmall));
    SwapFileObject* smallRecord = small.Write(noisePage(kSmall).data());

    struct Case { const char* name; const SwapFileObject* record; };
    const Case cases[] = {
        {"null record", nullptr},
        {"record of the other file", smallRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes page(kBig, 0xAB);
        // Both cases have to fail without a usable record and still clear the whole page, just as
        // after failed transfers.
        EXPECT_NE(big.Read(c.record, page.data()), kBig);
        EXPECT_EQ(page, Bytes(kBig, 0));
    }
    small.ReleaseSwapFileObj(smallRecord);
}

// ---------------------------------------------------------------------------
// Records damaged in the file.

// Overwrites bytes of a record in the file itself, behind the swap file's back.
void damageOnDisk(SwapFile& file, const SwapFileObject& record, std::uint64_t at, const Bytes& bytes)
{
    // The damage has to stay inside this record, or it would reach a neighbour. A failed ASSERT
    // here leaves only this helper, and the test that called it runs on.
    ASSERT_LE(at + bytes.size(), record.m_written);
    ASSERT_EQ(pwrite(file.Init(), bytes.data(), bytes.size(), static_cast<off_t>(record.m_offset + at)),
              static_cast<ssize_t>(bytes.size()));
}

// Returns the bytes as stored, compressed or raw, so a test can alter a copy and later put the
// original back.
Bytes bytesOnDisk(SwapFile& file, const SwapFileObject& record)
{
    Bytes bytes(record.m_written);
    EXPECT_EQ(pread(file.Init(), bytes.data(), bytes.size(), static_cast<off_t>(record.m_offset)),
              static_cast<ssize_t>(bytes.size()));
    return bytes;
}

// Pages of every form, each with a stream in which damage can still decode to
// a whole page.
struct StoredPage { const char* name; int size; Bytes page; };

std::vector<StoredPage> storedPages()
{
    // The raw forms take damage without a decoder noticing, since any bytes make a page. In the
    // compressed ones a changed value byte of a repeat packet still decodes to the full length,
    // with wrong pixels.
    Bytes bigRuns(kBig);
    for (int i = 0; i < kBig; ++i)
        bigRuns[i] = static_cast<unsigned char>(i / 1000);
    Bytes smallRuns = smallPageOfStream(300);
    return {
        {"small raw", kSmall, noisePage(kSmall)},
        {"small compressed", kSmall, smallRuns},
        {"big raw", kBig, noisePage(kBig)},
        {"big planar compressed", kBig, bigRuns},
    };
}

TEST_F(SwapFileTest, DamageInTheFileIsAFailedRead)
{
    // Bytes changed from where * (record length - length) on.
    struct Damage { const char* name; double where; int length; };
    const Damage damages[] = {
        {"first byte", 0.0, 1},
        {"a byte in the middle", 0.5, 1},
        {"last byte", 1.0, 1},
        {"a run of bytes", 0.02, 40},
    };
    for (const StoredPage& stored : storedPages()) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(testing::Message() << stored.name << ", " << d.name);
            std::unique_ptr<SwapFile> holder;
            SwapFile* file = makeFile(holder, stored.size);
            SwapFileObject* record = file->Write(stored.page.data());
            ASSERT_NE(record, nullptr);
            const int written = static_cast<int>(record->m_written);
            // Subtracting the length keeps the damage within the record even for where = 1. For
            // the record of 300 bytes and a run of 40, 0.02 * 260 gives 5, so bytes 5 to 44
            // change: literals and the control byte of the first repeat packet.
            const int at = static_cast<int>(d.where * (written - d.length));
            Bytes bytes = bytesOnDisk(*file, *record);
            Bytes changed(bytes.begin() + at, bytes.begin() + at + d.length);
            // Flipping one bit makes each byte differ from what was stored, which a fixed
            // replacement value could not promise.
            for (unsigned char& b : changed)
                b ^= 0x10;
            damageOnDisk(*file, *record, static_cast<std::uint64_t>(at), changed);

            Bytes page(stored.size, 0xAB);
            SwapMessages messages;
            EXPECT_NE(file->Read(record, page.data()), stored.size);
            EXPECT_EQ(page, Bytes(stored.size, 0));
            EXPECT_EQ(countOf(messages.text(), "An error has been encountered while reading from\n"),
                      SwapFile::kReadAttempts);

            // Mended, the same record reads back whole.
            damageOnDisk(*file, *record, 0, bytes);
            EXPECT_EQ(file->Read(record, page.data()), stored.size);
            EXPECT_EQ(page, stored.page);
            file->ReleaseSwapFileObj(record);
        }
    }
}

// Another record's bytes where a record should be: a stream of the same length
// that decodes to a whole page of other pixels.
TEST_F(SwapFileTest, AnotherRecordsBytesAreAFailedRead)
{
    SwapFile file;
    ASSERT_TRUE(file.SetSize(kSmall));
    Bytes second = smallPageOfStream(300);
    // Byte 10 goes from 11 to 75, which equals neither neighbour, so the prefix stays one literal
    // packet and the stream is still 300 bytes long. Neither length nor format can then tell the
    // two records apart.
    second[10] ^= 0x40;
    SwapFileObject* a = file.Write(smallPageOfStream(300).data());
    SwapFileObject* b = file.Write(second.data());
    ASSERT_EQ(a->m_written, b->m_written);
    damageOnDisk(file, *b, 0, bytesOnDisk(file, *a));

    Bytes page(kSmall, 0xAB);
    SwapMessages quiet;
    EXPECT_NE(file.Read(b, page.data()), kSmall);
    EXPECT_EQ(page, Bytes(kSmall, 0));
    file.ReleaseSwapFileObj(a);
    file.ReleaseSwapFileObj(b);
}

// Random damage of one to eight bytes, anywhere in records of every form:
// never a page of other pixels reported as read.
TEST_F(SwapFileTest, RandomDamageNeverReadsBackAsAPage)
{
    std::mt19937 random(45);
    int damaged = 0;
    for (const StoredPage& stored : storedPages()) {
        SCOPED_TRACE(stored.name);
        std::unique_ptr<SwapFile> holder;
        SwapFile* file = makeFile(holder, stored.size);
        SwapFileObject* record = file->Write(stored.page.data());
        ASSERT_NE(record, nullptr);
        const Bytes bytes = bytesOnDisk(*file, *record);
        SwapMessages quiet;
        for (int trial = 0; trial < 150; ++trial) {
            // Each trial starts from the original bytes and writes the whole record back, so
            // damage does not add up from one trial to the next.
            Bytes changed = bytes;
            const int count = 1 + static_cast<int>(random() % 8);
            for (int k = 0; k < count; ++k)
                changed[random() % changed.size()] = static_cast<unsigned char>(random());
            // A random byte may equal the one it replaces, and then nothing is damaged and the
            // read would rightly succeed. Such trials are left out of the count.
            if (changed == bytes)
                continue;
            ++damaged;
            damageOnDisk(*file, *record, 0, changed);
            Bytes page(stored.size, 0xAB);
            const int result = file->Read(record, page.data());
            ASSERT_NE(result, stored.size) << "trial " << trial;
            ASSERT_EQ(page, Bytes(stored.size, 0)) << "trial " << trial;
        }
        file->ReleaseSwapFileObj(record);
    }
    // There are four pages with 150 trials each, 600 in all. More than 500 must have changed
    // something, so the skipped trials cannot empty the test.
    EXPECT_GT(damaged, 500);
}

// A record keeps the form it was written in when the file's compression is
// switched while it is live.
TEST_F(SwapFileTest, CompressionSwitchKeepsLiveRecordsReadable)
{
    for (int size : {kSmall, kBig}) {
        SCOPED_TRACE(testing::Message() << "page " << size);
        std::unique_ptr<SwapFile> holder;
        SwapFile* file = makeFile(holder, size);
        const Bytes zeros(size, 0);
        // Runs of 300 equal bytes would compress well, so a raw record of this page shows that the
        // switch took effect.
        Bytes runs(size);
        for (int i = 0; i < size; ++i)
            runs[i] = static_cast<unsigned char>(i / 300);

        SwapFileObject* compressed = file->Write(zeros.data());
        ASSERT_LT(compressed->m_written, static_cast<std::uint32_t>(size));
        file->SetCompressed(false);
        SwapFileObject* raw = file->Write(runs.data());
        ASSERT_EQ(raw->m_written, static_cast<std::uint32_t>(size));

        Bytes page(size, 0xAB);
        // The compressed record is read with compression off, and further down the raw one with
        // compression on. How to read must therefore come from the record and not from the file's
        // present setting.
        EXPECT_EQ(file->Read(compressed, page.data()), size);
        EXPECT_EQ(page, zeros);
        file->SetCompressed(true);
        EXPECT_EQ(file->Read(raw, page.data()), size);
        EXPECT_EQ(page, runs);
        EXPECT_EQ(file->Read(compressed, page.data()), size);
        EXPECT_EQ(page, zeros);
        file->ReleaseSwapFileObj(compressed);
        file->ReleaseSwapFileObj(raw);
    }
}

// ---------------------------------------------------------------------------
// The host's swap-file name.

class ScopedEnv
{
public:
    // Sets the variable, or removes it when value is null, until the object is destroyed. The name
    // is kept as a pointer and must outlive the object; the old value is copied, since setenv may
    // overwrite what getenv returned.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        // Kept apart from the value because a variable that was set to nothing has to come back
        // empty and not be removed.
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

TEST_F(SwapFileTest, HostNamesSwapFilesInTheCachesFolder)
{
    const std::string cache = m_folder + "/cache";
    const std::string home = m_folder + "/home";
    const std::string temp = m_folder + "/tmp";
    // This folder is deliberately not created: it stands for a configured cache folder that is
    // missing.
    const std::string none = m_folder + "/none";
    fs::create_directories(cache);
    fs::create_directories(home + "/.cache");
    fs::create_directories(temp);
    ScopedEnv tmpdir("TMPDIR", temp.c_str());
    ScopedEnv homeVar("HOME", home.c_str());

    // The XDG rules call for an absolute path, so a relative one counts as unset and leads to
    // .cache in the home folder. An absolute path to a missing folder leads to the temporary
    // folder instead, not to the home folder.
    struct Case { const char* name; const char* xdg; std::string expected; };
    const Case cases[] = {
        {"XDG_CACHE_HOME", cache.c_str(), cache + "/ZUZ"},
        {"no XDG_CACHE_HOME: ~/.cache", nullptr, home + "/.cache/ZUZ"},
        {"relative XDG_CACHE_HOME is ignored", "relative/cache", home + "/.cache/ZUZ"},
        {"missing caches folder: the temporary folder", none.c_str(), temp + "/ZUZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one case, so the variable is restored before the next case sets its own value.
        ScopedEnv xdg("XDG_CACHE_HOME", c.xdg);
        EXPECT_EQ(ZUZ_GetSwapFileName(), c.expected);
    }

    // Installed, it names the engine's swap files.
    ScopedEnv xdg("XDG_CACHE_HOME", cache.c_str());
    // The table replaces the fixture's for the rest of the test, so the file's name has to begin
    // with the cache folder and no longer with the shared stem.
    PntCallBackTable table;
    PntInstallHostFunctions(table);
    PntScopedCallBacks installed(table);
    SwapFile file;
    ASSERT_GE(file.Init(), 0);
    EXPECT_EQ(file.Name().rfind(cache + "/ZUZ", 0), 0u) << file.Name();
}

} // namespace
