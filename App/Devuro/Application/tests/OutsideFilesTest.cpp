// Every reader of the shell's files takes its file as outside input: damaged
// and hostile files give one log line naming the file, then the defaults (the
// preference files keep what they read before the damage), read no other
// file, and a damaged preference file is moved aside before the next store
// writes a new one.  Then seeded mutations of valid files through each reader.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>

#include "FuzzDriver.h"
#include "ShellTestSupport.h"
#include "TpMacWeb.h"
#include "TpOEMConfig.h"
#include "TpPreferences.h"
#include "qoUserPreference.h"

namespace fs = std::filesystem;

namespace {

// One reader: its file, a valid document whose first value is `firstValue`,
// how to read it and how what it read shows.
struct Reader
{
    const char* name;
    std::string file; // relative to the test's folder
    std::string root;
    std::string valid;
    // hostile() swaps the first place where this text stands in `valid` for its payload, so it
    // must not turn up earlier, for instance in the XML declaration.
    std::string firstValue;
    std::function<void()> read;
    std::function<std::string()> state;
    std::string defaults; // the state of nothing read
    std::string cut;      // the state after the cut document
    bool keptAside;       // stored again by the program, so moved aside first
};

// Works on its own copy of the text. `from` must occur in it: otherwise find gives npos and
// replace throws std::out_of_range.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The readers' lambdas capture this fixture and use m_preferences and m_web, so a Reader is of use
// only after SetUp and while its test runs.
class ShellOutsideFiles : public ShellFolders
{
protected:
    std::vector<Reader> readers()
    {
        // Both values are off their defaults, so a load that did nothing shows. The whole `bool`
        // line comes first, so that it survives the cut which breaks the `float` line.
        const std::string prefs = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<userPreferences version=\"1.1\">\n"
                                  "  <bool name=\"Left Handed\" value=\"true\" default=\"false\"/>\n"
                                  "  <float name=\"Pen Pressure Multiplier\" value=\"2.000000\" default=\"1.000000\"/>\n"
                                  "</userPreferences>\n";
        auto prefState = [this] {
            return std::string("left ") + (m_preferences->leftHanded() ? "true" : "false") + ", pressure " +
                   std::to_string(m_preferences->penPressureMultiplier());
        };
        // The reset comes first so that the state shows what this load read and not what an
        // earlier document left behind.
        auto readPrefs = [this] {
            resetAllPreferences();
            m_preferences->loadUserPreferences();
        };
        const std::string oem = "<?xml version=\"1.0\"?>\n<Config>\n  <OEM value=\"Acme\"/>\n"
                                "  <Device value=\"Pad\"/>\n</Config>\n";
        const std::string links = "<?xml version=\"1.0\"?>\n<userPreferences version=\"1.1\">\n"
                                  "  <string name=\"home\" value=\"example.org\" default=\"\"/>\n"
                                  "  <string name=\"news\" value=\"news.example.org\" default=\"\"/>\n"
                                  "</userPreferences>\n";
        // The order here is the order of `expected` in ValidFilesRead. The first two readers make
        // the same calls and differ only in the folder their file is in, as one load reads both
        // files.
        return {
            {"preference folder's userPreferences", "config/Brenvik/Inkmoor/8.0/Zarin/userPreferences.xml",
             "userPreferences", prefs, "true", readPrefs, prefState, "left false, pressure 1.000000",
             "left true, pressure 1.000000", true},
            {"shared folder's userPreferences", "data/Brenvik/Inkmoor/8.0/Shared/userPreferences.xml",
             "userPreferences", prefs, "true", readPrefs, prefState, "left false, pressure 1.000000",
             "left true, pressure 1.000000", true},
            {"OEM.config", "Resources/OEM.config", "Config", oem, "Acme",
             [] { TpOEMConfig::instance().load(); },
             [] {
                 return "oem " + toStd(TpOEMConfig::instance().getOEM()) + ", device " +
                        toStd(TpOEMConfig::instance().getDevice());
             },
             "oem , device ", "oem , device ", false},
            {"webLinks.xml", "Resources/webLinks.xml", "userPreferences", links, "example.org",
             [this] { m_web->readWebLinks(wide("Resources")); },
             [this] { return toStd(m_web->makeUrl(L"home")) + " " + toStd(m_web->makeUrl(L"news")); }, " ", " ",
             false},
        };
    }

