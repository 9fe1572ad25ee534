// A save killed at any point of its output leaves the previous document
// whole or the new one whole: the driver program saves and is killed at
// seeded points before a write (the first byte, a strip), after the file's
// sync (before the rename), after the rename (before the folder's sync) and
// after the save.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <fcntl.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "FaultyOutput.h"
#include "RunProgram.h"

namespace {

// How a driver run ended.
struct Ending
{
    bool killed = false;
    int exitCode = -1;
};

// Starts the driver with its temporary folders under tmp and its report in
// out, and when given, input as its standard input and started as its
// descriptor 3; its process id.
pid_t startDriver(const std::vector<std::string>& arguments, const std::string& tmp, const std::string& out,
                  int input = -1, int started = -1)
{
    std::vector<std::string> copies = arguments;
    copies.insert(copies.begin(), SAVE_KILL_DRIVER);
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("TMPDIR", tmp.c_str(), 1);
        setenv("SAVE_KILL_DRIVER_OUT", out.c_str(), 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        if (input != -1)
            dup2(input, 0);
        if (started != -1)
            dup2(started, 3);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

Ending waitForDriver(pid_t child)
{
    Ending ending;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return ending;
    ending.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ending;
}

Ending runDriver(const std::vector<std::string>& arguments, const std::string& tmp, const std::string& out)
{
    return waitForDriver(startDriver(arguments, tmp, out));
}

// Kills run side by side, this many at a time.
constexpr size_t kAtOnce = 6;

// Starts an outside reader with its standard error kept in errors; its
// process id.
pid_t startReader(const std::vector<std::string>& arguments, const std::string& errors)
{
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        const int kept = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(quiet, 1);
        dup2(kept, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// Runs count programs, kAtOnce at a time; start(i) starts the i-th and
// gives its process id.
template <typename Start>
std::vector<Ending> runBatched(size_t count, Start start)
{
    std::vector<Ending> endings(count);
    for (size_t first = 0; first < count; first += kAtOnce) {
        std::vector<pid_t> running;
        for (size_t i = first; i < std::min(count, first + kAtOnce); ++i)
            running.push_back(start(i));
        for (size_t i = first; i < first + running.size(); ++i)
            endings[i] = waitForDriver(running[i - first]);
    }
    return endings;
}

// The lines of a reader's complaints that are more than warnings.
std::string errorLines(const std::string& complaints)
{
    std::istringstream lines(complaints);
    std::string line, errors;
    while (std::getline(lines, line))
        if (line.find("Warning") == std::string::npos && line.find("warning") == std::string::npos)
            errors += line + "\n";
    return errors;
}

std::string text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct KillCase
{
    const char* name;
    const char* document; // the file the driver opens and saves in place
    const char* saveAs;   // or the new name it saves as
    int kills;
    // The outside reader's check of a whole file.
    std::vector<std::string> (*outsideCheck)(const std::string& path);
};

std::vector<std::string> tiffinfoCheck(const std::string& path) { return {"tiffinfo", "-D", path}; }
std::vector<std::string> identifyCheck(const std::string& path) { return {"identify", "psd:" + path}; }

TEST(SaveKill, AKilledSaveLeavesThePreviousDocumentOrTheNewOneWhole)
{
    const KillCase cases[] = {
        {"layered TIFF in place", "doc.tif", nullptr, 100, &tiffinfoCheck},
        {"PSD in place", "doc.psd", nullptr, 100, &identifyCheck},
        {"Save As to a new name", "doc.tif", "new.tif", 100, &tiffinfoCheck},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        for (const char* name : {"docs", "control", "tmp"})
            mkdir(folder.file(name).c_str(), 0755);
        const std::string tmp = folder.file("tmp"), out = folder.file("report");
        const std::string fixture = folder.file(std::string("docs/") + c.document);
        ASSERT_EQ(runDriver({"make", fixture}, tmp, out).exitCode, 0);
        const std::vector<unsigned char> previous = readFileBytes(fixture);
        ASSERT_FALSE(previous.empty());

        // An uninterrupted save in a folder of its own: how many writes and
        // syncs it makes, and what the new document holds.
        const std::string control = folder.file(std::string("control/") + c.document);
        const std::string controlTarget = c.saveAs ? folder.file(std::string("control/") + c.saveAs) : control;
        ASSERT_TRUE(writeFileBytes(control, previous));
        std::vector<std::string> save = {"save", control, "none"};
        if (c.saveAs)
            save.push_back(controlTarget);
        ASSERT_EQ(runDriver(save, tmp, out).exitCode, 0);
        int writes = 0, syncs = 0;
        std::istringstream(text(readFileBytes(out))) >> writes >> syncs;
        ASSERT_GT(writes, 10);
        ASSERT_EQ(syncs, 2) << "the file's sync, and the folder's after the rename";
        ASSERT_EQ(runDriver({"fingerprint", controlTarget}, tmp, out).exitCode, 0);
        const std::string expected = text(readFileBytes(out));
        ASSERT_FALSE(expected.empty());

        // The named points first, then seeded writes.
        std::vector<std::string> points = {"write:1", "sync:1", "sync:2", "end", "write:" + std::to_string(writes)};
        std::mt19937 seeded(64);
        std::uniform_int_distribution<int> anyWrite(1, writes);
        while (int(points.size()) < c.kills)
            points.push_back("write:" + std::to_string(anyWrite(seeded)));
        // Each kill in a folder of its own holding the previous document.
        const auto killFolder = [&](size_t i) { return folder.file("kill-" + std::to_string(i)); };
        const auto inKillFolder = [&](size_t i, const char* name) { return killFolder(i) + "/" + name; };
        const std::vector<Ending> endings = runBatched(points.size(), [&](size_t i) {
            mkdir(killFolder(i).c_str(), 0755);
            EXPECT_TRUE(writeFileBytes(inKillFolder(i, c.document), previous));
            std::vector<std::string> kill = {"save", inKillFolder(i, c.document), points[i]};
            if (c.saveAs)
                kill.push_back(inKillFolder(i, c.saveAs));
            return startDriver(kill, tmp, folder.file("report-" + std::to_string(i)));
        });

        // The kills that left a new file: it opens as the new document, and
        // the outside reader reads it without complaint.
        const auto targetOf = [&](size_t i) { return inKillFolder(i, c.saveAs ? c.saveAs : c.document); };
        std::vector<size_t> changed;
        for (size_t i = 0; i < points.size(); ++i) {
            struct stat seen = {};
            const bool present = stat(targetOf(i).c_str(), &seen) == 0;
            if (c.saveAs ? present : readFileBytes(targetOf(i)) != previous)
                changed.push_back(i);
        }
        const auto printOf = [&](size_t i) { return folder.file("print-" + std::to_string(i)); };
        const auto complaintsOf = [&](size_t i) { return folder.file("complaints-" + std::to_string(i)); };
        const std::vector<Ending> prints = runBatched(changed.size(), [&](size_t k) {
            return startDriver({"fingerprint", targetOf(changed[k])}, tmp, printOf(changed[k]));
        });
        const std::vector<Ending> reads = runBatched(changed.size(), [&](size_t k) {
            return startReader(c.outsideCheck(targetOf(changed[k])), complaintsOf(changed[k]));
        });

        int keptPrevious = 0, wholeNew = 0;
        for (size_t i = 0, k = 0; i < points.size(); ++i) {
            SCOPED_TRACE(points[i]);
            ASSERT_TRUE(endings[i].killed) << "exit " << endings[i].exitCode;
            const std::string opened = inKillFolder(i, c.document);
            const std::string target = targetOf(i);
            if (k < changed.size() && changed[k] == i) {
                struct stat seen = {};
                ASSERT_TRUE(stat(target.c_str(), &seen) == 0) << "the document's name is missing";
                EXPECT_EQ(prints[k].exitCode, 0) << "the new file does not open";
                EXPECT_EQ(text(readFileBytes(printOf(i))), expected) << "neither the previous nor the new document";
                EXPECT_EQ(reads[k].exitCode, 0);
                EXPECT_EQ(errorLines(text(readFileBytes(complaintsOf(i)))), "");
                ++wholeNew;
                ++k;
            } else {
                ++keptPrevious;
            }
            if (c.saveAs) {
                EXPECT_EQ(readFileBytes(opened), previous) << "Save As changed the opened file";
            }
            // What a kill leaves beside the document is hidden and named otherwise.
            for (const auto& [name, bytes] : filesUnder(killFolder(i))) {
                const std::string leaf = baseName(name);
                if (leaf == baseName(opened) || leaf == baseName(target))
                    continue;
                EXPECT_EQ(leaf[0], '.') << "left over under a visible name: " << leaf;
                EXPECT_FALSE(endsWith(leaf, std::string(c.document).substr(3)))
                    << "left over with the document's extension: " << leaf;
            }
        }
        EXPECT_GT(keptPrevious, 0);
        EXPECT_GT(wholeNew, 0) << "a kill after the rename keeps the new document";
    }
}

// A save whose process hands over to another program as it ends (as a crash
// starts the crash report's program, which may stay up for long): the next
// save of the document removes what that save left, for the program holds
// nothing of it.
TEST(SaveKill, TheNextSaveRemovesWhatASaveThatStartedAProgramLeft)
{
    TestFolder folder;
    for (const char* name : {"docs", "tmp"})
        mkdir(folder.file(name).c_str(), 0755);
    const std::string tmp = folder.file("tmp"), out = folder.file("report");
    const std::string document = folder.file("docs/doc.tif");
    ASSERT_EQ(runDriver({"make", document}, tmp, out).exitCode, 0);

    int input[2], started[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
    const pid_t handedOver = startDriver({"save", document, "exec:5"}, tmp, out, input[0], started[1]);
    close(input[0]);
    close(started[1]);
    std::string word;
    char c;
    while (read(started[0], &c, 1) == 1)
        word += c;
    close(started[0]);
    ASSERT_EQ(word, "\n") << "the program the driver became wrote its line";
    EXPECT_EQ(filesUnder(folder.file("docs")).size(), 2u) << "the document and what the save left";

    ASSERT_EQ(runDriver({"save", document, "none"}, tmp, out).exitCode, 0);
    std::vector<std::string> left;
    for (const auto& [name, bytes] : filesUnder(folder.file("docs")))
        left.push_back(baseName(name));
    EXPECT_EQ(left, std::vector<std::string>{"doc.tif"});
    close(input[1]);
    const Ending ending = waitForDriver(handedOver);
    EXPECT_EQ(ending.exitCode, 0) << "cat ran until its input closed";
}

} // namespace
