#pragma once

#include <string>

#include "qoIString.h"

// A folder of its own inside the shared "workingFolder" for one file job, so
// that the fixed names a writer gives its working files never meet those of
// another job or of one a crash left behind; removed with all it holds when
// the job ends.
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
};
