#include "ShellTestSupport.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "qoIString.h"
#include "qoLog.h"
#include "qoMacResourceManager.h"
#include "qoUserPreference.h"

namespace {

// The application lives until the process ends, as the program's own does.
class QtApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance())
            new QApplication(s_argc, s_argv);
    }

private:
    // QApplication keeps a reference to argc and uses argv for its whole life, so both need static
    // storage.
    static int s_argc;
    static char* s_argv[2];
};

int QtApplicationEnvironment::s_argc = 1;
char* QtApplicationEnvironment::s_argv[2] = {const_cast<char*>("ShellTests"), nullptr};

::testing::Environment* const sEnvironment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace

ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name)
{
    // A variable set to an empty string counts as present and is restored as empty, not unset.
    if (const char* old = std::getenv(name))
        m_old = old, m_had = true;
    value ? setenv(name, value, 1) : unsetenv(name);
}

// Two objects over the same variable have to go in reverse order, or the later destruction puts
// back the other's value.
ScopedEnv::~ScopedEnv()
{
    m_had ? setenv(m_name.c_str(), m_old.c_str(), 1) : unsetenv(m_name.c_str());
}

LogCapture::LogCapture() : m_previous(qoLog::getLogWriter())
{
    qoLog::setLogWriter(this);
    qoLog::enable();
    qoLog::enableCategory("RazereViva");
}

LogCapture::~LogCapture()
{
    qoLog::setLogWriter(m_previous);
}

void LogCapture::log(const char*, const char* format, va_list arguments)
{
    // A formatted message is cut after 4095 characters, leaving room for the terminator.
    char text[4096];
    std::vsnprintf(text, sizeof text, format, arguments);
    lines.push_back(text);
}

void LogCapture::wlog(const char*, const wchar_t* format, va_list arguments)
{
    qoString::IString text;
    text.vformat(format, arguments);
    lines.push_back(toStd(text));
}

int LogCapture::count(const std::string& text) const
{
    int n = 0;
    // A line adds one however often the text occurs in it.
    for (const std::string& line : lines)
        n += line.find(text) != std::string::npos;
    return n;
}

void ShellFolders::SetUp()
{
    TempTree::SetUp();
    makeDir("home");
    makeDir("Resources");
    m_env.push_back(std::make_unique<ScopedEnv>("HOME", path("home").c_str()));
    m_env.push_back(std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", path("config").c_str()));
    m_env.push_back(std::make_unique<ScopedEnv>("XDG_DATA_HOME", path("data").c_str()));
    m_env.push_back(std::make_unique<ScopedEnv>("XDG_CACHE_HOME", path("cache").c_str()));
    m_env.push_back(std::make_unique<ScopedEnv>("XDG_STATE_HOME", path("state").c_str()));
    static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne())->setResourceFolder(wide("Resources"));
    ASSERT_EQ(TpFeatureManager::create(new TpFullFeatureKey()).code(), 0);
    // Preferences live in one process-wide map, so values set by an earlier test would otherwise
    // carry over.
    resetAllPreferences();
}

void ShellFolders::TearDown()
{
    delete TpFeatureManager::theOne();
    m_env.clear();
    TempTree::TearDown();
}

std::string ShellFolders::prefFolder() const
{
    return path("config/Brenvik/Inkmoor/8.0/Zarin");
}

std::string ShellFolders::sharedFolder() const
{
    return path("data/Brenvik/Inkmoor/8.0/Shared");
}

void RuntimeFolder::SetUp()
{
    TempTree::SetUp();
    ASSERT_EQ(mkdir(path("run").c_str(), 0700), 0);
    m_runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", path("run").c_str());
}

void RuntimeFolder::TearDown()
{
    m_runtime.reset();
    TempTree::TearDown();
}

bool DrivenChannelClock::wait(int fd, short events, double until)
{
    // The timeout of 0 only asks what is ready now, so no real time passes.
    pollfd watched{fd, events, 0};
    if (poll(&watched, 1, 0) > 0)
        return true;
    // A deadline already past leaves the clock alone: from 1000, a wait until 1005 moves it to
    // 1005 and one until 990 keeps it at 1000.
    m_now = std::max(m_now, until);
    return false;
}

void DrivenChannelClock::pause(double seconds)
{
    // The hook gets 1 on the first pause and still reads the time from before it, since the clock
    // moves afterwards.
    ++pauses;
    if (onPause)
        onPause(pauses);
    m_now += seconds;
}

StandInProgram::StandInProgram(const std::string& folder, const std::string& name, int exitStatus)
    : m_record(folder + "/" + name + ".arguments")
{
    mkdir(folder.c_str(), 0755);
    const std::string program = folder + "/" + name;
    std::ofstream script(program);
    // The redirection creates the record even when there are no arguments, which lets ran() tell
    // such a run from none; a later run overwrites it.
    script << "#!/bin/sh\n"
           << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << m_record << "'\n"
           << "exit " << exitStatus << "\n";
    script.close();
    chmod(program.c_str(), 0755);
    const char* path = std::getenv("PATH");
    // In front of the old PATH, so this script is found before a real tool of the same name until
    // the object is destroyed.
    m_path = std::make_unique<ScopedEnv>("PATH", (folder + ":" + (path ? path : "")).c_str());
}

std::vector<std::string> StandInProgram::arguments() const
{
    std::vector<std::string> lines;
    std::ifstream in(m_record);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool StandInProgram::ran() const
{
    struct stat info;
    return stat(m_record.c_str(), &info) == 0;
}

void resetAllPreferences()
{
    qoPersistentDataMap& map = qoUserPreference::sPreferenceMap();
    for (qoPersistentDataMap::iterator it = map.begin(); it != map.end(); ++it)
        it.value()->reset();
}

bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() >= timeoutMilliseconds)
            loop.quit();
    });
    poll.start(1);
    // Checked before entering the loop, so a condition that already holds does not wait for a
    // timer tick.
    if (!done())
        loop.exec();
    return done();
}

int runWithEvents(const std::vector<std::string>& arguments, std::string* out)
{
    QProcess process;
    QStringList rest;
    for (size_t i = 1; i < arguments.size(); ++i)
        rest << QString::fromStdString(arguments[i]);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QString::fromStdString(arguments[0]), rest);
    if (!process.waitForStarted())
        return -1;
    runEventLoopUntil([&] { return process.state() == QProcess::NotRunning; }, 60000);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (out)
        *out = process.readAllStandardOutput().toStdString();
    // A crash counts as -1, like a failed start and the 60-second limit above.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
