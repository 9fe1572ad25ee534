/*
 * Checks the chunk reader against small IFF files built in memory and written to a temporary
 * folder. The builders nest inside one another to give the bytes; a recursive walk or a short
 * script of steps then drives the reader to a chosen place, and results, error codes and some of
 * the reader's own fields are compared with expected values. The last error belongs to no single
 * file, so it is cleared before a call whose error is checked. Many expected numbers follow from
 * the builders' layout, so a change to padding or sizes there changes them too.
 */
#include "FLChunkFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RunProgram.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The terminating zero is left out, so a four-letter identifier gives exactly the 4 bytes a header
// needs.
Bytes text(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

// Most significant byte first: 1000 is 0x3E8 and becomes 00 00 03 E8.
Bytes be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// A plain chunk: identifier, size, data, padding to align.
Bytes chunk(const char* id, const Bytes& data, int align)
{
    // The size field counts the data alone, without the padding. One byte at align 4 gets (4 - 1)
    // % 4 = 3 zeros; four bytes get (4 - 0) % 4 = 0, which is what the outer remainder is for.
    Bytes out = text(id) + be32(uint32_t(data.size())) + data;
    out.resize(out.size() + (align - data.size() % align) % align, 0);
    return out;
}

// A group of declared length (or of the given size, e.g. 0).
Bytes group(const char* id, const char* type, const Bytes& body, long size = -1)
{
    // The declared length includes the 4 bytes of the type but not the 8 of the header. A given
    // size replaces only the number written, never the body, so a case can declare 0 and still
    // carry chunks. No padding is added after a group; a case that needs it appends the zeros
    // itself.
    const Bytes inner = text(type) + body;
    return text(id) + be32(uint32_t(size >= 0 ? size : long(inner.size()))) + inner;
}

// Walks every item as the readers do; the plain chunks met, "id" each, then
// "=" and the code the walk ended with (0 at the end of the file).
std::string walk(FLfile* file, std::string& trace)
{
    // One call handles one level of nesting. An empty result means the level ended normally, and
    // any other text is an error code that each outer level hands up unchanged. The trace is
    // shared by all levels, so chunks appear in file order whatever their depth.
    for (;;) {
        uint32_t id = 0, type = 0;
        int32_t size = 0;
        const int result = FLbgnget(file, &id, &size, &type);
        if (result == FL_END)
            return "";
        if (result == 0) {
            trace += std::string{char(id >> 24), char(id >> 16), char(id >> 8), char(id)} + " ";
            // The data is never read here, so FLendget has to pass over it and its padding to
            // reach the next header.
            if (FLendget(file) != 0)
                return std::to_string(FLerror());
            continue;
        }
        if (result != FL_GROUP)
            return std::to_string(result);
        // FLbgnget has only begun the group; FLbgnrgroup enters it, and the inner walk then sees
        // its items until FL_END. FLendrgroup must follow before the outer level can go on.
        if (FLbgnrgroup(file, &id, &type) != 0)
            return std::to_string(FLerror());
        const std::string inner = walk(file, trace);
        if (!inner.empty())
            return inner;
        if (FLendrgroup(file) != 0)
            return std::to_string(FLerror());
    }
}

Bytes nested(int depth)
{
    // The chunk takes 12 bytes and each group around it adds 12 more: 8 of header and 4 of type.
    // Depth 0 would give a bare chunk, which is refused at the top level.
    Bytes body = chunk("DATA", {1, 2, 3, 4}, 4);
    for (int i = 0; i < depth; ++i)
        body = group("FOR4", "NEST", body);
    return body;
}

TEST(ChunkGrammar, Table)
{
    const Bytes one = {7};
    // In "FOR4 inside FOR8" the inner group holds 4 type bytes and two chunks of 8 + 1 + 7 = 16
    // bytes, 36 in all, so the four zeros after it complete a multiple of 8. In "1 to 7 bytes
    // left" the 4 spare bytes are fewer than the 8 of a header. The size-0 group has no declared
    // end, so its GEND closes it, and the next group must still be found.
    const struct
    {
        const char* name;
        Bytes file;
        const char* expected; // the chunks met, then "=" and the end code
    } cases[] = {
        {"FORM pads to 2", group("FORM", "TEST", chunk("AAAA", one, 2) + chunk("BBBB", one, 2)), "AAAA BBBB =0"},
        {"FOR4 pads to 4", group("FOR4", "TEST", chunk("AAAA", one, 4) + chunk("BBBB", one, 4)), "AAAA BBBB =0"},
        {"FOR8 pads to 8", group("FOR8", "TEST", chunk("AAAA", one, 8) + chunk("BBBB", one, 8)), "AAAA BBBB =0"},
        {"FOR4 inside FOR8 pads to 8",
         group("FOR8", "TEST", group("FOR4", "INNR", chunk("AAAA", one, 8) + chunk("BBBB", one, 8)) + Bytes(4, 0) +
                                   chunk("CCCC", one, 8)),
         "AAAA BBBB CCCC =0"},
        {"size-0 group ends at GEND",
         group("FOR4", "TEST", chunk("AAAA", {1, 2, 3, 4}, 4) + chunk("GEND", {}, 4), 0) +
             group("FOR4", "NEXT", chunk("BBBB", {}, 4)),
         "AAAA BBBB =0"},
        {"GEND in the wrong place",
         group("FOR4", "TEST", chunk("GEND", {}, 4) + chunk("AAAA", {1, 2, 3, 4}, 4)), "=19"},
        {"top-level plain chunk", chunk("AAAA", {1, 2}, 2), "=12"},
        {"PROP inside FORM", group("FORM", "TEST", group("PROP", "ILBM", chunk("AAAA", {1, 2}, 2))), "=14"},
        {"PROP inside LIST", group("LIST", "TEST", group("PROP", "ILBM", chunk("AAAA", {1, 2}, 2))), "AAAA =0"},
        {"FOR2", group("FOR2", "TEST", chunk("AAAA", {1, 2}, 2)), "=34"},
        {"oversize item", group("FOR4", "TEST", text("AAAA") + be32(100) + Bytes(8, 0)), "=16"},
        {"oversize group", text("FOR4") + be32(1000) + text("TEST"), "=16"},
        {"negative size", text("FOR4") + be32(0x90000000u) + text("TEST"), "=12"},
        {"PATH", group("FOR4", "TEST", chunk("PATH", {}, 4)), "=10"},
        {"1 to 7 bytes left", group("FOR4", "TEST", chunk("AAAA", {}, 4) + Bytes(4, 0)), "AAAA =5"},
        {"nesting at the limit", nested(FL_MAX_DEPTH), "DATA =0"},
        {"nesting beyond the limit", nested(FL_MAX_DEPTH + 1), "=35"},
        {"deep nesting", nested(2000), "=35"},
    };
    TestFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("case");
        ASSERT_TRUE(writeFileBytes(path, c.file));
        // An error left by the case before would otherwise still stand when the walk asks for
        // FLerror.
        FLseterror(0);
        FLfile* file = FLopenRead(path.c_str());
        ASSERT_NE(file, nullptr);
        std::string trace;
        const std::string end = walk(file, trace);
        // The walk gives an empty text at a normal end, written as 0 in the table, so a case also
        // shows which chunks were met before an error.
        EXPECT_EQ(trace + "=" + (end.empty() ? "0" : end), c.expected);
        EXPECT_EQ(FLclose(file), 0);
    }
}

