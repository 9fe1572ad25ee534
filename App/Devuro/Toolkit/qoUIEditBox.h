#pragma once

#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIColor.h"
#include "qoUINativeCommonControl.h"

namespace qoUI {

// A platform text field over a pane: its text, font and colours, and the
// reports of the user's typing and of editing beginning and ending.  The
// setters only store; callers follow a change of font or colour with update().
class EditBox : public NativeCommonControl
{
public:
    EditBox(const qoString::CString& name, Window* window);
    ~EditBox() override;

    // Begins (true) or ends editing; realizes the box first when needed.
    // What the platform field answered, false without one.
    virtual bool activate(bool on);
    // Whether a typed character is refused; none here.
    virtual bool handleOnChar(char c);
    // May rewrite what the user typed; whether it did.  Nothing here.
    virtual bool stringFormatter(qoString::IString& text);

    void onInit() override;
    void onCreated() override;
    void realize() override;
    bool isEditBox() const override { return true; }

    // A different text is stored and shown in the platform field; no signal.
    void setText(const qoString::IString& text);
    const qoString::IString& text() const { return m_text; }
    void setFontName(const qoString::IString& name) { m_fontName = name; }
    const qoString::IString& fontName() const { return m_fontName; }
    void setFontSize(float size) { m_fontSize = size; }
    float fontSize() const { return m_fontSize; }
    void setTextColor(Color* color) { m_textColor = color; }
    Color* textColor() const { return m_textColor.get(); }
    void setBkColor(Color* color) { m_bkColor = color; }
    Color* bkColor() const { return m_bkColor.get(); }
    void setBorderColor(Color* color) { m_borderColor = color; }
    Color* borderColor() const { return m_borderColor.get(); }

    // From the platform field: the user changed the text (a different text
    // is stored and textChanged sent), editing began or ended.
    void notifyTextChanged(const qoString::IString& text);
    void notifyActivated(bool active);
    // From the platform field: the user confirmed the text (true, Return).
    void notifyDone(bool confirmed);

    qoRTB::SignalArg<EditBox*> textChanged;
    qoRTB::Signal2Args<EditBox*, bool> activated;
    qoRTB::SignalArg<bool> done;

private:
    qo::Reference<Color> m_textColor;
    qo::Reference<Color> m_bkColor;
    qo::Reference<Color> m_borderColor;
    qoString::IString m_text;
    qoString::IString m_fontName;
    float m_fontSize = 12.0f;
};

} // namespace qoUI
