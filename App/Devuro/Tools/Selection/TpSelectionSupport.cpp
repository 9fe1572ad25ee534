/*
 * Gives the selection tools access to the current view, canvas bounds, alerts and clipboard. Each
 * function looks up the shared object when called; only RedrawBlock keeps state between calls.
 */
#include "TpSelectionSupport.h"

#include "PaintManager.h"
#include "TpClipboard.h"
#include "TpRazereVivaController.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoAlertMessage.h"
#include "qoPlaybackManager.h"
#include "qoResourceManager.h"

namespace TpSelectionSupport {

const wchar_t* const kEmptyCopy = L"The current selection is empty, so cannot be copied.";
const wchar_t* const kCopyFailed = L"The current selection cannot be copied. Check the amount of available memory.";

TpRazereVivaController* view() { return TpRazereVivaController::currentRazereVivaController(); }

void setCursor(int id)
{
    if (TpRazereVivaController* v = view())
        v->setCurrentCursor(id);
}

ilTile canvasBounds()
{
    int x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetCanvasBounds(x, y, w, h, -2);
    return ilTile(x, y, 0, w, h, 1);
}

void showAlert(const wchar_t* text)
{
    // The dialog waits for an answer, which would hold up a playing recording.
    if (qoPlaybackManager::instance()->isPlaying())
        return;
    qoAlertMessage::showMessageDialog(qoResourceManager::makeMeTheOne()->localizedString(text), qoString::IString(),
                                      qoAlertMessage::kInformation, qoAlertMessage::kOKOnly, qoAlertMessage::kOK,
                                      qoString::IString());
}

bool toClipboard(ilVQMemoryImg& image)
{
    const ilSize size = image.getSize();
    const qo::Reference<ilSmartImage> smart(new ilSmartImage(ilPixel(ilUChar, 4)));
    smart->copyTile3D(0, 0, 0, size.x, size.y, 1, &image, 0, 0, 0, nullptr, 1);
    return TpClipboard::theOne().copyImgToClipboard(*smart, ilSize(size.x, size.y, 1, 4));
}

// m_was is initialised from m_view, so the members have to stay declared in this order.
RedrawBlock::RedrawBlock() : m_view(view()), m_was(m_view ? m_view->blockRedraw(true) : false) {}

// Restores the view found at construction, even if another is current by now, so that view must
// outlive the block. A nested block finds true and puts true back.
RedrawBlock::~RedrawBlock()
{
    if (m_view)
        m_view->blockRedraw(m_was);
}

} // namespace TpSelectionSupport
