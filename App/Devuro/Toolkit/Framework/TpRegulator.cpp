#include "TpRegulator.h"

#include <algorithm>
#include <cmath>

#include "TpPanEditableTextItem.h"
#include "TpPane.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneResources.h"
#include "qoRTBFunction.h"
#include "qoUICursor.h"
#include "qoUIEditBox.h"
#include "qoUILeadingInt.h"
#include "qoUIMouseEvent.h"
#include "qoUINumEditBox.h"

const char* const TpRegulator::m_RegulatorName = "TpRegulator";
const wchar_t* const TpRegulator::Background_normal_res = L"Regulator_opacity_bkg_normal.png";
const wchar_t* const TpRegulator::Background_active_res = L"Regulator_opacity_bkg_active.png";

namespace {

// A press becomes a drag once the pointer is this far from it.
const double kClickSlop = 3;
// Points of a move for one step of the value.
const double kPointsPerStep = 3.0;

qo::Reference<qoUI::Color> textColour(bool disabled)
{
    return qoUI::Color::fromRGBA(0, 0, 0, disabled ? 100 : 255);
}

} // namespace

TpRegulator::TpRegulator(qoUI::EditBox* editBox, TpPane* pane)
    : WindowLayout(m_RegulatorName, kHorizontal), m_pane(pane), m_editBox(editBox)
{
    initUI();
    sigDrag.addCallback(new qoRTB::FunctionArgMember<qoUI::MouseEvent&, TpRegulator>(this, &TpRegulator::handleDrag),
                        signalClient());
    m_textItem->sigEditEnded.addCallback(
        new qoRTB::Function2ArgsMember<TpPanEditableTextItem*, const qoString::IString&, TpRegulator>(
            this, &TpRegulator::onEditBoxUnactivated),
        signalClient());
    m_textItem->sigFocused.addCallback(
        new qoRTB::FunctionArgMember<TpPanEditableTextItem*, TpRegulator>(this, &TpRegulator::onTextFocused),
        signalClient());
}

TpRegulator::~TpRegulator() = default;

void TpRegulator::initUI()
{
    setSize(24, 24);
    setHitable(true);
    initBkg();
    m_textItem = new TpPanEditableTextItem("OpacityValue", m_editBox, m_pane);
    m_textItem->setPos(0, 7)->setSize(23, 14);
    m_textItem->setHitable(false);
    m_textItem->setFontName(qoString::IString(L"Helvetica"));
    m_textItem->setFontSize(10);
    m_textItem->setFontSizeForDrawImage(10);
    m_textItem->setBkColor(qoUI::Color::fromRGBA(0, 0, 0, 0).get());
    m_textItem->setBorderColor(qoUI::Color::fromRGBA(0, 0, 0, 0).get());
    m_textItem->setContentTextAlignment(TpPanTextItemRep::kAlignCentre);
    m_textItem->setEditBoxHorizontalOffset(0);
    m_textItem->setTextColor(textColour(false).get());
    m_valueText = qoString::IString(L"100");
    m_textItem->setContentText(m_valueText);
    addItem(m_textItem.get());
    initCursorImg();
}

void TpRegulator::initBkg()
{
    setItemRep(new TpPaneGenericItemRep("RegulatorBorderRep", Background_normal_res, Background_active_res,
                                        Background_normal_res, qoString::IString()));
}

void TpRegulator::initCursorImg()
{
    const qoString::IString name(L"fill_dragCursor.png");
    {
        TpHDModeScope density(2);
        m_hdCursorImage = TpPaneResources::loadMemImage(name);
    }
    TpHDModeScope density(1);
    m_cursorImage = TpPaneResources::loadMemImage(name);
}

void TpRegulator::showValue()
{
    m_valueText.format(L"%d", m_currentValue);
    m_textItem->setContentText(m_valueText);
}

void TpRegulator::updateCurrentValue(int value, bool redraw)
{
    m_currentValue = std::clamp(value, m_minimum, m_maximum);
    showValue();
    if (m_pane)
        m_pane->updateItem(m_textItem.get(), redraw, false);
}

void TpRegulator::setDisabled(bool disabled)
{
    setHitable(!disabled);
    if (qoUI::WindowLayoutItemRep* rep = itemRep())
        rep->setDisabled(disabled);
    m_textItem->setTextColor(textColour(disabled).get());
    showValue();
}

