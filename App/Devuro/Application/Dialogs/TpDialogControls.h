#pragma once

class QLineEdit;
class QPushButton;
class QString;
class QWidget;

// The small pieces the Qt dialogs build their controls from.
namespace TpDialogControls {

// The English text localised by the resource manager.
QString localized(const wchar_t* english);
// The same for a key kept from an older, misspelt wording: its translation,
// else the English as it should read.
QString localized(const wchar_t* key, const wchar_t* english);
// A push button named by its outlet that the mouse can press without taking
// the keyboard from a field, so that pressing it is no field's end of
// editing.
QPushButton* button(const char* outlet, const wchar_t* title, QWidget* parent);
// The field's number in the user's locale (grouping allowed); text that does
// not parse is 0.
double numberOf(const QLineEdit* field);

} // namespace TpDialogControls
