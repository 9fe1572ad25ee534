#include "TpAutoSaveCommit.h"

#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace TpAutoSaveCommit {

namespace {

const char* const kMarker = "commit";
const char* const kStagedSuffix = ".new";

// A name the folder's own files can have: a frame folder and a file in it,
// or a file at the top, each of letters, digits and "_".  Anything else in a
// marker read from disk is ignored, so that it never reaches outside the folder.
bool isFolderFile(const std::string& file)
{
    int parts = 1;
    bool empty = true;
    for (char c : file) {
        if (c == '/') {
            if (empty || ++parts > 2)
                return false;
            empty = true;
        } else if (std::isalnum((unsigned char)c) || c == '_') {
            empty = false;
        } else {
            return false;
        }
    }
    return !empty;
}

void syncPath(const std::string& path, int flags)
{
    const int fd = open(path.c_str(), flags);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

void syncFolders(const std::string& folder, const std::vector<std::string>& files)
{
    for (const std::string& file : files) {
        const size_t slash = file.find('/');
        if (slash != std::string::npos)
            syncPath(folder + "/" + file.substr(0, slash), O_RDONLY | O_DIRECTORY);
    }
    syncPath(folder, O_RDONLY | O_DIRECTORY);
}

// Renames each staged file that is there over its file.
void finish(const std::string& folder, const std::vector<std::string>& files,
            const std::function<void(int step)>& afterStep)
{
    int step = 1;
    for (const std::string& file : files) {
        const std::string target = folder + "/" + file;
        std::rename((target + kStagedSuffix).c_str(), target.c_str());
        if (afterStep)
            afterStep(++step);
    }
    syncFolders(folder, files);
    std::remove((folder + "/" + kMarker).c_str());
    syncPath(folder, O_RDONLY | O_DIRECTORY);
}

// Removes the staged files (when staged is set) and the half-written
// temporaries of a writer that was killed.  Both writers name a temporary
// after the staged file with a suffix of their own (".<staged name>.<random>"
// for layer data, "<staged name>.<pid>.<count>.tmp" for the XML files).
void removeLeftovers(const std::string& folder, bool staged)
{
    std::error_code error;
    std::vector<std::filesystem::path> found;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool temporary = name.find(std::string(kStagedSuffix) + ".") != std::string::npos;
        if (temporary || (staged && it->path().extension() == kStagedSuffix))
            found.push_back(it->path());
    }
    for (const std::filesystem::path& path : found)
        std::filesystem::remove(path, error);
}

} // namespace

std::string stagedName(const std::string& file) { return file + kStagedSuffix; }

bool commit(const std::string& folder, const std::vector<std::string>& files,
            const std::function<void(int step)>& afterStep)
{
    // The staged files' names must be durable before the marker names them.
    syncFolders(folder, files);
    const std::string marker = folder + "/" + kMarker;
    const std::string staged = marker + kStagedSuffix;
    {
        std::ofstream out(staged, std::ios::trunc);
        for (const std::string& file : files)
            out << file << '\n';
        out.flush();
        if (!out)
            return false;
    }
    syncPath(staged, O_RDONLY);
    if (std::rename(staged.c_str(), marker.c_str()) != 0)
        return false;
    syncPath(folder, O_RDONLY | O_DIRECTORY);
    if (afterStep)
        afterStep(1);
    finish(folder, files, afterStep);
    // The folder holds this save whole now, and no writer runs beside the
    // commit: any other staged or half-written file is a failed save's that
    // its clean-up could not remove, and goes.
    removeLeftovers(folder, true);
    return true;
}

bool recover(const std::string& folder)
{
    const std::string marker = folder + "/" + kMarker;
    std::ifstream in(marker);
    if (in) {
        std::vector<std::string> files;
        for (std::string line; std::getline(in, line);)
            if (isFolderFile(line))
                files.push_back(line);
        finish(folder, files, {});
        removeLeftovers(folder, false);
        return true;
    }
    // Not committed: what it staged goes, the previous save stays.
    removeLeftovers(folder, true);
    return false;
}

} // namespace TpAutoSaveCommit
