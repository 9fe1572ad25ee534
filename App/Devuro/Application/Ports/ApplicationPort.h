#pragma once

#include "TpServiceRegistry.h"

namespace qoThread {
class Mutex;
}

class TpCommandManager;
class TpDevuroMenuManager;

// Stand-in for TpApplication::theOne() until the application object exists:
// the pieces it owns, as command dispatch, the hotkeys and the menu manager
// reach them.  The program's work brings TpApplication, which then answers
// these and removes this port.
class ApplicationPort : public TpPort
{
public:
    // Borrowed; null before the application made them.
    virtual TpCommandManager* commandManager();
    virtual TpDevuroMenuManager* menuManager();
    // Hides every panel, or shows again those it hid.
    virtual void toggleUIVisibility();
    // The application's recursive mutex, held while the user preferences are
    // stored and while a downloaded notification is unpacked and recorded.
    // Absent: one process-wide recursive mutex, never destroyed.
    virtual qoThread::Mutex& applicationMutex();
};
