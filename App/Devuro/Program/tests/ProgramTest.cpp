// The real program in a child process: help and version without a display,
// refused numbers, a start offscreen that ends on SIGTERM with its
// preferences written, a second start that hands its file over, and a first
// start without OpenGL whose quick tour makes no web view.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempTree.h"

namespace {

// A file that cannot be opened reads as an empty string. The stream is read to its end rather than
// by size, so it serves for files under /proc as well.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the program, its output in files.
class Child
{
public:
    // The counter goes up for the first name and is used again for the second, so the first child
    // writes out1 and err1 and the next out2 and err2. This rests on m_out being declared before
    // m_err, as members are initialised in the order of their declaration.
    Child(const std::string& folder, const std::vector<std::string>& arguments,
          const std::vector<std::string>& environment, int readyFd = -1)
        : m_out(folder + "/out" + std::to_string(++sm_count)), m_err(folder + "/err" + std::to_string(sm_count))
    {
        // Only the parent leaves this constructor: the forked side either becomes the program or
        // ends in _exit, so no test code runs twice.
        m_pid = fork();
        if (m_pid == 0) {
            const int out = open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(err, 2);
            for (const std::string& setting : environment) {
                const size_t equals = setting.find('=');
                // A setting without an equals sign removes the variable. Others are split at the
                // first one, so "ASAN_OPTIONS=a=1" sets ASAN_OPTIONS to "a=1". Settings apply in
                // order over the inherited environment, and a later one replaces an earlier one of
                // the same name.
                if (equals == std::string::npos)
                    unsetenv(setting.c_str());
                else
                    setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
            }
            // The pipe's end stays open across execv, as pipe() sets no close-on-exec flag, so its
            // number is all the program needs to write to it.
            if (readyFd >= 0)
                setenv("IKZ_TEST_READY_FD", std::to_string(readyFd).c_str(), 1);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(DEVURO_PROGRAM));
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(DEVURO_PROGRAM, argv.data());
            // Reached only when execv failed. _exit leaves out the exit handlers and unflushed
            // output that fork copied from the test process; wait() then returns 127.
            _exit(127);
        }
    }
    ~Child()
    {
        // A test that leaves early must not leave its program running. A reaped child is left
        // alone, since the system may have given its number to another process.
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            wait();
        }
    }
    void signal(int number) { kill(m_pid, number); }
    pid_t pid() const { return m_pid; }
    // Call it once for a child: after the child is reaped, waitpid has nothing to report, status
    // stays 0 and so does the result.
    int wait()
    {
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_reaped = true;
        // An ordinary end gives the exit code, an end by a signal 128 plus its number: a program
        // killed by SIGTERM (15) gives 143, so a test expecting 0 also proves that the signal was
        // handled.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string out() const { return readFile(m_out); }
    std::string err() const { return readFile(m_err); }

private:
    static inline int sm_count = 0;
    std::string m_out, m_err;
    pid_t m_pid = -1;
    bool m_reaped = false;
};

// Compared as a whole, on standard output for a help request and on standard error after an
// unknown option's report, so a change of the program's usage text has to be made here too.
const char* const kUsage =
    "Usage: Devuro [options] [filename]\n"
    "Options:\n"
    "  -h, --help              Print this message and exit.\n"
    "  -v, --version           Print the version information and exit.\n"
    "  --testrecording=FILE    Perform a test with the actions in FILE.\n"
    "  --testsaveimage=FILE    Save the results of the above test to FILE.\n"
    "  --canvasx=VALUE         Set canvas width to VALUE, partner with canvasy.\n"
    "  --canvasy=VALUE         Set canvas height to VALUE, partner with canvasx.\n"
    "  --appwidth=VALUE        Set app width to VALUE, partner with appheight.\n"
    "  --appheight=VALUE       Set app height to VALUE, partner with appwidth.\n"
    "  --speed=VALUE           Set playback speed to VALUE(1~10).\n"
    "  --loop=VALUE            Set playback loop to VALUE.\n"
    "\n";

