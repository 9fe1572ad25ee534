/*
 * Holds the installed guard in one atomic pointer, so threads can read it without a lock.
 */
#include "qoNetworkGuard.h"

#include <atomic>

namespace {

std::atomic<qoNetworkGuard*> sGuard{nullptr};

} // namespace

qoNetworkGuard::~qoNetworkGuard() = default;

void qoNetworkGuard::install(qoNetworkGuard* guard)
{
    sGuard.store(guard);
}

qoNetworkGuard* qoNetworkGuard::installed()
{
    return sGuard.load();
}
