#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "TempTree.h"
#include "qoDirectoryIterator.h"
#include "qoFile.h"

namespace {

class Walk : public TempTree
{
protected:
    std::vector<std::string> walk(std::string const& root)
    {
        std::vector<std::string> seen;
        for (qoOS::DirectoryIterator it(toIString(root)); it.valid(); it.next())
            seen.push_back(toStd(it.getName()));
        return seen;
    }

    // Entries of a folder in the system's listing order, as full paths.
    std::vector<std::string> listing(std::string const& folder)
    {
        qo::vector<qoString::IString> names;
        qoOS::File(toIString(folder)).readDir(names, true);
        std::vector<std::string> paths;
        for (auto const& name : names) {
            const std::string p = toStd(name);
            const std::string last = p.substr(p.rfind('/') + 1);
            if (last != "." && last != "..")
                paths.push_back(p);
        }
        return paths;
    }
};

TEST_F(Walk, IsBreadthFirstInListingOrder)
{
    makeDir("r");
    makeDir("r/a");
    makeDir("r/b");
    makeDir("r/b/deep");
    writeFile("r/a/x", "x");
    writeFile("r/b/deep/z", "z");
    writeFile("r/f", "f");
    writeFile("r/b/y", "y");

    // Expected: the root, then level by level, each folder's entries in its listing
    // order, folders taken in the order they were met.
    std::vector<std::string> expected{path("r")};
    for (size_t i = 0; i < expected.size(); ++i)
        for (auto const& child : listing(expected[i]))
            expected.push_back(child);
    EXPECT_EQ(walk(path("r") + "//"), expected);
    EXPECT_EQ(expected.size(), 8u); // r, a, b, f, x, deep, y, z
}

TEST_F(Walk, TellsFilesFromDirectories)
{
    makeDir("r");
    writeFile("r/f", "f");
    qoOS::DirectoryIterator it(wide("r"));
    ASSERT_TRUE(it.valid());
    EXPECT_FALSE(it.onFile());
    it.next();
    ASSERT_TRUE(it.valid());
    EXPECT_TRUE(it.onFile());
    it.next();
    EXPECT_FALSE(it.valid());
    // An ended walk answers without reaching for an entry.
    EXPECT_FALSE(it.onFile());
    EXPECT_TRUE(it.getName().isEmpty());
    it.next();
    EXPECT_FALSE(it.valid());
}

TEST_F(Walk, FromAFileOrNothing)
{
    writeFile("f", "f");
    EXPECT_EQ(walk(path("f")), std::vector<std::string>{path("f")});
    EXPECT_TRUE(walk(path("missing")).empty());
}

TEST_F(Walk, ListsLinkedFoldersWithoutEnteringThem)
{
    makeDir("r");
    writeFile("r/f", "f");
    makeLink(path("r"), "r/loop");
    makeDir("elsewhere");
    writeFile("elsewhere/e", "e");
    makeLink(path("elsewhere"), "r/other");
    const std::vector<std::string> seen = walk(path("r"));
    EXPECT_EQ(seen.size(), 4u); // r, f, loop, other
    EXPECT_EQ(std::count(seen.begin(), seen.end(), path("r/other/e")), 0);
    // A link named as the root is entered.
    EXPECT_EQ(walk(path("r/other")).size(), 2u);
}

} // namespace