    void SetUp() override
    {
        ShellFolders::SetUp();
        fs::create_directories(prefFolder());
        fs::create_directories(sharedFolder());
        m_preferences = std::make_unique<TpPreferences>();
        m_web = std::make_unique<TpMacWeb>();
        // The bait for the external entity document: its word must not show up in a reader's
        // state.
        writeFile("secret.txt", "leaked");
    }

    // The hostile forms of a reader's valid document.
    std::vector<std::pair<std::string, std::string>> hostile(const Reader& r)
    {
        // The seed is a constant and the standard fixes mt19937's sequence, so the 600 bytes are
        // the same on each run and a failure can be repeated.
        std::mt19937 random(7);
        std::string garbage(600, '\0');
        for (char& c : garbage)
            c = char(random());
        const std::string doctype = "<?xml version=\"1.0\"?>\n<!DOCTYPE " + r.root + " [\n";
        // The document without its first line, the XML declaration, which `doctype` brings itself;
        // the DOCTYPE has to stand between that declaration and the root.
        const std::string body = r.valid.substr(r.valid.find('\n') + 1);
        // Each level names the one below ten times: l1 is 10 times "lol", l2 100 times, and l9
        // 10^9 times, some 3 GB of text from a document of about a kilobyte. A reader that
        // expanded it would run out of memory or time.
        std::string laughs = doctype + "<!ENTITY l0 \"lol\">\n";
        for (int i = 1; i <= 9; ++i) {
            laughs += "<!ENTITY l" + std::to_string(i) + " \"";
            for (int k = 0; k < 10; ++k)
                laughs += "&l" + std::to_string(i - 1) + ";";
            laughs += "\">\n";
        }
        laughs += "]>\n" + replaceFirst(body, r.firstValue, "&l9;");
        // The last indented element starts here. The nine characters kept from it are `  <float `,
        // `  <Device` or `  <string`, so the cut falls inside that tag, with the element before it
        // whole.
        const size_t lastElement = r.valid.rfind("  <");
        // The wrong root is renamed in both its tags, so that document stays well-formed and only
        // the name can give it away.
        return {
            {"empty", ""},
            {"cut mid-element", r.valid.substr(0, lastElement + 9)},
            {"wrong root", replaceFirst(replaceFirst(r.valid, "<" + r.root, "<other"), "</" + r.root, "</other")},
            {"binary garbage", garbage},
            {"10 MB attribute", replaceFirst(r.valid, r.firstValue, std::string(10 * 1024 * 1024, 'a'))},
            {"external entity", doctype + "<!ENTITY secret SYSTEM \"file://" + path("secret.txt") + "\">\n]>\n" +
                                    replaceFirst(body, r.firstValue, "&secret;")},
            {"nested entity expansion", laughs},
        };
    }

