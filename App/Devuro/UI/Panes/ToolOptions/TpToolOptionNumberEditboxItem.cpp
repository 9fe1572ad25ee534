/*
 * Puts a text label and a number box side by side in one row and turns text committed in the box
 * into an (id, value) signal. Setters write straight to the box and send nothing themselves, while
 * the box's own change signal runs through onEditBoxValueChanged, which parses the text with the
 * regulator's typedNumber. Redraws are asked of the pane, and only when there is one.
 */
#include "TpToolOptionNumberEditboxItem.h"

#include "TpEditBox.h"
#include "TpPanTextItem.h"
#include "TpPane.h"
#include "TpToolOptionRegulatorItem.h"
#include "qoRTBFunction.h"

TpToolOptionNumberEditboxItem::TpToolOptionNumberEditboxItem(unsigned id, const qoString::IString& name,
                                                             qoUI::EditBox* editBox, TpPane* pane,
                                                             const qoString::IString& label, int width, int boxWidth)
    : WindowLayout(name.convertToCString(), kHorizontal), m_id(id), m_pane(pane)
{
    m_label = new TpPanTextItem("edit box name");
    m_label->setPos(0, 4);
    // The label takes what the box leaves: width 120 with boxWidth 40 makes it 80 wide and puts
    // the box at x 80.
    m_label->setSize(width - boxWidth, 20);
    m_label->setText(label, 12.0f, TpPanTextItem::TextAlignment::kAlignCentre);
    addItem(m_label.get());

    m_numberBox = new TpEditBox(name, editBox, pane);
    m_numberBox->setPos(width - boxWidth, 0);
    m_numberBox->setSize(boxWidth, kHeight);
    m_numberBox->setBoxSize(boxWidth - 8, 20);
    m_numberBox->setBoxPos(4, 4);
    addItem(m_numberBox.get());
    setSize(width, kHeight);

    m_numberBox->sigValueChanged.addCallback(
        new qoRTB::Function2ArgsMember<TpEditBox*, const qoString::IString&, TpToolOptionNumberEditboxItem>(
            this, &TpToolOptionNumberEditboxItem::onEditBoxValueChanged),
        signalClient());
}

TpToolOptionNumberEditboxItem::~TpToolOptionNumberEditboxItem() = default;

void TpToolOptionNumberEditboxItem::setMaxMinValue(int max, int min)
{
    m_numberBox->setMaxMinValue(max, min);
}

void TpToolOptionNumberEditboxItem::setValue(int value, bool redraw)
{
    m_numberBox->updateCurrentValue(value);
    if (redraw && m_pane)
        m_pane->updateItem(m_numberBox.get(), true, true);
}

void TpToolOptionNumberEditboxItem::setSuffix(const qoString::IString& suffix)
{
    m_numberBox->setSuffix(suffix);
    // The number stays the same; it is set again so that the shown text takes up the new suffix.
    m_numberBox->updateCurrentValue(m_numberBox->currentValue());
}

void TpToolOptionNumberEditboxItem::enable(bool on)
{
    m_numberBox->setDisabled(!on);
    setHitable(on);
    if (m_pane)
        m_pane->updateItem(this, false, false);
}

void TpToolOptionNumberEditboxItem::onEditBoxValueChanged(TpEditBox*, const qoString::IString& text)
{
    // Text that does not start with a number is sent as 1, the fallback of typedNumber.
    sigValueChanged.send(m_id, TpToolOptionRegulatorItem::typedNumber(text));
}
