/*
 * Keeps one factory pointer for the whole process; createInstance calls it for an object the
 * caller owns, and setFactory replaces it.
 */
#include "TpSystemFileBrowserControllerImpl.h"

namespace {

TpSystemFileBrowserControllerImpl::Factory s_factory = nullptr;

} // namespace

std::unique_ptr<TpSystemFileBrowserControllerImpl> TpSystemFileBrowserControllerImpl::createInstance()
{
    return s_factory ? s_factory() : nullptr;
}

void TpSystemFileBrowserControllerImpl::setFactory(Factory factory) { s_factory = factory; }
