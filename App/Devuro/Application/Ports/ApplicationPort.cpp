#include "ApplicationPort.h"

TpCommandManager* ApplicationPort::commandManager() { return nullptr; }
TpDevuroMenuManager* ApplicationPort::menuManager() { return nullptr; }
void ApplicationPort::toggleUIVisibility() {}