    std::unique_ptr<TpPreferences> m_preferences;
    std::unique_ptr<TpMacWeb> m_web;
};

TEST_F(ShellOutsideFiles, ValidFilesRead)
{
    const std::string expected[] = {"left true, pressure 2.000000", "left true, pressure 2.000000",
                                    "oem Acme, device Pad", "http://example.org/inkmoorzarin http://news.example.org/inkmoornews"};
    int i = 0;
    for (const Reader& r : readers()) {
        LogCapture log;
        writeFile(r.file, r.valid);
        r.read();
        EXPECT_EQ(r.state(), expected[i++]) << r.name;
        EXPECT_TRUE(log.lines.empty()) << r.name;
        // The next reader's load reads this file too if it is left here; its values would then
        // hide a shared file that was not read.
        fs::remove(path(r.file));
    }
}

TEST_F(ShellOutsideFiles, DamagedAndHostileFiles)
{
    for (const Reader& r : readers()) {
        for (const auto& [name, document] : hostile(r)) {
            SCOPED_TRACE(std::string(r.name) + ": " + name);
            // Both files go, not just the reader's own: the store further down writes both, and
            // the one left over would be read with the next document.
            fs::remove(path("config/Brenvik/Inkmoor/8.0/Zarin/userPreferences.xml"));
            fs::remove(path("data/Brenvik/Inkmoor/8.0/Shared/userPreferences.xml"));
            LogCapture log;
            writeFile(r.file, document);
            r.read();
            EXPECT_EQ(r.state(), name == "cut mid-element" ? r.cut : r.defaults);
            EXPECT_EQ(r.state().find("leaked"), std::string::npos) << "no other file is read";
            ASSERT_EQ(log.count(path(r.file) + ", line "), 1) << (log.lines.empty() ? "" : log.lines[0]);
            // Checked before the store, which adds a log line of its own about the kept copy.
            EXPECT_EQ(log.lines.size(), 1u);
            if (!r.keptAside) {
                EXPECT_EQ(readFile(r.file), document) << "a resource is left as it is";
                continue;
            }
            m_preferences->storeUserPreferences();
            // The number is 1 in each round because the copy is removed at its end.
            const std::string copy = fs::path(r.file).parent_path().string() + "/userPreferences.damaged-1.xml";
            EXPECT_EQ(readFile(copy), document) << "the damaged file is kept beside the new one";
            EXPECT_EQ(log.count("kept as " + path(copy)), 1);
            EXPECT_NE(readFile(r.file).find("<userPreferences version=\"1.1\">"), std::string::npos);
            fs::remove(path(copy));
            fs::remove(path(r.file));
        }
    }
}

TEST_F(ShellOutsideFiles, DamagedCopiesAreNumberedAndNeverReplaced)
{
    const std::string file = "config/Brenvik/Inkmoor/8.0/Zarin/userPreferences.xml";
    // An unfinished tag, two roots, and bytes that are not XML. Each round's damage replaces the
    // sound file the round before stored, so each store has a damaged file to move aside.
    for (const char* damage : {"<userPreferences", "<x/><y/>", "\x01\x02"}) {
        writeFile(file, damage);
        m_preferences->loadUserPreferences();
        m_preferences->storeUserPreferences();
    }
    EXPECT_EQ(readFile("config/Brenvik/Inkmoor/8.0/Zarin/userPreferences.damaged-1.xml"), "<userPreferences");
    EXPECT_EQ(readFile("config/Brenvik/Inkmoor/8.0/Zarin/userPreferences.damaged-2.xml"), "<x/><y/>");
    EXPECT_EQ(readFile("config/Brenvik/Inkmoor/8.0/Zarin/userPreferences.damaged-3.xml"), "\x01\x02");
    m_preferences->storeUserPreferences();
    EXPECT_FALSE(exists("config/Brenvik/Inkmoor/8.0/Zarin/userPreferences.damaged-4.xml"))
        << "a sound file is not moved aside";
}

// Mutations of each reader's valid file: no crash, no hang; a damaged file is
// named once; a resource that does not parse gives the defaults; preferences
// read are only ones whose names the file holds.
TEST_F(ShellOutsideFiles, FuzzEachReader)
{
    for (const Reader& r : readers()) {
        SCOPED_TRACE(r.name);
        LogCapture log;
        const std::string file = path(r.file);
        qoPersistentDataMap& map = qoUserPreference::sPreferenceMap();
        FuzzOptions options;
        options.seconds = fuzzSeconds(1.0);
        const std::vector<FuzzBytes> seeds = {FuzzBytes(r.valid.begin(), r.valid.end())};
        const int runs = runFuzz(seeds, [&](const FuzzBytes& input) {
            const std::string text(input.begin(), input.end());
            writeFile(r.file, text);
            // The names known before this read, so that the loop at the end looks just at those it
            // added.
            std::set<std::string> before;
            for (auto it = map.begin(); it != map.end(); ++it)
                before.insert(toStd(it.key()));
            log.lines.clear();
            r.read();
            // Counted by the file's own path, because a preference load also reads the other
            // folder's file, which may still hold the last mutation of the reader before.
            const int named = log.count(file + ", line ");
            ASSERT_LE(named, 1) << text;
            // A mutation that still parses may hold other values than the valid file, so the state
            // is compared only when the file was named as damaged.
            if (named == 1 && !r.keptAside) {
                ASSERT_EQ(r.state(), r.defaults) << text;
            }
            for (auto it = map.begin(); it != map.end(); ++it) {
                const std::string name = toStd(it.key());
                if (!before.count(name)) {
                    ASSERT_NE(text.find(name), std::string::npos) << "a name the file does not hold: " << name;
                }
            }
        }, options);
        EXPECT_GT(runs, 1);
    }
}

} // namespace
