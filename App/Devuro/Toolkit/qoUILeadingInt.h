#pragma once

#include "qoIString.h"

namespace qoUI {

// The whole number a user typed or pasted: the integer at the start of the
// text, after blanks, of any length, held to the int range; the rest of the
// text is dropped.  False, value untouched, when the text does not start with
// one.
bool leadingInt(const qoString::IString& text, int& value);

} // namespace qoUI
