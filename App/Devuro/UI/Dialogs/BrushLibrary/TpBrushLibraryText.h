#pragma once

#include "qoIString.h"

// The localised text of a key of the brush library's windows; the key itself
// without a resource manager.
qoString::IString libraryText(const wchar_t* key);

// An information message with a single "OK".
void libraryInform(const wchar_t* key);
