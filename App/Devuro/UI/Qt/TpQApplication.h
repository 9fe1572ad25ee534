#pragma once

// The application-wide Qt services the shell calls.
namespace TpQApplication {

// Applies the style sheet of the resources to the whole application.
void loadStyleSheet();
// Closes Qt's active pop-up when it is enabled, so that no pop-up stays open
// over a menu, another window or another program.
void closeActivePopupWidget();
// The focus widget is a line edit or a floating-point spin box (or a subclass
// of either): typed keys belong to it.
bool isFocusInTextEditing();

} // namespace TpQApplication
