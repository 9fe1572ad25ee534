#pragma once

#include "qoHelp.h"

// The help book is the folder "Help" of the resources, shown by the user's web
// browser and PDF viewer.  Every topic opens the book's "index.html".
class qoMacHelp : public qoHelp
{
public:
    void showHelpTopic(const qoString::IString& topic) override;
    void showHelp() override;
    void showPDFHelp(const qoString::IString& name) override;
    bool hasHelpBook() const override;

    // True when the application has a help book to show.
    static bool registerHelpBook();
};
