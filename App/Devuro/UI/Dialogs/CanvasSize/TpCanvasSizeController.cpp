/*
 * Holds the rules for a new canvas size: conversion between units, limits on sides and area, the
 * byte size and the anchor arrows. The new sides are kept in pixels whatever unit is shown, so a
 * change of unit only refills the display. Typing goes through edited, which never corrects the
 * field, and the end of editing goes through changed, which corrects and warns. Both work on a
 * Side, so width and height share one set of rules. Results reach the window through the fill
 * methods, which read the members and so have to run after these are updated.
 */
#include "TpCanvasSizeController.h"

#include <algorithm>
#include <cmath>

#include "TpCorrectionAlert.h"
#include "TpWeb.h"
#include "qoNumberFormatter.h"

namespace {

// Sides count as equal when less than half a pixel apart: 100 and 100.4 match, 100 and 100.5 do
// not.
bool near(float a, float b)
{
    return std::fabs(a - b) < 0.5f;
}

// A plain cast, so the length units must have the same values in both enums. Percent is not a
// length, and callers deal with it before coming here.
TpUnits::LengthUnit lengthUnit(TpCanvasSizeController::Unit unit)
{
    return TpUnits::LengthUnit(unit);
}

qoString::IString byteSize(double width, double height)
{
    // Four bytes per pixel, multiplied as double so that large sides do not overflow an int. A
    // canvas of 1000 by 500 gives 2000000 bytes.
    return qoNumberFormatter::formatByteSize(width * height * 4);
}

// The growing pattern about each anchor cell.
constexpr int kPatterns[9][9] = {
    {0, 6, 5, 8, 9, 5, 5, 5, 5}, {4, 0, 6, 7, 8, 9, 5, 5, 5}, {5, 4, 0, 5, 7, 8, 5, 5, 5},
    {2, 3, 5, 0, 6, 5, 8, 9, 5}, {1, 2, 3, 4, 0, 6, 7, 8, 9}, {5, 1, 2, 5, 4, 0, 5, 7, 8},
    {5, 5, 5, 2, 3, 5, 0, 6, 5}, {5, 5, 5, 1, 2, 3, 4, 0, 6}, {5, 5, 5, 5, 1, 2, 5, 4, 0},
};

} // namespace

TpCanvasSizeController::~TpCanvasSizeController() = default;

void TpCanvasSizeController::setCurrentSize(int width, int height)
{
    m_currentWidth = width;
    m_currentHeight = height;
}

void TpCanvasSizeController::setResolution(float resolution, TpUnits::ResolutionUnit unit)
{
    // Stored in pixels per inch whatever unit comes in, because toPixels and fromPixels pass it on
    // as such.
    m_resolution = TpUnits::convertResolution(resolution, unit, TpUnits::kPixelsPerInch);
}

// Drops the fraction and compares as float before converting, so a value too large for an int is
// limited first.
int TpCanvasSizeController::clampSide(float side)
{
    const float whole = std::trunc(side);
    return whole < kLeastSide ? kLeastSide : whole > kMostSide ? kMostSide : int(whole);
}

// Limits each side, then the area, by shortening only this side to what the other leaves. If
// kMostArea were 1000 and both sides were in range, 50 by 30 would come back as 33.
int TpCanvasSizeController::allowedSide(float side, float other)
{
    const long clamped = clampSide(side), otherClamped = clampSide(other);
    return clamped * otherClamped <= kMostArea ? int(clamped) : int(kMostArea / otherClamped);
}

void TpCanvasSizeController::anchorArrows(int anchorX, int anchorY, int width, int height, int newWidth,
                                          int newHeight, Arrow* arrows)
{
    const int row = anchorY > 0 ? 0 : anchorY == 0 ? 1 : 2;
    const int column = std::clamp(anchorX, -1, 1) + 1;
    // A side that keeps its length follows the other, so shrinking the width alone also turns the
    // diagonal arrows fully inward. With both sides unchanged the growing pattern stays.
    const bool mirrorX = newWidth < width || (newWidth == width && newHeight < height);
    const bool mirrorY = newHeight < height || (newHeight == height && newWidth < width);
    for (int i = 0; i < 9; ++i) {
        int arrow = kPatterns[3 * row + column][i];
        // Left and right differ by 2 within a row, up and down by 6 across rows. From 200 by 100
        // to 100 by 200 only x is mirrored, so about a centre anchor cell 0 changes from up-left
        // (1) to up-right (3). The else matters: without it an arrow just turned would be turned
        // back.
        if (mirrorX && (arrow == kUpLeft || arrow == kLeft || arrow == kDownLeft))
            arrow += 2;
        else if (mirrorX && (arrow == kUpRight || arrow == kRight || arrow == kDownRight))
            arrow -= 2;
        if (mirrorY && arrow >= kUpLeft && arrow <= kUpRight)
            arrow += 6;
        else if (mirrorY && arrow >= kDownLeft && arrow <= kDownRight)
            arrow -= 6;
        arrows[i] = Arrow(arrow);
    }
}

