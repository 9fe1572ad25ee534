#include "qoUndoManager.h"

#include "qoUndoManagerImpl.h"

namespace qoUndo {

Manager* Manager::sm_installed = nullptr;

Manager::~Manager()
{
    // Deleted directly rather than replaced: leave no dangling installation.
    if (sm_installed == this)
        sm_installed = nullptr;
    sigChanged.send(false);
}

Manager* newManager()
{
    return new ManagerImpl();
}

void installManager(Manager* manager)
{
    // Installed before the old one goes, so that its last signals already see
    // the new manager.
    Manager* old = Manager::sm_installed;
    Manager::sm_installed = manager;
    if (old && old != manager)
        delete old;
}

Manager* getInstalledManager()
{
    return Manager::sm_installed;
}

} // namespace qoUndo
