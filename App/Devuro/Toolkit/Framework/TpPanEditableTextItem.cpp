/*
 * A press or a call to setFocus starts a one-shot timer, and the edit begins when it fires: the
 * item hides, the edit box takes its place, and the box's two signals are connected for that edit.
 * Deactivation of the box ends the edit, either directly or by way of its done signal. The editing
 * flag ties these steps together, so a second start or a second end has no effect.
 */
#include "TpPanEditableTextItem.h"

#include "TpPane.h"
#include "TpPaneUtil.h"
#include "qoRTBFunction.h"
#include "qoUIEditBox.h"
#include "qoUIMouseEvent.h"
#include "qoUITimer.h"

TpPanEditableTextItem::TpPanEditableTextItem(const qoString::CString& name,
                                             const qo::Reference<qoUI::EditBox>& editBox, TpPane* pane)
    : TpPanTextItem(name),
      m_pane(pane),
      m_editBox(editBox),
      m_textColor(qoUI::Color::fromRGBA(0, 0, 0, 255)),
      m_bkColor(qoUI::Color::fromRGBA(255, 255, 255, 255)),
      m_borderColor(qoUI::Color::fromRGBA(146, 175, 207, 255)),
      m_fontName(L"Helvetica"),
      m_focusTimer(new qoUI::Timer(0))
{
    m_focusTimer->setRepeating(false);
    m_focusTimer->sigFired.addCallback(
        new qoRTB::FunctionArgMember<qoUI::Timer*, TpPanEditableTextItem>(this, &TpPanEditableTextItem::onSetFocus),
        signalClient());
}

TpPanEditableTextItem::~TpPanEditableTextItem()
{
    // The edit box is held by reference and can outlive the item, so its callbacks bound to this
    // item are cut here.
    m_focusTimer->stop();
    disconnectBox();
}

void TpPanEditableTextItem::disconnectBox()
{
    if (!m_editBox)
        return;
    m_editBox->activated.disconnect(m_activatedConnection);
    m_editBox->done.disconnect(m_doneConnection);
    m_activatedConnection = m_doneConnection = nullptr;
}

void TpPanEditableTextItem::setContentText(const qoString::IString& text)
{
    // Kept besides the drawn text, because the edit box is filled from it and its height is
    // measured when an edit starts.
    m_contentText = text;
    setText(text, m_drawFontSize, m_fontName, m_textColor.get(), m_alignment);
}

void TpPanEditableTextItem::setFocus()
{
    m_focusTimer->start();
}

void TpPanEditableTextItem::bindEditbox()
{
    if (!m_editBox)
        return;
    m_editBox->setTextColor(m_textColor.get());
    m_editBox->setBkColor(m_bkColor.get());
    m_editBox->setBorderColor(m_borderColor.get());
    m_editBox->setText(m_contentText);
    m_editBox->setFontName(m_fontName);
    m_editBox->setFontSize(m_editFontSize);
}

qoUI::WindowLayoutItem* TpPanEditableTextItem::hitMe(qoUI::MouseEvent& event)
{
    // An event without a valid local position counts as a hit.
    return event.isLocalPosValid() ? TpPanTextItem::hitMe(event) : this;
}

bool TpPanEditableTextItem::onMouseEvent(qoUI::MouseEvent& event)
{
    if (!event.isInitialPress() || hitMe(event) != this)
        return false;
    sigPressed.send(this);
    m_focusTimer->start();
    return true;
}

void TpPanEditableTextItem::onSetFocus(qoUI::Timer*)
{
    if (!m_editBox || m_editing)
        return;
    // The place is taken while the item is still in the tree's shown parts.
    qoUI::Rectangle region;
    const bool placed = m_pane && TpPaneUtil::itemRegion(m_pane, this, region);
    // Set before the box is activated, since onActivated ignores a deactivation while this is
    // false.
    m_editing = true;
    setVisible(false);
    if (m_pane)
        m_pane->updateItem(this, true, true);
    // An edit ended by deactivation alone leaves its done connection in place; it is dropped here
    // before new ones are made.
    disconnectBox();
    m_activatedConnection = m_editBox->activated.addCallback(
        new qoRTB::Function2ArgsMember<qoUI::EditBox*, bool, TpPanEditableTextItem>(
            this, &TpPanEditableTextItem::onActivated),
        signalClient());
    m_doneConnection = m_editBox->done.addCallback(
        new qoRTB::FunctionArgMember<bool, TpPanEditableTextItem>(this, &TpPanEditableTextItem::onDone),
        signalClient());
    if (!placed)
        region = getFrame();
    const int textHeight = TpPanTextItemRep::getTextHeight(m_contentText, m_drawFontSize, m_fontName);
    const double h = region.height();
    // The top stays and half of the spare height is taken off: a region 40 high with text 20 high
    // gives a box 30 high.
    const qoUI::Rectangle frame(region.x() + m_horizontalOffset, region.y(), region.width() - 2 * m_horizontalOffset,
                                h - (h - textHeight) * 0.5);
    bindEditbox();
    m_editBox->setFrame(frame);
    m_editBox->activate(true);
    m_editBox->show(true);
    m_editBox->update();
    sigFocused.send(this);
}

void TpPanEditableTextItem::onActivated(qoUI::EditBox*, bool active)
{
    if (active || !m_editBox || !m_editing)
        return;
    // Disconnected and marked as ended before the box is hidden, so hiding it cannot end the edit
    // twice.
    m_editBox->activated.disconnect(m_activatedConnection);
    m_activatedConnection = nullptr;
    m_editing = false;
    setVisible(true);
    m_editBox->show(false);
    // The receiver may change the box; the text is taken first.
    const qoString::IString text = m_editBox->text();
    sigEditEnded.send(this, text);
    // Updated after the signal, so that a text the receiver sets there is included.
    if (m_pane)
        m_pane->updateItem(this, true, true);
}

void TpPanEditableTextItem::onDone(bool done)
{
    if (!m_editBox || !done)
        return;
    m_editBox->done.disconnect(m_doneConnection);
    m_doneConnection = nullptr;
    // This may already run onActivated, which clears the editing flag.
    m_editBox->activate(false);
    // A platform field that ends editing without reporting it is ended here.
    if (m_editing)
        onActivated(m_editBox.get(), false);
}
