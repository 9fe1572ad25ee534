/*
 * Runs the localedef program to build a locale and checks that the C library can then load it by
 * name. A request first looks in the set of names already made; otherwise the temporary folder is
 * created if needed, the locale is compiled into it and a trial load decides, and the first step
 * that fails ends the request with an empty name. The folder path and the set are shared by the
 * whole process without a lock, so requests must come one at a time.
 */
#include "TestLocales.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <locale.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace testLocales {

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return std::remove(path);
}

std::string& folder()
{
    static std::string sFolder;
    return sFolder;
}

void removeFolder()
{
    // FTW_DEPTH visits a folder after its contents, so remove finds it empty; FTW_PHYS keeps the
    // walk from following symbolic links out of the folder.
    nftw(folder().c_str(), &removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

bool makeFolder()
{
    if (!folder().empty())
        return true;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/testlocales.XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        std::perror("testLocales: mkdtemp");
        return false;
    }
    folder() = buffer.data();
    // The string in folder() was constructed by the calls above, before this registration, so at
    // exit it is destroyed only after removeFolder has used it.
    std::atexit(&removeFolder);
    // glibc reads LOCPATH on every setlocale and newlocale; the system's own
    // folder stays on the path after it.
    setenv("LOCPATH", folder().c_str(), 1);
    return true;
}

// localedef exits with 1 after mere warnings, so whether it made the locale is
// judged by loading it afterwards.
bool compile(const std::string& source, const std::string& charmap, const std::string& target)
{
    const char* argv[] = {"localedef", "-i", source.c_str(), "-f", charmap.c_str(), target.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        std::fprintf(stderr, "testLocales: localedef cannot be run (the \"locales\" package is missing?)\n");
        return false;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid;
}

bool loads(const std::string& name)
{
    const locale_t made = newlocale(LC_ALL_MASK, name.c_str(), nullptr);
    if (made)
        freelocale(made);
    return made != nullptr;
}

} // namespace

std::string make(const char* source, const char* charmap)
{
    static std::set<std::string> sMade;
    const std::string name = std::string(source) + "." + charmap;
    // Only successes are recorded; a locale that failed is tried again on the next request.
    if (sMade.count(name))
        return name;
    if (!makeFolder() || !compile(source, charmap, folder() + "/" + name) || !loads(name)) {
        std::fprintf(stderr, "testLocales: the locale %s cannot be made\n", name.c_str());
        return std::string();
    }
    sMade.insert(name);
    return name;
}

} // namespace testLocales
