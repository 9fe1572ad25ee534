#pragma once

#include "qoIString.h"

// The resource manager's translation of a fixed text, looked up on first use
// and kept for the process.  Main thread only.
const qoString::IString& tpLocalized(const wchar_t* text);
