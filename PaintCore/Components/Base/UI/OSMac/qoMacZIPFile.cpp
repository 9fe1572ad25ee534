#include "qoMacZIPFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "qoFile.h"
#include "qoFilename.h"
#include "qoPathText.h"
#include "qoRemoveTree.h"

extern char** environ;

namespace {

// Variables through which the programs take extra options from the environment.
const char* const kOptionVariables[] = {"UNZIP=", "UNZIPOPT=", "ZIP=", "ZIPOPT="};

bool isOptionVariable(const char* entry)
{
    for (const char* name : kOptionVariables)
        if (std::strncmp(entry, name, std::strlen(name)) == 0)
            return true;
    return false;
}

// Runs program with the arguments, each passed on its own, and waits for it.
// Its exit status, or -1 when it could not be started or did not exit.
int runProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry)
        if (!isOptionVariable(*entry))
            environment.push_back(*entry);
    environment.push_back(nullptr);

    // No terminal input (a program asking for a password would wait forever)
    // and no signal mask inherited from threads that block SIGCHLD.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int started = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A path the programs cannot take for an option.
std::string pathArgument(const std::string& path)
{
    return !path.empty() && path[0] == '-' ? "./" + path : path;
}

// An entry name as an unzip name pattern that matches only itself.
std::string literalPattern(const std::string& name)
{
    std::string pattern;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (std::strchr("*?[]\\", c) || (i == 0 && c == '-'))
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The names in folder, without "." and "..".
bool listFolder(const std::string& folder, std::vector<std::string>& names)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir)
        return false;
    while (dirent* entry = readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    return true;
}

// Adds up the files unpacking left in folder and their bytes; false when it
// holds anything but plain files and folders.
bool measureUnpacked(const std::string& folder, uint64_t& files, uint64_t& bytes)
{
    std::vector<std::string> names;
    if (!listFolder(folder, names))
        return false;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            return false;
        if (S_ISDIR(st.st_mode)) {
            if (!measureUnpacked(path, files, bytes))
                return false;
        } else if (S_ISREG(st.st_mode)) {
            ++files;
            bytes += uint64_t(st.st_size);
        } else {
            return false;
        }
    }
    return true;
}

// The files and folders unpacking left in folder, as paths below it.
bool listUnpacked(const std::string& folder, const std::string& prefix, std::set<std::string>& files,
                  std::set<std::string>& folders)
{
    std::vector<std::string> names;
    if (!listFolder(folder, names))
        return false;
    for (const std::string& name : names) {
        struct stat st;
        if (lstat((folder + "/" + name).c_str(), &st) != 0)
            return false;
        const std::string path = prefix + name;
        if (S_ISDIR(st.st_mode)) {
            folders.insert(path);
            if (!listUnpacked(folder + "/" + name, path + "/", files, folders))
                return false;
        } else {
            files.insert(path);
        }
    }
    return true;
}

// unzip converts the names of entries of some hosts (MS-DOS among them) from
// their code page, so that it may write another name than the one checked:
// what it wrote must be exactly the checked names, the entry's alone when
// only one was asked for, and the folders that hold them.
bool writtenAsChecked(const std::string& staging, const qoZIPDirectory& directory,
                      const qoZIPDirectory::Entry* entry)
{
    std::set<std::string> files, folders;
    if (!listUnpacked(staging, "", files, folders))
        return false;
    std::set<std::string> checkedFiles, checkedFolders;
    for (const qoZIPDirectory::Entry& e : directory.entries()) {
        if (entry && entry != &e)
            continue;
        std::string name = e.name;
        if (e.directory)
            name.pop_back();
        else
            checkedFiles.insert(name);
        for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            checkedFolders.insert(name.substr(0, slash));
        if (e.directory)
            checkedFolders.insert(name);
    }
    return files == checkedFiles && std::includes(checkedFolders.begin(), checkedFolders.end(), folders.begin(),
                                                  folders.end());
}

