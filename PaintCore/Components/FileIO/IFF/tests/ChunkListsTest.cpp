/*
 * Checks the linked lists under the chunk reader, first as plain named nodes and then as the
 * memory blocks kept on them. A list lies between two sentinels, m_head and m_end, so it is empty
 * when the head's next is the end. The node cases run a small script language and compare the log
 * and the final list with a table; the memory cases count the blocks left after each call. The
 * last test leaves blocks on an open file for FLclose to free.
 */
#include "FLChunkFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "RunProgram.h"

namespace {

// A list driven by a script of words: "h:a1" makes node a of type 1 at the
// head, "t:b2" at the tail, "i:c3>a" after node a; "u:a" unlinks a (it is
// freed at the end), "f:a" frees it; "?2" finds the first node of type 2,
// "s:b" scans until the node named b; "c" clears the list.  Queries log
// their answers, the scan the names it was shown.
class ListScript
{
public:
    ~ListScript()
    {
        // Unlinked nodes are on no list, so clearing does not reach them and they are freed one by
        // one.
        FLclearlist(&m_list);
        for (FLnode* node : m_unlinked)
            FLfreenode(node);
    }

    std::string run(const std::string& script)
    {
        std::istringstream words(script);
        std::string word, log;
        while (words >> word) {
            const char op = word[0];
            const std::string arg = word.size() > 2 ? word.substr(2) : "";
            if (op == 'h' || op == 't' || op == 'i') {
                // For "i:c3>a" the argument is "c3>a": the name is "c", the type 3, and from index
                // 3 on the node to insert after. Names and types are therefore a single character
                // each.
                FLnode* node = FLnewnode(sizeof(FLnode), arg[1] - '0', arg.substr(0, 1).c_str());
                if (op == 'h')
                    FLheadnode(&m_list, node);
                else if (op == 't')
                    FLtailnode(&m_list, node);
                else
                    FLinsnode(node, named(arg.substr(3)));
            } else if (op == 'u') {
                FLnode* node = named(arg);
                FLdelnode(node);
                m_unlinked.push_back(node);
            } else if (op == 'f') {
                FLfreenode(named(arg));
            } else if (op == '?') {
                const FLnode* found = FLgetnodebytype(&m_list, word[1] - '0');
                log += std::string(found ? found->m_name : "-") + " ";
            } else if (op == 's') {
                m_seen.clear();
                m_wanted = arg;
                // The scan stops at the first node for which the test gives nonzero. Searching a,
                // b, c for b logs "ab=b", since c is never shown.
                const FLnode* found = FLscanlist(&m_list, &ListScript::test, this);
                log += m_seen + "=" + (found ? found->m_name : "-") + " ";
            } else if (op == 'c') {
                FLclearlist(&m_list);
            }
        }
        return log;
    }

    // The names and types head to tail, checked both ways along the links.
    std::string describe() const
    {
        // The backward text is built by prepending, so the two agree only if every m_prev mirrors
        // the matching m_next. A node linked one way only would show up here.
        std::string forward, backward;
        for (const FLnode* n = m_list.m_head.m_next; n != &m_list.m_end; n = n->m_next)
            forward += std::string(forward.empty() ? "" : " ") + n->m_name + std::to_string(n->m_type);
        for (const FLnode* n = m_list.m_end.m_prev; n != &m_list.m_head; n = n->m_prev)
            backward = std::string(n->m_name) + std::to_string(n->m_type) + (backward.empty() ? "" : " ") + backward;
        EXPECT_EQ(forward, backward);
        return forward;
    }

private:
    FLnode* named(const std::string& name)
    {
        for (FLnode* n = m_list.m_head.m_next; n != &m_list.m_end; n = n->m_next)
            if (name == n->m_name)
                return n;
        // "head" names the sentinel, so inserting after it puts a node first. Other unknown names
        // give null.
        return name == "head" ? &m_list.m_head : nullptr;
    }

    static int test(FLnode* node, void* value)
    {
        ListScript* self = static_cast<ListScript*>(value);
        self->m_seen += node->m_name;
        return self->m_wanted == node->m_name;
    }

