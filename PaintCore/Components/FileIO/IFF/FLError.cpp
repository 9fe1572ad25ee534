/*
 * Keeps the reader's last error apart from errno, with a stack that shelters errno around system
 * calls.
 */
#include "FLError.h"

#include <cerrno>
#include <vector>

namespace {

int flerrno = 0;
std::vector<int> savedOsErrors;

} // namespace

int FLerror() { return flerrno; }

void FLseterror(int error) { flerrno = error; }

int FLoserror() { return errno; }

void FLsetoserror(int n)
{
    errno = n;
    flerrno = n == 0 ? 0 : FL_ERR_OS;
}

void FLpushoserror()
{
    savedOsErrors.push_back(errno);
    errno = 0;
}

void FLpoposerror()
{
    // A pop without a push changes nothing.
    if (savedOsErrors.empty())
        return;
    if (errno == 0)
        errno = savedOsErrors.back();
    savedOsErrors.pop_back();
}