TEST(ChunkGrammar, ReadsAndOpens)
{
    TestFolder folder;
    const std::string path = folder.file("f.iff");
    ASSERT_TRUE(writeFileBytes(path, group("FOR4", "TEST", chunk("AAAA", {1, 2, 3, 4}, 4) + chunk("FRAM", {}, 4) +
                                                               chunk("BBBB", {5}, 4))));
    FLfile* file = FLopenRead(path.c_str());
    ASSERT_NE(file, nullptr);
    uint32_t id = 0, type = 0;
    int32_t size = 0;
    ASSERT_EQ(FLbgnrgroup(file, &id, &type), 0);
    EXPECT_EQ(type, FLid("TEST"));
    ASSERT_EQ(FLbgnget(file, &id, &size), 0);
    // The same item again before it is finished.
    ASSERT_EQ(FLbgnget(file, &id, &size), 0);
    EXPECT_EQ(id, FLid("AAAA"));
    unsigned char buffer[16] = {};
    FLseterror(0);
    // The item holds 4 bytes and 16 are asked for: the 4 are still delivered and counted, and the
    // error reports the shortage.
    EXPECT_EQ(FLget(file, buffer, 16), 4);
    EXPECT_EQ(FLerror(), FL_ERR_OVERREAD);
    EXPECT_EQ(buffer[3], 4);
    EXPECT_EQ(FLendget(file), 0);
    // "FRAM" measures itself up to the next such identifier or what is there.
    ASSERT_EQ(FLbgnget(file, &id, &size), 0);
    EXPECT_EQ(id, FLid("FRAM"));
    // The header says 0. No second "FRAM" follows, so the measure runs to the end of the group and
    // takes in the whole BBBB chunk: 8 bytes of header, 1 of data and 3 of padding. That is why
    // the next FLbgnget below meets FL_END and not BBBB.
    EXPECT_EQ(size, 12);
    // Measuring read nothing of it: a read stops at its size.
    FLseterror(0);
    EXPECT_EQ(FLget(file, buffer, 16), 12);
    EXPECT_EQ(FLerror(), FL_ERR_OVERREAD);
    EXPECT_EQ(FLendget(file), 0);
    EXPECT_EQ(FLbgnget(file, &id, &size), FL_END);
    EXPECT_EQ(FLendrgroup(file), 0);
    FLclose(file);

    // No file is made for "missing". It shares its error with the empty file, while things that
    // exist but are not regular files have one of their own.
    const struct
    {
        const char* name;
        int error;
    } refused[] = {{"missing", FL_ERR_OS}, {"empty", FL_ERR_OS}, {"folder", FL_ERR_KIND}, {"pipe", FL_ERR_KIND}};
    ASSERT_TRUE(writeFileBytes(folder.file("empty"), {}));
    ASSERT_EQ(::mkdir(folder.file("folder").c_str(), 0700), 0);
    // A FIFO with no writer: the open must neither block nor accept it.
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        FLseterror(0);
        EXPECT_EQ(FLopenRead(folder.file(r.name).c_str()), nullptr);
        EXPECT_EQ(FLerror(), r.error);
    }
    FLseterror(0);
    EXPECT_EQ(FLopenRead(nullptr), nullptr);
    EXPECT_EQ(FLerror(), FL_ERR_NOPATH);
}

} // namespace

