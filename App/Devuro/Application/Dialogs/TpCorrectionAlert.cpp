/*
 * Builds and shows the warning for a corrected number. show() localises the title, fills the
 * localised sentence with the two bounds and passes both to showMessage(), which puts up the
 * alert. Dialogs that show the warning themselves can call title() and text() alone.
 */
#include "TpCorrectionAlert.h"

#include "qoAlertMessage.h"
#include "qoResourceManager.h"

qoString::IString TpCorrectionAlert::title(const wchar_t* english)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english));
}

qoString::IString TpCorrectionAlert::text(const qoString::IString& least, const qoString::IString& most)
{
    const qoString::IString format = qoResourceManager::makeMeTheOne()->localizedString(
        qoString::IString(L"A value between %S and %S is required. The nearest value was substituted."));
    qoString::IString message;
    // Each %S takes a wide string, so the bounds go in as asWChar. A translation must keep both
    // places, least before most.
    message.format(&format, least.asWChar(), most.asWChar());
    return message;
}

void TpCorrectionAlert::showMessage(const qoString::IString& title, const qoString::IString& message)
{
    qoAlertMessage::showMessageDialog(title, message, qoAlertMessage::kWarning, qoAlertMessage::kOKOnly,
                                      qoAlertMessage::kOK, qoString::IString());
}

void TpCorrectionAlert::show(const wchar_t* title, const qoString::IString& least, const qoString::IString& most)
{
    // The parameter title hides the function of that name, so the call needs the namespace.
    showMessage(TpCorrectionAlert::title(title), text(least, most));
}
