#pragma once

#include "qoIString.h"

// The help book behind the Help menu.  One per process; main thread only.
class qoHelp
{
public:
    // The process-wide help, made on first call.
    static qoHelp* makeMeTheOne();

    virtual ~qoHelp();
    // Opens the help book at a topic ("index", "Help_Hotkeys", ...).
    virtual void showHelpTopic(const qoString::IString& topic) = 0;
    virtual void showHelp() = 0;
    // Opens the PDF of that name from the help book.
    virtual void showPDFHelp(const qoString::IString& name) = 0;
    // Whether there is a book to open; the Help menu's topics are off without.
    virtual bool hasHelpBook() const = 0;

    void showHelpIndex();

protected:
    qoHelp() = default;

    static qoHelp* _theOne;
};
