#pragma once

#include "qoIString.h"

// The preferences dialog's two message boxes, shown through the program's
// one alert (so tests answer them without a modal loop).  Texts are keys of
// the localised tables.
namespace TpPreferencesAlert {

// A warning with its explanation under it and OK alone: a corrected field.
void warn(const wchar_t* text, const qoString::IString& informative);
// A warning with OK and Cancel, Cancel the default; true for OK.
bool confirm(const wchar_t* text);
// The same with a text already localised.
bool confirm(const qoString::IString& text);

} // namespace TpPreferencesAlert
