/*
 * Gives each test its own folder under /tmp and plain system-call helpers to fill and inspect it.
 * SetUp creates the folder, the helpers resolve relative names against m_root, and TearDown
 * removes the tree. Text conversion and a runner for code that needs file permissions to bind are
 * free functions, usable without the fixture.
 */
#include "TempTree.h"

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ftw.h>
#include <linux/capability.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Returns remove's result, and a non-zero value ends the nftw walk, so the first entry that can't
// be removed stops the cleanup.
int removeEntry(char const* path, struct stat const*, int, FTW*)
{
    chmod(path, 0700); // folders made read-only by a test
    return remove(path);
}

int openUp(char const* path, struct stat const* st, int, FTW*)
{
    if (S_ISDIR(st->st_mode))
        chmod(path, 0700);
    return 0;
}

} // namespace

void TempTree::SetUp()
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char name[] = "/tmp/qoOSTest.XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    m_root = name;
}

void TempTree::TearDown()
{
    // Deleting an entry needs write access to its folder, so folders are opened up before the
    // second walk. That one uses FTW_DEPTH to reach contents before their folder, since a folder
    // must be empty to be removed. FTW_PHYS keeps both walks from following links out of the tree.
    nftw(m_root.c_str(), openUp, 16, FTW_PHYS);
    nftw(m_root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

qoString::IString TempTree::wide(std::string const& relative) const
{
    return toIString(path(relative));
}

void TempTree::writeFile(std::string const& relative, std::string const& contents) const
{
    std::ofstream out(path(relative), std::ios::binary);
    out << contents;
    ASSERT_TRUE(out.good()) << relative;
}

std::string TempTree::readFile(std::string const& relative) const
{
    std::ifstream in(path(relative), std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void TempTree::makeDir(std::string const& relative) const
{
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(mkdir(path(relative).c_str(), 0755), 0) << relative;
}

void TempTree::makeLink(std::string const& target, std::string const& relative) const
{
    ASSERT_EQ(symlink(target.c_str(), path(relative).c_str()), 0) << relative;
}

bool TempTree::exists(std::string const& relative) const
{
    struct stat st;
    return lstat(path(relative).c_str(), &st) == 0;
}

bool TempTree::isLink(std::string const& relative) const
{
    struct stat st;
    return lstat(path(relative).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int TempTree::entryCount(std::string const& relative) const
{
    DIR* dir = opendir(path(relative).c_str());
    // -1 tells a folder that can't be opened from an empty one, which gives 0.
    if (!dir)
        return -1;
    int count = 0;
    while (dirent* entry = readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            ++count;
    closedir(dir);
    return count;
}

qoString::IString toIString(std::string const& utf8)
{
    return qoString::IString(utf8.c_str(), qoString::UTF8);
}

std::string toStd(qoString::IString const& text)
{
    return text.asUTF8();
}

int runUnprivileged(int (*body)(void*), void* context)
{
    // Output still buffered here would be copied into the child and could be written twice.
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (geteuid() == 0) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            // Capability version 3 spreads its sets over two 32-bit halves, hence two elements;
            // all zero clears every set.
            __user_cap_data_struct data[2] = {};
            if (syscall(SYS_capset, &header, data) != 0)
                _exit(255);
        }
        // _exit ends the child without running the test program's exit handlers. The body should
        // return 0 to 254, as 255 marks failure and larger values are cut to eight bits.
        _exit(body(context));
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}
