/*
 * Keeps the output size in pixels and translates to and from each field's unit at the edges. A
 * typed value goes through toPixels, then validate, which clamps it and, with proportions kept,
 * derives the other side; the fields are then refilled through the virtual view calls. Width and
 * height share this path by way of Side, whose references write straight into the members. The
 * options, set by setExportOption, supply the document's size, range and kind that the limits are
 * measured against.
 */
#include "TpFlipBookExportController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "TpCorrectionAlert.h"
#include "TpUnits.h"
#include "qoNumberFormatter.h"

namespace {

// Sizes less than half a pixel apart count as the same; a difference of exactly 0.5 counts as a
// change.
bool near(double a, double b)
{
    return std::fabs(a - b) < 0.5;
}

// Adding a half and cutting rounds correctly for values of zero or more, which is what sizes are:
// 21.33 gives 21.
int rounded(double value)
{
    return int(value + 0.5);
}

qoString::IString whole(int value)
{
    return qoString::IString(std::to_wstring(value).c_str());
}

} // namespace

TpFlipBookExportController::~TpFlipBookExportController() = default;

void TpFlipBookExportController::setExportOption(const qoExportOptions& options)
{
    // The layer names already held survive the assignment, which would otherwise replace them with
    // those of the new options.
    const qo::vector<qoString::IString> names = m_options.m_layerNames;
    m_options = options;
    m_options.m_layerNames = names;
    m_newWidth = float(options.m_width);
    m_newHeight = float(options.m_height);
    // Width over height, so 2048 by 1536 gives 1.333; a height of 0 falls back to 1 instead of
    // dividing by it.
    m_frameProportion = options.m_height > 0 ? double(options.m_width) / options.m_height : 1.0;
}

std::vector<int> TpFlipBookExportController::getFPSPresetsList() const
{
    std::vector<int> presets = {12, 24, 25, 30};
    const int own = m_options.m_frameRate;
    // The list must stay sorted for upper_bound to find the place: a rate of 20 goes between 12
    // and 24. A rate of 0 or less is not offered.
    if (own > 0 && std::find(presets.begin(), presets.end(), own) == presets.end())
        presets.insert(std::upper_bound(presets.begin(), presets.end(), own), own);
    return presets;
}

int TpFlipBookExportController::leastSide() const
{
    const int type = m_options.m_type;
    return type == qoExportOptions::kMOV || type == qoExportOptions::kNotProduced || type == qoExportOptions::kMP4
               ? 64
               : 16;
}

bool TpFlipBookExportController::takesOneFrame() const
{
    return m_options.m_type == qoExportOptions::kPNGSequence || m_options.m_type == qoExportOptions::kPSDSequence;
}

TpFlipBookExportController::Side TpFlipBookExportController::width()
{
    // Filled by position, so the order must follow the fields of Side. The references mean that a
    // Side passed by value still changes this controller's members.
    return {m_newWidth,   m_newHeight, m_widthUnit, m_heightUnit, m_options.m_width, kMostWidth, kMostHeight,
            m_frameProportion, true};
}

TpFlipBookExportController::Side TpFlipBookExportController::height()
{
    return {m_newHeight,  m_newWidth, m_heightUnit, m_widthUnit, m_options.m_height, kMostHeight, kMostWidth,
            1 / m_frameProportion, false};
}

float TpFlipBookExportController::toPixels(float value, Unit unit, bool isWidth) const
{
    const int document = isWidth ? m_options.m_width : m_options.m_height;
    return unit == kPercent ? document * value / 100 : value;
}

float TpFlipBookExportController::fromPixels(float pixels, Unit unit, int document) const
{
    // A document side of 0 gives 0 percent instead of a division by zero.
    return unit == kPercent ? (document ? pixels / document * 100 : 0) : pixels;
}

qoString::IString TpFlipBookExportController::formatField(float value, Unit unit)
{
    if (unit == kPercent)
        return qoNumberFormatter(qoNumberFormatter::kPlain, 2, true).format(value, true);
    // Cuts the fraction instead of rounding, which suits the half pixel that validate adds to a
    // derived side: 400.5 is shown as 400.
    return whole(int(value));
}

qoString::IString TpFlipBookExportController::formatValue(float pixels, Unit unit, int document) const
{
    if (unit != kPercent)
        return TpUnits::localizedStringForLength(float(int(pixels)), TpUnits::kPixel);
    qoString::IString text = formatField(fromPixels(pixels, unit, document), kPercent);
    return text.append(L'%');
}

bool TpFlipBookExportController::validate(Side side, float* least, float* most)
{
    const int smallest = leastSide();
    double low = smallest, high = side.most;
    // With proportions kept, a side is also bound by what the other side may be. For a width at
    // 2048 by 1536 and a least side of 16, low is 16 * 1.333 = 21 and high is 1080 * 1.333 = 1440,
    // not 1920.
    if (m_keepProportions) {
        low = std::max(smallest, rounded(smallest * side.ratio));
        high = std::min(side.most, rounded(side.otherMost * side.ratio));
    }
    if (least)
        *least = float(low);
    if (most)
        *most = float(high);
    // std::clamp needs ordered bounds, and very long proportions can put low above high; max keeps
    // them in order.
    const double w = std::clamp(double(side.value), low, std::max(low, high));
    if (m_keepProportions) {
        const int otherLeast = std::max(smallest, rounded(smallest / side.ratio));
        // When this side is the longer one, its least follows from the other's: 16 * 1.333 =
        // 21.33. The fraction is kept for a field in percent and cut for one in pixels.
        if (least && side.ratio > 1)
            *least = float(otherLeast * side.ratio);
        // The half makes later cutting act as rounding: a width of 500 at 1.25 gives 400.5, used
        // as 400. At the limit the clamp removes it again, so 1440 at 1.333 gives 1080.
        const double other = std::clamp(w / side.ratio + 0.5, double(otherLeast),
                                        double(std::min(side.otherMost, rounded(side.most / side.ratio))));
        if (!near(other, side.other))
            side.other = float(other);
    }
    // Only a correction of half a pixel or more is written back and reported as false; a smaller
    // overshoot leaves the value as typed.
    if (!near(w, side.value)) {
        side.value = float(w);
        return false;
    }
    return true;
}

