/*
 * Shows the size options for native formats only and supplies the dialog with the current canvas
 * size. showDialog() reads that size first, because the dialog asks for it as it opens, and then
 * blocks until exitModal() ends the run.
 */
#include "TpMacSaveOptionController.h"

#include "TpCocoaSaveOptionDialog.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"

std::unique_ptr<TpSaveOptionController> TpSaveOptionController::create(TpDevuroWindowController* window)
{
    return std::make_unique<TpMacSaveOptionController>(window);
}

TpMacSaveOptionController::TpMacSaveOptionController(TpDevuroWindowController* window)
    : TpSaveOptionController(window), m_dialog(std::make_unique<TpCocoaSaveOptionDialog>())
{
}

TpMacSaveOptionController::~TpMacSaveOptionController() = default;

unsigned TpMacSaveOptionController::typeCode(const qoString::IString& format)
{
    static const wchar_t* const kFormats[] = {L"JPEG", L"PNG", L"BMP"};
    for (unsigned index = 0; index < 3; ++index)
        if (format.compareNoCase(qoString::IString(kFormats[index])) == 0)
            return index + 1;
    return 0;
}

bool TpMacSaveOptionController::hasSaveOption(const qoString::IString& format) const
{
    // The image codecs here have no export settings of their own.
    return isNativeFormat(format);
}

bool TpMacSaveOptionController::showDialog(const qoString::IString& format, qoUI::Window*)
{
    // The caller gets the same answer as for a cancelled dialog.
    if (!isNativeFormat(format))
        return false;
    // Cleared because the controller is reused: without a current document the title shows 0 x 0,
    // not the previous document's size.
    m_canvasWidth = m_canvasHeight = 0;
    if (const TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument()) {
        int x = 0, y = 0;
        document->GetCanvasBounds(x, y, m_canvasWidth, m_canvasHeight);
    }
    return m_dialog->doModal(this);
}

void TpMacSaveOptionController::exitModal(bool ok)
{
    m_dialog->done(ok ? 1 : 0);
}
