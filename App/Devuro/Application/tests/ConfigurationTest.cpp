// The product configuration: the record, the folders under the XDG variables,
// the build constants, the tool palette's order, the switches, the change
// notices, and "OEM.config".

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

#include "ShellTestSupport.h"
#include "TpCocoaSandboxService.h"
#include "TpFeatureChangedHandler.h"
#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "TpOEMConfig.h"
#include "qoUserFolders.h"

namespace {

std::string text(const qoString::IString& s)
{
    return toStd(s);
}

class ShellConfiguration : public ShellFolders
{
protected:
    // Looked up anew at each call, so it follows remake(). A reference kept from before remake()
    // would dangle, and after a plain delete this must not be called until a configuration exists
    // again.
    TpFeatureManager& features() { return *TpFeatureManager::theOne(); }

    // A new configuration over the environment as it is now.
    void remake()
    {
        // The old configuration goes first, which leaves theOne() null until create() succeeds. A
        // failed assertion here returns from remake() only, and the calling test runs on.
        delete TpFeatureManager::theOne();
        ASSERT_EQ(TpFeatureManager::create(new TpFullFeatureKey()).code(), 0);
    }
};

TEST_F(ShellConfiguration, ProductRecordHoldsTheProductsValues)
{
    const TpProductInfo& info = features().getProductInfo();
    // The version folder is 8.0 although the version is 8.2.0, so the folder does not follow the
    // minor number. The paths expected in the tests below are built on that 8.0.
    const struct { const char* field; qoString::IString value; const char* expected; } fields[] = {
        {"product name", info.productName, "Inkmoor"},
        {"with line code", info.productNameWithLineCode, "Inkmoor"},
        {"feature", info.featureName, "Zarin"},
        {"company", info.companyName, "Brenvik"},
        {"full product name", info.fullProductName, "Brenvik Inkmoor"},
        {"display name", info.productDisplayName, "Inkmoor"},
        {"executable", info.executableName, "Inkmoor.exe"},
        {"major version", info.majorVersion, "8"},
        {"version folder", info.versionFolder, "8.0"},
        {"previous folders", info.previousVersionFolders, "7.0"},
        {"version", info.version, "8.2.0"},
        {"registry version", info.registryVersion, ""},
        {"shared folder", info.sharedFolderName, "Shared"},
        {"full version", info.fullVersion, "8.2.0.526"},
    };
    for (const auto& f : fields)
        EXPECT_EQ(text(f.value), f.expected) << f.field;
    EXPECT_EQ(text(features().productName()), "Inkmoor");
    EXPECT_EQ(text(features().featureName()), "Zarin");
    EXPECT_EQ(text(features().productNameWithLineCode()), "Inkmoor");
}

TEST_F(ShellConfiguration, RelativeFoldersOfThisAndAnOlderVersion)
{
    // An empty version argument selects the current version folder, so L"" ends in 8.0 where
    // L"7.0" names the older one.
    const struct { const char* name; qoString::IString got; const char* expected; } cases[] = {
        {"preference, this version", features().getPrefFolder(L""), "Brenvik/Inkmoor/8.0"},
        {"preference, 7.0", features().getPrefFolder(L"7.0"), "Brenvik/Inkmoor/7.0"},
        {"feature, this version", features().getFeaturePrefFolder(L""), "Brenvik/Inkmoor/8.0/Zarin"},
        {"feature, 7.0", features().getFeaturePrefFolder(L"7.0"), "Brenvik/Inkmoor/7.0/Zarin"},
        {"shared, this version", features().getSharedFolder(L""), "Brenvik/Inkmoor/8.0/Shared"},
        {"shared, 7.0", features().getSharedFolder(L"7.0"), "Brenvik/Inkmoor/7.0/Shared"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.got), c.expected) << c.name;
    // The relative folders hang below different roots: preferences under the config folder, shared
    // files under the data folder. The two path getters without an argument must agree with the
    // empty version.
    EXPECT_EQ(text(features().getFeaturePrefFullPath(L"7.0")), path("config/Brenvik/Inkmoor/7.0/Zarin"));
    EXPECT_EQ(text(features().getFeatureSharedFullPath(L"7.0")), path("data/Brenvik/Inkmoor/7.0/Shared"));
    EXPECT_EQ(text(features().getPrefPath()), text(features().getFeaturePrefFullPath(L"")));
    EXPECT_EQ(text(features().getSharedPath()), text(features().getFeatureSharedFullPath(L"")));
}

// Each user folder follows its variable when it holds an absolute path; unset,
// empty and relative values fall back to the home folder's default.
TEST_F(ShellConfiguration, EachFolderFollowsItsXDGVariable)
{
    // The member below is what the getter adds to the root folder; it is empty for cache and
    // state, whose getters return the root itself. The folder is a function so that it is asked
    // after remake(), not while this table is built.
    const struct {
        const char* variable;
        const char* fallback;
        const char* below;
        std::function<std::string()> folder;
    } folders[] = {
        {"XDG_CONFIG_HOME", ".config", "/Brenvik/Inkmoor/8.0/Zarin",
         [this] { return text(features().getPrefPath()); }},
        {"XDG_DATA_HOME", ".local/share", "/Brenvik/Inkmoor/8.0/Shared",
         [this] { return text(features().getSharedPath()); }},
        {"XDG_CACHE_HOME", ".cache", "", [] { return text(TpCocoaSandboxService().getSandboxCachesDirectory()); }},
        {"XDG_STATE_HOME", ".local/state", "", [] { return text(qoOS::getUserStateDirectory(L"").path); }},
    };
    for (const auto& f : folders) {
        // "SET" is a marker replaced by an absolute path in the test's own folder, and a null
        // value means the variable is unset. For XDG_CONFIG_HOME the value relative/folder must
        // give home/.config/Brenvik/Inkmoor/8.0/Zarin, just as an unset one does.
        const struct { const char* name; const char* value; std::string expected; } cases[] = {
            {"set", "SET", path("xdg") + f.below},
            {"unset", nullptr, path("home/") + f.fallback + f.below},
            {"empty", "", path("home/") + f.fallback + f.below},
            {"relative", "relative/folder", path("home/") + f.fallback + f.below},
        };
        for (const auto& c : cases) {
            // The null check comes first because a std::string must not be built from a null
            // pointer.
            const std::string value = c.value && std::string(c.value) == "SET" ? path("xdg") : (c.value ? c.value : "");
            ScopedEnv variable(f.variable, c.value ? value.c_str() : nullptr);
            // The file-system manager names only a caches folder that exists.
            std::filesystem::create_directories(c.expected);
            // Has to follow the change of the variable, since a configuration made earlier would
            // not have seen it.
            remake();
            EXPECT_EQ(f.folder(), c.expected) << f.variable << " " << c.name;
        }
    }
}

TEST_F(ShellConfiguration, NoHomeAtAllIsAnError)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to become a user without a password entry";
    // The environment, the user id and the configuration are changed in a child process, so the
    // parent and the tests after this one keep theirs.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        delete TpFeatureManager::theOne();
        // With the variables gone and a user id without a password entry, no source for a home
        // folder is left. The group is changed before the user, because a process that has given
        // up root may no longer change its group.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            unsetenv(name);
        // A user id that no password entry names.
        if (setgid(54321) != 0 || setuid(54321) != 0)
            _exit(3);
        const qoUtil::Error error = TpFeatureManager::create(new TpFullFeatureKey());
        const bool refused = error.code() != 0 && std::string(error.message()).find("home folder") != std::string::npos;
        // The child leaves through _exit so that it does not return into the test runner and carry
        // on with the other tests. Status 0 means refused as expected, 1 a wrong result and 3 that
        // the ids could not be changed.
        _exit(refused && !TpFeatureManager::theOne() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status to read, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "no configuration is made, and the error names the missing folder";
}

TEST_F(ShellConfiguration, ConsoleVersionStringFromTheBuildConstants)
{
    const std::string date = text(TpFeatureManager::buildDate());
    const std::string build = text(TpFeatureManager::buildId());
    // The whole text has to match: one group of four digits and four groups of two. Without the
    // spaces that leaves the twelve digits expected of the cut identifier.
    EXPECT_TRUE(std::regex_match(date, std::regex("[0-9]{4} [0-9]{2} [0-9]{2} [0-9]{2} [0-9]{2}"))) << date;
    EXPECT_TRUE(std::regex_match(build, std::regex("[0-9a-f]{4,40}|unknown"))) << build;
    EXPECT_EQ(text(TpFeatureManager::cutIdentifier()), std::regex_replace(date, std::regex(" "), ""));
    const std::string console = text(TpFeatureManager::consoleVersionString());
    // Date and build id differ from build to build, so they are put in from the getters and only
    // the fixed parts are spelled out.
    EXPECT_EQ(console, "\nInkmoor 8.2.0.526 " + date + " (Build " + build + ")\n");
    EXPECT_EQ(console.front(), '\n');
    EXPECT_EQ(console.back(), '\n');
}

TEST_F(ShellConfiguration, ToolItemsInThePalettesOrder)
{
    // The value -2 is kSeparator. Six of them split the other 21 entries into seven groups, the
    // first being 0 and 1, the last 16 to 19.
    const std::vector<int> expected = {0,  1, -2, 4, -2, 2,  26, -2, 3,  27, 21, 23, 5, -2,
                                       7,  8, 20, 24, 9, -2, 22, 25, -2, 16, 17, 18, 19};
    const qo::vector<TpToolIds::ToolID>& items = features().getToolItems();
    EXPECT_EQ(std::vector<int>(items.begin(), items.end()), expected);
    EXPECT_EQ(items.size(), 27);
    EXPECT_EQ(std::count(items.begin(), items.end(), TpToolIds::kSeparator), 6);
}

TEST_F(ShellConfiguration, SwitchesWithAndWithoutAConfiguration)
{
    // These static switches can be asked with or without a configuration. Brush mode goes from 0
    // to 1 and adding an image to a new layer from true to false once it is deleted; the other two
    // answer the same both times.
    EXPECT_EQ(TpFeatureManager::getBrushMode(), 0);
    EXPECT_EQ(TpFeatureManager::getBrushPaletteColumn(), 2);
    EXPECT_TRUE(TpFeatureManager::canAddImageToNewLayer());
    EXPECT_FALSE(TpFeatureManager::isLassoQuickTransform());
    qo::Reference<TpFullFeatureMMDefMgr> first = features().getMMDefinitionMgr();
    // Both references are held at once, so the second manager cannot land on the freed address of
    // the first and look like the same one.
    qo::Reference<TpFullFeatureMMDefMgr> second = features().getMMDefinitionMgr();
    ASSERT_TRUE(first);
    EXPECT_NE(first.get(), second.get()) << "a new manager each time";
    EXPECT_EQ(first->refCount(), 1) << "the caller holds the only reference";
    EXPECT_TRUE(first->isCustomizable());

    // From here on only static functions are called, because features() would dereference a null
    // pointer.
    delete TpFeatureManager::theOne();
    EXPECT_EQ(TpFeatureManager::theOne(), nullptr);
    EXPECT_EQ(TpFeatureManager::getBrushMode(), 1);
    EXPECT_EQ(TpFeatureManager::getBrushPaletteColumn(), 2);
    EXPECT_FALSE(TpFeatureManager::canAddImageToNewLayer());
    EXPECT_FALSE(TpFeatureManager::isLassoQuickTransform());
    // Code 0 comes back although nothing was made, so a caller that may pass null has to look at
    // theOne() as well.
    EXPECT_EQ(TpFeatureManager::create(nullptr).code(), 0);
    EXPECT_EQ(TpFeatureManager::theOne(), nullptr) << "without a source nothing is made";
}

// Handlers share one log, which makes the order between them visible. The log is held by reference
// and must outlive them.
class RecordingHandler : public TpFeatureChangedHandler
{
public:
    RecordingHandler(const char* name, std::vector<std::string>& log) : m_name(name), m_log(log) {}
    void OnFeatureWillChange() override { m_log.push_back(m_name + " will change"); }
    void OnFeatureChangedUpdateData() override { m_log.push_back(m_name + " update data"); }
    void OnFeatureChangedUpdateUI() override { m_log.push_back(m_name + " update UI"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST_F(ShellConfiguration, ChangeTellsEveryHandlerEachNoticeInTurn)
{
    std::vector<std::string> log;
    RecordingHandler a("a", log), b("b", log);
    TpFeatureManager::registerChangedHandler(&a);
    TpFeatureManager::registerChangedHandler(&b);
    ASSERT_EQ(TpFeatureManager::change(new TpFullFeatureKey()).code(), 0);
    // The notices go out in rounds: each one reaches both handlers, in the order they were
    // registered, before the next one starts.
    EXPECT_EQ(log, (std::vector<std::string>{"a will change", "b will change", "a update data", "b update data",
                                             "a update UI", "b update UI"}));
    EXPECT_NE(TpFeatureManager::theOne(), nullptr);

    log.clear();
    TpFeatureManager::revokeChangedHandler(&b);
    // Now a is registered twice and the revoke takes one away. The three lines expected below
    // would be six if both remained and none if both were gone.
    TpFeatureManager::registerChangedHandler(&a);
    TpFeatureManager::revokeChangedHandler(&a);
    TpFeatureManager::change(new TpFullFeatureKey());
    EXPECT_EQ(log, (std::vector<std::string>{"a will change", "a update data", "a update UI"}))
        << "revoking a handler registered twice removes one registration";
    // Takes away the last registration of a, so a notice further down could only come from the one
    // made while no configuration exists.
    TpFeatureManager::revokeChangedHandler(&a);

    delete TpFeatureManager::theOne();
    // Registering while theOne() is null is accepted but not remembered: the configuration made
    // next does not know the handler, and the change sends it nothing.
    TpFeatureManager::registerChangedHandler(&a);
    remake();
    log.clear();
    TpFeatureManager::change(new TpFullFeatureKey());
    EXPECT_TRUE(log.empty()) << "without a configuration nothing is registered";
}

TEST_F(ShellConfiguration, OEMConfigCases)
{
    LogCapture log;
    // The malformed row has a complete OEM tag before the broken one and still expects an empty
    // name, so nothing read before the error is kept. Missing attributes give empty values without
    // a log entry; a file that cannot be used is logged.
    const struct { const char* name; const char* file; const char* oem; const char* device; bool logged; } cases[] = {
        {"OEM and device", "<Config><OEM value=\"Acme\"/><Device value=\"Pad 2\"/></Config>", "Acme", "Pad 2",
         false},
        {"nothing configured", "<Config/>", "", "", false},
        {"missing attributes", "<Config><OEM/><Device/></Config>", "", "", false},
        {"OEM before the Config tag", "<OEM value=\"Acme\"><Config/></OEM>", "", "", true},
        {"malformed", "<Config><OEM value=\"Acme\"/><Device", "", "", true},
        {"no file", nullptr, "", "", false},
    };
    for (const auto& c : cases) {
        // The file of the previous row is still there, so the row without a file has to remove it.
        const std::string file = path("Resources/OEM.config");
        if (c.file)
            writeFile("Resources/OEM.config", c.file);
        else
            std::remove(file.c_str());
        log.lines.clear();
        // The same instance is loaded again for each row, so load() must also clear old values:
        // the first row leaves Acme and Pad 2, and the second expects both empty.
        TpOEMConfig& oem = TpOEMConfig::instance();
        oem.load();
        EXPECT_EQ(text(oem.getOEM()), c.oem) << c.name;
        EXPECT_EQ(text(oem.getDevice()), c.device) << c.name;
        EXPECT_EQ(oem.isOEMVersion(), std::string(c.oem) != "") << c.name;
        // Counted by the file's path, so the entry has to name the file. A missing file must leave
        // none.
        EXPECT_EQ(log.count(file), c.logged ? 1 : 0) << c.name;
    }
}

} // namespace
