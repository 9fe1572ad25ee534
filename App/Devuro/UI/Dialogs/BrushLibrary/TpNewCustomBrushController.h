#pragma once

#include "qoIString.h"

class TpDevuroWindowController;

// Asks how a new custom brush is made: a copy of the current brush, a new
// brush of a media type, or brushes imported from a file.  Made anew for
// each question.
class TpNewCustomBrushController
{
public:
    virtual ~TpNewCustomBrushController();

    // The platform's controller.
    static TpNewCustomBrushController* create();
    // Asks with a new controller; false when cancelled (the arguments keep
    // their values) or no controller could be made.  On success copy tells
    // a copy, mediaType the new brush's media type, and file, when set, the
    // brush-set file to import instead.
    static bool showDialog(TpDevuroWindowController* window, bool& copy, int& mediaType, qoString::IString& file,
                           bool copyDisabled);

    virtual bool doModal(TpDevuroWindowController* window, bool& copy, int& mediaType, qoString::IString& file,
                         bool copyDisabled) = 0;
};
