#pragma once

// The system colour panel as the eye dropper sees it.  The panel has no
// eye-dropper button of ours, so pressing and releasing it does nothing; the
// class is virtual so that tests can watch the calls.  Main thread only.
class TpSystemColorEditorController
{
public:
    virtual ~TpSystemColorEditorController();

    // The installed panel, else the one of the program.
    static TpSystemColorEditorController* theOne();
    // Borrowed while installed; null puts the program's back.
    static void install(TpSystemColorEditorController* editor);

    virtual void pushEyeDropperButton();
    virtual void popEyeDropperButton();
};