qoString::IString TpCanvasSizeController::formatField(float value, Unit unit)
{
    const qoNumberFormatter formatter = unit == kPercent ? qoNumberFormatter(qoNumberFormatter::kPlain, 2, true)
                                                         : TpUnits::formatterForLengthUnit(lengthUnit(unit));
    return formatter.format(value, true);
}

// Percent comes first in the pop-up, so the length units move up by one and kPixels becomes 1.
// Unknown units fall back to pixels, as unknown indices do in unitAtPopUpIndex, where index 3
// gives Unit(2).
int TpCanvasSizeController::popUpIndex(Unit unit)
{
    return unit == kPercent ? 0 : unit >= kPixels && unit <= kMillimetres ? int(unit) + 1 : 1;
}

TpCanvasSizeController::Unit TpCanvasSizeController::unitAtPopUpIndex(int index)
{
    return index == 0 ? kPercent : index >= 1 && index <= 4 ? Unit(index - 1) : kPixels;
}

TpCanvasSizeController::Side TpCanvasSizeController::width()
{
    return {m_newWidth, m_widthUnit, m_currentWidth, m_newHeight, true};
}

TpCanvasSizeController::Side TpCanvasSizeController::height()
{
    return {m_newHeight, m_heightUnit, m_currentHeight, m_newWidth, false};
}

// Percent is taken of the current side, so 50 percent of 800 is 400 pixels; other units go through
// the resolution.
float TpCanvasSizeController::toPixels(float value, Unit unit, int current) const
{
    if (unit == kPercent)
        return current * value / 100;
    return TpUnits::convertLength(value, lengthUnit(unit), TpUnits::kPixel, m_resolution, TpUnits::kPixelsPerInch);
}

float TpCanvasSizeController::fromPixels(float pixels, Unit unit, int current) const
{
    // A current side of 0 has no percentage, so 0 is returned instead of dividing by it.
    if (unit == kPercent)
        return current ? pixels / current * 100 : 0;
    return TpUnits::convertLength(pixels, TpUnits::kPixel, lengthUnit(unit), m_resolution, TpUnits::kPixelsPerInch);
}

qoString::IString TpCanvasSizeController::formatValue(float pixels, Unit unit, int current) const
{
    if (unit != kPercent)
        return TpUnits::localizedStringForLength(fromPixels(pixels, unit, current), lengthUnit(unit));
    qoString::IString text = formatField(fromPixels(pixels, unit, current), kPercent);
    text.append(L'%');
    return text;
}

void TpCanvasSizeController::onInitDialog()
{
    m_newWidth = float(m_currentWidth);
    m_newHeight = float(m_currentHeight);
    // Only the range of each side is applied here, without a message; the area limit is applied in
    // changed and edited. The units and the anchor are reset before the fills read them.
    if (!near(clampSide(m_newWidth), m_newWidth) || !near(clampSide(m_newHeight), m_newHeight)) {
        m_newWidth = float(clampSide(m_newWidth));
        m_newHeight = float(clampSide(m_newHeight));
    }
    m_cancelled = false;
    m_anchorX = m_anchorY = 0;
    m_widthUnit = m_heightUnit = kPixels;
    fillCurrentSize();
    fillNewSize();
    fillNewSizeText();
    fillAnchorArrows();
}

bool TpCanvasSizeController::onOKClicked()
{
    float widthValue = 0, heightValue = 0;
    // Takes the units from the pop-ups as well, because the two checks below convert with them.
    getNewSize(widthValue, m_widthUnit, heightValue, m_heightUnit);
    const bool widthCorrected = onNewWidthChanged(widthValue);
    // Kept in its own variable rather than joined with ||, so the height is checked even when the
    // width was corrected.
    const bool heightCorrected = onNewHeightChanged(heightValue);
    return !widthCorrected && !heightCorrected;
}

void TpCanvasSizeController::onHelpClicked()
{
    TpWeb::makeMeTheOne()->openBrowserAt(qoString::IString(TpWeb::HELP_LINK));
}

bool TpCanvasSizeController::onNewWidthChanged(float value)
{
    return changed(width(), value);
}

bool TpCanvasSizeController::onNewHeightChanged(float value)
{
    return changed(height(), value);
}

