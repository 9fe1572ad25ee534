/*
 * Checks how qoOS::Filename turns text into a canonical path, joins two paths, splits a path into
 * parts and creates a folder. Three table-driven suites feed rows of input and expected text
 * through toIString and toStd, so expectations are written as plain UTF-8. The remaining tests
 * cover what a table can't show: running time, copying, cached parts, and a real folder on disk
 * supplied by TempTree.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "TempTree.h"
#include "qoFilename.h"

using qoOS::Filename;

namespace {

// One row of the canonical-path table. The name becomes part of the test's name, so it must be
// unique in its table and hold only letters, digits or underscores.
struct PathCase
{
    char const* name;
    char const* input;
    char const* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PathCase. Without it a failure would print the struct's raw bytes.
void PrintTo(PathCase const& c, std::ostream* os)
{
    *os << c.name;
}

class Canonical : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(Canonical, GivesTheCanonicalPath)
{
    EXPECT_EQ(toStd(Filename(toIString(GetParam().input)).path), GetParam().expected);
}

// A ".." is resolved only when another component follows it. In "a/b/../../c" the first ".." takes
// b, the second takes a, and c is left; in "a/../.." the first takes a, but the last one ends the
// path and stays.
INSTANTIATE_TEST_SUITE_P(
    Filename, Canonical,
    ::testing::Values(PathCase{"doubledAndTrailingSeparators", "a//b///", "a/b"},
                      PathCase{"loneRoot", "/", "/"}, PathCase{"doubledRoot", "//", "/"},
                      PathCase{"empty", "", ""}, PathCase{"parentOfAbsolute", "/x/y/../z", "/x/z"},
                      PathCase{"parentOfRelative", "x/../y", "y"}, PathCase{"dotThenParent", "./../y", "../y"},
                      PathCase{"parentsKept", "../../y", "../../y"},
                      // Leading parents stay; a pair after them goes, as after one.
                      PathCase{"pairAfterOneParent", "../x/../y", "../y"},
                      PathCase{"pairAfterParents", "../../x/../y", "../../y"},
                      PathCase{"pairsAfterParents", "../../../a/b/../../c", "../../../c"},
                      PathCase{"parentsAfterADottedParent", ".././../x/../y", "../../y"},
                      PathCase{"tooManyParents", "a/../../b", "../b"},
                      PathCase{"singleDotKept", "a/./b", "a/./b"}, PathCase{"finalParentKept", "a/b/..", "a/b/.."},
                      PathCase{"twoParents", "a/b/../../c", "c"},
                      // The root has no parent: the path stays absolute.
                      PathCase{"parentOfRoot", "/../x", "/x"}, PathCase{"parentsAboveRoot", "/a/../../b", "/b"},
                      PathCase{"doubledParentOfRoot", "//..//x", "/x"},
                      // A "." before ".." is not the component ".." takes away.
                      PathCase{"dotBeforeParent", "a/./../b", "b"}, PathCase{"dotsBeforeParent", "././../x", "../x"},
                      PathCase{"rootDotParent", "/./../x", "/x"},
                      PathCase{"dotThenFinalParent", "a/./..", "a/./.."},
                      PathCase{"trailingSeparatorAfterParent", "a/b/../", "a/b/.."},
                      PathCase{"parentOfFinalParent", "a/../..", ".."},
                      PathCase{"loneDot", ".", "."}, PathCase{"loneParent", "..", ".."}),
    [](auto const& info) { return std::string(info.param.name); });

// Paths of about a megabyte, made of the pieces that cost the most,
// canonicalise in one pass.
TEST(Filename, LongPathsCanonicaliseInLinearTime)
{
    // Builds a long input by appending the piece the given number of times; zero gives an empty
    // string.
    auto repeated = [](std::string const& piece, size_t times) {
        std::string text;
        for (size_t i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    struct Case
    {
        char const* name;
        std::string input;
        std::string expected;
    };
    // The lengths are close to a million characters each: 200000 times "a/../" is 1000000, 350000
    // times "../" is 1050000, and the last row has 400000 characters going down and 600000 coming
    // back. Code that rescans or shifts the rest of the path for each component would do quadratic
    // work here.
    const Case cases[] = {
        {"separators", repeated("/", 1 << 20), "/"},
        {"pairs", repeated("a/../", 200000) + "x", "x"},
        {"parents", repeated("../", 350000) + "x", repeated("../", 350000) + "x"},
        {"dots before a parent", "a/" + repeated("./", 500000) + "../x", "x"},
        {"deep then back up", repeated("d/", 200000) + repeated("../", 200000) + "x", "x"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Converted before the clock starts, so the time measured is that of building the Filename
        // and not of decoding UTF-8.
        const qoString::IString input = toIString(c.input);
        const auto start = std::chrono::steady_clock::now();
        const Filename name(input);
        // The limit is loose enough for a slow or busy machine, yet far below what quadratic work
        // on a million characters would take.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(toStd(name.path), c.expected);
    }
}

struct JoinCase
{
    char const* name;
    char const* first;
    char const* second;
    char const* expected;
};

void PrintTo(JoinCase const& c, std::ostream* os)
{
    *os << c.name;
}

class Joined : public ::testing::TestWithParam<JoinCase>
{
};

TEST_P(Joined, GivesTheJoinedPath)
{
    // The two-argument constructor and the static join must agree, so each row is checked through
    // both.
    const JoinCase& c = GetParam();
    EXPECT_EQ(toStd(Filename(toIString(c.first), toIString(c.second)).path), c.expected);
    EXPECT_EQ(toStd(Filename::join(toIString(c.first), toIString(c.second))), c.expected);
}

// Joining puts one separator between the halves and canonicalises the result: "/a/b" and "../c"
// meet as "/a/b/../c", where ".." takes b and leaves "/a/c". An empty half adds no separator, so
// "" and "x" give "x" and not "/x".
INSTANTIATE_TEST_SUITE_P(Filename, Joined,
                         ::testing::Values(JoinCase{"bothEmpty", "", "", ""},
                                           JoinCase{"separatorsMeet", "dir/", "/file", "dir/file"},
                                           JoinCase{"absoluteSecondIsAppended", "a", "/b", "a/b"},
                                           JoinCase{"firstEmpty", "", "x", "x"}, JoinCase{"secondEmpty", "x/", "", "x"},
                                           JoinCase{"parentInSecond", "/a/b", "../c", "/a/c"}),
                         [](auto const& info) { return std::string(info.param.name); });

// One path with the four parts expected of it; an absent part is an empty string, never null,
// because the checks compare it with a std::string.
struct PartsCase
{
    char const* name;
    char const* path;
    char const* dirname;
    char const* basename;
    char const* trunk;
    char const* suffix;
};

void PrintTo(PartsCase const& c, std::ostream* os)
{
    *os << c.name;
}

class Parts : public ::testing::TestWithParam<PartsCase>
{
};

TEST_P(Parts, AreParsedFromThePath)
{
    const PartsCase& c = GetParam();
    const Filename name(toIString(c.path));
    EXPECT_EQ(toStd(name.dirname()), c.dirname);
    EXPECT_EQ(toStd(name.basename()), c.basename);
    EXPECT_EQ(toStd(name.baseTrunk()), c.trunk);
    EXPECT_EQ(toStd(name.baseSuffix()), c.suffix);
}

// The base name is split at its last dot, which belongs to neither half: "archive.tar.gz" gives
// "archive.tar" and "gz". The rule has no exceptions for special names, so ".profile" has an empty
// trunk and ".." has the trunk ".". A path without a separator has an empty dirname, while the
// root is its own dirname.
INSTANTIATE_TEST_SUITE_P(
    Filename, Parts,
    ::testing::Values(PartsCase{"empty", "", "", "", "", ""}, PartsCase{"root", "/", "/", "", "", ""},
                      PartsCase{"fileAtRoot", "/file.txt", "/", "file.txt", "file", "txt"},
                      PartsCase{"lastDotWins", "d/archive.tar.gz", "d", "archive.tar.gz", "archive.tar", "gz"},
                      PartsCase{"leadingDot", "/home/.profile", "/home", ".profile", "", "profile"},
                      PartsCase{"trailingDot", "name.", "", "name.", "name", ""},
                      PartsCase{"noDot", "a/b/c", "a/b", "c", "c", ""}, PartsCase{"dot", "a/.", "a", ".", "", ""},
                      PartsCase{"dotDot", "a/..", "a", "..", ".", ""}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(Filename, CopyKeepsThePathAsItIs)
{
    Filename raw;
    raw.path = L"a//b/c.txt"; // not canonical: written directly
    // Copying must not canonicalise; building a Filename from the same text would give
    // "a/b/c.txt".
    Filename copied(raw);
    EXPECT_EQ(toStd(copied.path), "a//b/c.txt");
    Filename assigned;
    assigned = raw;
    EXPECT_EQ(toStd(assigned.path), "a//b/c.txt");
    // The parts are cut from the path as it stands, so the doubled separator survives in the
    // dirname.
    EXPECT_EQ(toStd(assigned.dirname()), "a//b");
    EXPECT_EQ(toStd(assigned.baseSuffix()), "txt");
}

TEST(Filename, PartsAreParsedAgainAfterAnAssignment)
{
    Filename name(L"/a/one.txt");
    // Held by reference so that the next line can compare addresses: a second call must return the
    // same stored string, not a new one.
    qoString::IString const& first = name.basename();
    EXPECT_EQ(&first, &name.basename()); // cached
    // Fills the cache for the old path, so that parts kept by mistake would show up after the
    // assignment below.
    EXPECT_EQ(toStd(name.baseTrunk()), "one");
    name = qoString::IString(L"/b/two.png");
    EXPECT_EQ(toStd(name.dirname()), "/b");
    EXPECT_EQ(toStd(name.basename()), "two.png");
    // Assigning another Filename must drop the cached parts just as assigning text does. "three"
    // has no folder, so a leftover "/b" would be noticed.
    name = Filename(L"three");
    EXPECT_EQ(toStd(name.basename()), "three");
    EXPECT_EQ(toStd(name.dirname()), "");
}

TEST(Filename, IsAbsoluteOnlyFromTheRoot)
{
    EXPECT_TRUE(Filename(L"/x").isAbsolute());
    EXPECT_FALSE(Filename(L"x/y").isAbsolute());
    // A default-constructed name has an empty path, which counts as relative.
    EXPECT_FALSE(Filename().isAbsolute());
    EXPECT_EQ(Filename::separator(), L'/');
}

class FilenameDir : public TempTree
{
};

TEST_F(FilenameDir, MakeDirCreatesOneLevel)
{
    EXPECT_TRUE(Filename(wide("new")).makeDir());
    EXPECT_TRUE(exists("new"));
    EXPECT_FALSE(Filename(wide("new")).makeDir()); // exists already
    // The parent "missing" does not exist, and makeDir reports failure instead of creating the
    // whole chain.
    EXPECT_FALSE(Filename(wide("missing/deeper")).makeDir());
}

} // namespace
