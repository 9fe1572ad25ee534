#pragma once

#include "PaintColor.h"
#include "qoIString.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoReference.h"

class LayerTextObj;

// The editor of a text layer's text: a modal rich text dialog whose OK gives
// a new text object to the caller, which records the change.  It keeps where
// the dialog's text area stood last, and the seven text-layer preferences
// (stored with the user's preferences; the dialog itself reads none).  The
// engine records no undo while the dialog is up.  Main thread only.
class TpEditTextLayerController : public qoPreferenceResetEventHandler
{
public:
    static TpEditTextLayerController* theOne();

    // Runs the dialog on the text (an empty reference: a new text).  True for
    // OK: the reference then holds the new text (none when it could not be
    // made) with the old one's scales, rotation and pivot and size 0; false
    // for Cancel or the close box, the reference as it was.
    bool showDialog(qo::Reference<LayerTextObj>& text);
    // The current layer of the current stack shares the text; null, or the
    // text it has, changes nothing.  The layer is not rendered anew.
    void setText(LayerTextObj* text);
    // The top-left of the last dialog's text area, screen points, y up from
    // the bottom of the main screen; (0, 0) before any.
    void getDialogPosition(float& x, float& y) const;

    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType) override {}

    static qoString::IString GetSystemDefaultFontFamily() { return qoString::IString(); }

private:
    TpEditTextLayerController();

    float m_dialogX = 0, m_dialogY = 0;
    qoString::IString* m_fontFamily;
    float* m_fontSize;
    bool* m_bold;
    bool* m_underlined;
    bool* m_italic;
    bool* m_struckOut;
    PaintColor* m_color;
};