void TpCanvasSizeController::onNewWidthEdited(float value)
{
    edited(width(), value);
}

void TpCanvasSizeController::onNewHeightEdited(float value)
{
    edited(height(), value);
}

bool TpCanvasSizeController::changed(Side side, float value)
{
    const float pixels = toPixels(value, side.unit, side.current);
    // An entry that matches the stored side keeps the stored value, so rounded field text does not
    // shift it. If 801 pixels at 72 per inch were shown as 11.13 inches, that would read back as
    // 801.36 and 801 would stay.
    if (near(pixels, side.value))
        return false;
    side.value = pixels;
    const int corrected = allowedSide(pixels, side.other);
    const int otherClamped = clampSide(side.other);
    const bool correcting = !near(corrected, pixels) || !near(otherClamped, side.other);
    if (correcting) {
        side.value = float(corrected);
        side.other = float(otherClamped);
        // The fields are refilled before the message, so the corrected size is already visible
        // behind it. Without a correction the typed text is left as it is.
        fillNewSize();
        // The upper limit in the message depends on the other side: it is what the area allows
        // next to it, within the range for a side.
        const int most = clampSide(float(kMostArea / otherClamped));
        const qoString::IString message = TpCorrectionAlert::text(
            formatValue(kLeastSide, side.unit, side.current), formatValue(float(most), side.unit, side.current));
        if (side.isWidth)
            showWidthCorrectionMessage(TpCorrectionAlert::title(L"Invalid Width"), message);
        else
            showHeightCorrectionMessage(TpCorrectionAlert::title(L"Invalid Height"), message);
    }
    fillNewSizeText();
    fillAnchorArrows();
    return correcting;
}

void TpCanvasSizeController::edited(Side side, float value)
{
    const float before = side.value;
    side.value = toPixels(value, side.unit, side.current);
    if (near(allowedSide(side.value, side.other), side.value) && near(clampSide(side.other), side.other)) {
        fillNewSizeText();
        fillAnchorArrows();
        return;
    }
    // The old side is put back so that changed, at the end of editing, still sees a difference and
    // corrects the entry. If the bad value stayed stored, changed would find it equal and return
    // early.
    side.value = before;
    side.other = float(clampSide(side.other));
    setNewSizeText(qoString::IString(L"--"));
}

void TpCanvasSizeController::onNewWidthUnitChanged(Unit unit)
{
    if (unit == m_widthUnit)
        return;
    // The width's unit also sets the height's, while the height's unit changes alone. Picking the
    // width's present unit again returns above and so leaves a different height unit in place.
    m_widthUnit = m_heightUnit = unit;
    fillCurrentSize();
    fillNewSize();
    fillNewSizeText();
}

void TpCanvasSizeController::onNewHeightUnitChanged(Unit unit)
{
    m_heightUnit = unit;
    fillCurrentSize();
    fillNewSize();
    fillNewSizeText();
}

void TpCanvasSizeController::onAnchorChanged(int x, int y)
{
    if (x == m_anchorX && y == m_anchorY)
        return;
    m_anchorX = x;
    m_anchorY = y;
    fillAnchorArrows();
}

void TpCanvasSizeController::fillCurrentSize()
{
    // Percent shows the current sides in pixels.
    const auto shown = [this](int current, Unit unit) {
        // Replaced before lengthUnit is called, since percent must not be cast to a length unit.
        const Unit in = unit == kPercent ? kPixels : unit;
        return TpUnits::localizedStringForLength(fromPixels(float(current), in, current), lengthUnit(in));
    };
    setCurrentSizeText(shown(m_currentWidth, m_widthUnit), shown(m_currentHeight, m_heightUnit),
                       byteSize(m_currentWidth, m_currentHeight));
}

void TpCanvasSizeController::fillNewSize()
{
    setNewSize(fromPixels(m_newWidth, m_widthUnit, m_currentWidth), m_widthUnit,
               fromPixels(m_newHeight, m_heightUnit, m_currentHeight), m_heightUnit);
}

void TpCanvasSizeController::fillNewSizeText()
{
    setNewSizeText(byteSize(std::trunc(m_newWidth + 0.5f), std::trunc(m_newHeight + 0.5f)));
}

void TpCanvasSizeController::fillAnchorArrows()
{
    Arrow arrows[9];
    // Rounded to whole pixels, so a new side of 799.7 counts as 800 and does not turn the arrows
    // inward for a current side of 800.
    anchorArrows(m_anchorX, m_anchorY, m_currentWidth, m_currentHeight, int(m_newWidth + 0.5f),
                 int(m_newHeight + 0.5f), arrows);
    setAnchorArrows(arrows);
}
