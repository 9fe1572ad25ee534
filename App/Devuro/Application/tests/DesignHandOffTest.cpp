// The hand-off to the design program: the exchange file's name, the private
// exchange folder and what disables it, the search for the program with its
// installer information, and the launch of a stand-in design program.

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CommandTestSupport.h"
#include "FuzzDriver.h"
#include "IKWUtil.h"
#include "TempTree.h"
#include "TpDesignHandOff.h"
#include "TpDesignProgramSearch.h"
#include "TpExchangeFolder.h"
#include "qoAlertMessage.h"

// Checks each stage of handing an image to the design program, first apart and then together.
// Temporary trees stand in for the runtime, temporary, program and information folders, and the
// places are passed to the classes as values, so the early tests do not depend on the machine. The
// token reader is also run on random input against a simple model. The last test goes through the
// whole path in this process: clear old files, write a copy, find the program, start it and read
// from a FIFO what it received.
extern char** environ;

namespace {

// Whether text is a new identifier (four groups of eight lower-case
// hexadecimal digits) followed by rest.
bool isUuidThen(const std::string& text, const std::string& rest)
{
    // Four groups of 8 digits and 3 hyphens make 35. The size is tested first, so neither compare
    // nor the loop can go past the end of a short text.
    const size_t length = 35;
    if (text.size() != length + rest.size() || text.compare(length, std::string::npos, rest) != 0)
        return false;
    for (size_t i = 0; i < length; ++i) {
        // Positions 8, 17 and 26 leave 8 when divided by 9; the hyphens belong there, and a digit
        // or a letter from a to f everywhere else.
        const char c = text[i];
        if (i % 9 == 8 ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Whether path is an exchange file of the document name in folder.
bool isExchangeFile(const std::string& path, const std::string& folder, const std::string& name)
{
    // The folder is compared first because substr throws when its position lies past the end. A
    // path shorter than the folder fails the comparison and never gets that far.
    return path.compare(0, folder.size() + 1, folder + "/") == 0 &&
           isUuidThen(path.substr(folder.size() + 1), ".aicd_dcia." + name + ".tiff");
}

class ExchangeFolder : public TempTree
{
protected:
    void SetUp() override
    {
        TempTree::SetUp();
        // Made with mode 0700, since a runtime folder that others may use is passed over.
        ASSERT_EQ(mkdir(path("run").c_str(), 0700), 0);
        makeDir("tmp");
    }

    // With runtime false the first place is empty, which stands for a system without a runtime
    // folder.
    TpExchangeFolder::Places places(bool runtime = true) const
    {
        return {runtime ? path("run") : std::string(), path("tmp"), "Inkmoor"};
    }
    // The name ends in the effective user's number, for example "tmp/Inkmoor-1000", which keeps
    // users of one temporary folder apart.
    std::string uidFolder() const { return "tmp/Inkmoor-" + std::to_string(geteuid()); }
    int mode(const std::string& relative) const
    {
        struct stat info;
        // lstat examines a symbolic link itself, so a link put in place of a folder cannot pass
        // with the mode of its target.
        return lstat(path(relative).c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }
};

TEST_F(ExchangeFolder, FileNamesOfUntitledAndSavedDocuments)
{
    TpExchangeFolder folder(places());
    const std::string untitled = toStd(folder.newFileName(qoString::IString()));
    EXPECT_TRUE(isExchangeFile(untitled, path("run/IKZ790407AITIFF"), "_")) << untitled;
    // Only the base name is used: "/home/someone/Pictures/Cat.tif" gives "Cat", without its
    // folders and its extension. An untitled document gets "_" in that place.
    const std::string cat = toStd(folder.newFileName(L"/home/someone/Pictures/Cat.tif"));
    EXPECT_TRUE(isExchangeFile(cat, path("run/IKZ790407AITIFF"), "Cat")) << cat;
    EXPECT_NE(toStd(folder.newFileName(qoString::IString())), untitled) << "a new name each time";
}

TEST_F(ExchangeFolder, OnlyAPrivateFolderIsUsed)
{
    const bool root = geteuid() == 0;
    // The cases keep two outcomes apart. A runtime folder that will not do is passed over for the
    // temporary folder, but an exchange folder, or the user's folder in the temporary one, that is
    // wrong in itself turns the hand-off off, with no second choice.
    const struct
    {
        const char* name;
        bool runtime;
        // Called after the tree has been made anew, so path() inside it gives the root of the
        // case's own tree.
        std::function<void()> prepare;
        std::string expected; // the folder used; empty: the hand-off is off
        // Part of the reason expected in the log; null where the case checks for none.
        const char* logged;
    } cases[] = {
        {"missing: made private", true, [] {}, "run/IKZ790407AITIFF", nullptr},
        {"no runtime folder: one in the temporary folder", false, [] {}, uidFolder() + "/IKZ790407AITIFF", nullptr},
        {"a runtime folder open to others is passed over", true, [this] { chmod(path("run").c_str(), 0755); },
         uidFolder() + "/IKZ790407AITIFF", "others may use it"},
        {"a regular file", true, [this] { writeFile("run/IKZ790407AITIFF", "mine"); }, "", "it is no folder"},
        {"a symbolic link", true, [this] { makeDir("trap"); makeLink(path("trap"), "run/IKZ790407AITIFF"); }, "",
         "it is a symbolic link"},
        {"a link in the temporary folder", false, [this] { makeDir("trap"); makeLink(path("trap"), uidFolder()); },
         "", "it is a symbolic link"},
        {"open to others", true, [this] { makeDir("run/IKZ790407AITIFF"); }, "", "others may use it"},
        {"another user's", true,
         [this] {
             // Mode 0700 leaves the owner as the one thing wrong, so the permission check cannot
             // be what refuses the folder.
             ASSERT_EQ(mkdir(path("run/IKZ790407AITIFF").c_str(), 0700), 0);
             ASSERT_EQ(chown(path("run/IKZ790407AITIFF").c_str(), 65534, 65534), 0);
         },
         "", "another user owns it"},
    };
    for (const auto& c : cases) {
        if (std::string(c.name) == "another user's" && !root)
            continue; // only root can give a folder away
        // Each case starts from a new tree, as what one case makes would spoil the next. The calls
        // stay paired: the first TearDown ends the test's own SetUp, and the test's own TearDown
        // ends the last SetUp here.
        TearDown();
        SetUp();
        c.prepare();
        // Set up after prepare and before the folder object, so that it catches what the checks
        // log.
        LogCapture log;
        TpExchangeFolder folder(places(c.runtime));
        const qoString::IString file = folder.newFileName(qoString::IString());
        if (c.expected.empty()) {
            // Off means an empty path and an empty file name, which callers have to test for.
            EXPECT_TRUE(folder.path().isEmpty()) << c.name;
            EXPECT_TRUE(file.isEmpty()) << c.name;
            EXPECT_EQ(log.count("The hand-off to the design program is off"), 1) << c.name;
            EXPECT_TRUE(folder.newFileName(qoString::IString()).isEmpty()) << c.name << ": off for the run";
            if (exists("trap")) {
                EXPECT_EQ(entryCount("trap"), 0) << c.name << ": nothing made through the link";
            }
        } else {
            EXPECT_EQ(toStd(folder.path()), path(c.expected)) << c.name;
            EXPECT_EQ(mode(c.expected), 0700) << c.name;
            EXPECT_EQ(toStd(file).rfind(path(c.expected) + "/", 0), 0u) << c.name;
        }
        if (c.logged) {
            // Counted after the second newFileName of the refused cases, so the reason is logged
            // once for the run and not at each call.
            EXPECT_EQ(log.count(c.logged), 1) << c.name;
        }
        // In the temporary folder two levels are made, and the outer one must be private too;
        // otherwise others could replace the folder inside it.
        if (!c.runtime && c.expected.size()) {
            EXPECT_EQ(mode(uidFolder()), 0700) << c.name;
        }
    }
}

TEST_F(ExchangeFolder, EarlierExchangeFilesGo)
{
    ASSERT_EQ(mkdir(path("run/IKZ790407AITIFF").c_str(), 0700), 0);
    // Three entries go in: a file, a link and a folder. The file and the link are removed, which
    // leaves a count of 1.
    writeFile("run/IKZ790407AITIFF/old.aicd_dcia._.tiff", "old");
    writeFile("kept.tiff", "kept");
    makeLink(path("kept.tiff"), "run/IKZ790407AITIFF/link.tiff");
    makeDir("run/IKZ790407AITIFF/folder");
    TpExchangeFolder folder(places());
    folder.removeEarlierFiles();
    EXPECT_EQ(entryCount("run/IKZ790407AITIFF"), 1) << "the folder inside stays";
    EXPECT_EQ(readFile("kept.tiff"), "kept") << "a link goes, not what it names";
}

// ---- the design program -----------------------------------------------------

class DesignProgramSearch : public TempTree
{
protected:
    void program(const std::string& folder)
    {
        if (!exists(folder))
            makeDir(folder);
        writeFile(folder + "/InkmoorWendrel", "#!/bin/sh\n");
        // The execute permission matters, because the search passes over files that cannot run.
        // The script itself is not started by these tests.
        chmod(path(folder + "/InkmoorWendrel").c_str(), 0755);
    }
    TpDesignProgramSearch::Places places(int year = 2024) const
    {
        // The search path holds a folder that does not exist and a relative one before the usable
        // "bin", so a hit in "bin" also shows that the first two do not stop the search.
        return {path("exe"), path("nothing") + ":relative:" + path("bin"), path("info"), year};
    }
    void info(int year, const std::string& text)
    {
        if (!exists("info"))
            makeDir("info");
        // The year is part of the file name: 2020 gives
        // "com.brenvik.InkmoorWendrel2020.pexoinfo.txt".
        writeFile("info/com.brenvik.InkmoorWendrel" + std::to_string(year) + ".pexoinfo.txt", text);
    }
    // A new search object for each call, so no earlier result can hide a change in the tree.
    std::string found(int year = 2024) const { return TpDesignProgramSearch(places(year)).find(); }
};

TEST_F(DesignProgramSearch, BesideThisProgramThenOnThePathThenInstalled)
{
    makeDir("exe");
    EXPECT_EQ(found(), "") << "found nowhere";
    // The programs are added from the lowest rank to the highest, and each new one must take over
    // from those already there.
    program("installed");
    info(2020, "installed_path=" + path("installed"));
    EXPECT_EQ(found(), path("installed/InkmoorWendrel"));
    program("bin");
    EXPECT_EQ(found(), path("bin/InkmoorWendrel")) << "the search path before the installer's";
    program("exe");
    EXPECT_EQ(found(), path("exe/InkmoorWendrel")) << "beside this program first";

    chmod(path("exe/InkmoorWendrel").c_str(), 0644);
    chmod(path("bin/InkmoorWendrel").c_str(), 0644);
    EXPECT_EQ(found(), path("installed/InkmoorWendrel")) << "files that cannot run are passed over";

    // The search path names "relative", which from here holds a program.
    program("relative");
    // With a null buffer getcwd allocates the result itself, hence the free below.
    char* here = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(m_root.c_str()), 0);
    // "relative" comes before the installer's folder in the order of search, so it would win here
    // if it were looked at.
    EXPECT_EQ(found(), path("installed/InkmoorWendrel")) << "relative folders of the path are skipped";
    // The working directory belongs to the whole process, so it must be put back for the tests
    // that follow.
    ASSERT_EQ(chdir(here), 0);
    free(here);
}

TEST_F(DesignProgramSearch, TheNewestInstallerInformationDecides)
{
    program("older");
    program("newer");
    info(2019, "installed_path=" + path("older"));
    info(2022, "version=2 installed_path=" + path("newer"));
    // The search goes down from the given year: from 2024 it meets 2022 first, and from 2021 it
    // meets 2019.
    EXPECT_EQ(found(2024), path("newer/InkmoorWendrel"));
    EXPECT_EQ(found(2021), path("older/InkmoorWendrel")) << "years after the current one are not looked at";
    info(2033, "installed_path=" + path("older"));
    EXPECT_EQ(found(2035), path("older/InkmoorWendrel")) << "the search does not end in 2030";
    info(2034, "nothing here");
    // The file of 2033 still names a good folder, but the search stops at the first file it finds,
    // whatever that file holds.
    EXPECT_EQ(found(2035), "") << "the newest file without an installation finds nothing";
    info(2036, "installed_path=relative/folder");
    EXPECT_EQ(found(2036), "") << "a relative installation folder is not used";
    info(2037, "installed_path=" + path("empty"));
    EXPECT_EQ(found(2037), "") << "a folder without the program";
    info(2013, "installed_path=" + path("older"));
    // The file for 2013 exists and names a folder with the program, so only the lower limit on the
    // year can explain the empty result.
    EXPECT_EQ(found(2013), "") << "no earlier than 2014";
    EXPECT_EQ(TpDesignProgramSearch({"", "", "", 2024}).find(), "") << "no information folder by default";
}

TEST(DesignProgramTokens, TheFirstInstalledPathWins)
{
    // "installed_path=" has 15 characters, so the value has 1008 and the whole token 1023. The
    // case of 1024 adds a single x.
    const std::string longValue(1023 - std::string("installed_path=").size(), 'x');
    const struct
    {
        const char* name;
        std::string text;
        bool found;
        std::string folder;
    } cases[] = {
        {"alone", "installed_path=/opt/design", true, "/opt/design"},
        {"after other tokens", "version=3 channel=beta installed_path=/opt/d", true, "/opt/d"},
        {"a token without = does not stop the search", "installed_path installed_path=/y", true, "/y"},
        {"the first wins", "installed_path=/a installed_path=/b", true, "/a"},
        {"split at the first =", "installed_path==/z", true, "=/z"},
        {"another key holding the name", "x=installed_path=/y", false, ""},
        {"a longer key", "installed_path_old=/y", false, ""},
        {"tabs and line ends", "\tversion=1\r\n\ninstalled_path=/t\n", true, "/t"},
        {"a token of 1023 characters", "installed_path=" + longValue, true, longValue},
        {"a token of 1024 is skipped", "installed_path=x" + longValue + " installed_path=/next", true, "/next"},
        {"empty", "", false, ""},
        {"an empty value", "installed_path=", true, ""},
    };
    for (const auto& c : cases) {
        // A value no case expects, so that an empty installed path counts as found only if it was
        // really written to folder.
        std::string folder = "unchanged";
        EXPECT_EQ(TpDesignProgramSearch::installedPath(c.text, folder), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(folder, c.folder) << c.name;
        }
    }
}

// The token reader against a plain model: stream extraction splits at the
// same white space.
TEST(DesignProgramTokens, Fuzzed)
{
    const std::string seed = "version=3 installed_path=/opt/design\ninstalled_path=/b x";
    // The second seed is one run of 1500 characters, longer than a token may be, so that the
    // length limit is reached from the start.
    const std::vector<FuzzBytes> seeds = {FuzzBytes(seed.begin(), seed.end()),
                                          FuzzBytes(1500, 'i')};
    FuzzOptions options;
    options.seconds = fuzzSeconds(1);
    runFuzz(seeds, [](const FuzzBytes& bytes) {
        const std::string text(bytes.begin(), bytes.end());
        std::istringstream tokens(text);
        bool expected = false;
        std::string expectedFolder;
        // The loop stops at the first match. A token that is too long or has no = is passed over,
        // and the key ends at the first =, so "installed_path==/z" gives "=/z".
        for (std::string token; !expected && tokens >> token;) {
            const size_t equals = token.find('=');
            if (token.size() <= TpDesignProgramSearch::kMaxToken && equals != std::string::npos &&
                token.substr(0, equals) == "installed_path") {
                expected = true;
                expectedFolder = token.substr(equals + 1);
            }
        }
        std::string folder;
        ASSERT_EQ(TpDesignProgramSearch::installedPath(text, folder), expected) << text;
        // The folder is compared only after a hit; what it holds otherwise is no part of what is
        // tested.
        if (expected) {
            ASSERT_EQ(folder, expectedFolder);
        }
    }, options);
}

// ---- the hand-off -------------------------------------------------------------

std::vector<std::string> environment()
{
    // The entries are copied as strings, so two results compare by content and not by the address
    // of each entry.
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        entries.push_back(*entry);
    return entries;
}

class DesignHandOff : public CommandTest
{
};

// The only test of this program that uses the process's exchange folder.
TEST_F(DesignHandOff, AStandInDesignProgramGetsTheCopy)
{
    ASSERT_EQ(mkdir(path("run").c_str(), 0700), 0);
    // Has to come before removeEarlierExchangeFiles, the first call here that needs the exchange
    // folder.
    m_env.push_back(std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", path("run").c_str()));
    ASSERT_EQ(mkdir(path("run/IKZ790407AITIFF").c_str(), 0700), 0);
    writeFile("run/IKZ790407AITIFF/left.aicd_dcia.Old.tiff", "from an earlier run");
    IKWUtil::removeEarlierExchangeFiles();
    EXPECT_EQ(entryCount("run/IKZ790407AITIFF"), 0) << "start-up clears what earlier runs left";

    // Makes the document's copy fail, which gives the hand-off an empty path. No alert presenter
    // is in place yet for this step.
    m_document->m_saves = false;
    EXPECT_TRUE(m_menu->saveAsTmpTiffFile().isEmpty()) << "a failed copy gives no path";
    EXPECT_FALSE(TpDesignHandOff::handOff(*m_menu)) << "nothing to hand off";
    EXPECT_TRUE(IKWUtil::IKWBundlePath().isEmpty()) << "no design program yet";
    {
        // A copy made, and no program to take it: the command says why.
        struct Recording : qoAlertMessage::Presenter
        {
            // Records the alert and answers it at once, so the test never waits for a user.
            int present(const qoAlertMessage::Alert& alert) override
            {
                seen.push_back(toStd(alert.messageText) + " / " + toStd(alert.informativeText));
                return qoAlertMessage::kOK;
            }
            std::vector<std::string> seen;
        } alerts;
        qoAlertMessage::Presenter* const previous = qoAlertMessage::setPresenter(&alerts);
        m_document->m_saves = true;
        EXPECT_FALSE(TpDesignHandOff::handOff(*m_menu));
        // alerts ends with this block, so the earlier presenter must be back before then.
        qoAlertMessage::setPresenter(previous);
        // The whole list is compared, so a second alert would fail as well.
        EXPECT_EQ(alerts.seen, std::vector<std::string>{"Inkmoor Wendrel is not installed. / Install it to send the "
                                                        "image to it."});
        m_document->m_saves = false;
    }

    makeDir("bin");
    ASSERT_EQ(symlink(DESIGN_PROGRAM, path("bin/InkmoorWendrel").c_str()), 0);
    const char* searchPath = std::getenv("PATH");
    // The new folder goes in front and the earlier search path is kept after it.
    m_env.push_back(std::make_unique<ScopedEnv>("PATH", (path("bin") + ":" + (searchPath ? searchPath : "")).c_str()));
    const std::string record = path("design.fifo");
    ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
    m_env.push_back(std::make_unique<ScopedEnv>("DESIGN_RECORD", record.c_str()));
    EXPECT_EQ(toStd(IKWUtil::IKWBundlePath()), path("bin/InkmoorWendrel"));

    // The steps below need a document that saves, although m_saves was last set to false, and they
    // expect its first copy, "copy 1", although one was made above.
    fresh();
    m_document->m_filePath = L"/home/someone/Cat.tif";
    const std::vector<std::string> before = environment();
    ASSERT_TRUE(TpDesignHandOff::handOff(*m_menu));
    // The stand-in blocks on its FIFO until it is read, so the hand-off
    // returned without waiting for it.
    EXPECT_EQ(environment(), before) << "this process's environment is unchanged";
    // The host variable is meant for the started program alone; the last line of the record shows
    // that it arrived there.
    EXPECT_EQ(std::getenv(TpDesignHandOff::kHostVariable), nullptr);

    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The lines are the program, three arguments and the host variable. ASSERT keeps the indexes
    // below within the vector.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "-host");
    EXPECT_EQ(lines[2], "InkmoorZarin");
    EXPECT_TRUE(isExchangeFile(lines[3], path("run/IKZ790407AITIFF"), "Cat")) << lines[3];
    EXPECT_EQ(lines[4], "InkmoorZarin") << "the host variable in the program's environment";
    // readFile takes a path relative to the tree, so the root and the slash after it are cut off.
    EXPECT_EQ(readFile(lines[3].substr(m_root.size() + 1)), "copy 1\n") << "the copy the document wrote";
    const std::string save = calls().back();
    const std::string start = "TpDevuroDocument::saveCopyTo(\"";
    // The name inside the call holds a new identifier each time, so the text is checked in two
    // parts: the fixed start, and then the identifier with the fixed rest.
    EXPECT_TRUE(save.compare(0, start.size(), start) == 0 &&
                isUuidThen(save.substr(start.size()), ".aicd_dcia.Cat.tiff\", true)"))
        << save;
}

} // namespace
