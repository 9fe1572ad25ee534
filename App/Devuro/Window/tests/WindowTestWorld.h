#pragma once

#include <string>

#include "DocumentsOnDisk.h"
#include "ManualActionClock.h"
#include "ScriptedPrompts.h"
#include "ScriptedWindow.h"
#include "StandInMessagePump.h"

class TpDevuroDocument;

// The world of the main window's tests: documents on disk, the action clock
// and message pump of replays, the scripted prompts and the window
// controller over them, installed as the application's, with a first new
// document.
struct WindowTestWorld
{
    WindowTestWorld();
    ~WindowTestWorld();

    TpDevuroDocument& document() const;
    // A change the save question asks about: a painted layer.
    void paint();
    // The current document saved under the name in the test folder; the path.
    std::string saveAs(const std::string& name);
    // A copy of the current document as a flat picture under the name (its
    // extension names the format), cut to its first 60 %: its header, which
    // validation reads, is whole, its pixels are not.  The path.
    std::string cutShortCopy(const std::string& name);
    int layerCount() const;

    DocumentsOnDisk world;
    ManualActionClock clock;
    StandInMessagePump pump;
    ScriptedPrompts prompts;
    ScriptedWindow window{prompts};
};

// The layered TIFF at path, its format version raised by one: opening it asks
// this question.
void makeNewer(const std::string& path);
extern const char* const kNewerQuestion;
