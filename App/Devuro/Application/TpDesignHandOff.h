#pragma once

#include "qoIString.h"

class TpDevuroMenuManager;

// Handing the current image to the sibling design program (the menu item's
// action): a layered TIFF copy in the exchange folder, then the program
// started with "-host", "InkmoorZarin" and the copy.  The host variable is
// set only in the program's own environment, never in this process's, and
// nothing waits for the program.  Main thread.
namespace TpDesignHandOff {

extern const char* const kHostVariable; // "com.brvk.ikw.args.host"

// Silent when there is no document or no exchange folder, or the copy
// fails; says so when there is no design program or it cannot be started.
// Whether the program was started.
bool handOff(TpDevuroMenuManager& menuManager);
// Starts the program on the exchange file, detached; whether it started.
bool launch(const qoString::IString& program, const qoString::IString& exchangeFile);

} // namespace TpDesignHandOff
