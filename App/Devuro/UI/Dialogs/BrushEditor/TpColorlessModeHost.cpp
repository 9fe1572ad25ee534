/*
 * Keeps one process-wide pointer to the installed host, without owning it; installing another
 * replaces it.
 */
#include "TpColorlessModeHost.h"

namespace {

TpColorlessModeHost* sInstalled = nullptr;

} // namespace

TpColorlessModeHost::~TpColorlessModeHost() = default;

TpColorlessModeHost* TpColorlessModeHost::current()
{
    return sInstalled;
}

void TpColorlessModeHost::install(TpColorlessModeHost* host)
{
    sInstalled = host;
}
