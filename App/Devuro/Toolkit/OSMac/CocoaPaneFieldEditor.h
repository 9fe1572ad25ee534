#pragma once

class QWidget;

// Ends the editing of a pane's text field when the pane loses the keyboard:
// the pane's view takes the focus from it, so that editing does not resume
// by itself when the pane is active again.
class CocoaPaneFieldEditor
{
public:
    static void endEditing(QWidget* panel, QWidget* view);
};
