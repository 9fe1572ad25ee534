#pragma once

#include <memory>

#include "TpPrintManager.h"

class QPrinter;

// Printing with the platform's print dialog onto one printer whose page set-up
// lasts the whole run.  The dialogs are shown by a presenter: the platform's
// modal dialogs, or one a test installs to answer without a modal loop.
class TpMacPrintManager : public TpPrintManager
{
public:
    class Dialogs
    {
    public:
        virtual ~Dialogs();
        // Both true when the user confirmed, with the printer set up.
        virtual bool runPrintDialog(QPrinter& printer);
        virtual bool runPageSetupDialog(QPrinter& printer);
    };

    TpMacPrintManager();
    ~TpMacPrintManager() override;

    // Brings the current layer stack's image plane up to date, runs the print
    // dialog and draws the canvas view's image, as large as the page allows.
    void onPrint(ilVQMemoryImg* image) override;
    void onPageSetup() override;

    // Later dialogs go to `dialogs` (borrowed), null restoring the platform's;
    // returns the one installed before.
    static Dialogs* setDialogs(Dialogs* dialogs);

private:
    QPrinter& printer();

    std::unique_ptr<QPrinter> m_printer;
};
