#include "TpToolStateKeyHandler.h"

// Out of line, so the interface's type information lives in one place.
ITpToolStateKeyHandler::~ITpToolStateKeyHandler() = default;
