#pragma once

// The codes that end a dialog's modal run (QDialog::done) and the answer each
// form of dialog gives for them.  Stop with a code c ends with c itself.
namespace TpModalResult {

enum Code : int
{
    kStop = -1000,
    kAbort = -1001,
};

// Information boxes, progress and update dialogs: any code but 0.
bool formA(int code);
// Editing dialogs that validate before closing: any code but an abort.
bool formB(int code);

} // namespace TpModalResult
