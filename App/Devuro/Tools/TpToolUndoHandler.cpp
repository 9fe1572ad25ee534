#include "TpToolUndoHandler.h"

// Out of line, so the interface's type information lives in one place.
ITpToolUndoHandler::~ITpToolUndoHandler() = default;
