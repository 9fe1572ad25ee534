/*
 * Looks up the brush library's texts and shows its notices; a notice goes through the same lookup,
 * so callers pass the untranslated key.
 */
#include "TpBrushLibraryText.h"

#include "qoAlertMessage.h"
#include "qoResourceManager.h"

qoString::IString libraryText(const wchar_t* key)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    return resources ? resources->localizedString(qoString::IString(key)) : qoString::IString(key);
}

void libraryInform(const wchar_t* key)
{
    qoAlertMessage::showMessageDialog(libraryText(key), qoString::IString(), qoAlertMessage::kInformation,
                                      qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
}