qoUI::WindowLayoutItem* TpRegulator::hitMe(qoUI::MouseEvent& event)
{
    if (event.isLocalPosValid())
        return WindowLayout::hitMe(event);
    if (!m_pane)
        return nullptr;
    const qoLinear::Point2& p = event.getLocalXY();
    return m_pane->hit(qoLinear::Point2(int(p.x + 0.5), int(p.y + 0.5)));
}

bool TpRegulator::onMouseEvent(qoUI::MouseEvent& event)
{
    bool used = false;
    if (hitMe(event) == this) {
        if (event.isInitialPress() && event.isButtonDown()) {
            m_lastDrag = m_pressPos = event.getLocalXY();
            m_clickCandidate = true;
            sigValueChanged.send(m_currentValue, true, false, true);
            m_dragging = true;
            sigPress.send(event);
            used = true;
        }
        if (event.isInitialPress() || !event.isButtonDown())
            setCursor(1, event);
    } else if (m_dragging) {
        const qoLinear::Point2& p = event.getLocalXY();
        const bool away = std::fabs(p.x - m_pressPos.x) > kClickSlop || std::fabs(p.y - m_pressPos.y) > kClickSlop;
        if (away)
            m_clickCandidate = false;
        if (away || !m_clickCandidate)
            sigDrag.send(event);
        setCursor(1, event);
        used = true;
    }
    if (m_dragging && event.isFinalRelease()) {
        m_dragging = false;
        sigRelease.send(event);
        if (m_clickCandidate) {
            m_textItem->setFocus();
            m_textItem->setHitable(false);
            if (qoUI::WindowLayoutItemRep* rep = itemRep())
                rep->setState(qoUI::WindowLayoutItemRep::kOver);
            if (m_pane)
                m_pane->updateItem(this, true, false);
        }
        sigValueChanged.send(m_currentValue, false, true, false);
        used = true;
    }
    return used;
}

void TpRegulator::handleDrag(qoUI::MouseEvent& event)
{
    const int dy = int(event.getLocalXY().y - m_lastDrag.y);
    const int step = int(dy / kPointsPerStep);
    m_lastDrag = event.getLocalXY();
    m_currentValue = std::clamp(m_currentValue + step, m_minimum, m_maximum);
    showValue();
    sigValueChanged.send(m_currentValue, false, false, false);
    if (m_pane)
        m_pane->updateItem(m_textItem.get(), true, false);
}

void TpRegulator::onTextFocused(TpPanEditableTextItem* item)
{
    if (item != m_textItem.get())
        return;
    showValue();
    if (auto* number = dynamic_cast<qoUI::NumEditBox*>(m_editBox.get())) {
        number->setLastValue(m_currentValue);
        number->setMaxMinValue(m_maximum, m_minimum);
    }
    sigEditing.send(true);
}

void TpRegulator::onEditBoxUnactivated(TpPanEditableTextItem* item, const qoString::IString& text)
{
    if (item != m_textItem.get())
        return;
    int typed = m_currentValue;
    if (qoUI::leadingInt(text, typed))
        m_currentValue = typed;
    m_currentValue = std::clamp(m_currentValue, m_minimum, m_maximum);
    showValue();
    sigValueChanged.send(m_currentValue, true, true, false);
    if (qoUI::WindowLayoutItemRep* rep = itemRep())
        rep->setState(qoUI::WindowLayoutItemRep::kNormal);
    if (m_pane)
        m_pane->updateItem(m_textItem.get(), false, false);
    sigEditing.send(false);
}

void TpRegulator::setCursor(int kind, qoUI::MouseEvent&)
{
    if (kind != 1 || !m_pane)
        return;
    const bool hd = TpHDModeScope::modeFor(m_pane->scaleFactor()) == kHighResolution;
    ilVQMemoryImg* image = hd ? m_hdCursorImage.get() : m_cursorImage.get();
    qo::Reference<qoUI::Cursor>& kept = hd ? m_hdCursor : m_standardCursor;
    if (image && !kept) {
        qo::Reference<qoUI::Image> wrapped(new qoUI::Image(image, hd ? 2.0f : 1.0f));
        kept = new qoUI::Cursor(qoString::IString(L"CirlceRegulator"), wrapped.get(), qoLinear::Tuple2(4, 4));
    }
    if (image)
        m_cursor = kept.get();
    m_pane->setCursor(m_cursor);
}