namespace {

// A group of three chunks (one padded) and an inner group, for the reads.
Bytes readsFile()
{
    // The file is 72 bytes: 12 for the outer header and type, 12 for AAAA, 8 for the empty BBBB,
    // 16 for CCCC with 2 of padding, and 24 for the inner group. The data of AAAA therefore starts
    // at byte 20.
    return group("FOR4", "TEST", chunk("AAAA", text("abcd"), 4) + chunk("BBBB", {}, 4) +
                                     chunk("CCCC", text("efghij"), 4) +
                                     group("FOR4", "INNR", chunk("DDDD", text("kl"), 4)));
}

// Runs the steps of a case: e enters the next group, b begins the next item,
// g reads the next chunk whole, s reads 2 bytes of the item, z moves to 4
// bytes before the end of the file, Z to its end.
void runSteps(FLfile* file, const char* steps)
{
    // The results of the steps are dropped, so a wrong setup shows only in the call tested
    // afterwards. For "eggge" the steps enter the outer group, read AAAA, BBBB and CCCC, then
    // enter the inner group, which leaves DDDD as the next chunk.
    for (const char* step = steps; *step; ++step) {
        uint32_t id = 0, type = 0;
        int32_t size = 0;
        unsigned char two[2];
        switch (*step) {
        case 'e': FLbgnrgroup(file, &id, &type); break;
        case 'b': FLbgnget(file, &id, &size); break;
        case 'g': FLgetchunk(file, &id, &size); break;
        case 's': FLget(file, two, 2); break;
        // The last argument 0 counts the offset from the start of the file, here 72 - 4 = 68; with
        // 1 it counts from the current position.
        case 'z': FLseek(file, file->m_fileSize - 4, 0); break;
        case 'Z': FLseek(file, file->m_fileSize, 0); break;
        }
    }
}

TEST(ChunkReads, ScratchReads)
{
    enum Op { GetChunk, SGet, BgnRead };
    // FLsget keeps to the item begun, while FLbgnread is bounded by the file alone: 8 bytes from
    // the start of AAAA's data run on into the next header and give "abcdBBBB". Where the length
    // cannot be met in full, both give null and not a shorter piece.
    const struct
    {
        const char* name;
        const char* steps; // before the read
        Op op;
        // Not used by GetChunk, which takes the length from the chunk itself.
        int64_t length;
        const char* data;  // what the read gives; null for no buffer
        int error;         // the last error afterwards
    } cases[] = {
        {"a chunk whole", "e", GetChunk, 0, "abcd", 0},
        {"an empty chunk whole", "eg", GetChunk, 0, "", 0},
        {"a padded chunk whole", "egg", GetChunk, 0, "efghij", 0},
        {"a group is left begun", "eggg", GetChunk, 0, nullptr, FL_GROUP},
        {"a chunk of the inner group", "eggge", GetChunk, 0, "kl", 0},
        {"the end of a group", "egggeg", GetChunk, 0, nullptr, FL_END},
        {"the top level", "", GetChunk, 0, nullptr, FL_ERR_GETCHUNK_TOP},
        {"part of an item", "eb", SGet, 3, "abc", 0},
        {"the rest of an item", "ebs", SGet, 2, "cd", 0},
        {"beyond the item", "eb", SGet, 5, nullptr, FL_ERR_OVERREAD},
        {"beyond the rest", "ebs", SGet, 3, nullptr, FL_ERR_OVERREAD},
        {"far beyond the item: no buffer of that size", "eb", SGet, int64_t(1) << 62, nullptr, FL_ERR_OVERREAD},
        {"nothing of an item", "eb", SGet, 0, "", 0},
        {"a negative length of an item", "eb", SGet, -1, nullptr, FL_ERR_SIZE},
        {"on past the item", "eb", BgnRead, 8, "abcdBBBB", 0},
        {"a negative length", "eb", BgnRead, -1, nullptr, FL_ERR_SIZE},
        {"part past the end of the file", "z", BgnRead, 8, nullptr, FL_ERR_PARTIAL},
        {"far past the end of the file: no buffer of that size", "z", BgnRead, int64_t(1) << 62, nullptr,
         FL_ERR_PARTIAL},
        {"at the end of the file", "Z", BgnRead, 1, nullptr, FL_ERR_NOTHING},
    };
    TestFolder folder;
    const std::string path = folder.file("reads.iff");
    ASSERT_TRUE(writeFileBytes(path, readsFile()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FLfile* file = FLopenRead(path.c_str());
        ASSERT_NE(file, nullptr);
        runSteps(file, c.steps);
        // Only the read under test may set the error. FLgetchunk also reports FL_GROUP and FL_END
        // this way, so a null from it is not always a failure.
        FLseterror(0);
        const unsigned char* data = nullptr;
        int32_t size = -1;
        switch (c.op) {
        case GetChunk: data = FLgetchunk(file, nullptr, &size); break;
        case SGet: data = FLsget(file, c.length); break;
        case BgnRead: data = FLbgnread(file, c.length); break;
        }
        EXPECT_EQ(FLerror(), c.error);
        // Null and empty differ: an empty chunk or a length of 0 gives a pointer that is not null,
        // with no bytes to read.
        if (!c.data) {
            EXPECT_EQ(data, nullptr);
        } else {
            ASSERT_NE(data, nullptr);
            const size_t n = c.op == GetChunk ? size_t(size) : size_t(c.length);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), n), c.data);
        }
        EXPECT_EQ(FLclose(file), 0);
    }
}