// Moves everything in from into to, replacing files of the same names.  A
// folder of the archive goes only into a real folder, never through a link.
bool moveInto(const std::string& from, const std::string& to)
{
    std::vector<std::string> names;
    if (!listFolder(from, names))
        return false;
    for (const std::string& name : names) {
        const std::string source = from + "/" + name;
        const std::string target = to + "/" + name;
        struct stat sourceStat, targetStat;
        if (lstat(source.c_str(), &sourceStat) != 0)
            return false;
        const bool targetExists = lstat(target.c_str(), &targetStat) == 0;
        if (S_ISDIR(sourceStat.st_mode) && targetExists) {
            if (!S_ISDIR(targetStat.st_mode) || !moveInto(source, target))
                return false;
            continue;
        }
        if (targetExists && S_ISDIR(targetStat.st_mode))
            return false;
        if (rename(source.c_str(), target.c_str()) != 0)
            return false;
    }
    return true;
}

} // namespace

std::unique_ptr<qoZIPFile> qoZIPFile::createInstance(const qoString::IString& archivePath)
{
    return std::make_unique<qoMacZIPFile>(archivePath);
}

qoMacZIPFile::qoMacZIPFile(const qoString::IString& archivePath, std::string zipProgram, std::string unzipProgram)
    : qoZIPFile(archivePath), m_zipProgram(std::move(zipProgram)), m_unzipProgram(std::move(unzipProgram))
{
}

bool qoMacZIPFile::addFile(const qoString::IString& path)
{
    if (!qoOS::doesFileExist(qoOS::Filename(path)))
        return false;
    // The archive keeps only the last component; a second file of that name
    // would silently take the first one's place.
    const std::string stored = qoOS::toUTF8(qoOS::Filename(path).basename());
    if (m_addedNames.count(stored))
        return false;
    const std::vector<std::string> arguments{"-jq", pathArgument(qoOS::toUTF8(m_archivePath)),
                                             pathArgument(qoOS::toUTF8(path))};
    if (runProgram(m_zipProgram, arguments) != 0)
        return false;
    m_addedNames.insert(stored);
    return true;
}

bool qoMacZIPFile::extractFilesTo(const qoString::IString& folder)
{
    qoZIPDirectory directory;
    if (!directory.read(m_archivePath, m_limits.maxEntries))
        return false;
    return extract(nullptr, directory, folder);
}

bool qoMacZIPFile::extractFileTo(const qoString::IString& name, const qoString::IString& folder)
{
    qoZIPDirectory directory;
    if (!directory.read(m_archivePath, m_limits.maxEntries))
        return false;
    const qoZIPDirectory::Entry* entry = directory.find(qoOS::toUTF8(name));
    return entry && extract(entry, directory, folder);
}

bool qoMacZIPFile::extract(const qoZIPDirectory::Entry* entry, const qoZIPDirectory& directory,
                           const qoString::IString& folder)
{
    // One unsafe entry refuses the whole archive, even when another is asked for.
    if (!directory.isSafeToExtract(m_limits))
        return false;
    if (qoOS::File(folder).makeDirectoryAll().code() != qoOS::File::ErrNone)
        return false;
    // The staging folder lies inside the destination, so that moving out of it
    // is a rename on the same file system.
    std::string staging = qoOS::toUTF8(qoOS::Filename(folder).path) + "/.qoZIP-XXXXXX";
    if (!mkdtemp(&staging[0]))
        return false;

    std::vector<std::string> arguments{"-oqq", pathArgument(qoOS::toUTF8(m_archivePath))};
    if (entry)
        arguments.push_back(literalPattern(entry->name));
    arguments.push_back("-d");
    arguments.push_back(staging);
    uint64_t files = 0, bytes = 0;
    const bool unpacked = runProgram(m_unzipProgram, arguments) == 0 && measureUnpacked(staging, files, bytes) &&
                          files <= m_limits.maxEntries && bytes <= m_limits.maxTotalBytes &&
                          writtenAsChecked(staging, directory, entry) &&
                          moveInto(staging, qoOS::toUTF8(qoOS::Filename(folder).path));
    // By the bytes the folder lists: unzip may have written names that are
    // not UTF-8.
    qoOS::removeTree(staging);
    return unpacked;
}
