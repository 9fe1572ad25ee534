/*
 * Holds the hook pointers with defaults that work before a host installs its own, and turns a null
 * abort hook into "continue".
 */
#include "agHooks.h"

namespace {

void noLock()
{
}

int storeError(int number, int, int, int, int* status)
{
    const int value = number != 0 ? number : 1;
    if (status)
        *status = value;
    return value;
}

} // namespace

agLockHook ag_lock = noLock;
agLockHook ag_unlock = noLock;
agErrorHook ag_error = storeError;
agAbortHook ag_check_abort_func = nullptr;

int ag_check_abort()
{
    return ag_check_abort_func ? ag_check_abort_func() : 0;
}