    FLlist m_list;
    std::vector<FLnode*> m_unlinked;
    std::string m_wanted, m_seen;
};

TEST(ChunkLists, NodeListsByScript)
{
    const struct
    {
        const char* name;
        const char* script;
        const char* list; // head to tail
        const char* log;
    } cases[] = {
        {"empty", "?1 s:a", "", "- =- "},
        {"at the head", "h:a1 h:b2 h:c3", "c3 b2 a1", ""},
        {"at the tail", "t:a1 t:b2 t:c3", "a1 b2 c3", ""},
        {"after a node", "t:a1 t:b2 i:c3>a i:d4>b", "a1 c3 b2 d4", ""},
        {"after the head sentinel", "t:a1 i:b2>head", "b2 a1", ""},
        {"unlink the first, a middle and the last", "t:a1 t:b2 t:c3 t:d4 u:a u:c u:d", "b2", ""},
        {"free the only node", "h:a1 f:a", "", ""},
        {"find the first of a type", "t:a1 t:b2 t:c2 ?2 ?1 ?3", "a1 b2 c2", "b a - "},
        {"scan stops at the answer", "t:a1 t:b2 t:c3 s:b", "a1 b2 c3", "ab=b "},
        {"scan to the end", "t:a1 t:b2 s:z", "a1 b2", "ab=- "},
        {"clear", "t:a1 t:b2 c t:c3", "c3", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListScript list;
        EXPECT_EQ(list.run(c.script), c.log);
        EXPECT_EQ(list.describe(), c.list);
    }
}

TEST(ChunkLists, NodesKeepACopyOfTheirName)
{
    char name[] = "first";
    FLnode* node = FLnewnode(sizeof(FLnode) + 16, 7, name);
    ASSERT_NE(node, nullptr);
    // Overwriting the caller's array shows that the node does not point into it.
    std::strcpy(name, "other");
    EXPECT_STREQ(node->m_name, "first");
    EXPECT_NE(node->m_name, name);
    EXPECT_EQ(node->m_type, 7);
    EXPECT_EQ(node->m_next, nullptr);
    // The bytes after the node are the caller's, zero-filled.
    const unsigned char* extra = reinterpret_cast<const unsigned char*>(node + 1);
    EXPECT_EQ(std::vector<unsigned char>(extra, extra + 16), std::vector<unsigned char>(16, 0));
    FLfreenode(node);

    FLnode plain;
    ASSERT_TRUE(FLinitnode(&plain, 3, nullptr));
    EXPECT_EQ(plain.m_name, nullptr);
    FLfreenode(nullptr);
}

int blockCount(const FLlist& memory)
{
    int count = 0;
    for (const FLnode* n = memory.m_head.m_next; n != &memory.m_end; n = n->m_next)
        ++count;
    return count;
}

TEST(ChunkLists, MemoryBlocks)
{
    FLlist memory;
    FLinitmkey(&memory);
    FLseterror(0);
    // Neither 0 nor a negative length counts as an error: the result is null, the last error stays
    // 0 and no block is added.
    EXPECT_EQ(FLmalloc(0, &memory), nullptr) << "length 0 gives null";
    EXPECT_EQ(FLmalloc(-4, &memory), nullptr);
    EXPECT_EQ(FLerror(), 0);
    EXPECT_EQ(blockCount(memory), 0);

    unsigned char* a = static_cast<unsigned char*>(FLmalloc(4, &memory));
    unsigned char* b = static_cast<unsigned char*>(FLmalloc(4, &memory));
    unsigned char* c = static_cast<unsigned char*>(FLmalloc(4, &memory));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(std::vector<unsigned char>(a, a + 4), std::vector<unsigned char>(4, 0)) << "zero-filled";
    std::memcpy(a, "abcd", 4);
    std::memcpy(b, "efgh", 4);
    std::memcpy(c, "ijkl", 4);
    EXPECT_EQ(blockCount(memory), 3);

    EXPECT_EQ(FLgrow(a, 4, &memory), a) << "large enough";
    EXPECT_EQ(FLrgrow(b, 2, &memory), b);
    // A block that must grow is replaced on the list, so the count stays at 3 and the old pointer
    // is no longer valid. FLgrow gives zeros, while FLrgrow below copies the old bytes and zeroes
    // the rest.
    unsigned char* grown = static_cast<unsigned char*>(FLgrow(a, 4096, &memory));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(grown, grown + 4), std::vector<unsigned char>(4, 0)) << "not kept";
    unsigned char* kept = static_cast<unsigned char*>(FLrgrow(b, 4096, &memory));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(kept), 4), "efgh");
    EXPECT_EQ(kept[4095], 0);
    EXPECT_EQ(blockCount(memory), 3);

    EXPECT_EQ(FLrealloc(c, 0, &memory), nullptr) << "length 0 frees";
    EXPECT_EQ(blockCount(memory), 2);
    unsigned char* fresh = static_cast<unsigned char*>(FLrealloc(nullptr, 8, &memory));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(blockCount(memory), 3);
    // No list is passed, yet the count drops from 3 to 2: a block unlinks itself from whatever
    // list holds it.
    FLfree(grown);
    FLfree(nullptr);
    EXPECT_EQ(blockCount(memory), 2);
    // A block on no list, freed on its own.
    void* loose = FLmalloc(16, nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(blockCount(memory), 2);
    FLfree(loose);
    FLclean(&memory);
    EXPECT_EQ(blockCount(memory), 0);
}

// What is left on a file's memory list goes with FLclose; the sanitizer tree
// reports anything that does not.
TEST(ChunkLists, CloseFreesTheFilesMemory)
{
    TestFolder folder;
    const std::string path = folder.file("f.iff");
    ASSERT_TRUE(writeFileBytes(path, {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'T', 'E', 'S', 'T'}));
    // The second argument is the size of the whole record, which lets a caller keep its own data
    // behind the FLfile; it must cover at least the FLfile.
    FLfile* file = FLopenRead(path.c_str(), sizeof(FLfile) + 32);
    ASSERT_NE(file, nullptr);
    const unsigned char* tail = reinterpret_cast<const unsigned char*>(file + 1);
    EXPECT_EQ(std::vector<unsigned char>(tail, tail + 32), std::vector<unsigned char>(32, 0))
        << "the caller's part of the record";
    for (int64_t length : {1, 100, 100000})
        ASSERT_NE(FLmalloc(length, &file->m_memory), nullptr);
    // The small block is replaced by one of 1048576 bytes, so FLclose has to free the new one and
    // the old must already be gone.
    void* grown = FLrgrow(FLmalloc(8, &file->m_memory), 1 << 20, &file->m_memory);
    ASSERT_NE(grown, nullptr);
    ASSERT_NE(FLsget(file, 0), nullptr) << "a scratch buffer";
    FLseterror(0);
    EXPECT_EQ(FLclose(file), 0);
    EXPECT_EQ(FLerror(), 0);
}

} // namespace
