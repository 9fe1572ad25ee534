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
// The layered TIFF at path labelled with another version of the format
// ("V0.9"), of as many characters.
void relabel(const std::string& path, const std::string& version);

// A copy of the current document as a layered TIFF whose stack line starts
// its layers at sub-directory firstLayer (three digits), in both of its
// copies or in the first only.  The path.
std::string damagedStackLine(WindowTestWorld& w, const std::string& name, const std::string& firstLayer,
                             bool bothCopies);
// The text under the title of the message that a file could not be opened:
// the usual causes, and what it says of a copy made by damagedStackLine with
// its first copy changed.
extern const char* const kUsualCauses;
extern const char* const kStackLineCopyDisagrees;
