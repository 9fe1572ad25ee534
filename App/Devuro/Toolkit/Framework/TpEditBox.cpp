/*
 * Keeps a whole number within a range and shows it through a text item on a frame. Focus and the
 * end of editing come back from the text item as signals: the first shows the typing frame and
 * loads the native box, the second reads the text, clamps it, shows it and reports it. Values set
 * from code take the same clamp but send no signal. The member m_currentValue is the number; the
 * text with its suffix is built from it each time.
 */
#include "TpEditBox.h"

#include <algorithm>

#include "TpEditBoxBGRep.h"
#include "TpPanEditableTextItem.h"
#include "TpPane.h"
#include "qoRTBFunction.h"
#include "qoUIColor.h"
#include "qoUILeadingInt.h"
#include "qoUINumEditBox.h"

namespace {

const float kEditFontSize = 11.0f;
const float kDrawnFontSize = 12.0f;

qo::Reference<qoUI::Color> textColour(bool disabled)
{
    return qoUI::Color::fromRGBA(0, 0, 0, disabled ? 100 : 255);
}

} // namespace

TpEditBox::TpEditBox(const qoString::IString& name, qoUI::EditBox* editBox, TpPane* pane)
    : WindowLayout(qoString::CString(name.asUTF8(nullptr)), kHorizontal), m_pane(pane), m_editBox(editBox)
{
    // Called from the constructor, so this class's own init runs even where a derived class
    // overrides it.
    init();
}

TpEditBox::~TpEditBox() = default;

void TpEditBox::init()
{
    m_backgroundRep = new TpEditBoxBGRep(m_pane, false);
    // Without a native edit box there is nothing to type into, so no frame is built.
    if (!m_editBox)
        m_backgroundRep->setPlain(true);
    setItemRep(m_backgroundRep.get());
    m_textItem = new TpPanEditableTextItem("EditBox", m_editBox, m_pane);
    addItem(m_textItem.get());
    m_textItem->setFontSize(kEditFontSize);
    m_textItem->setFontName(qoString::IString(L"Helvetica Light"));
    m_textItem->setFontSizeForDrawImage(kDrawnFontSize);
    m_textItem->setBorderColor(qoUI::Color::fromRGBA(0, 0, 0, 0).get());
    m_textItem->setTextColor(textColour(false).get());
    m_textItem->setContentTextAlignment(TpPanTextItemRep::kAlignRight);
    m_textItem->sigEditEnded.addCallback(
        new qoRTB::Function2ArgsMember<TpPanEditableTextItem*, const qoString::IString&, TpEditBox>(
            this, &TpEditBox::onEditBoxUnactivated),
        signalClient());
    m_textItem->sigFocused.addCallback(
        new qoRTB::FunctionArgMember<TpPanEditableTextItem*, TpEditBox>(this, &TpEditBox::onEditBoxActivated),
        signalClient());
}

void TpEditBox::setImages(const qoString::IString& normal, const qoString::IString& active)
{
    m_backgroundRep->setImages(normal, normal, active, qoString::IString());
}

void TpEditBox::setBoxSize(int width, int height)
{
    m_textItem->setSize(width, height);
}

void TpEditBox::setBoxPos(int x, int y)
{
    m_textItem->setPos(x, y);
}

void TpEditBox::setFontSizeScale(float scale)
{
    // Scaled from the constants and not from the present size, so repeated calls do not add up:
    // 1.5 gives 16.5 and 18 points each time.
    m_textItem->setFontSize(kEditFontSize * scale);
    m_textItem->setFontSizeForDrawImage(kDrawnFontSize * scale);
}

void TpEditBox::setMaxMinValue(int maximum, int minimum)
{
    m_maximum = maximum;
    m_minimum = minimum;
    // The cast gives null for a missing box and for one that is not a number box; the field's own
    // bounds are kept either way. The number held is not touched here but clamped at the next
    // update or end of typing.
    if (auto* number = dynamic_cast<qoUI::NumEditBox*>(m_editBox.get()))
        number->setMaxMinValue(maximum, minimum);
}

void TpEditBox::setDisabled(bool disabled)
{
    setHitable(!disabled);
    m_backgroundRep->setDisabled(disabled);
    m_textItem->setTextColor(textColour(disabled).get());
    // Setting the same number again makes the pane draw the item in its new colour.
    updateCurrentValue(m_currentValue);
}

qoString::IString TpEditBox::shown(int value) const
{
    qoString::IString text;
    text.format(L"%d", value);
    text.append(m_suffix);
    return text;
}

void TpEditBox::updateCurrentValue(int value)
{
    // std::clamp needs its lower bound not above its upper one, hence the inner max: a range given
    // as 10 to 5 acts as 10 to 10. With the default range, 250 becomes 100 and 0 becomes 1.
    m_currentValue = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    m_textItem->setContentText(shown(m_currentValue));
    if (m_pane)
        m_pane->updateItem(m_textItem.get(), false, false);
}

void TpEditBox::onEditBoxActivated(TpPanEditableTextItem* item)
{
    if (item != m_textItem.get())
        return;
    if (m_backgroundRep->state() != qoUI::WindowLayoutItemRep::kPressed)
        m_backgroundRep->setState(qoUI::WindowLayoutItemRep::kPressed);
    if (m_pane)
        m_pane->updateItem(this, true, true);
    if (auto* number = dynamic_cast<qoUI::NumEditBox*>(m_editBox.get())) {
        // Loaded at each focus, so the native box starts from this field's number and range
        // whatever it held before.
        number->setLastValue(m_currentValue);
        number->setMaxMinValue(m_maximum, m_minimum);
    }
}

void TpEditBox::onEditBoxUnactivated(TpPanEditableTextItem* item, const qoString::IString& text)
{
    if (item != m_textItem.get())
        return;
    if (m_backgroundRep->state() != qoUI::WindowLayoutItemRep::kNormal)
        m_backgroundRep->setState(qoUI::WindowLayoutItemRep::kNormal);
    // Starts from the present number, which therefore stays when the text holds none. If 250 is
    // read with a range of 1 to 100, the field shows 100 with its suffix and reports "100".
    int typed = m_currentValue;
    if (qoUI::leadingInt(text, typed))
        m_currentValue = typed;
    m_currentValue = std::clamp(m_currentValue, m_minimum, std::max(m_minimum, m_maximum));
    qoString::IString number;
    number.format(L"%d", m_currentValue);
    m_textItem->setContentText(shown(m_currentValue));
    if (m_pane)
        m_pane->updateItem(m_textItem.get(), true, true);
    // Sent at each end of editing, even if the number is the same as before. It comes last, so
    // currentValue() already agrees with the text sent.
    sigValueChanged.send(this, number);
}
