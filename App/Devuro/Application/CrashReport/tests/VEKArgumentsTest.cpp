// The report program's argument list and the crash folder, built by the
// report layer from the report's values.

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "TempTree.h"
#include "VEKClock.h"
#include "VEKHelperImpl.h"

using qoVEK::VEKHelper;
using qoVEK::VEKHelperImpl;

namespace {

// A fixed time for every clock makes the time-stamped folder name predictable.
int64_t fixedClock(clockid_t)
{
    return 1000000000; // 2001-09-09 01:46:40 UTC
}

class VEKArguments : public TempTree
{
protected:
    void SetUp() override
    {
        TempTree::SetUp();
        // The zone must be set before initialize(), which reads the offset of local time; another
        // zone would shift the hour in the expected folder names.
        setenv("TZ", "UTC", 1);
        tzset();
        qoVEK::vekSetClock(fixedClock);
        // Each test has a helper of its own rather than the shared one from
        // getVEKClientInstance(), so no list or folder name carries over.
        m_helper = std::make_unique<VEKHelperImpl>();
        m_helper->initialize();
    }
    void TearDown() override
    {
        qoVEK::vekSetClock(nullptr);
        TempTree::TearDown();
    }

    // Copies the entries into strings for comparison and also checks the terminating null that
    // execve relies on to find the end of the list.
    std::vector<std::string> arguments() const
    {
        std::vector<std::string> list;
        const char* const* entry = m_helper->arguments();
        for (int i = 0; i < m_helper->argumentCount(); ++i)
            list.push_back(entry[i]);
        EXPECT_EQ(entry[m_helper->argumentCount()], nullptr) << "the list ends with a null entry";
        return list;
    }

    // Fills every text option, so the list has its greatest number of entries. The values are
    // string literals, so the pointers stay valid after the return. Sandbox and altForceSend keep
    // their default of false, to show both spellings of a switch.
    static VEKHelper::Params everything()
    {
        VEKHelper::Params p;
        p.calUpTime = "40";
        p.server = "https://reports.invalid/upload";
        p.reportsPath = "/reports";
        p.productName = "Inkmoor";
        p.buildVersion = "202406111200-abc1234";
        p.uiLanguage = "en";
        p.bundleName = "Inkmoor";
        p.sessionStartCount = "3";
        p.cleanCloseCount = "2";
        p.currentSessionLength = "7";
        p.upTime = "19";
        p.upiTokenPath = "/res/UPIConfig.xml";
        p.localeId = "1033";
        p.altPath = "/alt";
        p.tempFileLocation = "/state";
        p.stackTrace = "trace";
        p.sampleDescAltPath = "/res";
        p.appCData = "data";
        p.document = "doc";
        p.crashCount = "1";
        p.extra = "extra";
        p.forceQuit = true;
        return p;
    }

