#pragma once

#include "PaintColor.h"
#include "qoIString.h"

// The number texts of the colour preset files, written and read in the C
// locale whatever the user's numeric settings: ids as "%d", positions as "%f",
// colours as "%f,%f,%f,%f" (red, green, blue, alpha).
namespace TpColorPresetText {

qoString::IString formatId(int id);
qoString::IString formatNumber(float value);
qoString::IString formatColor(const PaintColor& colour);

// How a text read: empty (nothing converted, not an error), read, or refused
// (it does not begin with a number, or a number is not finite).
enum Outcome { kEmpty, kRead, kRefused };

// An id beyond the range of int reads as 0, which no preset has.
Outcome parseId(const qoString::IString& text, int& id);
Outcome parseNumber(const qoString::IString& text, float& value);
// Components the text leaves out keep what colour held; each read component
// below 0.0001 becomes 0 and each above 0.9999 becomes 1.
Outcome parseColor(const qoString::IString& text, PaintColor& colour);

} // namespace TpColorPresetText
