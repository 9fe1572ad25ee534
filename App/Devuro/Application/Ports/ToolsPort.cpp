#include "ToolsPort.h"

void ToolsPort::emitPreSaveSignal() {}
