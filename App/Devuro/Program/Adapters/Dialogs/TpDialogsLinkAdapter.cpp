/*
 * Forwards text-layer editing to the shared TpEditTextLayerController and rich text conversion to
 * the shared RTFController, keeping no state of its own. Layer names go through
 * TpRenameLayerController, and the one decision taken here is where that dialog stands when the
 * caller gives no place.
 */
#include "TpDialogsLinkAdapter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "LayerTextObj.h"
#include "RTFController.h"
#include "TpCocoaLayerNameEditorDialog.h"
#include "TpEditTextLayerController.h"
#include "TpRenameLayerController.h"

void TpDialogsLinkAdapter::setText(LayerTextObj* text) { TpEditTextLayerController::theOne()->setText(text); }

void TpDialogsLinkAdapter::getDialogPosition(float& x, float& y)
{
    TpEditTextLayerController::theOne()->getDialogPosition(x, y);
}

bool TpDialogsLinkAdapter::showTextLayerDialog(qo::Reference<LayerTextObj>& text)
{
    return TpEditTextLayerController::theOne()->showDialog(text);
}

qoString::IString TpDialogsLinkAdapter::GetRTFStringFromTextObject(LayerTextObj* text)
{
    return RTFController::theOne()->GetRTFStringFromTextObject(text);
}

qo::Reference<LayerTextObj> TpDialogsLinkAdapter::GetTextObjectFromRTFString(const qoString::IString& rtf)
{
    return RTFController::theOne()->GetTextObjectFromRTFString(rtf);
}

bool TpDialogsLinkAdapter::showLayerNameDialog(bool& showTextName, bool& showThumbnail, qoString::IString& name,
                                               ilZUZImage* image, int x, int y)
{
    // One missing coordinate replaces both: a usable x is dropped when y is kNoPlace.
    if (x == kNoPlace || y == kNoPlace) {
        // No row to stand by: over the middle of the window in front.
        QRect over;
        if (const QWidget* window = QApplication::activeWindow())
            over = window->frameGeometry();
        else if (const QScreen* screen = QGuiApplication::primaryScreen())
            over = screen->availableGeometry();
        // The subtraction turns a centre into a top left corner. For a window at x 100, 801 wide,
        // the centre is 500, so a dialog 300 wide would start at 350.
        x = over.center().x() - TpCocoaLayerNameEditorDialog::kWidth / 2;
        y = over.center().y() - TpCocoaLayerNameEditorDialog::kHeight / 2;
    }
    return TpRenameLayerController::showDialog(showTextName, showThumbnail, name, image, x, y);
}
