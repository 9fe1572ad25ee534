/*
 * Keeps a linked list of clean-up callbacks and the id of the set-up thread. ag_ws_log appends at
 * the tail; ag_cleanup detaches the list, then runs and frees the entries from the head. Entries
 * come from ag_al_mem and go back through ag_dal_mem, so the two hooks must still match when the
 * clean-up runs.
 */
#include "agProcess.h"

#include "agMemory.h"

#include <new>
#include <thread>

namespace {

bool sm_marked = false;
std::thread::id sm_setupThread;

struct Cleanup
{
    void (*run)();
    Cleanup* next;
};
Cleanup* sm_first = nullptr;
Cleanup* sm_last = nullptr;

} // namespace

int ag_cleanup()
{
    // The list is taken first, so that a clean-up that registers another one adds
    // it to the next clean-up.
    Cleanup* entry = sm_first;
    sm_first = sm_last = nullptr;
    while (entry) {
        // The successor is read first, because the entry is gone once ag_dal_mem has taken it.
        Cleanup* next = entry->next;
        entry->run();
        void* memory = entry;
        ag_dal_mem(&memory, sizeof(Cleanup));
        entry = next;
    }
    return 0;
}

int ag_q_setup_thread()
{
    return !sm_marked || std::this_thread::get_id() == sm_setupThread ? 1 : 0;
}

void AGI_mark_setup_thread()
{
    sm_marked = true;
    sm_setupThread = std::this_thread::get_id();
}

int ag_ws_log(void (*cleanup)())
{
    if (!cleanup)
        return -1;
    void* memory = ag_al_mem(sizeof(Cleanup));
    if (!memory)
        return -1;
    // The hook gives raw memory, so the entry is constructed in place; being trivially
    // destructible, it needs no destructor call later.
    Cleanup* entry = new (memory) Cleanup{cleanup, nullptr};
    if (sm_last)
        sm_last->next = entry;
    else
        sm_first = entry;
    sm_last = entry;
    return 0;
}

int ag_o_check_srf_kinks_allowed()
{
    return 0;
}

int ag_o_check_edge_kinks_allowed()
{
    return 0;
}

int ag_o_check_edge_srf_tolerance_allowed()
{
    return 1;
}

int ag_o_check_empty_face_boundaries_allowed()
{
    return 0;
}

int ag_o_check_bad_normals_allowed()
{
    return 0;
}

int ag_o_check_bad_boundary_orientation_allowed()
{
    return 0;
}

int ag_o_check_pedge_outside_test()
{
    return 1;
}
