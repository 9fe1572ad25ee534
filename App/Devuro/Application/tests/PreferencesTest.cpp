// The preference files on real files in the test's folders: what store writes
// (read back by xmllint), which file wins, the order of load and store with the
// lock, the reset groups, and the migration of an older version's folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <csignal>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "TpPreferences.h"
#include "qoMutex.h"
#include "qoUserPreferenceTypes.h"

namespace fs = std::filesystem;

namespace {

// Whether this thread holds the mutex: glibc keeps the holder's thread id in
// the mutex, which is the foundation mutex's only member.
bool heldHere(qoThread::Mutex& mutex)
{
    // The cast below reads the object as a bare pthread mutex; should the class gain a member,
    // this stops the build instead of letting the cast read the wrong bytes.
    static_assert(sizeof(qoThread::Mutex) == sizeof(pthread_mutex_t), "the mutex is a bare pthread mutex");
    // The holder's id is the kernel's thread id, hence gettid and not pthread_self. With nobody
    // holding the lock the field is 0, which is no thread's id, so the answer is false.
    return reinterpret_cast<pthread_mutex_t&>(mutex).__data.__owner == int(syscall(SYS_gettid));
}

// The expressions used here yield a string or a number, so a node that is not there gives "" or 0
// and not an xmllint error.
std::string xpath(const std::string& file, const std::string& expression)
{
    std::string out;
    EXPECT_EQ(runWithEvents({"xmllint", "--nonet", "--xpath", expression, file}, &out), 0) << expression;
    // xmllint ends its output with a newline, which would break the exact comparisons. back() on
    // an empty string is undefined, so emptiness is tested first.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The steps of load and store that are not port calls, written to the log.
class LoggedPreferences : public TpPreferences
{
public:
    explicit LoggedPreferences(TpCallLog& log) : m_log(log) {}
    // This and the overrides below log before they call the base class, so a step's own entry
    // stands ahead of entries made during it.
    void migrateFromPreviousVersion() override
    {
        m_log.add("migration");
        TpPreferences::migrateFromPreviousVersion();
    }
    void loadUserPreferences() override
    {
        m_log.add("loadUserPreferences()");
        TpPreferences::loadUserPreferences();
    }
    void storeUserPreferences() override
    {
        m_log.add("storeUserPreferences()");
        TpPreferences::storeUserPreferences();
    }
    void loadHotkeysPreferences() override
    {
        m_log.add("loadHotkeysPreferences()");
        TpPreferences::loadHotkeysPreferences();
    }

private:
    TpCallLog& m_log;
};

class ShellPreferences : public ShellFolders
{
protected:
    std::string prefFile() const { return prefFolder() + "/userPreferences.xml"; }
    std::string sharedFile() const { return sharedFolder() + "/userPreferences.xml"; }

    qoThread::Mutex m_mutex{true};
};

TEST_F(ShellPreferences, StoreWritesEveryPreferenceAndTheSharedGroup)
{
    TpPreferences preferences;
    // Two values off their defaults, so that a mix-up of @value and @default shows in their rows;
    // 1.5 is exact in binary and prints as 1.500000.
    preferences.leftHanded() = true;
    preferences.penPressureMultiplier() = 1.5f;
    preferences.store(m_mutex);

    EXPECT_EQ(xpath(prefFile(), "name(/*)"), "userPreferences");
    EXPECT_EQ(xpath(prefFile(), "string(/userPreferences/@version)"), "1.1");
    const struct { const char* type; const wchar_t* name; const char* value; const char* deflt; } rows[] = {
        {"bool", TpPreferences::kShowQuickTourOnLaunch, "true", "true"},
        {"bool", TpPreferences::kShowBannerOnLaunch, "true", "true"},
        {"bool", TpPreferences::kEnableCreateCustomBrushAlert, "false", "false"},
        {"bool", TpPreferences::kEnableInteractLayerEditorAlert, "false", "false"},
        {"bool", TpPreferences::kLeftHanded, "true", "false"},
        {"bool", TpPreferences::kEnableRotateCanvas, "true", "true"},
        {"bool", TpPreferences::kUseSystemColorEditor, "false", "false"},
        {"bool", TpPreferences::kEnableBrushResizeOpacity, "true", "true"},
        {"bool", TpPreferences::kEnableColorBrightnessSaturation, "true", "true"},
        {"bool", TpPreferences::kEnableColorBrightnessOnly, "false", "false"},
        {"bool", TpPreferences::kEnableColorSaturationOnly, "false", "false"},
        {"float", TpPreferences::kSteadyStrokeSmoothness, "0.200000", "0.200000"},
        {"float", TpPreferences::kPenPressureMultiplier, "1.500000", "1.000000"},
        {"float", TpPreferences::kStylusTiltStartAngle, "75.000000", "75.000000"},
        {"float", TpPreferences::kStylusTiltEndAngle, "30.000000", "30.000000"},
        {"float", TpPreferences::kStylusTiltToSquishRatio, "4.000000", "4.000000"},
    };
    for (const auto& row : rows) {
        // Gives for instance /userPreferences/float[@name='...'], with the constant's text between
        // apostrophes; a name with an apostrophe in it would break the expression.
        const std::string element = std::string("/userPreferences/") + row.type + "[@name='" +
                                    toStd(qoString::IString(row.name)) + "']";
        // The count is needed beside the string() checks, which look at the first match and would
        // miss an element written twice.
        EXPECT_EQ(xpath(prefFile(), "count(" + element + ")"), "1") << element;
        EXPECT_EQ(xpath(prefFile(), "string(" + element + "/@value)"), row.value) << element;
        EXPECT_EQ(xpath(prefFile(), "string(" + element + "/@default)"), row.deflt) << element;
    }

    EXPECT_EQ(xpath(sharedFile(), "string(/userPreferences/@version)"), "1.1");
    EXPECT_EQ(xpath(sharedFile(), "count(/userPreferences/*)"), "2") << "only the group-1 preferences";
    EXPECT_EQ(xpath(sharedFile(), "count(/userPreferences/bool[@name='Show Quick Tour on Launch'])"), "1");
    EXPECT_EQ(xpath(sharedFile(), "count(/userPreferences/bool[@name='Enable Rotate Canvas'])"), "1");
}

// A full disk while storing: the write fails (the file-size limit stands in
// for the disk) and the previous files stay whole.
TEST_F(ShellPreferences, FullDiskKeepsThePreviousFiles)
{
    TpPreferences preferences;
    preferences.store(m_mutex);
    const std::string before = readText(prefFile()), sharedBefore = readText(sharedFile());
    // Makes sure that the store below would change this file if it went through; otherwise the
    // comparison at the end would prove nothing.
    ASSERT_NE(before.find("name=\"Left Handed\" value=\"false\""), std::string::npos);

    preferences.leftHanded() = true;
    LogCapture log;
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct sigaction ignore = {}, previous;
    // A write beyond the limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored the write fails with EFBIG instead, and the code under test sees an ordinary
    // error.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit full = saved;
    // Only the soft limit is lowered, as a process without privileges could not raise a lowered
    // hard limit again. The `Show Quick Tour on Launch` element alone is longer than 64 bytes and
    // belongs in both files, so neither fits.
    full.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &full);
    preferences.storeUserPreferences();
    // The limit applies to the whole process, so it is lifted right after the store, and before
    // the old signal action returns, so that no write can meet both the limit and the default
    // action.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(readText(prefFile()), before);
    EXPECT_EQ(readText(sharedFile()), sharedBefore);
    // One line for each of the two files: the failure of one does not keep the other from being
    // tried.
    EXPECT_EQ(log.count("could not be written"), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(prefFolder()), fs::directory_iterator()), 1)
        << "no temporary file is left beside it";
}

