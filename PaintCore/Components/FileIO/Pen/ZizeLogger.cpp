/*
 * Formats a message into one line and appends it to the log under a mutex shared by the whole
 * process. WriteLog first drops lines above the level, then builds the text, makes the folders and
 * opens the file anew, so no handle stays open between calls. The size check after a write only
 * sets a flag; it is the next call that empties the file.
 */
#include "ZizeLogger.h"

#include <cstdio>

#include <pthread.h>
#include <sys/stat.h>

#include "ZizeDateTime.h"
#include "qoPathText.h"
#include "qoUserFolders.h"

namespace Zize {

Logger::eLevel Logger::_level = Logger::WARNING;
const long Logger::_maxFileSize = 10485760;
bool Logger::_truncate = false;
const char* const Logger::_fileName = "zize.log";
ThreadMutex Logger::_mutex;

namespace {

const char* const kApplicationFolder = "Devuro";

std::string cachesFolder() { return qoOS::toUTF8(qoOS::getUserCachesDirectory(qoString::IString()).path); }

void makeFolder(const std::string& path)
{
    ::mkdir(path.c_str(), 0700);
}

} // namespace

const char* Logger::LevelToString(eLevel level)
{
    switch (level) {
    case SEVERE: return "SEVERE";
    case WARNING: return "WARNING";
    case INFO: return "INFO";
    case FINE: return "FINE";
    case FINER: return "FINER";
    case FINEST: return "FINEST";
    }
    return "";
}

std::string Logger::FilePath()
{
    const std::string caches = cachesFolder();
    return caches.empty() ? caches : caches + "/" + kApplicationFolder + "/" + _fileName;
}

void Logger::WriteLog(const char* className, const char* function, const char* message, eLevel level)
{
    if (level > _level)
        return;
    char thread[32];
    std::snprintf(thread, sizeof thread, "%p", reinterpret_cast<void*>(pthread_self()));
    std::string line = DateTime().ToString("[%Y.%m.%d %H:%M:%S]");
    line += " [";
    line += thread;
    line += "] ";
    line += LevelToString(level);
    line += " ";
    line += message ? message : "";
    line += "\t";
    line += className ? className : "";
    line += "::";
    line += function ? function : "";
    line += "()\n";

    const std::string path = FilePath();
    if (path.empty())
        return;
    MutexGuard guard(_mutex);
    // The cache folder may not exist yet on a fresh account.
    const std::string caches = cachesFolder();
    // fopen makes no folders, so both are made first, the outer before the inner; mkdir on an
    // existing one just fails and is ignored.
    makeFolder(caches);
    makeFolder(caches + "/" + kApplicationFolder);
    std::FILE* file = nullptr;
    if (_truncate) {
        file = std::fopen(path.c_str(), "we");
        _truncate = false;
    } else {
        file = std::fopen(path.c_str(), "ae");
    }
    if (!file)
        return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fflush(file);
    // The position after the write is the file's size, so the file can pass the cap by its last
    // line. The flag lives in memory only: a new process appends one line to an oversized file
    // before starting over.
    if (std::ftell(file) >= _maxFileSize)
        _truncate = true;
    std::fclose(file);
}

} // namespace Zize
