#include "FLChunkFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "RunProgram.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes text(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

Bytes be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// A plain chunk: identifier, size, data, padding to align.
Bytes chunk(const char* id, const Bytes& data, int align)
{
    Bytes out = text(id) + be32(uint32_t(data.size())) + data;
    out.resize(out.size() + (align - data.size() % align) % align, 0);
    return out;
}

// A group of declared length (or of the given size, e.g. 0).
Bytes group(const char* id, const char* type, const Bytes& body, long size = -1)
{
    const Bytes inner = text(type) + body;
    return text(id) + be32(uint32_t(size >= 0 ? size : long(inner.size()))) + inner;
}

// Walks every item as the readers do; the plain chunks met, "id" each, then
// "=" and the code the walk ended with (0 at the end of the file).
std::string walk(FLfile* file, std::string& trace)
{
    for (;;) {
        uint32_t id = 0, type = 0;
        int32_t size = 0;
        const int result = FLbgnget(file, &id, &size, &type);
        if (result == FL_END)
            return "";
        if (result == 0) {
            trace += std::string{char(id >> 24), char(id >> 16), char(id >> 8), char(id)} + " ";
            if (FLendget(file) != 0)
                return std::to_string(FLerror());
            continue;
        }
        if (result != FL_GROUP)
            return std::to_string(result);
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
    Bytes body = chunk("DATA", {1, 2, 3, 4}, 4);
    for (int i = 0; i < depth; ++i)
        body = group("FOR4", "NEST", body);
    return body;
}

TEST(ChunkGrammar, Table)
{
    const Bytes one = {7};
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
        FLseterror(0);
        FLfile* file = FLopenRead(path.c_str());
        ASSERT_NE(file, nullptr);
        std::string trace;
        const std::string end = walk(file, trace);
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
    EXPECT_EQ(FLget(file, buffer, 16), 4);
    EXPECT_EQ(FLerror(), FL_ERR_OVERREAD);
    EXPECT_EQ(buffer[3], 4);
    EXPECT_EQ(FLendget(file), 0);
    // "FRAM" measures itself up to the next such identifier or what is there.
    ASSERT_EQ(FLbgnget(file, &id, &size), 0);
    EXPECT_EQ(id, FLid("FRAM"));
    EXPECT_EQ(size, 12);
    EXPECT_EQ(FLendget(file), 0);
    EXPECT_EQ(FLbgnget(file, &id, &size), FL_END);
    EXPECT_EQ(FLendrgroup(file), 0);
    FLclose(file);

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
