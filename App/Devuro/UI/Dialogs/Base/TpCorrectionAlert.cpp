/*
 * Shows a one-button warning whose title and text are both looked up in the resource manager. The
 * text template is translated before the bounds go in, so one lookup key serves every pair of
 * bounds.
 */
#include "TpCorrectionAlert.h"

#include "qoAlertMessage.h"
#include "qoResourceManager.h"

void TpCorrectionAlert::show(const wchar_t* title, const qoString::IString& least, const qoString::IString& most)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    const qoString::IString format = resources->localizedString(
        qoString::IString(L"A value between %S and %S is required. The nearest value was substituted."));
    qoString::IString message;
    // The lower bound fills the first %S and the upper bound the second.
    message.format(&format, least.asWChar(), most.asWChar());
    qoAlertMessage::showMessageDialog(resources->localizedString(qoString::IString(title)), message,
                                      qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK,
                                      qoString::IString());
}