TEST_F(ShellPreferences, SharedFileWinsAtTheNextLoad)
{
    {
        TpPreferences preferences;
        preferences.store(m_mutex);
    }
    std::string shared = readText(sharedFile());
    // Both files hold this preference as true after the store. Turning it to false in the shared
    // one alone makes them disagree, and the result of the load tells which counts.
    const std::string from = "name=\"Enable Rotate Canvas\" value=\"true\"";
    ASSERT_NE(shared.find(from), std::string::npos) << shared;
    shared.replace(shared.find(from), from.size(), "name=\"Enable Rotate Canvas\" value=\"false\"");
    writeFile("data/Brenvik/Inkmoor/8.0/Shared/userPreferences.xml", shared);

    resetAllPreferences();
    TpPreferences preferences;
    preferences.load();
    EXPECT_FALSE(preferences.enableRotateCanvas());
    EXPECT_NE(readText(prefFile()).find("name=\"Enable Rotate Canvas\" value=\"true\""), std::string::npos)
        << "the preference folder's file still says otherwise";
}

TEST_F(ShellPreferences, LoadAndStoreOrder)
{
    TpFakeShell shell;
    LoggedPreferences preferences(shell.log);
    const std::string folder = "\"" + prefFolder() + "\"";
    preferences.load();
    // Migration comes first because it brings in the files that the loads after it read. The lists
    // are compared whole, so an extra, missing or moved call fails.
    EXPECT_EQ(shell.log.calls(), (std::vector<std::string>{
                                     "migration",
                                     "loadUserPreferences()",
                                     "loadHotkeysPreferences()",
                                     "TpZaveduMMIO::read(TpZaveduMMData::sZaveduMMPresetMap())",
                                     "TpBrushManager::load(" + folder + ")",
                                     "qoTavixPresetIO::read(qoTavixPreset::sTavixPresetMap())",
                                     "TpColorPresetIO::read(TpColorPresets::theOne())",
                                     "TpQEditorColorPresetIO::read(TpQEditorColorPresets::theOne())",
                                 }));
    EXPECT_EQ(toStd(shell.onCanvas.m_lastFolder.path), prefFolder());
    EXPECT_EQ(toStd(shell.colour.m_lastFolder.path), prefFolder());

    shell.log.clear();
    // Changes an entry as it is logged: it gets [locked] if the logging thread holds m_mutex at
    // that moment. The expected list thus shows the lock covering the user preferences and given
    // back before the brushes are stored.
    shell.log.annotate = [this](std::string& call) {
        if (heldHere(m_mutex))
            call += " [locked]";
    };
    preferences.store(m_mutex);
    EXPECT_EQ(shell.log.calls(), (std::vector<std::string>{
                                     "storeUserPreferences() [locked]",
                                     "TpBrushManager::store(" + folder + ")",
                                     "qoTavixPresetIO::write(qoTavixPreset::sTavixPresetMap(), false, 0)",
                                     "TpColorPresetIO::write(TpColorPresets::theOne())",
                                     "TpQEditorColorPresetIO::write(TpQEditorColorPresets::theOne())",
                                 }))
        << "hotkeys and tool-ring presets are written when they change, not by store";
    EXPECT_FALSE(heldHere(m_mutex));

    shell.log.clear();
    shell.log.annotate = nullptr;
    preferences.storeZaveduPreferences();
    preferences.loadLegacyBrushPreferences();
    EXPECT_EQ(shell.log.calls(), (std::vector<std::string>{
                                     "TpZaveduMMIO::write(TpZaveduMMData::sZaveduMMPresetMap(), false, 0)",
                                     "TpBrushManager::readLegacyBrushPreferences(" + folder + ")",
                                 }));
}

