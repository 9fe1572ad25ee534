#pragma once

#include "qoIString.h"

// The texts the tools show in their options: localised once and held for
// the process, keyed by the literal's address.  Main thread only.
namespace TpToolTexts {

const qoString::IString& localized(const wchar_t* text);

} // namespace TpToolTexts