bool TpFlipBookExportController::validateNewWidth(float* least, float* most)
{
    return validate(width(), least, most);
}

bool TpFlipBookExportController::validateNewHeight(float* least, float* most)
{
    return validate(height(), least, most);
}

// Takes a finished value and returns true when it had to be corrected. A width of 2000 typed for
// 2048 by 1536 becomes 1440 by 1080, and the message gives the bounds 21 and 1440.
bool TpFlipBookExportController::changed(Side side, float value)
{
    const float pixels = toPixels(value, side.unit, side.isWidth);
    if (near(pixels, side.value))
        return false;
    side.value = pixels;
    float least = 0, most = 0;
    if (validate(side, &least, &most)) {
        // A valid value moves the other side only when proportions are kept; otherwise the fields
        // already show what is held.
        if (m_keepProportions)
            fillFields();
        return false;
    }
    // The fields get the corrected sizes before the message is shown, and the message gives its
    // bounds in the unit of the field at fault.
    fillFields();
    const qoString::IString message = TpCorrectionAlert::text(formatValue(least, side.unit, side.document),
                                                              formatValue(most, side.unit, side.document));
    if (side.isWidth)
        showFrameSizeWidthCorrectionMessage(TpCorrectionAlert::title(L"Invalid Width"), message);
    else
        showFrameSizeHeightCorrectionMessage(TpCorrectionAlert::title(L"Invalid Height"), message);
    return true;
}

void TpFlipBookExportController::edited(Side side, float value)
{
    // validate writes through the references even when it fails, so both sides are saved first.
    // Typing 500 passes through 5, which is below the least; the old sizes come back, with no
    // message and the field left alone.
    const float width = m_newWidth, height = m_newHeight;
    side.value = toPixels(value, side.unit, side.isWidth);
    if (!validate(side, nullptr, nullptr)) {
        m_newWidth = width;
        m_newHeight = height;
        return;
    }
    if (!m_keepProportions)
        return;
    // Only the other field is rewritten, in its own unit and against its own document side, so the
    // text being typed is not replaced.
    const float shown = fromPixels(side.other, side.otherUnit, side.isWidth ? m_options.m_height : m_options.m_width);
    if (side.isWidth)
        setFrameSizeHeight(shown, side.otherUnit);
    else
        setFrameSizeWidth(shown, side.otherUnit);
}

bool TpFlipBookExportController::onFrameSizeWidthChanged(float value) { return changed(width(), value); }
bool TpFlipBookExportController::onFrameSizeHeightChanged(float value) { return changed(height(), value); }
void TpFlipBookExportController::onFrameSizeWidthEdited(float value) { edited(width(), value); }
void TpFlipBookExportController::onFrameSizeHeightEdited(float value) { edited(height(), value); }

void TpFlipBookExportController::onFrameSizeWidthUnitChanged(Unit unit)
{
    if (unit == m_widthUnit)
        return;
    // The size in pixels stays and only its display changes: 500 of a 1000 pixel document becomes
    // 50 in percent.
    m_widthUnit = unit;
    fillFields();
}

void TpFlipBookExportController::onFrameSizeHeightUnitChanged(Unit unit)
{
    if (unit == m_heightUnit)
        return;
    m_heightUnit = unit;
    fillFields();
}

bool TpFlipBookExportController::onFrameRangeChanged(int start, int end)
{
    // The document's full range is accepted before its length is looked at.
    const int first = m_options.m_startFrame, last = m_options.m_endFrame;
    if (start == first && end == last)
        return false;
    // One frame is an image of a sequence; a video or an animation needs two.
    const bool tooShort = takesOneFrame() ? start > end : start >= end;
    if (!tooShort && start >= 1 && end <= last)
        return false;
    resetFrameRange(first, last);
    showFrameRangeCorrectionMessage(TpCorrectionAlert::title(L"Invalid Range"),
                                    TpCorrectionAlert::text(whole(first), whole(last)));
    return true;
}

bool TpFlipBookExportController::endValid(bool allFrames)
{
    float widthValue = 0, heightValue = 0;
    // Reading the fields also stores their units in the members, and the checks below convert with
    // those.
    getFrameSize(widthValue, m_widthUnit, heightValue, m_heightUnit);
    const bool widthCorrected = onFrameSizeWidthChanged(widthValue);
    // After a width correction the fields have been refilled, so the height read earlier is out of
    // date and is not applied.
    if (!widthCorrected)
        onFrameSizeHeightChanged(heightValue);
    if (allFrames)
        return !widthCorrected;
    int start = 0, end = 0;
    getFrameRange(start, end);
    // The range is checked even when the width was corrected, so one press of Export can bring
    // both messages.
    const bool rangeCorrected = onFrameRangeChanged(start, end);
    return !widthCorrected && !rangeCorrected;
}

void TpFlipBookExportController::fillFields()
{
    // Each side is shown in its own unit; the sizes held do not change.
    setFrameSizeWidth(fromPixels(m_newWidth, m_widthUnit, m_options.m_width), m_widthUnit);
    setFrameSizeHeight(fromPixels(m_newHeight, m_heightUnit, m_options.m_height), m_heightUnit);
}