// Moves stay within the file and the item begun; ones that would leave them
// fail with the reader's error, so the consumed count never drifts: a
// request far beyond the item still gets no buffer of its size.
TEST(ChunkReads, SeeksAndUnreadsStayWithinTheItemAndTheFile)
{
    enum Op { Seek, SeekFromStart, Unread };
    // Large enough that a buffer of this size could not be had, so the refusal has to come from
    // the bounds and not from a failed allocation.
    const int64_t far = int64_t(1) << 62;
    // After "eb" the position is 20 and the item ends at 24, so an offset of 4 is the last one
    // allowed. INT64_MAX added to 20 does not fit an int64_t, and INT64_MIN cannot be negated, so
    // these rows catch a bounds check that adds or negates first.
    const struct
    {
        const char* name;
        const char* steps;
        Op op;
        int64_t offset;
        int64_t result; // FLseek's 0 or -1, FLunread's count
        int error;
    } cases[] = {
        {"to the item's end", "eb", Seek, 4, 0, 0},
        {"past the item's end", "eb", Seek, 5, -1, FL_ERR_OVERREAD},
        {"before the item's start", "eb", Seek, -1, -1, FL_ERR_BACKWARD},
        {"far ahead", "eb", Seek, far, -1, FL_ERR_OVERREAD},
        {"as far as an offset goes", "eb", Seek, INT64_MAX, -1, FL_ERR_OVERREAD},
        {"as far back as an offset goes", "eb", Seek, INT64_MIN, -1, FL_ERR_BACKWARD},
        {"far into the file", "eb", SeekFromStart, far, -1, FL_ERR_OVERREAD},
        {"nowhere", "eb", Seek, 0, 0, 0},
        {"past the file's end at the top", "", SeekFromStart, 73, -1, FL_ERR_OVERREAD},
        {"to the file's end at the top", "", SeekFromStart, 72, 0, 0},
        {"before the file at the top", "", SeekFromStart, -1, -1, FL_ERR_BACKWARD},
        {"what was read", "ebs", Unread, 2, 2, 0},
        {"more than was read", "ebs", Unread, 3, 0, FL_ERR_BACKWARD},
        {"far back", "ebs", Unread, far, 0, FL_ERR_BACKWARD},
        {"a negative length", "ebs", Unread, -far, 0, FL_ERR_SIZE},
        {"the most negative length", "ebs", Unread, INT64_MIN, 0, FL_ERR_SIZE},
    };
    TestFolder folder;
    const std::string path = folder.file("reads.iff");
    const Bytes bytes = readsFile();
    // The rows for 72 and 73 stand on either side of the file's end and hold only for this length.
    ASSERT_EQ(bytes.size(), 72u);
    ASSERT_TRUE(writeFileBytes(path, bytes));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FLfile* file = FLopenRead(path.c_str());
        ASSERT_NE(file, nullptr);
        runSteps(file, c.steps);
        // Kept to show that a refused move is refused whole: the position is not moved as far as
        // the limit.
        const int64_t before = file->m_position;
        FLseterror(0);
        // FLseek's last argument is true for an offset from the current position and false for one
        // from the start of the file. A failed FLseek gives -1, but a failed FLunread gives 0, the
        // count of bytes given back.
        const int64_t result = c.op == Unread ? FLunread(file, c.offset) : FLseek(file, c.offset, c.op == Seek);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(FLerror(), c.error);
        if (c.error) {
            EXPECT_EQ(file->m_position, before) << "a refused move stays";
        }
        EXPECT_EQ(FLclose(file), 0);
    }

    // Seeks far ahead given back again and again: the item still holds 4.
    FLfile* file = FLopenRead(path.c_str());
    ASSERT_NE(file, nullptr);
    runSteps(file, "eb");
    // Both calls are refused each time. If either changed the count of bytes consumed, the repeats
    // would add up and the item would seem to hold more than its 4 bytes.
    for (int i = 0; i < 4; ++i) {
        FLseek(file, far, 1);
        FLunread(file, far);
    }
    FLseterror(0);
    EXPECT_EQ(FLsget(file, far), nullptr);
    EXPECT_EQ(FLerror(), FL_ERR_OVERREAD);
    EXPECT_EQ(FLclose(file), 0);
    file = FLopenRead(path.c_str());
    ASSERT_NE(file, nullptr);
    runSteps(file, "eb");
    const unsigned char* whole = FLsget(file, 4);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(whole), 4), "abcd");
    EXPECT_EQ(FLclose(file), 0);
}

