#pragma once

#include "qoIString.h"

// The warning a numeric dialog field shows when it replaced a value out of
// range by the nearest allowed one: one OK button, the field's title ("Invalid
// Width", "Invalid Range", ...) and the two bounds in the field's unit.
namespace TpCorrectionAlert {

void show(const wchar_t* title, const qoString::IString& least, const qoString::IString& most);

// The parts of the warning, for dialogs whose view shows it: the localised
// title, and the localised text filled with the bounds.
qoString::IString title(const wchar_t* english);
qoString::IString text(const qoString::IString& least, const qoString::IString& most);
// Shows a warning of that title and text.
void showMessage(const qoString::IString& title, const qoString::IString& message);

} // namespace TpCorrectionAlert
