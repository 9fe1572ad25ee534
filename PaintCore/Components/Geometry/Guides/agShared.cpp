/*
 * Releases the held object through ag_delete between the lock hooks, with the member already
 * cleared before the deletion starts.
 */
#include "agShared.h"

#include "agDispatch.h"
#include "agHooks.h"
#include "agProcess.h"

#include <cassert>

namespace qoAG {

AGShared::~AGShared()
{
    assert(ag_q_setup_thread() && "geometry is released on the thread that set it up");
    ag_lock();
    if (m_object) {
        ag_ob* ob = m_object;
        m_object = nullptr;
        ag_delete(&ob);
    }
    ag_unlock();
}

} // namespace qoAG
