/*
 * Takes a snapshot of the library's global hooks, tolerances and kink flag when a test object is
 * constructed, and writes it back when that object is destroyed. The member initializers of Saved
 * read the hooks and the flag, while the constructor body copies the tolerances through a table of
 * pointers that both directions walk in the same order.
 */
#include "agLibraryState.h"

#include "agDisplay.h"
#include "agHooks.h"
#include "agMemory.h"
#include "agPrint.h"
#include "agScratchList.h"
#include "agSplineClass.h"
#include "agStream.h"
#include "agTolerance.h"

#include <vector>

namespace {

double* const kTolerances[] = {
    &AG_tol_mach,  &AG_tol_mach2, &AG_tol_mach10, &AG_tol_machsqrt, &AG_tol_dist,
    &AG_tol_dist2, &AG_tol_dist10, &AG_tol_ortho, &AG_tol_ortho2,   &AG_tol_parall,
    &AG_tol_dot,   &AG_tol_knot,  &AG_tol_knot2,  &AG_tol_cfit,     &AG_tol_sfit,
};

} // namespace

struct agLibraryTest::Saved
{
    // A further hook needs both a member here and an assignment in the destructor, or a test's
    // change to it would reach later tests.
    agAllocHook alloc = ag_al_mem;
    agFreeHook free = ag_dal_mem;
    agScratchAllocHook scratch = ag_alloca;
    agScratchFreeHook scratchEnd = ag_alloca_end;
    agErrorHook error = ag_error;
    agLockHook lock = ag_lock;
    agLockHook unlock = ag_unlock;
    agAbortHook abort = ag_check_abort_func;
    agPrintHook print = ag_prstr;
    agReadHook read = ag_fread;
    agWriteHook write = ag_fwrite;
    agDisplayHook display = ag_display_hook;
    bool kinks = AGI_kinks_allowed() != 0;
    std::vector<double> tolerances;
};

agLibraryTest::agLibraryTest() : m_saved(new Saved)
{
    for (const double* tolerance : kTolerances)
        m_saved->tolerances.push_back(*tolerance);
}

agLibraryTest::~agLibraryTest()
{
    const Saved& s = *m_saved;
    ag_al_mem = s.alloc;
    ag_dal_mem = s.free;
    ag_alloca = s.scratch;
    ag_alloca_end = s.scratchEnd;
    ag_error = s.error;
    ag_lock = s.lock;
    ag_unlock = s.unlock;
    ag_check_abort_func = s.abort;
    ag_prstr = s.print;
    ag_fread = s.read;
    ag_fwrite = s.write;
    ag_display_hook = s.display;
    // The flag is set by two calls without arguments, so the saved value picks one.
    if (s.kinks)
        ag__allow_kinks();
    else
        ag__dont_allow_kinks();
    for (std::size_t i = 0; i < s.tolerances.size(); ++i)
        *kTolerances[i] = s.tolerances[i];
}