TEST_F(ShellPreferences, ResetGroups)
{
    TpPreferences preferences;
    // Each test tells whether one preference is at its default, so those that default to false are
    // negated. The position in this list is the index into `reset` in the cases below.
    const std::vector<std::pair<const wchar_t*, std::function<bool()>>> atDefault = {
        {TpPreferences::kEnableRotateCanvas, [&] { return preferences.enableRotateCanvas(); }},
        {TpPreferences::kPenPressureMultiplier, [&] { return preferences.penPressureMultiplier() == 1.0f; }},
        {TpPreferences::kUseSystemColorEditor, [&] { return !preferences.useSystemColorEditor(); }},
        {TpPreferences::kEnableBrushResizeOpacity, [&] { return preferences.enableBrushResizeOpacity(); }},
        {TpPreferences::kEnableColorBrightnessSaturation,
         [&] { return preferences.enableColorBrightnessSaturation(); }},
        {TpPreferences::kEnableColorBrightnessOnly, [&] { return !preferences.enableColorBrightnessOnly(); }},
        {TpPreferences::kEnableColorSaturationOnly, [&] { return !preferences.enableColorSaturationOnly(); }},
        {TpPreferences::kLeftHanded, [&] { return !preferences.leftHanded(); }},
        {TpPreferences::kShowBannerOnLaunch, [&] { return preferences.showBannerOnLaunch(); }},
    };
    // `type` is a set of bits: 15 joins 1, 2, 4 and 8 and leaves out 0x10, yet left-handed is
    // reset by both 15 and 0x10. Case 1 resets entries 3 to 6, counted from 0: the brush resize
    // and colour switches. The banner switch, the last, is reset by none of the cases.
    const struct { const char* name; unsigned type; std::vector<bool> reset; } cases[] = {
        {"all preference settings (15)", 15, {true, true, true, true, true, true, true, true, false}},
        {"brush palette and library (1)", 1, {false, false, false, true, true, true, true, false, false}},
        {"default window layout (0x10)", 0x10, {false, false, false, false, false, false, false, true, false}},
        {"colour palette (2)", 2, {false, false, false, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        // All nine are moved off their defaults before each case, because the case before may have
        // reset some; otherwise a group that resets nothing would look as if it had.
        preferences.enableRotateCanvas() = false;
        preferences.penPressureMultiplier() = 3.0f;
        preferences.useSystemColorEditor() = true;
        preferences.enableBrushResizeOpacity() = false;
        preferences.enableColorBrightnessSaturation() = false;
        preferences.enableColorBrightnessOnly() = true;
        preferences.enableColorSaturationOnly() = true;
        preferences.leftHanded() = true;
        preferences.showBannerOnLaunch() = false;
        preferences.resetPreferences(qoPersistentData::PrefResetType(c.type));
        for (size_t i = 0; i < atDefault.size(); ++i)
            EXPECT_EQ(atDefault[i].second(), c.reset[i]) << c.name << ": " << toStd(atDefault[i].first);
    }
}

// ---- migration -------------------------------------------------------------

// A product whose earlier versions are given.
class OlderVersionsKey : public TpFullFeatureKey
{
public:
    // The versions are separated by ';' and tried in the order given, as the cases below show.
    explicit OlderVersionsKey(const wchar_t* previous) { m_info.previousVersionFolders = previous; }
};

// Fails the nth copy of a file, and counts them.
class FaultyCopy : public TpMigrationIO
{
public:
    explicit FaultyCopy(int failAt) : m_failAt(failAt) {}
    bool copyFile(const std::string& from, const std::string& to) override
    {
        // The call is counted before the comparison, so failAt counts from 1. With 3, calls 1 and
        // 2 copy, call 3 reports failure without copying, and a fourth would copy again, so
        // `calls` tells whether the migration went on.
        return ++calls != m_failAt && TpMigrationIO::copyFile(from, to);
    }
    int calls = 0;

private:
    int m_failAt;
};

class ShellMigration : public ShellPreferences
{
protected:
    void useVersions(const wchar_t* previous)
    {
        // theOne() is shared by the whole process, so the manager in place is deleted before one
        // with the new key is created. This has to run before the load, whose migration uses the
        // list.
        delete TpFeatureManager::theOne();
        ASSERT_EQ(TpFeatureManager::create(new OlderVersionsKey(previous)).code(), 0);
    }

    // An older version's folders, with a preference file saying left-handed
    // and a news folder that is not carried over.
    void makeOlderVersion(const std::string& version)
    {
        const std::string pref = "config/Brenvik/Inkmoor/" + version + "/Zarin/";
        const std::string shared = "data/Brenvik/Inkmoor/" + version + "/Shared/";
        makeDirs(pref + "BannerNews");
        makeDirs(shared + "BannerNews");
        makeDirs(shared + "Autosave");
        writeFile(pref + "userPreferences.xml",
                  "<userPreferences version=\"1.1\"><bool name=\"Left Handed\" value=\"true\" "
                  "default=\"false\"/></userPreferences>");
        writeFile(pref + "brushCmds.xml", "<commands/>");
        // The file holds the version's own name, so its copy tells which version was carried over.
        writeFile(pref + "version.txt", version);
        writeFile(pref + "BannerNews/page.html", "news");
        writeFile(shared + "Autosave/index.xml", "<index/>");
        writeFile(shared + "BannerNews/page.html", "news");
    }

    void makeDirs(const std::string& relative) { fs::create_directories(path(relative)); }
    bool has(const std::string& relative) const { return exists(relative); }

    const std::string current = "config/Brenvik/Inkmoor/8.0/Zarin";
    const std::string currentShared = "data/Brenvik/Inkmoor/8.0/Shared";
};

TEST_F(ShellMigration, CopiesTheFirstNonEmptyOlderVersion)
{
    const struct {
        const char* name;
        const wchar_t* previous;
        std::function<void()> setUp;
        const char* migratedFrom; // null: nothing migrated
    } cases[] = {
        {"first run with 7.0", L"7.0", [this] { makeOlderVersion("7.0"); }, "7.0"},
        {"an empty 7.0 is skipped for 6.0", L"7.0;6.0;",
         [this] {
             makeDirs("config/Brenvik/Inkmoor/7.0/Zarin");
             makeOlderVersion("6.0");
         },
         "6.0"},
        {"the first name so copied wins", L"7.0;6.0",
         [this] {
             makeOlderVersion("7.0");
             makeOlderVersion("6.0");
         },
         "7.0"},
        {"a current folder in use prevents it", L"7.0",
         [this] {
             makeOlderVersion("7.0");
             makeDirs(current);
             // A single file is enough to make the current folder count as in use.
             writeFile(current + "/mine.txt", "mine");
         },
         nullptr},
        {"an empty current folder still migrates", L"7.0",
         [this] {
             makeOlderVersion("7.0");
             makeDirs(current);
         },
         "7.0"},
        {"no older folders", L"7.0", [] {}, nullptr},
        {"this version listed as its own predecessor", L"8.0", [this] { makeOlderVersion("7.0"); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiped for each case: a migration leaves a current folder with files in it, which would
        // stop the next one.
        fs::remove_all(path("config"));
        fs::remove_all(path("data"));
        useVersions(c.previous);
        c.setUp();
        resetAllPreferences();
        TpPreferences preferences;
        preferences.load();
        if (!c.migratedFrom) {
            // In two of the cases that expect no migration a full 7.0 exists, so the missing
            // version.txt shows that it was left alone.
            EXPECT_FALSE(has(current + "/version.txt"));
            EXPECT_FALSE(preferences.leftHanded());
            continue;
        }
        EXPECT_EQ(readFile(current + "/version.txt"), c.migratedFrom);
        EXPECT_TRUE(has(current + "/brushCmds.xml"));
        EXPECT_TRUE(has(currentShared + "/Autosave/index.xml"));
        EXPECT_FALSE(has(current + "/BannerNews"));
        EXPECT_FALSE(has(currentShared + "/BannerNews"));
        EXPECT_FALSE(has(current + ".migrating"));
        EXPECT_TRUE(preferences.leftHanded()) << "the carried-over file is loaded";
        EXPECT_TRUE(has("config/Brenvik/Inkmoor/" + std::string(c.migratedFrom) + "/Zarin/BannerNews"))
            << "the older version keeps its own folders";
    }
}

TEST_F(ShellMigration, FailedCopyLeavesNoFolderAndRunsAgain)
{
    makeOlderVersion("7.0");
    // A working folder of an earlier run that stopped midway. Its file must not get into the
    // current folder, which is checked after the second load.
    makeDirs(current + ".migrating");
    writeFile(current + ".migrating/stale.txt", "left by a crash");
    LogCapture log;
    {
        // Declared before the preferences that use it, so it is destroyed after them. Four files
        // are to be carried over, three in the preference folder and one in the shared one, so
        // failing the third copy stops the migration midway.
        FaultyCopy faulty(3);
        TpPreferences preferences;
        preferences.setMigrationIO(faulty);
        preferences.load();
        EXPECT_EQ(faulty.calls, 3) << "copying stops at the failure";
        // The failed migration leaves nothing, and the user preferences of the
        // load then create this version's folder afresh.
        EXPECT_FALSE(has(current + "/version.txt"));
        EXPECT_FALSE(has(current + ".migrating"));
        EXPECT_FALSE(has(currentShared + ".migrating"));
        EXPECT_FALSE(preferences.leftHanded());
        EXPECT_EQ(log.count("could not be copied"), 1);
        // This leaves a current folder with files in it, which otherwise prevents a migration. The
        // next load must still migrate, so a failed run has to be told apart from a folder in real
        // use.
        preferences.store(m_mutex); // the run goes on and stores its own
    }
    resetAllPreferences();
    TpPreferences preferences;
    preferences.load();
    EXPECT_EQ(readFile(current + "/version.txt"), "7.0") << "the next start migrates in full";
    EXPECT_TRUE(has(current + "/brushCmds.xml"));
    EXPECT_TRUE(has(currentShared + "/Autosave/index.xml"));
    EXPECT_FALSE(has(current + "/stale.txt"));
    EXPECT_TRUE(preferences.leftHanded()) << "the older version's file replaces the failed run's";
    EXPECT_FALSE(has(current + ".migration-pending"));

    resetAllPreferences();
    // The older version's file still says true, so a second migration would turn this back and
    // show in `third`.
    preferences.leftHanded() = false;
    preferences.store(m_mutex);
    TpPreferences third;
    third.load();
    EXPECT_FALSE(third.leftHanded()) << "once done, the migration does not come back";
}

} // namespace
