#pragma once

class qoAction;
struct TpActionDescriptor;

// The file action a shell descriptor names, made with its constructor's
// arguments and properties (see ActionsPort.h); null when the descriptor
// names no file action or its arguments do not fit.  The caller owns it.
qoAction* makeFileAction(const TpActionDescriptor& descriptor);
