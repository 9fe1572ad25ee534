/*
 * Holds the single registry, built on the first call to theOne().
 */
#include "TpServiceRegistry.h"

TpPort::~TpPort() = default;

TpServiceRegistry& TpServiceRegistry::theOne()
{
    static TpServiceRegistry sTheOne;
    return sTheOne;
}
