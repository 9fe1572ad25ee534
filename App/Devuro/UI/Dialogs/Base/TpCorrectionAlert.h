#pragma once

#include "qoIString.h"

// The warning a numeric dialog field shows when it replaced a value out of
// range by the nearest allowed one: one OK button, the field's title ("Invalid
// Width", "Invalid Range", ...) and the two bounds in the field's unit.
namespace TpCorrectionAlert {

void show(const wchar_t* title, const qoString::IString& least, const qoString::IString& most);

} // namespace TpCorrectionAlert
