#pragma once

#include <string>

#include "ZizeThreadMutex.h"

namespace Zize {

// The pen-file library's log, "zize.log" in the application's folder of the
// user's cache folder, where the readers say why a file was rejected.  A line
// is written when its level is at most the log's level; once the file has
// reached the size cap the next line starts it anew.
class Logger
{
public:
    enum eLevel { SEVERE = 0, WARNING = 1, INFO = 2, FINE = 3, FINER = 4, FINEST = 5 };

    static void WriteLog(const char* className, const char* function, const char* message, eLevel level);
    // "SEVERE" … "FINEST"; the empty text for any other value.
    static const char* LevelToString(eLevel level);

    // The log file: <cache folder>/<application folder>/zize.log; empty when
    // no home folder is known, and then nothing is written.
    static std::string FilePath();

    static eLevel _level;
    static const long _maxFileSize;

private:
    static bool _truncate;
    static const char* const _fileName;
    static ThreadMutex _mutex;
};

} // namespace Zize