// A chunk read whole is finished: the next item follows, and the scratch
// buffer serves every read without growing for a smaller one.
TEST(ChunkReads, ChunksReadWholeGoOnToTheNextItem)
{
    TestFolder folder;
    const std::string path = folder.file("reads.iff");
    ASSERT_TRUE(writeFileBytes(path, readsFile()));
    FLfile* file = FLopenRead(path.c_str());
    ASSERT_NE(file, nullptr);
    uint32_t id = 0, type = 0;
    int32_t size = 0;
    ASSERT_EQ(FLbgnrgroup(file, &id, &type), 0);
    const unsigned char* first = FLgetchunk(file, &id, &size);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(id, FLid("AAAA"));
    EXPECT_EQ(size, 4);
    // Equal pointers show that both chunks were read into the same buffer. A caller that needs a
    // chunk's bytes after the next read must copy them first.
    EXPECT_EQ(FLgetchunk(file, &id, &size), first);
    EXPECT_EQ(id, FLid("BBBB"));
    // CCCC is larger than the chunks before it, so the buffer may have to move and the pointer is
    // only checked for null.
    ASSERT_NE(FLgetchunk(file, &id, &size), nullptr);
    EXPECT_EQ(id, FLid("CCCC"));
    // The group is begun but not entered, and its type is already known at this point.
    EXPECT_EQ(FLbgnget(file, &id, &size, &type), FL_GROUP);
    EXPECT_EQ(type, FLid("INNR"));
    EXPECT_EQ(FLclose(file), 0);
}