class Program : public TempTree
{
protected:
    void SetUp() override
    {
        TempTree::SetUp();
        // Only the owner may enter it, as the XDG rules ask of a runtime folder; Qt warns of wider
        // permissions.
        mkdir(path("run").c_str(), 0700);
        // All the folders lie in the test's own tree, so a run neither reads nor changes the
        // settings of the user who runs the tests.
        m_env = {"HOME=" + path("home"),        "XDG_CONFIG_HOME=" + path("config"),
                 "XDG_DATA_HOME=" + path("data"), "XDG_CACHE_HOME=" + path("cache"),
                 "XDG_RUNTIME_DIR=" + path("run"), "IKZ_TURN_OFF_VEK=1", "IKZ_TEST_NOT_FIRST_RUN=1"};
    }
    // The two bare names are removed from the child's environment. With xcb asked for and no
    // display to connect to, a start that goes as far as Qt's platform fails instead of opening a
    // window.
    std::vector<std::string> withoutDisplay() const
    {
        std::vector<std::string> env = m_env;
        env.insert(env.end(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb"});
        return env;
    }
    std::vector<std::string> offscreen() const
    {
        std::vector<std::string> env = m_env;
        env.push_back("QT_QPA_PLATFORM=offscreen");
        return env;
    }

    // A start that has reached its event loop.
    std::unique_ptr<Child> startRunning(const std::vector<std::string>& arguments,
                                        const std::vector<std::string>& environment)
    {
        int ready[2];
        // EXPECT and not ASSERT, here and below, because gtest's ASSERT macros need a function
        // that returns nothing.
        EXPECT_EQ(pipe(ready), 0);
        auto child = std::make_unique<Child>(path(""), arguments, environment, ready[1]);
        // The parent's copy of the writing end has to go before the poll. Then a program that dies
        // early closes the last one, poll returns at once, and read gives 0, which fails the check
        // below; with the copy open the poll would last its full minute.
        close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        // A safety net only: the program says when its loop turns.
        EXPECT_EQ(poll(&wait, 1, 60000), 1) << child->err();
        // Zero-filled and read one byte short, so whatever arrives is a terminated string.
        char line[16] = {};
        EXPECT_GT(read(ready[0], line, sizeof line - 1), 0);
        EXPECT_STREQ(line, "ready\n");
        close(ready[0]);
        return child;
    }

    std::vector<std::string> m_env;
};

TEST_F(Program, HelpAndVersionNeedNoDisplay)
{
    // Help wins over version when both are given, and an unknown option before it is still
    // reported on standard error without changing the exit code of 0.
    const struct {
        std::vector<std::string> arguments;
        bool usage;
        const char* err;
    } cases[] = {
        {{"--help"}, true, ""},
        {{"-h", "--version"}, true, ""},
        {{"--version"}, false, ""},
        {{"--bogus", "--help"}, true, "Devuro: unrecognized option '--bogus'\n"},
    };
    for (const auto& c : cases) {
        Child child(path(""), c.arguments, withoutDisplay());
        EXPECT_EQ(child.wait(), 0);
        EXPECT_EQ(child.err(), c.err);
        if (c.usage) {
            EXPECT_EQ(child.out(), kUsage);
        } else {
            const std::string out = child.out();
            // rfind from position 0 is a test of the beginning: the version text opens with an
            // empty line.
            EXPECT_EQ(out.rfind("\nInkmoor 8.2.0.526 ", 0), 0u) << out;
            EXPECT_NE(out.find(" (Build "), std::string::npos) << out;
            EXPECT_EQ(out.back(), '\n');
        }
    }
}

TEST_F(Program, RefusedNumbersEndBeforeQtStarts)
{
    // The values come both joined by an equals sign and as an argument of their own. The last case
    // is refused for its product: 30000 x 30000 is 900000000, above the limit of 67108864.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--canvasx=-5", "--canvasy=600"}, "invalid canvas width '-5': a whole number from 1 to 30000 is needed"},
        {{"--speed", "0"}, "invalid speed '0': a whole number from 1 to 10 is needed"},
        {{"--loop=x3"}, "invalid loop count 'x3': a whole number from 0 to 2147483647 is needed"},
        {{"--appwidth=30000", "--appheight=30000"}, "a window of 30000 x 30000 is more than 67108864 pixels"},
    };
    for (const auto& c : cases) {
        Child child(path(""), c.arguments, withoutDisplay());
        EXPECT_EQ(child.wait(), 2);
        EXPECT_EQ(child.out(), "");
        EXPECT_EQ(child.err(), std::string("Devuro: ") + c.message + "\nTry 'Devuro --help' for more information.\n");
    }
}

TEST_F(Program, AnUnknownOptionPrintsTheUsageAndEnds)
{
    // Unlike a help request, these print the usage on standard error and end with 2. A file name
    // after the bad option does not save the start.
    const struct {
        std::vector<std::string> arguments;
        const char* report;
    } cases[] = {
        {{"--bogus"}, "Devuro: unrecognized option '--bogus'\n"},
        {{"-x", "picture.png"}, "Devuro: invalid option -- 'x'\n"},
        {{"--loop"}, "Devuro: option '--loop' requires an argument\n"},
    };
    for (const auto& c : cases) {
        Child child(path(""), c.arguments, withoutDisplay());
        EXPECT_EQ(child.wait(), 2) << c.arguments[0];
        EXPECT_EQ(child.out(), "");
        EXPECT_EQ(child.err(), std::string(c.report) + kUsage);
    }
}

TEST_F(Program, RunsUntilAskedToEndAndHandsOverASecondStart)
{
    // Qt's own options reach Qt: without them there is no display here.
    std::unique_ptr<Child> first =
        startRunning({"-platform", "minimal", "-NSDocumentRevisionsDebugMode", "YES", "--loop=3"},
                     withoutDisplay());

    // The space checks that the name arrives in one piece.
    const std::string picture = path("pictures/handed over.png");
    // It gets the same folders as the first start, which is still running, and has to end by
    // itself.
    Child second(path(""), {picture}, offscreen());
    EXPECT_EQ(second.wait(), 0) << second.err();
    // A recording is not handed over as a picture is: with another program running this start is
    // refused with 1.
    Child test(path(""), {"--testrecording=" + path("actions.xml")}, offscreen());
    EXPECT_EQ(test.wait(), 1);
    EXPECT_EQ(test.err(), "Devuro: Devuro is running already; a test recording needs a program of its own\n");

    first->signal(SIGTERM);
    EXPECT_EQ(first->wait(), 0);
    // Read after the wait, when the program has written all it will.
    const std::string log = first->out(); // the console log
    EXPECT_NE(log.find("Opening " + picture + ", handed over by another start"), std::string::npos) << log;
    struct stat info{};
    EXPECT_EQ(stat(path("config/Brenvik/Inkmoor/8.0/Zarin/userPreferences.xml").c_str(), &info), 0)
        << "the preferences are written at the end";
}

TEST_F(Program, WithoutOpenGLTheFirstStartsQuickTourMakesNoWebView)
{
    // Offscreen without a display no OpenGL context can be made, and the web
    // engine ends a program whose web view is shown without one.
    std::vector<std::string> environment = offscreen();
    // offscreen() leaves an inherited display in place, so both names are removed here.
    environment.insert(environment.end(), {"DISPLAY", "WAYLAND_DISPLAY"});
    // Under the leak checker: Qt's offscreen platform leaves its screens at
    // the end, which the checker's suppressions know only by whole stacks.
    if (const char* options = std::getenv("ASAN_OPTIONS"))
        environment.push_back(std::string("ASAN_OPTIONS=") + options + ":fast_unwind_on_malloc=0");
    std::unique_ptr<Child> first = startRunning({}, environment);
    // Taken while the program runs, since the list goes with the process. It names the libraries
    // loaded so far, and startRunning has already waited for the event loop.
    const std::string maps = readFile("/proc/" + std::to_string(first->pid()) + "/maps");
    EXPECT_EQ(maps.find("libQt5WebEngineCore"), std::string::npos) << "the quick tour's pane has no web view";
    first->signal(SIGTERM);
    EXPECT_EQ(first->wait(), 0) << first->err();
    EXPECT_NE(first->err().find("Devuro: no OpenGL context can be made: no web views\n"), std::string::npos)
        << first->err();
}

} // namespace
