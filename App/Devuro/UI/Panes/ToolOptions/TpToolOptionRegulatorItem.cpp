/*
 * Keeps a number box and a slider on one value, m_value, and reports the user's changes to it. A
 * slider move writes the box, a typed number writes the slider, and both store m_value before they
 * send sigValueChanged. The heads-up text is formatted from m_value, so it has to be stored before
 * updateHUD runs. Format strings pass through setHUDString, which lets in only those that fit the
 * single int given to them.
 */
#include "TpToolOptionRegulatorItem.h"

#include <cstdio>

#include "TpEditBox.h"
#include "TpPane.h"
#include "TpQHUDText.h"
#include "TpVerticalSlider.h"
#include "qoRTBFunction.h"
#include "qoResourceManager.h"
#include "qoUILayoutItemVisitContext.h"

namespace {

const wchar_t* const kEnglishHUDFormat = L"Tolerance: %d";
// The one visit that a disabled regulator still hands to its children.
const char* const kTooltipVisit = "com.brvk.ikz.tooltip";

} // namespace

TpToolOptionRegulatorItem::TpToolOptionRegulatorItem(unsigned id, const qoString::IString& name,
                                                     qoUI::EditBox* editBox, TpPane* pane)
    : WindowLayout(name.convertToCString(), kHorizontal), m_id(id), m_pane(pane)
{
    // The translation takes the same check as a caller's format, so an unusable one ends up as the
    // English text.
    setHUDString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(kEnglishHUDFormat)));

    m_numberBox = new TpEditBox(qoString::IString(L"ToolOption.Tolerance.EditBox"), editBox, pane);
    m_numberBox->setPos(0, 11);
    m_numberBox->setSize(29, 21);
    m_numberBox->setImages(qoString::IString(L"Tolerance_InputBox_normal.png"),
                           qoString::IString(L"Tolerance_InputBox_active.png"));
    m_numberBox->setBoxSize(25, 16);
    m_numberBox->setBoxPos(3, 3);
    m_numberBox->setDefaultValue(m_value);
    addItem(m_numberBox.get());

    m_slider = new TpVerticalSlider(qoString::IString(L"ToolOption.Tolerance.Slider"), pane);
    m_slider->setSize(15, 42);
    m_slider->setMargin(6, 0, 2, 0);
    m_slider->setLineStyle(qoString::IString(L"Tolerance_Slider_Bkg.png"),
                           qoString::IString(L"Tolerance_Slider_Active.png"), 15, 40);
    m_slider->setMarkStyle(qoString::IString(L"Tolerance_Slider_Handle.png"), 15, 5);
    m_slider->setMarkPosOffset(1);
    m_slider->setTickPosition(m_value);
    m_slider->doAutoFit();
    addItem(m_slider.get());
    setSize(kWidth, kHeight);

    // Connected only after the starting value is in both controls, so setting them up cannot reach
    // the handlers below.
    m_numberBox->sigValueChanged.addCallback(
        new qoRTB::Function2ArgsMember<TpEditBox*, const qoString::IString&, TpToolOptionRegulatorItem>(
            this, &TpToolOptionRegulatorItem::onEditBoxValueChanged),
        signalClient());
    m_slider->valueChanged.addCallback(new qoRTB::Function2ArgsMember<qoUI::Slider*, int, TpToolOptionRegulatorItem>(
                                           this, &TpToolOptionRegulatorItem::onSliderChanged),
                                       signalClient());
    m_slider->pressed.addCallback(new qoRTB::Function2ArgsMember<qoUI::Slider*, bool, TpToolOptionRegulatorItem>(
                                      this, &TpToolOptionRegulatorItem::onSliderDownUp),
                                  signalClient());
}

TpToolOptionRegulatorItem::~TpToolOptionRegulatorItem() = default;

bool TpToolOptionRegulatorItem::isHUDFormat(const qoString::IString& format)
{
    int numbers = 0;
    const size_t length = format.length();
    for (size_t i = 0; i < length; ++i) {
        if (format[i] != L'%')
            continue;
        // A '%' at the very end reads as a null character here and so gets the format refused.
        const wchar_t next = i + 1 < length ? format[i + 1] : L'\0';
        if (next == L'd')
            ++numbers;
        else if (next != L'%')
            return false;
        // Steps over the character after '%', so "%%d" counts as a literal percent sign and a
        // plain d, not as a number. "%d%%" passes with one number, "%d of %d" fails with two and
        // "%s" fails at once.
        ++i;
    }
    return numbers == 1;
}

