/*
 * Default answers of the application port: null managers and a working mutex.
 */
#include "ApplicationPort.h"

#include "qoMutex.h"

TpCommandManager* ApplicationPort::commandManager() { return nullptr; }
TpDevuroMenuManager* ApplicationPort::menuManager() { return nullptr; }
void ApplicationPort::toggleUIVisibility() {}

qoThread::Mutex& ApplicationPort::applicationMutex()
{
    // Never deleted, so static destructors can still lock it at exit.
    static qoThread::Mutex* const sMutex = new qoThread::Mutex(true);
    return *sMutex;
}
