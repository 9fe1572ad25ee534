#pragma once

#include <functional>

class QWidget;

// Runs the action on the modal dialog once its run is up.
void whenShown(std::function<void(QWidget& dialog)> act);
// A click on the dialog's button of that object name; a missing one fails.
void click(QWidget& dialog, const char* name);
