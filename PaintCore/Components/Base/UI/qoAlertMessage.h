#pragma once

#include <vector>

#include "qoIString.h"

// The program's one modal message box: a title, a message, a category, one of
// eight button sets with a default button, and an optional help anchor.  It is
// shown by a presenter: the platform's message box, or one a test installs to
// answer without a modal loop.  Main thread only.
class qoAlertMessage
{
public:
    // Any other value shows as a warning.
    enum Category : int { kInformation = 0, kWarning = 1, kCritical = 2 };

    // Each button's English title is the key of its localised title.
    enum Button : int {
        kOK = 0,               // "OK"
        kCancel = 1,           // "Cancel"
        kYes = 2,              // "Yes"
        kNo = 3,               // "No"
        kRetry = 4,            // "Retry"
        kContinue = 5,         // "Continue"
        kTryAgain = 6,         // "Try Again"
        kOpen = 7,             // "Open"
        kOpenAsCopy = 8,       // "Open as a copy"
        kManuallyDownload = 9, // "Manully Download"
        kClose = 10,           // "Close"
        kCopyToClipboard = 11, // "Copy To Clipboard"
        kDiscard = 12,         // "Discard"
    };

    enum ButtonCombination : int {
        kOKOnly = 0,
        kOKCancel = 1,
        kYesNo = 2,
        kYesNoCancel = 3,
        kCancelTryAgainContinue = 4,
        kRetryCancel = 5,
        kOpenAsCopyOpenCancel = 6,
        kManuallyDownloadClose = 7,
    };

    // What one message box shows.
    struct Alert {
        qoString::IString messageText;     // the caller's title
        qoString::IString informativeText; // the caller's message
        Category style = kWarning;         // information, warning or critical only
        std::vector<Button> buttons;       // in order; the first is the default (Return)
        std::vector<qoString::IString> buttonTitles; // localised, one per button
        qoString::IString helpAnchor;      // empty: no help button
    };

    // Shows an alert modally and tells which of its buttons was pressed, as an
    // index into Alert::buttons.
    class Presenter
    {
    public:
        virtual ~Presenter();
        virtual int present(const Alert& alert) = 0;
    };

    // Shows the message box and returns the button pressed.  Title and message
    // are shown as given (callers localise them); a button set outside 0 to 7
    // shows OK alone.
    static Button showMessageDialog(const qoString::IString& title, const qoString::IString& message,
                                    Category category, ButtonCombination buttons, Button defaultButton,
                                    const qoString::IString& helpAnchor);
    // The same with buttons of the caller's choice, in order; the first is
    // the default.  None shows OK alone.
    static Button showMessageDialog(const qoString::IString& title, const qoString::IString& message,
                                    Category category, const std::vector<Button>& buttons,
                                    const qoString::IString& helpAnchor);
    // Neither does anything on this platform.
    static void beep();
    static void setMessageDialogCaption(const qoString::IString& caption);

    // Later alerts go to presenter (borrowed), null restoring the platform's
    // message box; returns the one installed before.
    static Presenter* setPresenter(Presenter* presenter);

    // The English title of a button.
    static const wchar_t* buttonTitle(Button button);
};
