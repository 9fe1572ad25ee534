#pragma once

#include <string>

#include "qoIString.h"

// A folder of its own inside the shared "workingFolder" for one file job,
// "job.XXXXXX", so that the fixed names a writer gives its working files
// never meet those of another job; removed with all it holds when the job
// ends.  The job holds it locked (flock on its descriptor, which passes to no
// program the process starts) while it lives, so that one a killed program
// left is told from one a running job of any program holds: making a job's
// folder removes the job folders that nobody holds.
class TpPrivateWorkingFolder
{
public:
    TpPrivateWorkingFolder();
    ~TpPrivateWorkingFolder();
    TpPrivateWorkingFolder(const TpPrivateWorkingFolder&) = delete;
    TpPrivateWorkingFolder& operator=(const TpPrivateWorkingFolder&) = delete;

    // Empty when none could be made.
    qoString::IString path() const;

private:
    std::string m_path;
    // The folder open, holding its lock until the folder is removed.
    int m_lock = -1;
};
