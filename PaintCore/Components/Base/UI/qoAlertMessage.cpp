/*
 * Shows a modal message box and reports which button the user chose. A button set is first turned
 * into an ordered list with the default in front, and both showMessageDialog overloads end in the
 * one taking such a list. That one fills an Alert, localises its titles, passes it to the
 * installed presenter or else the platform's, and maps the returned index back to a button. The
 * installed presenter is a plain static pointer without locking.
 */
#include "qoAlertMessage.h"

#include <iterator>

#include "qoMacAlertPresenter.h"
#include "qoResourceManager.h"

namespace {

using Button = qoAlertMessage::Button;

// Indexed by the value of Button, so the order must follow the enum. Each text is also the lookup
// key for the localised title, so changing even one letter here looks up a different key.
const wchar_t* const kButtonTitles[] = {L"OK",   L"Cancel",         L"Yes",
                                        L"No",   L"Retry",          L"Continue",
                                        L"Try Again", L"Open",      L"Open as a copy",
                                        L"Manully Download", L"Close", L"Copy To Clipboard",
                                        L"Discard"};

// Null means the platform's presenter. The pointer is not owned, so an installed presenter must
// outlive its use here.
qoAlertMessage::Presenter* sm_presenter = nullptr;

// The buttons of a set in the order shown; the first is the default.
std::vector<Button> chooseButtons(qoAlertMessage::ButtonCombination buttons, Button defaultButton)
{
    // A default that is not in the set is ignored and the set's usual order applies: kOKCancel
    // with kYes gives OK, Cancel.
    switch (buttons) {
    case qoAlertMessage::kOKOnly:
        return {qoAlertMessage::kOK};
    case qoAlertMessage::kOKCancel:
        if (defaultButton == qoAlertMessage::kCancel)
            return {qoAlertMessage::kCancel, qoAlertMessage::kOK};
        return {qoAlertMessage::kOK, qoAlertMessage::kCancel};
    case qoAlertMessage::kYesNo:
        if (defaultButton == qoAlertMessage::kNo)
            return {qoAlertMessage::kNo, qoAlertMessage::kYes};
        return {qoAlertMessage::kYes, qoAlertMessage::kNo};
    case qoAlertMessage::kYesNoCancel:
        if (defaultButton == qoAlertMessage::kCancel)
            return {qoAlertMessage::kCancel, qoAlertMessage::kNo, qoAlertMessage::kYes};
        if (defaultButton == qoAlertMessage::kNo)
            return {qoAlertMessage::kNo, qoAlertMessage::kYes, qoAlertMessage::kCancel};
        return {qoAlertMessage::kYes, qoAlertMessage::kNo, qoAlertMessage::kCancel};
    case qoAlertMessage::kCancelTryAgainContinue:
        // The other two buttons have no common rule for their order: Continue as default reverses
        // the usual row, while Try Again only swaps places with Cancel.
        if (defaultButton == qoAlertMessage::kContinue)
            return {qoAlertMessage::kContinue, qoAlertMessage::kTryAgain, qoAlertMessage::kCancel};
        if (defaultButton == qoAlertMessage::kTryAgain)
            return {qoAlertMessage::kTryAgain, qoAlertMessage::kCancel, qoAlertMessage::kContinue};
        return {qoAlertMessage::kCancel, qoAlertMessage::kTryAgain, qoAlertMessage::kContinue};
    case qoAlertMessage::kRetryCancel:
        if (defaultButton == qoAlertMessage::kCancel)
            return {qoAlertMessage::kCancel, qoAlertMessage::kRetry};
        return {qoAlertMessage::kRetry, qoAlertMessage::kCancel};
    case qoAlertMessage::kOpenAsCopyOpenCancel:
        // defaultButton has no effect on this set; opening as a copy always comes first.
        return {qoAlertMessage::kOpenAsCopy, qoAlertMessage::kOpen, qoAlertMessage::kCancel};
    case qoAlertMessage::kManuallyDownloadClose:
        if (defaultButton == qoAlertMessage::kManuallyDownload)
            return {qoAlertMessage::kManuallyDownload, qoAlertMessage::kClose};
        // Close leads unless the download is explicitly asked for as the default.
        return {qoAlertMessage::kClose, qoAlertMessage::kManuallyDownload};
    }
    // No set of that number: a single button still lets the user go on.
    return {qoAlertMessage::kOK};
}

} // namespace

// Defined out of line, as the class's first virtual function that is not pure, so that the vtable
// is emitted with this file alone.
qoAlertMessage::Presenter::~Presenter() = default;

const wchar_t* qoAlertMessage::buttonTitle(Button button)
{
    // A caller's list can hold any integer cast to Button; values outside 0 to 12 get an empty
    // title instead of reading past the table.
    const int index = int(button);
    return index >= 0 && index < int(std::size(kButtonTitles)) ? kButtonTitles[index] : L"";
}

qoAlertMessage::Button qoAlertMessage::showMessageDialog(const qoString::IString& title,
                                                         const qoString::IString& message, Category category,
                                                         ButtonCombination buttons, Button defaultButton,
                                                         const qoString::IString& helpAnchor)
{
    return showMessageDialog(title, message, category, chooseButtons(buttons, defaultButton), helpAnchor);
}

qoAlertMessage::Button qoAlertMessage::showMessageDialog(const qoString::IString& title,
                                                         const qoString::IString& message, Category category,
                                                         const std::vector<Button>& buttons,
                                                         const qoString::IString& helpAnchor)
{
    Alert alert;
    alert.messageText = title;
    alert.informativeText = message;
    // Narrows unknown categories to kWarning, so a presenter has just three styles to handle.
    alert.style = category == kInformation ? kInformation : category == kCritical ? kCritical : kWarning;
    // The list is never empty from here on, which the fallback to buttons[0] below depends on.
    alert.buttons = buttons.empty() ? std::vector<Button>{kOK} : buttons;
    alert.helpAnchor = helpAnchor;
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    // Titles are added in button order, so one index serves both lists.
    for (Button button : alert.buttons)
        alert.buttonTitles.push_back(
            resources->localizedStringWithDefaultValue(qoString::IString(buttonTitle(button)), qoString::IString()));

    Presenter* presenter = sm_presenter ? sm_presenter : &qoMacAlertPresenter::theOne();
    const int pressed = presenter->present(alert);
    // The index refers to the order shown, not to enum values: for kYesNo with No as default the
    // list is No, Yes, and 1 returns kYes. An index outside the list, such as -1, counts as the
    // default button.
    return pressed >= 0 && size_t(pressed) < alert.buttons.size() ? alert.buttons[size_t(pressed)] : alert.buttons[0];
}

void qoAlertMessage::beep()
{
}

void qoAlertMessage::setMessageDialogCaption(const qoString::IString&)
{
}

qoAlertMessage::Presenter* qoAlertMessage::setPresenter(Presenter* presenter)
{
    // Handing the returned pointer back later restores the earlier state, including null for the
    // platform's box, so temporary replacements can be nested.
    Presenter* previous = sm_presenter;
    sm_presenter = presenter;
    return previous;
}