    std::unique_ptr<VEKHelperImpl> m_helper;
};

TEST_F(VEKArguments, EveryOptionInItsPlace)
{
    ASSERT_TRUE(m_helper->setParameters("/usr/libexec/report", everything()));
    // Order matters here, as whole lists are compared. The folder name ends in the fixed clock's
    // date and time, 2001-09-09 and 014640.
    const std::vector<std::string> expected = {
        "/usr/libexec/report",
        "-CALUPTIME", "40", "-SERVER", "https://reports.invalid/upload", "-REPORTSPATH", "/reports",
        "-APPXML",
        "<ProductInformation name=\"Inkmoor\" build_version=\"202406111200-abc1234\" ui_language=\"en\" "
        "bundle_name=\"Inkmoor\" session_start_count=\"3\" session_clean_close_count=\"2\" "
        "current_session_length=\"7\" uptime=\"19\" />",
        "-UPITOKEN", "/res/UPIConfig.xml", "-APPLOCALEID", "1033", "-ALTTYPGPATH", "/alt",
        "-TEMPFILELOCATION", "/state/Brenvik_2001-09-09-014640",
        "-STACKTRACE", "trace", "-SAMPLEDESCALTPATH", "/res", "-APPCDATA", "data", "-DWG", "doc",
        "-COUNT", "1", "-EXTRA", "extra",
        "-FORCEQUIT", "true", "-SANDBOX", "false", "-ALTFORCESEND", "false",
    };
    EXPECT_EQ(arguments(), expected);
    // The list has 35 entries, the program and 17 options with their values; with the null that
    // makes 36, within the limit of 44.
    EXPECT_LE(m_helper->argumentCount() + 1, VEKHelperImpl::kMaxArguments);
    EXPECT_STREQ(m_helper->crashFolder(), "/state/Brenvik_2001-09-09-014640");
}

// Only empty texts drop out. A count of "0" is a text like any other and stays, and the three
// switches are written even when false.
TEST_F(VEKArguments, EmptyValuesAreLeftOut)
{
    VEKHelper::Params p;
    // Holds all four characters that addXMLEscaped replaces; unescaped, the quote would end the
    // attribute early.
    p.productName = "Ink\"moor <&>";
    p.sessionStartCount = "0";
    p.forceQuit = true;
    ASSERT_TRUE(m_helper->setParameters("/report", p));
    const std::vector<std::string> expected = {
        "/report", "-APPXML", "<ProductInformation name=\"Ink&quot;moor &lt;&amp;&gt;\" session_start_count=\"0\" />",
        "-FORCEQUIT", "true", "-SANDBOX", "false", "-ALTFORCESEND", "false",
    };
    EXPECT_EQ(arguments(), expected);
    EXPECT_STREQ(m_helper->crashFolder(), "") << "no location, no crash folder";

    p.productName = "";
    ASSERT_TRUE(m_helper->setParameters("/report", p));
    // Entry 2 is the XML text, after the program and "-APPXML".
    EXPECT_EQ(arguments()[2], "<ProductInformation name=\"\" session_start_count=\"0\" />") << "the name is always there";
}

TEST_F(VEKArguments, AListThatDoesNotFitFails)
{
    VEKHelper::Params p = everything();
    // Larger than the helper's 32768-byte arena, so this one value cannot fit whatever else is in
    // the list. The string has to outlive the call, since the parameters hold only a pointer to
    // it.
    const std::string huge(40000, 'x');
    p.extra = huge.c_str();
    EXPECT_FALSE(m_helper->setParameters("/report", p));
    // Succeeds only if the space and entries used by the failed list are given back; the full 35
    // entries show that nothing was left over or lost.
    ASSERT_TRUE(m_helper->setParameters("/report", everything())) << "and the next list starts afresh";
    EXPECT_EQ(arguments().size(), 35u);
}

TEST_F(VEKArguments, TheCrashFolderHoldsTheLog)
{
    VEKHelper::Params p;
    p.productName = "Inkmoor";
    p.tempFileLocation = m_root.c_str();
    p.signal = SIGSEGV;
    p.signalCode = 1;
    // An empty program path names no program, so report() makes the folder and the log and starts
    // nothing.
    ASSERT_TRUE(m_helper->setParameters("", p));
    m_helper->report();

    const std::string folder = m_helper->crashFolder();
    EXPECT_EQ(folder, path("Brenvik_2001-09-09-014640"));
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // The mask drops the file-type bits and leaves the permissions: only the owner may open the
    // folder.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    std::ifstream in(folder + "/crashLog.txt");
    std::stringstream log;
    log << in.rdbuf();
    // Finding the text at position 0 means the log starts with it. The address is 0x0 because
    // faultAddress was left null.
    EXPECT_EQ(log.str().rfind("Signal: 11 (SIGSEGV), code 1, address 0x0\n", 0), 0u) << log.str();
    EXPECT_NE(log.str().find("\nBacktrace:\n"), std::string::npos);
    EXPECT_NE(log.str().find("\nLoaded images:\n"), std::string::npos);
    // Linux gives this name to the main thread's stack in /proc/self/maps, so its presence shows
    // that the mappings were copied into the log.
    EXPECT_NE(log.str().find("[stack]"), std::string::npos) << "the process's mappings";

    // setParameters is not called again, so the folder name is the one already in use, and the
    // root must still hold a single entry.
    m_helper->report();
    EXPECT_EQ(entryCount(""), 1) << "a second report in the same second keeps the first log";
}

} // namespace
