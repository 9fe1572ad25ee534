/*
 * Checks that an IdList keeps its name and its ids in insertion order, and that over-long, empty
 * and null texts are handled within a limit of 127 characters.
 */
#include "IdList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IdList, KeepsTheNameAndTheIdsInOrder)
{
    IdList record("Brush stroke");
    for (const char* id : {"ZuzOper", "ZuzLS", "ZuzLayer", "ZuzStroke"})
        record.SetID(id);
    EXPECT_STREQ(record.Name(), "Brush stroke");
    ASSERT_EQ(record.IDCount(), 4);
    EXPECT_STREQ(record.ID(0), "ZuzOper");
    EXPECT_STREQ(record.ID(3), "ZuzStroke");
    // Valid indexes run from 0 to IDCount() - 1; one step outside either end gives null instead of
    // a neighbouring entry.
    EXPECT_EQ(record.ID(-1), nullptr);
    EXPECT_EQ(record.ID(4), nullptr);
}

// Names and ids used to go into fixed 128-byte buffers unchecked.
TEST(IdList, LongAndMissingTextsStayBounded)
{
    struct Case { const char* name; std::string text; std::string kept; };
    const std::string exact(127, 'n');
    const Case cases[] = {
        {"127 characters fit", exact, exact},
        {"128 characters are cut to 127", std::string(128, 'x'), std::string(127, 'x')},
        {"1000 characters are cut to 127", std::string(1000, 'y'), std::string(127, 'y')},
        {"empty", "", ""},
    };
    // The same text goes in as name and as id, so both share the limit. An empty id still counts
    // as an entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IdList record(c.text.c_str());
        record.SetID(c.text.c_str());
        EXPECT_EQ(std::string(record.Name()), c.kept);
        ASSERT_EQ(record.IDCount(), 1);
        EXPECT_EQ(std::string(record.ID(0)), c.kept);
    }

    // A null name reads back as an empty string, while a null id adds no entry at all, unlike the
    // empty id above.
    IdList unnamed(nullptr);
    unnamed.SetID(nullptr);
    EXPECT_STREQ(unnamed.Name(), "");
    EXPECT_EQ(unnamed.IDCount(), 0);
}

} // namespace
