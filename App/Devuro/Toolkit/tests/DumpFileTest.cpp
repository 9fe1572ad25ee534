/*
 * Checks the text that dumps produce: numbered and indented lines, entity and rectangle entries,
 * and readable type names. The dumps write into a memory stream that MemoryDump owns, and text()
 * returns what has arrived so far. Lines with an address are built with printf formats, since
 * addresses differ from run to run.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "qoCString.h"
#include "qoReference.h"
#include "qoUIDumpFile.h"
#include "qoUIEntity.h"
#include "qoUIRectangle.h"

namespace dumptest {

// In a named namespace on purpose: the expected type name is "dumptest::Probe", and an unnamed
// namespace would show up in the typeid name.
class Probe : public qoUI::Entity
{
};

} // namespace dumptest

namespace {

using qoUI::DumpFile;

// A dump file over memory; text() is what was written so far.
class MemoryDump
{
public:
    // Members are initialized in the order of their declaration, so the buffer and size exist
    // before open_memstream takes their addresses, and the stream exists before file uses it.
    MemoryDump() : m_stream(open_memstream(&m_buffer, &m_size)), file(m_stream) {}
    ~MemoryDump()
    {
        // Closing comes first, because it may still write to the buffer; after that the caller has
        // to free it.
        std::fclose(m_stream);
        std::free(m_buffer);
    }

    std::string text()
    {
        // The buffer and size are valid only after a flush, and later writes may move the buffer,
        // so the text is returned as a copy.
        std::fflush(m_stream);
        return std::string(m_buffer, m_size);
    }

private:
    char* m_buffer = nullptr;
    size_t m_size = 0;
    FILE* m_stream;

public:
    DumpFile file;
};

// The expected text, from the dump's own printf formats.
std::string formatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Text beyond 511 characters is cut off, still with a terminating zero.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

TEST(DumpFile, EntityLineFirstAndAgain)
{
    const char* kNew = "entity %s \"%s\" (refs = %d, ptr = 0x%08p)\n";
    const char* kAgain = "entity %s \"%s\" (refs = %d, ptr = 0x%08p) written on line %d\n";
    const char* kNewUnlabelled = "entity %s (refs = %d, ptr = 0x%08p)\n";
    const char* kAgainUnlabelled = "entity %s (refs = %d, ptr = 0x%08p) written on line %d\n";

    MemoryDump dump;
    qo::Reference<dumptest::Probe> labelled(new dumptest::Probe), plain(new dumptest::Probe);
    const void* a = labelled.get();
    const void* b = plain.get();

    EXPECT_TRUE(labelled->dump(dump.file, 0, "frame"));
    EXPECT_TRUE(plain->dump(dump.file, 1, nullptr));
    // A second dump of the same entity returns false and refers to the line of the first, which is
    // 1 for labelled and 2 for plain. Each refs value is 1, from the one reference held here.
    EXPECT_FALSE(labelled->dump(dump.file, 0, "frame"));
    EXPECT_FALSE(plain->dump(dump.file, 1, nullptr));

    const std::string expected = "00001: " + formatted(kNew, "dumptest::Probe", "frame", 1, a) +
                                 "00002: | " + formatted(kNewUnlabelled, "dumptest::Probe", 1, b) +
                                 "00003: " + formatted(kAgain, "dumptest::Probe", "frame", 1, a, 1) +
                                 "00004: | " + formatted(kAgainUnlabelled, "dumptest::Probe", 1, b, 2);
    EXPECT_EQ(dump.text(), expected);
}

TEST(DumpFile, LinesAreNumberedAndIndented)
{
    MemoryDump dump;
    // Each level adds two characters, a bar at odd levels and blanks at even ones, so level 4
    // gives "|   |   ".
    dump.file.printf(4, "deep %d\n", 7);
    // Without a newline the count stays at 2, so the next call repeats that number on the same
    // line. Its two newlines then raise the count by just one, to 3.
    dump.file.printf(0, "no newline, ");
    dump.file.printf(1, "one call, two newlines\n\n");
    dump.file.printf(3, "%s\n", DumpFile::dumpBool(false));
    EXPECT_EQ(dump.text(), "00001: |   |   deep 7\n"
                           "00002: no newline, 00002: | one call, two newlines\n\n"
                           "00003: |   | false\n");
    EXPECT_EQ(dump.file.currentLine(), 4);

    // The indentation text is shared and cut back to what is asked.
    DumpFile::resetIndentation();
    // Asks for less depth than the level 4 used before; only the end of the text is compared.
    dump.file.printf(2, "x\n");
    const std::string text = dump.text(), last = "00004: |   x\n";
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST(DumpFile, RectangleLines)
{
    MemoryDump dump;
    const qoUI::Rectangle r(1.5, -2, 30, 40.25);
    // The heading sits at the level given and the two detail lines one deeper. A null label leaves
    // out the name and the blank before it.
    r.dump(dump.file, 1, "frame");
    r.dump(dump.file, 0, nullptr);
    const void* p = &r;
    EXPECT_EQ(dump.text(), "00001: | " + formatted("Rectangle 0x%p %s:\n", p, "frame") +
                               "00002: |   Origin = (1.500000, -2.000000)\n"
                               "00003: |   Size = (30.000000, 40.250000)\n"
                               "00004: " + formatted("Rectangle 0x%p:\n", p) +
                               "00005: | Origin = (1.500000, -2.000000)\n"
                               "00006: | Size = (30.000000, 40.250000)\n");
}

TEST(DumpFile, DemangledTypeNames)
{
    const struct
    {
        const char* name;
        const char* in;
        // "N3one3two5threeE" reads as lengths followed by names between N and E. Input that breaks
        // this pattern comes back whole, such as a length of 40 with too few characters left.
        const char* out;
    } cases[] = {
        {"nested name", typeid(qoUI::Entity).name(), "qoUI::Entity"},
        {"deeper nesting", "N3one3two5threeE", "one::two::three"},
        {"plain name stays", "6Widget", "6Widget"},
        {"N without a digit stays", "NoDigits", "NoDigits"},
        {"length past the end stays", "N4qoUI40ShortE", "N4qoUI40ShortE"},
        {"no closing E stays", "N4qoUI6Entity", "N4qoUI6Entity"},
        {"template stays", "N4qoUI10ValueArrayIiEE", "N4qoUI10ValueArrayIiEE"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        // Starts with other text, so a call that left the output untouched would fail, even for
        // the empty name.
        qoString::CString out("old");
        qoUI::demangleCppTypeidName(out, c.in);
        EXPECT_STREQ(out.asChar(), c.out) << c.name;
    }
}

} // namespace
