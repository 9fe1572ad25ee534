/*
 * Puts the preferences dialog's warnings and questions on screen through qoAlertMessage, looking
 * up key texts first. The overload is chosen by type: a wide literal is taken as a key and
 * localised, an IString is shown as it is.
 */
#include "TpPreferencesAlert.h"

#include "qoAlertMessage.h"
#include "qoResourceManager.h"

namespace {

qoString::IString localized(const wchar_t* key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key));
}

} // namespace

void TpPreferencesAlert::warn(const wchar_t* text, const qoString::IString& informative)
{
    qoAlertMessage::showMessageDialog(localized(text), informative, qoAlertMessage::kWarning, {qoAlertMessage::kOK},
                                      qoString::IString());
}

bool TpPreferencesAlert::confirm(const wchar_t* text)
{
    return confirm(localized(text));
}

// Any answer other than OK counts as a refusal.
bool TpPreferencesAlert::confirm(const qoString::IString& text)
{
    // The default button comes first.
    return qoAlertMessage::showMessageDialog(text, qoString::IString(), qoAlertMessage::kWarning,
                                             {qoAlertMessage::kCancel, qoAlertMessage::kOK},
                                             qoString::IString()) == qoAlertMessage::kOK;
}
