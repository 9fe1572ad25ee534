/*
 * Fills the options bar from the tool's frame size and turns edits back into a new frame. An
 * edited side is paired with the other one, corrected if the pair is beyond the limits, shown in
 * both boxes and only then handed to the tool.
 */
#include "TpCropController.h"

#include <cstdint>
#include <string>

#include "TpCorrectionAlert.h"
#include "TpRectCropNew.h"

namespace {

qoString::IString number(std::int64_t value)
{
    const std::wstring text = std::to_wstring(value);
    return qoString::IString(text.c_str());
}

} // namespace

void TpCropController::activateOptionsPanel()
{
    TpToolOptionsPanelController& b = beginPanel(this);
    int width = 0, height = 0;
    m_tool->getSize(width, height);
    auto box = [&b](unsigned id, const wchar_t* name, const wchar_t* tip, const wchar_t* label, int value) {
        TpToolOptionNumberEditbox* edit = b.addNumberEditbox(id, name, localized(tip), label, 82, 57);
        if (edit) {
            edit->setMaxMinValue(TpRectCropNew::kMaxSide, 1);
            edit->setSuffix(L" px ");
            edit->setValue(value, true);
        }
        return edit;
    };
    // The boxes are kept for updateSize; either may be null when the bar gives none.
    m_width = box(kWidth, L"Crop Width", L"Width", L"W: ", width);
    b.addToggleButton(kProportional, localized(L"Proportional Scale"), L"tool_relative.png", L"tool_irrelative.png",
                      m_tool->isProportionalScale());
    m_height = box(kHeight, L"Crop Height", L"Height", L"H: ", height);
    b.addSeperator();
    endPanel();
}

void TpCropController::updateSize(int width, int height)
{
    if (m_width)
        m_width->setValue(width, true);
    if (m_height)
        m_height->setValue(height, true);
}

void TpCropController::onButtonClicked(unsigned id)
{
    switch (id) {
    case kProportional: m_tool->setProportionalScale(!m_tool->isProportionalScale()); break;
    case kCancel: m_tool->terminateTool(false, true); break;
    case kOk: m_tool->terminateTool(true, true); break;
    default: break;
    }
}

void TpCropController::onNumberEditboxValueChanged(unsigned id, int value)
{
    if (id != kWidth && id != kHeight)
        return;
    const bool editsWidth = id == kWidth;
    int w = 0, h = 0;
    m_tool->getSize(w, h);
    const bool proportional = m_tool->isProportionalScale();
    // The ratio below divides by a side of the frame, so proportional editing needs both sides
    // above zero.
    if (proportional && (w <= 0 || h <= 0 || !m_height))
        return;
    // The other side for this one, as the boxes would pair them.
    auto pair = [&](int edited) {
        if (!proportional)
            return editsWidth ? h : w;
        // The other side follows the frame's present ratio, rounded to the nearest pixel: in a 300
        // by 200 frame, a typed width of 450 gives 450 * 200 / 300 = 300.
        const float ratio = editsWidth ? float(h) / float(w) : float(w) / float(h);
        return int(float(edited) * ratio + 0.5f);
    };
    auto fits = [&](int edited) {
        // Held in 64 bits so that the product of two sides compared with kMaxPixels cannot
        // overflow an int.
        const std::int64_t other = pair(edited);
        return edited >= 1 && other >= 1 && edited <= TpRectCropNew::kMaxSide && other <= TpRectCropNew::kMaxSide &&
               std::int64_t(edited) * other <= TpRectCropNew::kMaxPixels;
    };
    // A pair the canvas cannot take: the largest edited value that fits
    // (the fit only shrinks as the value grows), with the alert.
    if (!fits(value)) {
        int low = 1, high = TpRectCropNew::kMaxSide;
        // When even 1 does not fit there is no value to correct to, as with an empty frame whose
        // other side is 0, and the frame stays as it is.
        if (!fits(low))
            return;
        while (low < high) {
            // Rounded up so that the search ends: with low 4 and high 5 the middle is 5, whereas 4
            // would set low to 4 again for ever.
            const int middle = low + (high - low + 1) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle - 1;
        }
        // Values below 1 go up to 1, the others down to the largest that fits; the alert gets both
        // ends of that range.
        const int corrected = value < 1 ? 1 : low;
        TpCorrectionAlert::show(editsWidth ? L"Invalid Width" : L"Invalid Height", number(1), number(low));
        value = corrected;
    }
    const int width = editsWidth ? value : pair(value);
    const int height = editsWidth ? pair(value) : value;
    updateSize(width, height);
    m_tool->resizeRegion(width, height);
}

void TpCropController::onReset()
{
    // Runs once the bar has been reset; with null pointers updateSize leaves the boxes alone.
    m_width = m_height = nullptr;
}
