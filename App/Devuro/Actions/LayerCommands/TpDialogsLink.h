#pragma once

#include "qoIString.h"
#include "qoReference.h"

class LayerTextObj;
class ilZUZImage;

// Stand-in: how the layer actions and undo steps reach the dialogs' side of
// text layers (the text-layer dialog and the rich text reader and writer),
// which is not built yet.  The dialogs' issue installs them behind this link
// (or calls them directly and removes it).  Until then the calls do nothing,
// no text is written or read and the dialog stands at the origin.  Main
// thread only.
class TpDialogsLink
{
public:
    virtual ~TpDialogsLink();

    // The text-layer editor shows the text.
    virtual void setText(LayerTextObj* text);
    // The text-layer dialog on the text (an empty reference: a new text):
    // true for OK, the reference then holding the new text (or none).
    // Absent: cancelled.
    virtual bool showTextLayerDialog(qo::Reference<LayerTextObj>& text);
    // Where the text-layer dialog last stood.
    virtual void getDialogPosition(float& x, float& y);

    // The text object as RTF, which recordings keep; empty when it cannot be
    // written.
    virtual qoString::IString GetRTFStringFromTextObject(LayerTextObj* text);
    // A new text object from RTF; none when the text cannot be read.
    virtual qo::Reference<LayerTextObj> GetTextObjectFromRTFString(const qoString::IString& rtf);

    // Where a dialog goes when no layer row is on screen to stand by: the
    // dialog then centres on the main window.
    static const int kNoPlace;
    // The layer-name dialog for the current layer, its top-left at screen
    // point (x, y), y down: true when confirmed, the values then holding the
    // choice and the drawn name written into image.  Absent: cancelled.
    virtual bool showLayerNameDialog(bool& showTextName, bool& showThumbnail, qoString::IString& name,
                                     ilZUZImage* image, int x, int y);

    // The installed dialogs, else none.
    static TpDialogsLink& theOne();
    // Borrowed; null removes them.
    static void install(TpDialogsLink* dialogs);
};
