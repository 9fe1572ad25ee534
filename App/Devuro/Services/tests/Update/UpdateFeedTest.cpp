// The update feed and the names it leads to: version numbers against the
// running build, the feed reader as a table of small feeds, the release-note
// reader, seeded mutations of both, and the checks on package names, build
// folders and the deletes they allow.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempTree.h"
#include "TpAutoUpdate.h"
#include "TpAutoUpdateReleaseNoteContentHandler.h"
#include "TpThreadedTaskCheckUpdate.h"
#include "TpUpdateFolders.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"

namespace {

using Task = TpThreadedTaskCheckUpdate;

// Reads the bytes as UTF-8 up to the first NUL.
qoString::IString wide(const std::string& text)
{
    return qoString::IString(text.c_str(), qoString::UTF8);
}

std::string str(const qoString::IString& text)
{
    // A null pointer is turned into an empty text, because building a std::string from null is
    // undefined.
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

// Supplies the product name that findUpdate looks for. The tests call parseText themselves, so
// there is nothing to do when a check ends.
class NamedOwner : public Task::Owner
{
public:
    explicit NamedOwner(std::string name) : m_name(std::move(name)) {}
    qoString::IString getCheckUpdateName() const override { return wide(m_name); }
    void onCheckUpdateEnded() override {}

private:
    std::string m_name;
};

TEST(UpdateVersions, AgainstTheRunningBuild)
{
    struct Case
    {
        const char* version;
        // False stands both for a version that is not newer and for one that cannot be parsed.
        bool newer;
    };
    const Case cases[] = {
        {"8.2.0.527", true},    {"8.2.1", true},      {"8.2.0.526.1", true}, {"8.2", false},
        {"8.2.0", false},       {"8.2.0.526", false}, {"8.2.0.526.0", false}, {"8.2.x", false},
        {"9.0/../..", false},   {"", false},
    };
    std::vector<int> running;
    ASSERT_TRUE(TpAutoUpdate::parseVersionNumbers(wide("8.2.0.526"), running));
    for (const Case& c : cases) {
        std::vector<int> numbers;
        const bool parsed = TpAutoUpdate::parseVersionNumbers(wide(c.version), numbers);
        // The parse result is tested first, so numbers left over from a failed parse are not
        // compared.
        EXPECT_EQ(parsed && TpAutoUpdate::isNewer(numbers, running), c.newer) << c.version;
    }
    // As folder names only dotted decimal digits pass.
    for (const char* folder : {"8.2.0.527", "10"})
        EXPECT_TRUE(TpUpdateFolders::isValidVersion(wide(folder))) << folder;
    // Most of these would change the path if used as a folder name: "9.0/../.." starts like a
    // version but leads out of the folder that holds the builds.
    for (const char* folder : {"9.0/../..", "..", ".", "8..2", ".8", "8.", "8.2.x", "", "8 2"})
        EXPECT_FALSE(TpUpdateFolders::isValidVersion(wide(folder))) << folder;
}

// A feed of one update block around the given elements.
std::string feed(const std::string& body)
{
    return "<?xml version=\"1.0\"?><update>" + body + "</update>";
}

TEST(UpdateFeedReader, SmallFeeds)
{
    struct Case
    {
        const char* name;
        std::string feed;
        // The owner's name decides what findUpdate searches for, while product below is the name
        // the test looks up afterwards. They differ in the rows about letter case and the empty
        // name.
        const char* owner;
        // product looked up, platform entry, and what it must hold
        const char* product;
        // Index into the product's versions. It may name another platform than the running one, so
        // the mac entries can be tested here too.
        int platform;
        const char* value;
        const char* page;
        const char* hash;
        // Language and text pairs in the order in which the map hands them out, "en" before "ja".
        std::vector<std::pair<std::string, std::string>> notes;
        // The page given directly under version, kept apart from the page of a platform entry.
        const char* productPage;
        // What findUpdate must return. It depends on the product's record and not on this
        // platform's entry, so rows with only mac entries are found as well.
        bool found;
    };
    // In the row with two notes, the first gives en "E" and ja "J". The second has only en, so en
    // becomes "E2" and ja keeps "J". In the row with two version elements, "Inkmoor" and "inkmoor"
    // are one product, and its value goes from "1" to "2".
    const std::vector<Case> cases = {
        {"element names in any case, attribute names exactly",
         feed("<VERSION product=\"Inkmoor\" value=\"9\"><Mac_X64 value=\"8.3\"/><mac_x86 Value=\"1\"/></VERSION>"),
         "Inkmoor", "Inkmoor", Task::kMacX64, "8.3", "", "", {}, "", true},
        {"an attribute Value is not value",
         feed("<version product=\"Inkmoor\"><mac_x86 Value=\"1\"/></version>"), "Inkmoor", "Inkmoor", Task::kMacX86,
         "", "", "", {}, "", true},
        {"the later of two version elements is kept",
         feed("<version product=\"Inkmoor\"><linux_x64 value=\"1\"/></version>"
              "<version product=\"inkmoor\"><linux_x64 value=\"2\"/></version>"),
         "Inkmoor", "Inkmoor", Task::kLinuxX64, "2", "", "", {}, "", true},
        {"fileHash directly in version is ignored, downloadPageURL sets the product's page",
         feed("<version product=\"Inkmoor\"><fileHash value=\"ab\"/><downloadPageURL value=\"https://p/\"/>"
              "<linux_x64 value=\"3\"/></version>"),
         "Inkmoor", "Inkmoor", Task::kLinuxX64, "3", "", "", {}, "https://p/", true},
        {"two notes, the second en replaces only English, a note outside a platform is dropped",
         feed("<version product=\"Inkmoor\"><releaseNote en=\"x\"/><linux_x64 value=\"4\">"
              "<releaseNote en=\"E\" ja=\"J\"/><releaseNote en=\"E2\"/><downloadPageURL value=\"https://d/p.zip\"/>"
              "<fileHash value=\"00ff\"/></linux_x64></version>"),
         "Inkmoor", "Inkmoor", Task::kLinuxX64, "4", "https://d/p.zip", "00ff", {{"en", "E2"}, {"ja", "J"}}, "",
         true},
        {"the product name matches in any case",
         feed("<version product=\"inkmoor\"><linux_x64 value=\"5\"/></version>"), "Inkmoor", "INKMOOR",
         Task::kLinuxX64, "5", "", "", {}, "", true},
        {"the OEM's product", feed("<version product=\"Inkmoor_Acme\"><linux_x64 value=\"6\"/></version>"),
         "Inkmoor_Acme", "Inkmoor_Acme", Task::kLinuxX64, "6", "", "", {}, "", true},
        {"another OEM's product is not ours",
         feed("<version product=\"Inkmoor_Acme\"><linux_x64 value=\"6\"/></version>"), "Inkmoor", "Inkmoor",
         Task::kLinuxX64, "", "", "", {}, "", false},
        {"an empty product name stores nothing", feed("<version product=\"\"><linux_x64 value=\"7\"/></version>"),
         "Inkmoor", "", Task::kLinuxX64, "", "", "", {}, "", false},
        {"the mac and windows entries are read as before",
         feed("<version product=\"Inkmoor\"><win><win_x64 value=\"w\"/></win><mac><mac_x64 value=\"m\">"
              "<downloadPageURL value=\"https://m/\"/></mac_x64></mac></version>"),
         "Inkmoor", "Inkmoor", Task::kMacX64, "m", "https://m/", "", {}, "", true},
        {"elements outside update are ignored",
         "<root><version product=\"Inkmoor\"><linux_x64 value=\"8\"/></version></root>", "Inkmoor", "Inkmoor",
         Task::kLinuxX64, "", "", "", {}, "", false},
    };
    for (const Case& c : cases) {
        // Owner and task are new for each row, so no record is carried over. The owner is declared
        // first and so outlives the task that was given it.
        NamedOwner owner(c.owner);
        Task task(owner);
        // Parsing succeeds in each row, even where nothing is found: a well-formed feed without
        // our product is not an error.
        EXPECT_TRUE(task.parseText(wide(c.feed))) << c.name;
        EXPECT_EQ(task.findUpdate(), c.found) << c.name;
        const Task::ProductInfo* product = task.findProduct(wide(c.product));
        // A version element with an empty product name must leave no record at all, so a lookup by
        // the empty name gives null.
        if (!c.found && *c.product == 0) {
            EXPECT_EQ(product, nullptr) << c.name;
            continue;
        }
        // When the owner's product is not found, both no record and a record without a value for
        // this platform are accepted.
        if (!c.found) {
            EXPECT_TRUE(product == nullptr || str(product->versions[c.platform].value).empty()) << c.name;
            continue;
        }
        // An assertion and not an expectation, as the lines below use the pointer. A failure here
        // also ends the remaining rows.
        ASSERT_NE(product, nullptr) << c.name;
        const Task::VersionInfo& build = product->versions[c.platform];
        EXPECT_EQ(str(build.value), c.value) << c.name;
        EXPECT_EQ(str(build.downloadPageURL), c.page) << c.name;
        EXPECT_EQ(str(build.fileHash), c.hash) << c.name;
        EXPECT_EQ(str(product->downloadPageURL), c.productPage) << c.name;
        // Copied into standard strings, so that the notes can be compared with the row and printed
        // when they differ.
        std::vector<std::pair<std::string, std::string>> notes;
        for (auto it = build.releaseNotes.begin(); it != build.releaseNotes.end(); ++it)
            notes.emplace_back(str(it.key()), str(it.value()));
        EXPECT_EQ(notes, c.notes) << c.name;
    }
}

TEST(UpdateFeedReader, ThisPlatformsEntryIsTheLinuxOne)
{
    NamedOwner owner("Inkmoor");
    Task task(owner);
    // The mac entry comes first on purpose: a reader that took the first entry would answer "1".
    ASSERT_TRUE(task.parseText(wide(feed("<version product=\"Inkmoor\"><mac_x64 value=\"1\"/>"
                                          "<linux_x64 value=\"2\"/></version>"))));
    // The lower-case name also shows that findVersion ignores case, as findProduct does.
    const Task::VersionInfo* build = task.findVersion(wide("inkmoor"));
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(str(build->value), "2");
    EXPECT_EQ(task.findVersion(wide("")), nullptr);
    EXPECT_EQ(task.findVersion(wide("other")), nullptr);
}

TEST(UpdateFeedReader, ABrokenFeedKeepsWhatWasReadAndSaysSo)
{
    NamedOwner owner("Inkmoor");
    Task task(owner);
    // The text ends with the second version and the update element still open. The first version
    // is complete by then, so its record is already stored when the parse fails.
    EXPECT_FALSE(task.parseText(wide(
        "<update><version product=\"Inkmoor\"><linux_x64 value=\"2\"/></version><version product=\"x\">")));
    EXPECT_FALSE(task.feedWasRead());
    EXPECT_TRUE(task.findUpdate()) << "records stored before the damage stay";
    // The feed declares its own entity and uses it, and the parse must fail instead of putting the
    // entity's text in.
    EXPECT_FALSE(task.parseText(wide("<!DOCTYPE u [<!ENTITY e \"x\">]><update>&e;</update>")))
        << "no entities beyond the predefined ones";
}

// The fields a record has filled, by platform and kind, so that a mutated
// feed's record can be compared with the valid one's.
std::vector<std::string> fields(const Task::ProductInfo& product)
{
    // Only the names of filled fields are listed, not their values, because an edit inside a value
    // such as "8.3" is harmless and must not count as a difference.
    std::vector<std::string> out;
    for (const auto& [name, value] : {std::make_pair("value", product.value), std::make_pair("display", product.display),
                                      std::make_pair("page", product.downloadPageURL)})
        if (!value.isEmpty())
            out.push_back(name);
    for (int p = 0; p < Task::kPlatformCount; ++p) {
        const Task::VersionInfo& v = product.versions[p];
        // The platform's index is put in front, so a hash that ends up under the wrong platform
        // counts as a new field.
        const std::string at = std::to_string(p) + ".";
        for (const auto& [name, value] : {std::make_pair("value", v.value), std::make_pair("display", v.display),
                                          std::make_pair("page", v.downloadPageURL),
                                          std::make_pair("package", v.packageURL), std::make_pair("hash", v.fileHash)})
            if (!value.isEmpty())
                out.push_back(at + name);
        // Notes are numbered instead of named by language. An edit may shorten "ja" to "a", which
        // is still the second note, but a third note would show up as "note2".
        for (int n = 0; n < v.releaseNotes.size(); ++n)
            out.push_back(at + "note" + std::to_string(n));
    }
    return out;
}

// A valid text with a few edits: ranges deleted, the text cut off, a byte
// made a markup character, and with repeat a range of the text repeated
// elsewhere (which can make a new attribute name, so not for the notes).
std::string mutate(const std::string& text, std::mt19937& random, bool repeat = true)
{
    std::string out = text;
    const int edits = 1 + static_cast<int>(random() % 4);
    // Stops once the text is empty, since the remainder by a size of 0 below is undefined.
    for (int i = 0; i < edits && !out.empty(); ++i) {
        const size_t at = random() % out.size();
        // Without repeat only 0 to 2 are drawn, so the inserting default case is not reached.
        switch (random() % (repeat ? 4 : 3)) {
        // erase stops at the end of the text by itself, so the length needs no check.
        case 0: out.erase(at, 1 + random() % 8); break;
        // A cut at 0 leaves an empty text, which the loop condition then catches.
        case 1: out.resize(at); break;
        // The literal has exactly 8 characters, the blank included, which matches the remainder by
        // 8.
        case 2: out[at] = "<>/=\"&' "[random() % 8]; break;
        default: out.insert(at, out.substr(random() % out.size(), random() % 16)); break;
        }
    }
    return out;
}

// Order and repeats do not matter. An empty part passes, as it must for a feed cut off before its
// first platform entry.
bool isSubset(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    for (const std::string& field : part)
        if (std::find(whole.begin(), whole.end(), field) == whole.end())
            return false;
    return true;
}

TEST(UpdateFeedReader, MutatedFeedsNeverCrashAndHoldOnlyValidFields)
{
    const std::string valid = feed(
        "<version product=\"Inkmoor\" value=\"9\" display=\"9.0\"><downloadPageURL value=\"https://p/\"/>"
        "<linux_x64 value=\"8.3\" display=\"8.3\"><downloadPageURL value=\"https://d/p.zip\"/>"
        "<fileHash value=\"00ff\"/><releaseNote en=\"E\" ja=\"J\"/></linux_x64></version>");
    NamedOwner owner("Inkmoor");
    // The record of the unedited feed sets the limit: edits may lose fields but not add any.
    Task reference(owner);
    ASSERT_TRUE(reference.parseText(wide(valid)));
    const std::vector<std::string> whole = fields(*reference.findProduct(wide("inkmoor")));
    // A fixed seed for a generator whose output the standard defines.
    std::mt19937 random(81);
    for (int round = 0; round < 2000; ++round) {
        const std::string text = mutate(valid, random);
        Task task(owner);
        // The result is ignored, as many mutated feeds are no longer well formed. What counts is
        // which fields were stored up to that point.
        task.parseText(wide(text));
        // An edit to the product name or to the version element may leave no such record, and that
        // is accepted too.
        if (const Task::ProductInfo* product = task.findProduct(wide("inkmoor"))) {
            EXPECT_TRUE(isSubset(fields(*product), whole)) << text;
        }
    }
}

// Returns the notes gathered by the handler whether or not the parse succeeded. Callers that need
// to know pass ok.
std::vector<std::pair<std::string, std::string>> readNotes(const std::string& text, bool* ok = nullptr)
{
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    TpAutoUpdateReleaseNoteContentHandler handler;
    qoXML::SAXErrorHandler errors(nullptr);
    // The reader gets plain pointers to two local objects, so it must not parse again after this
    // function returns.
    reader->contentHandler = &handler;
    reader->errorHandler = &errors;
    const bool read = reader->parseString(wide(text));
    if (ok)
        *ok = read;
    qo::map<qoString::IString, qoString::IString> notes;
    handler.getReleaseNote(notes);
    std::vector<std::pair<std::string, std::string>> out;
    for (auto it = notes.begin(); it != notes.end(); ++it)
        out.emplace_back(str(it.key()), str(it.value()));
    return out;
}

TEST(UpdateReleaseNotes, FileReaderAndItsMutations)
{
    const std::string valid = "<?xml version=\"1.0\"?><releasenote en=\"E\" ja=\"J\"/>";
    bool ok = false;
    // Both checks below must hold first: if the valid text gave no notes, the limit for the
    // mutated ones would be 0 and mean nothing.
    const auto whole = readNotes(valid, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(whole, (std::vector<std::pair<std::string, std::string>>{{"en", "E"}, {"ja", "J"}}));
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        // Ranges are not repeated here, since a copied attribute could rightly add a third note
        // and break the limit of two.
        const std::string text = mutate(valid, random, false);
        EXPECT_LE(readNotes(text).size(), whole.size()) << text;
    }
}

TEST(UpdateNames, PackageNamesFromDownloadAddresses)
{
    struct Case
    {
        const char* address;
        const char* name;
    };
    // The name is decoded before its last part is taken, and the query is left out.
    // "%2E%2E%2Fevil.zip" becomes "../evil.zip" and then "evil.zip", so an escaped slash cannot
    // carry a folder into the name. An empty result means refused, as for a leading dot, a blank
    // or another ending than ".zip".
    const Case cases[] = {
        {"https://h/builds/Inkmoor-8.2.0.527.zip", "Inkmoor-8.2.0.527.zip"},
        {"https://h/a%2Db_c.zip?x=1", "a-b_c.zip"},
        {"https://h/builds/", ""},
        {"https://h/builds/..", ""},
        {"https://h/builds/%2F..", ""},
        {"https://h/builds/Inkmoor.dmg", ""},
        {"https://h/.hidden.zip", ""},
        {"https://h/a%20b.zip", ""},
        {"https://h/x/%2E%2E%2Fevil.zip", "evil.zip"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(TpUpdateFolders::packageNameFromAddress(wide(c.address))), c.name) << c.address;
}

class UpdateFolderDeletes : public TempTree
{
};

TEST_F(UpdateFolderDeletes, OnlyBuildFoldersOfTheRootGo)
{
    struct Case
    {
        const char* name;
        // Relative to the temporary tree, which is built anew for each row.
        std::string target;
        // The expected return value, which also says whether the target must be gone afterwards.
        bool removed;
    };
    const std::vector<Case> cases = {
        {"a build folder with contents", "root/8.2.0.527", true},
        {"a missing build folder counts as removed", "root/8.9", true},
        {"a folder that is no version", "root/notes", false},
        {"the root itself", "root", false},
        {"a folder outside the root", "sentinel", false},
        {"a version-named folder deeper down", "root/8.2.0.527/9", false},
        {"a link in place of the build folder", "root/7.0", false},
        {"an escape by dots", "root/../sentinel", false},
    };
    for (const Case& c : cases) {
        // Starts each row on a fresh tree, because the first row deletes the build folder that a
        // later row needs. The fixture's own SetUp and TearDown enclose these calls, so the pairs
        // stay balanced.
        TempTree::TearDown();
        TempTree::SetUp();
        makeDir("root");
        makeDir("root/8.2.0.527");
        makeDir("root/8.2.0.527/9");
        // Lies two levels down, so the delete has to work through nested folders.
        writeFile("root/8.2.0.527/9/deep.txt", "x");
        makeDir("root/notes");
        makeDir("sentinel");
        writeFile("sentinel/keep.txt", "keep");
        // Points at the sentinel folder, so a delete that followed the link would take keep.txt
        // with it.
        makeLink(path("sentinel"), "root/7.0");
        EXPECT_EQ(TpUpdateFolders::removeBuildFolder(TempTree::wide("root"), TempTree::wide(c.target)), c.removed)
            << c.name;
        // Checked after every row, whatever the return value was.
        EXPECT_EQ(readFile("sentinel/keep.txt"), "keep") << c.name;
        if (c.removed) {
            EXPECT_FALSE(exists(c.target)) << c.name;
        } else {
            // A refusal must leave the target in place, the link included, and not remove part of
            // it first.
            EXPECT_TRUE(exists(c.target)) << c.name;
        }
    }
}

TEST(UpdateNames, FilesInBuildFolders)
{
    // The test creates nothing under this path, so the answers rest on the text of the paths.
    const qoString::IString root = wide("/d/Shared");
    EXPECT_TRUE(TpUpdateFolders::isInBuildFolder(root, wide("/d/Shared/8.3.0.10/p.zip")));
    // Accepted is only the root, one version folder and one file name. One level more or less is
    // refused, and so are an empty name, ".." as the name and ".." on the way, even where the path
    // looks right at its end.
    for (const char* path : {"/d/Shared/p.zip", "/d/Other/8.3/p.zip", "/d/Shared/x/p.zip", "/d/Shared/8.3/a/p.zip",
                             "/d/Shared/8.3/..", "/d/Shared/8.3/", "/d/Shared/../8.3/p.zip"})
        EXPECT_FALSE(TpUpdateFolders::isInBuildFolder(root, wide(path))) << path;
}

} // namespace