int TpToolOptionRegulatorItem::typedNumber(const qoString::IString& text)
{
    int value = 1;
    const char* bytes = text.asUTF8(nullptr);
    // sscanf skips leading blanks and stops at the first character that is no digit: "25%" gives
    // 25, while "abc" or an empty text gives 1. The regulator's limits are not applied here.
    if (!bytes || std::sscanf(bytes, "%d", &value) != 1)
        return 1;
    return value;
}

void TpToolOptionRegulatorItem::setMaxMinValue(int max, int min)
{
    m_numberBox->setMaxMinValue(max, min);
    // The slider takes the lower limit first, the box the upper one; the last argument is the
    // step.
    m_slider->setRange(min, max, 1);
}

void TpToolOptionRegulatorItem::setDefaultValue(int value)
{
    m_numberBox->setDefaultValue(value);
    m_slider->setTickPosition(value);
    m_slider->update();
    redraw(m_slider.get());
    // Stored directly instead of through the change handlers, so neither of this item's signals is
    // sent from here.
    m_value = value;
}

void TpToolOptionRegulatorItem::enable(bool on)
{
    // A repeated call with the same state does no work and asks for no redraw.
    if (on == m_enabled)
        return;
    m_enabled = on;
    m_numberBox->setDisabled(!on);
    setHitable(on);
    m_slider->enable(!on);
    m_slider->update();
    redraw(this);
}

void TpToolOptionRegulatorItem::setHUDString(const qoString::IString& format)
{
    m_hudFormat = isHUDFormat(format) ? format : qoString::IString(kEnglishHUDFormat);
}

bool TpToolOptionRegulatorItem::onCustomVisit(qoUI::IWindowCustomVisitContext* ctx)
{
    // Returning true here skips the base call, so the children are not visited. In all other cases
    // the base does the walk and the result is false.
    if (!m_enabled && ctx->name() != qoString::CString(kTooltipVisit))
        return true;
    WindowLayout::onCustomVisit(ctx);
    return false;
}

void TpToolOptionRegulatorItem::onSliderChanged(qoUI::Slider*, int position)
{
    m_numberBox->updateCurrentValue(position);
    // Must come before updateHUD, which formats m_value; otherwise the text would lag one tick
    // behind the slider.
    m_value = position;
    updateHUD(true);
    sigValueChanged.send(m_id, position);
}

void TpToolOptionRegulatorItem::onSliderDownUp(qoUI::Slider*, bool down)
{
    // A press shows the text with the current value even before the slider has moved; the release
    // hides it and then reports the finished change.
    updateHUD(down);
    if (!down)
        sigChangeFinished.send(m_id);
}

void TpToolOptionRegulatorItem::onEditBoxValueChanged(TpEditBox*, const qoString::IString& text)
{
    const int value = typedNumber(text);
    m_slider->setTickPosition(value);
    m_slider->update();
    redraw(m_slider.get());
    m_value = value;
    // Typing has no release to wait for, so the finished change follows the value at once.
    // Listeners get the two in the same order as from a drag.
    sigValueChanged.send(m_id, value);
    sigChangeFinished.send(m_id);
}

void TpToolOptionRegulatorItem::updateHUD(bool show)
{
    if (!m_showHUD)
        return;
    TpQHUDText* hud = TpQHUDText::theOne();
    if (!show) {
        hud->hide();
        return;
    }
    qoString::IString text;
    // Passes exactly one int, which is why setHUDString insists on exactly one "%d". With the
    // English format and a value of 32 the text reads "Tolerance: 32".
    text.format(&m_hudFormat, m_value);
    hud->setText(text);
    hud->show();
}

void TpToolOptionRegulatorItem::redraw(qoUI::WindowLayoutItem* item)
{
    if (m_pane)
        m_pane->updateItem(item, false, false);
}