uint32_t idOf(const char* s)
{
    // Going through uint8_t keeps a char above 0x7F from being sign-extended over the other bytes.
    // "FORM" gives 0x464F524D.
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

// The identifier table: kind, alignment (at least the group's) and whether
// the length is declared.
TEST(ChunkReads, ItemsAreClassifiedByTheTable)
{
    // An item's alignment is the larger of its own and its group's: FORM has 2 and gets 4 inside
    // FOR4, while FOR8 keeps its 8. A size of 0 or one with the top bit set leaves a group's
    // length undeclared, but a plain item of size 0 such as GEND still counts as declared.
    const struct
    {
        const char* name;
        bool inside; // inside a "FOR4" group, else at the top level
        const char* id;
        int32_t size;
        int error;
        FLkind kind;
        int align;
        bool declared;
    } cases[] = {
        {"FOR8 aligns to 8", true, "FOR8", 16, 0, FL_FORM, 8, true},
        {"FORM takes the group's 4", true, "FORM", 16, 0, FL_FORM, 4, true},
        {"a group of size 0", true, "LIS4", 0, 0, FL_LIST, 4, false},
        {"a group of unknown length", true, "CAT ", int32_t(0x80000001u), 0, FL_CAT, 4, false},
        {"a property group inside a group", true, "PRO8", 16, 0, FL_PROP, 8, true},
        {"GEND", true, "GEND", 0, 0, FL_GEND, 4, true},
        {"PATH", true, "PATH", 0, 0, FL_INCLUDE, 4, true},
        {"INCL", true, "INCL", 0, 0, FL_INCLUDE, 4, true},
        {"a plain chunk takes the group's", true, "ABCD", 3, 0, FL_PLAIN, 4, true},
        {"FOR2", true, "FOR2", 8, FL_ERR_FAMILY, FL_PLAIN, 0, true},
        {"LIS9", true, "LIS9", 8, FL_ERR_FAMILY, FL_PLAIN, 0, true},
        {"a group at the top level", false, "FOR4", 8, 0, FL_FORM, 4, true},
        {"CAT at the top level aligns to 2", false, "CAT ", 8, 0, FL_CAT, 2, true},
        {"a plain chunk at the top level", false, "ABCD", 8, FL_ERR_TOP, FL_PLAIN, 0, true},
        {"a property group at the top level", false, "PROP", 8, FL_ERR_TOP, FL_PLAIN, 0, true},
    };
    TestFolder folder;
    const std::string path = folder.file("one.iff");
    // FLsetid is given the identifier and size directly, so the file only provides a "FOR4" group
    // to be inside of.
    ASSERT_TRUE(writeFileBytes(path, group("FOR4", "TEST", chunk("AAAA", {1, 2, 3, 4}, 4))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FLfile* file = FLopenRead(path.c_str());
        ASSERT_NE(file, nullptr);
        uint32_t id = 0, type = 0;
        if (c.inside) {
            ASSERT_EQ(FLbgnrgroup(file, &id, &type), 0);
        }
        FLseterror(0);
        EXPECT_EQ(FLsetid(file, idOf(c.id), c.size), c.error);
        EXPECT_EQ(FLerror(), c.error);
        // For a refused item the context is not looked at, so the kind, alignment and declared
        // columns of those rows mean nothing.
        if (c.error == 0) {
            EXPECT_EQ(file->m_context->m_kind, c.kind);
            EXPECT_EQ(file->m_context->m_itemAlign, c.align);
            EXPECT_EQ(file->m_context->m_itemDeclared, c.declared);
        }
        FLclose(file);
    }
}

// Contexts left go back to the pool and serve the next group entered; a
// context's own memory list is freed with it, its parent's is not.
TEST(ChunkReads, ContextsComeFromThePool)
{
    TestFolder folder;
    const std::string path = folder.file("two.iff");
    ASSERT_TRUE(writeFileBytes(path, group("FOR4", "ONE ", group("FOR4", "IN  ", chunk("AAAA", {1}, 4))) +
                                         group("FOR4", "TWO ", chunk("BBBB", {2}, 4))));
    FLfile* file = FLopenRead(path.c_str());
    ASSERT_NE(file, nullptr);
    // At the top level the context is the file's own, and its memory list is the file's.
    EXPECT_EQ(file->m_context->m_memory, &file->m_memory);
    uint32_t id = 0, type = 0;
    ASSERT_EQ(FLbgnrgroup(file, &id, &type), 0);
    FLcontext* one = file->m_context;
    EXPECT_EQ(one->m_parent, &file->m_own);
    FLlist own;
    // From here the context has a list different from its parent's, which is what makes leaving
    // the group free it. The list is a local of the test, so it must outlive the context's use of
    // it.
    one->m_memory = &own;
    ASSERT_NE(FLmalloc(16, one->m_memory), nullptr);
    ASSERT_NE(FLmalloc(32, one->m_memory), nullptr);
    void* kept = FLmalloc(8, &file->m_memory);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(FLbgnrgroup(file, &id, &type), 0);
    FLcontext* inner = file->m_context;
    EXPECT_EQ(inner->m_memory, &own) << "a child shares its parent's memory";
    EXPECT_EQ(FLdepth(file), 2);
    // The AAAA chunk inside was never begun. Leaving a group passes over whatever is unread, or
    // the "TWO " group could not be entered further down.
    ASSERT_EQ(FLendrgroup(file), 0);
    EXPECT_NE(own.m_head.m_next, &own.m_end) << "the inner context had no memory of its own";
    ASSERT_EQ(FLendrgroup(file), 0);
    EXPECT_EQ(own.m_head.m_next, &own.m_end) << "freed with its context";
    EXPECT_NE(file->m_memory.m_head.m_next, &file->m_memory.m_end) << "the file's memory stays";
    ASSERT_EQ(FLbgnrgroup(file, &id, &type), 0);
    EXPECT_EQ(type, FLid("TWO "));
    // The inner context went back first and this one second, so the pool hands out the latest
    // returned. A pointer to a context is therefore stale once its group is left.
    EXPECT_EQ(file->m_context, one) << "the last context given back is the first taken";
    // The reused context must take its parent's list again; had it kept the pointer to the test's
    // list, later blocks would land there.
    EXPECT_EQ(file->m_context->m_memory, &file->m_memory);
    // Closing inside a group gives its context back and frees its memory.
    FLlist closing;
    file->m_context->m_memory = &closing;
    ASSERT_NE(FLmalloc(64, file->m_context->m_memory), nullptr);
    EXPECT_EQ(FLclose(file), 0);
    EXPECT_EQ(closing.m_head.m_next, &closing.m_end);
}

// A read loop saves the caller's system error number and gives it back,
// unless the system refused the read: then its number stays, and the last
// error is 40.
TEST(ChunkReads, TheSystemErrorNumberOutlivesOnlyAFailure)
{
    TestFolder folder;
    const std::string path = folder.file("reads.iff");
    ASSERT_TRUE(writeFileBytes(path, readsFile()));
    unsigned char buffer[4];
    // The refused case needs a read that the system itself turns down, since reading past the end
    // would give a different error.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the system refuses" : "the read succeeds");
        FLfile* file = FLopenRead(path.c_str());
        ASSERT_NE(file, nullptr);
        if (refused) {
            // Before anything is read, the stream's descriptor comes to name a folder.
            const int folderFd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(folderFd, 0);
            // After dup2 the stream still uses the same descriptor number, but it now names a
            // folder, and read on a folder fails with EISDIR. Had the stream already buffered
            // bytes, it could serve them without asking the system and the read would succeed.
            ASSERT_GE(::dup2(folderFd, ::fileno(file->m_stream)), 0);
            ::close(folderFd);
        }
        FLseterror(0);
        // EDOM is a mathematics error that no file read sets, so finding it afterwards shows the
        // caller's number was put back.
        errno = EDOM;
        EXPECT_EQ(FLread(file, buffer, 4), refused ? 0 : 4);
        EXPECT_EQ(FLerror(), refused ? FL_ERR_OS : 0);
        EXPECT_EQ(FLoserror(), refused ? EISDIR : EDOM);
        EXPECT_EQ(FLclose(file), 0);
    }

    // A nonzero number also sets the last error to FL_ERR_OS, and 0 clears both.
    FLsetoserror(EACCES);
    EXPECT_EQ(FLoserror(), EACCES);
    EXPECT_EQ(FLerror(), FL_ERR_OS);
    FLsetoserror(0);
    EXPECT_EQ(FLoserror(), 0);
    EXPECT_EQ(FLerror(), 0);
    // Pushes nest, and a number set inside outlives every pop.
    for (const int inside : {0, ENOENT}) {
        // With 0 inside, each push clears errno and the two pops bring EDOM back. With ENOENT set
        // at the inner level, the first pop leaves it in place and the second does the same, so
        // EDOM is not restored.
        errno = EDOM;
        FLpushoserror();
        EXPECT_EQ(FLoserror(), 0);
        FLpushoserror();
        errno = inside;
        FLpoposerror();
        FLpoposerror();
        EXPECT_EQ(FLoserror(), inside ? inside : EDOM);
    }
    EXPECT_EQ(FLwait(3), 0);
}

} // namespace
