#include "TpSaveOptionController.h"

#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "qoUserPreferenceTypes.h"

TpSaveOptionController::TpSaveOptionController(TpDevuroWindowController* window)
    : m_window(window),
      m_resolution(qoUserPreferenceInt::sCreate(qoString::IString(L"Save for iOS Resolution"), 4, 0))
{
}

TpSaveOptionController::~TpSaveOptionController() = default;

bool TpSaveOptionController::isNativeFormat(const qoString::IString& format)
{
    return format.compareNoCase(qoString::IString(L"IKZ")) == 0;
}

void TpSaveOptionController::onOK()
{
    // The document's own option is what its save reads; the preference only
    // remembers the last choice for the next dialog.
    if (TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument())
        document->chooseSaveForiOSType(getResolution());
    exitModal(true);
}
