/*
 * Ties the interface to a single TpEventFactory shared by the callers of instance().
 */
#include "qoEventFactory.h"

#include "TpEventFactory.h"

qoEventFactory::~qoEventFactory() = default;

qoEventFactory* qoEventFactory::instance()
{
    static TpEventFactory sFactory;
    return &sFactory;
}
