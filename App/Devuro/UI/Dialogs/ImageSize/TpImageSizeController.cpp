/*
 * Keeps a pixel size, a document size and a resolution consistent while fields change, and holds
 * them within limits. A typed value is turned into pixels or a resolution and validated, and the
 * other fields are written from the result. onInitDialog must follow setCurrentSize and
 * setResolution, since it starts from what they stored. The handlers that follow keystrokes put
 * the old state back when a value is out of range; those that end an edit show an alert and report
 * it. Width and height share their rules through Side, whose references write straight into the
 * members.
 */
#include "TpImageSizeController.h"

#include <algorithm>
#include <cmath>

#include "TpCorrectionAlert.h"
#include "TpWeb.h"
#include "qoNumberFormatter.h"

namespace {

// Half a pixel is the tolerance for pixel sizes: 799.6 and 800 count as equal, 799.5 and 800 do
// not.
bool near(double a, double b)
{
    return std::fabs(a - b) < 0.5;
}

// Compares resolutions. From 128 up neighbouring floats lie further apart than this tolerance, so
// there only identical values match.
bool same(float a, float b)
{
    return std::fabs(a - b) < 0.00001f;
}

// Relies on inches, centimetres and millimetres being consecutive in Unit; pixels and percent fall
// outside.
bool physical(TpImageSizeController::Unit unit)
{
    return unit >= TpImageSizeController::kInches && unit <= TpImageSizeController::kMillimetres;
}

qoString::IString localized(const wchar_t* english)
{
    return TpCorrectionAlert::title(english);
}

// "Pixel Dimensions: " and the text after it.
qoString::IString dimensionsText(const qoString::IString& size)
{
    qoString::IString text = localized(L"Pixel Dimensions: ");
    return text.append(size);
}

// Clamps before the cast, so a huge quotient cannot overflow the int. A fraction is cut off,
// 2236.9 becoming 2236.
int clampSide(double side)
{
    return int(std::clamp(side, double(TpImageSizeController::kLeastSide), double(TpImageSizeController::kMostSide)));
}

// A side as the caller takes it from the dialog: rounded on its own.
int roundedSide(double length, float resolution)
{
    return int(float(length * resolution) + 0.5f);
}

// The area needs its own test: two sides of 30000 each pass alone, yet beside one of them only
// 2236 pixels fit.
bool within(int width, int height)
{
    return width <= TpImageSizeController::kMostSide && height <= TpImageSizeController::kMostSide &&
           double(width) * height <= TpImageSizeController::kMostArea;
}

// The largest resolution up to most at which the document's sides, in the
// resolution's length unit, round to a size within the limits.  Rounding
// each side can take the image past the area that most gives exactly, so it
// steps down to just below where a side rounds one pixel less.
float largestWithin(double width, double height, double most)
{
    // For 4 by 6 inches the area alone gives about 1672.185, which rounds to 6689 by 10033, or
    // 67,110,737 pixels and too many. One step to just below 1672.125 makes it 6688 by 10033,
    // which fits.
    float resolution = float(most);
    for (int w = roundedSide(width, resolution), h = roundedSide(height, resolution); !within(w, h);
         w = roundedSide(width, resolution), h = roundedSide(height, resolution)) {
        // Each quotient is the resolution below which that side rounds to one pixel less; the
        // larger one is reached first on the way down.
        const double below = std::max((w - 0.5) / width, (h - 0.5) / height);
        // The second term makes the resolution fall on each pass even if float rounding leaves the
        // first no lower than before, so the loop cannot stand still.
        resolution = std::min(std::nextafter(float(below), 0.0f), std::nextafter(resolution, 0.0f));
    }
    return resolution;
}

} // namespace

TpImageSizeController::~TpImageSizeController() = default;

void TpImageSizeController::setCurrentSize(int width, int height)
{
    // These sides are what 100 percent means, and what the new size returns to when resampling is
    // turned off.
    m_currentWidth = width;
    m_currentHeight = height;
}

void TpImageSizeController::setResolution(float resolution, TpUnits::ResolutionUnit unit)
{
    m_resolution = resolution;
    m_resolutionUnit = resolutionUnit(unit);
    // Kept per inch whatever the unit, so that onResampleImageChanged can return to it after the
    // resolution's unit has changed.
    m_startingResolution = TpUnits::convertResolution(resolution, unit, TpUnits::kPixelsPerInch);
}

// Also serves as an equality test: documentChanged and onDocumentResolutionChanged compare two of
// these strings to see whether a field still holds the number it was given.
qoString::IString TpImageSizeController::stringForValue(float value, Unit unit)
{
    if (unit >= kPixelsPerInch && unit <= kPixelsPerMm)
        return TpUnits::formatterForResolutionUnit(resolutionUnit(unit)).format(value, true);
    if (unit == kPercent)
        return qoNumberFormatter(qoNumberFormatter::kPlain, 2, true).format(value, true);
    return TpUnits::formatterForLengthUnit(lengthUnit(unit)).format(value, true);
}

// Percent comes after the lengths in Unit but first in the pop-up, so the others move up by one:
// pixels, 0, to place 1 and millimetres, 3, to place 4.
int TpImageSizeController::lengthPopUpIndex(Unit unit)
{
    return unit == kPercent ? 0 : unit >= kPixels && unit <= kMillimetres ? int(unit) + 1 : 1;
}

// Inverse of lengthPopUpIndex, so place 2 gives inches; both depend on the order of Unit's values.
TpImageSizeController::Unit TpImageSizeController::lengthUnitAtPopUpIndex(int index)
{
    return index == 0 ? kPercent : index >= 1 && index <= 4 ? Unit(index - 1) : kPixels;
}

// Places count from kPixelsPerInch, which puts kPixelsPerMm, 7, at place 2.
int TpImageSizeController::resolutionPopUpIndex(Unit unit)
{
    return unit >= kPixelsPerInch && unit <= kPixelsPerMm ? int(unit) - kPixelsPerInch : 0;
}

TpImageSizeController::Unit TpImageSizeController::resolutionUnitAtPopUpIndex(int index)
{
    return index >= 0 && index <= 2 ? Unit(kPixelsPerInch + index) : kPixelsPerInch;
}

// The references reach the members, so even a copy of the Side changes the controller. The current
// side and the ratio are copied and go stale if the members change later.
TpImageSizeController::Side TpImageSizeController::width()
{
    return {m_newWidth, m_newHeight, m_pixelWidthUnit, m_documentWidthUnit, m_documentWidth,
            m_currentWidth, m_aspectRatio, true};
}

// Mirrors width() with the ratio inverted: at 800 by 400 the width's ratio is 2 and the height's
// 0.5.
TpImageSizeController::Side TpImageSizeController::height()
{
    return {m_newHeight, m_newWidth, m_pixelHeightUnit, m_documentHeightUnit, m_documentHeight,
            m_currentHeight, 1 / m_aspectRatio, false};
}

TpImageSizeController::Side TpImageSizeController::otherOf(const Side& side)
{
    return side.isWidth ? height() : width();
}

// The area limit allows sqrt(area * ratio) by sqrt(area / ratio). For a ratio of 2 that rounds to
// 11585 by 5793, or 67,111,905 pixels and over the limit, so the side becomes floor(67108864 /
// 5793) = 11584.
int TpImageSizeController::proportionalMost(double ratio)
{
    const int most = int(std::sqrt(kMostArea * ratio) + 0.5);
    const int other = int(std::sqrt(kMostArea / ratio) + 0.5);
    return clampSide(double(most) * other > kMostArea ? std::floor(kMostArea / other) : most);
}

// Percent is taken of the current side, so 50 of 800 gives 400 pixels. Lengths go through
// m_resolution, which must be up to date before the call.
float TpImageSizeController::toPixels(float value, Unit unit, int current) const
{
    if (unit == kPercent)
        return current * value / 100;
    return TpUnits::convertLength(value, lengthUnit(unit), TpUnits::kPixel, m_resolution,
                                  resolutionUnit(m_resolutionUnit));
}

float TpImageSizeController::fromPixels(float pixels, Unit unit, int current) const
{
    // A current side of 0 gives 0 percent instead of a division by zero.
    if (unit == kPercent)
        return current ? pixels / current * 100 : 0;
    return TpUnits::convertLength(pixels, TpUnits::kPixel, lengthUnit(unit), m_resolution,
                                  resolutionUnit(m_resolutionUnit));
}

qoString::IString TpImageSizeController::formatValue(float value, Unit unit) const
{
    if (unit >= kPixelsPerInch && unit <= kPixelsPerMm)
        return TpUnits::localizedStringForResolution(value, resolutionUnit(unit));
    if (unit == kPercent) {
        qoString::IString text = stringForValue(value, kPercent);
        return text.append(L'%');
    }
    return TpUnits::localizedStringForLength(value, lengthUnit(unit));
}

// ---- the rules of the new size and the resolution ----------------------------

bool TpImageSizeController::validateNew(Side side, float* least, float* most)
{
    // Under proportions the most depends on the ratio alone; otherwise it is what the other side
    // leaves of the area, 6710 beside 10000. The 1 guards the division when the other side is 0.
    const int largest = m_keepProportions ? proportionalMost(side.ratio)
                                          : clampSide(std::floor(kMostArea / std::max(side.other, 1.0f)));
    // Under proportions the least side keeps the other at 16 too.
    const double smallest = m_keepProportions && side.ratio > 1 ? kLeastSide * side.ratio : kLeastSide;
    // The bounds go out in pixels for the alert, and null is allowed. At a ratio of 2 the least is
    // 32, since 16 would leave the other side only 8.
    if (least)
        *least = float(smallest);
    if (most)
        *most = float(largest);
    // An extreme ratio can put the least above the most, as 2000 does with 32000 against 30000.
    // std::clamp needs ordered bounds, so the upper one is raised to the least.
    const double w = std::clamp(double(side.value), smallest, double(std::max<double>(largest, smallest)));
    if (m_keepProportions) {
        // Derived from the already limited side, so a corrected side still has its partner in
        // proportion.
        double other = w / side.ratio;
        other = std::clamp(other, double(kLeastSide), double(proportionalMost(1 / side.ratio)));
        // A smaller difference is left alone, so validating an unchanged size again does not nudge
        // the other side.
        if (!near(other, side.other))
            side.other = float(other);
    } else if (double(side.other) * w > kMostArea) {
        side.other = float(kMostArea / w);
        side.value = float(w);
        return false;
    }
    // A side less than half a pixel outside the limits passes and stays as it is, like 15.6, which
    // still rounds to 16.
    if (!near(w, side.value)) {
        side.value = float(w);
        return false;
    }
    return true;
}

// When resampling with both document sides in inches, centimetres or millimetres, the document
// size is held and the pixels follow the resolution. False means the value was out of range; the
// members may have been overwritten by then, so a caller that wants the old state saves it first.
bool TpImageSizeController::validateResolution(float* least, float* most)
{
    const float before = m_resolution;
    if (m_resampleImage && physical(m_documentWidthUnit) && physical(m_documentHeightUnit)) {
        if (m_resolutionUnit < kPixelsPerInch || m_resolutionUnit > kPixelsPerMm)
            return false;
        // Turns the resolution's unit into the length it counts per: kPixelsPerCm gives 6 - 5 + 1
        // = 2, centimetres.
        const TpUnits::LengthUnit per = TpUnits::LengthUnit(m_resolutionUnit - kPixelsPerInch + 1);
        const double dw = TpUnits::convertLength(m_documentWidth, lengthUnit(m_documentWidthUnit), per);
        const double dh = TpUnits::convertLength(m_documentHeight, lengthUnit(m_documentHeightUnit), per);
        // The sides' limits and the whole image's: the largest resolution at
        // which the action takes the size.
        const double smallest = std::max(kLeastSide / dh, kLeastSide / dw);
        // For 4 by 6 inches the sides allow 7500 and 5000 per inch and the area about 1672, so the
        // area decides. The least is 16 / 4 = 4, set by the shorter side.
        const double largest =
            largestWithin(dw, dh, std::min({kMostSide / dw, kMostSide / dh, std::sqrt(kMostArea / (dw * dh))}));
        if (least)
            *least = float(smallest);
        if (most)
            *most = float(largest);
        // The most is applied last, so it wins if the two bounds ever cross.
        m_resolution = float(std::min(std::max(double(m_resolution), smallest), largest));
        m_newWidth = float(dw * m_resolution);
        m_newHeight = float(dh * m_resolution);
    } else {
        // Without resampling the pixels are fixed and go back to the current size. When resampling
        // with a side in percent or pixels, the new size is left as it is.
        if (!m_resampleImage) {
            m_newWidth = float(m_currentWidth);
            m_newHeight = float(m_currentHeight);
        }
        if (least)
            *least = kLeastResolution;
        if (most)
            *most = kMostResolution;
        m_resolution = std::clamp(m_resolution, kLeastResolution, kMostResolution);
    }
    return same(m_resolution, before);
}

// Shows the limits in the unit of the field at fault: a most of 1600 pixels for a current side of
// 800 reads as 200 percent in a percent field.
void TpImageSizeController::correction(const Side& side, bool document, float least, float most)
{
    const Unit unit = document ? side.documentUnit : side.pixelUnit;
    const auto bound = [&](float pixels) {
        // In this case documentChanged passes bounds that are already lengths in the field's unit;
        // converting them again would take them for pixels.
        const bool length = document && physical(unit) && !m_resampleImage;
        return formatValue(length ? pixels : fromPixels(pixels, unit, side.current), unit);
    };
    const qoString::IString title = TpCorrectionAlert::title(side.isWidth ? L"Invalid Width" : L"Invalid Height");
    const qoString::IString message = TpCorrectionAlert::text(bound(least), bound(most));
    if (document && side.isWidth)
        showDocumentWidthCorrectionMessage(title, message);
    else if (document)
        showDocumentHeightCorrectionMessage(title, message);
    else if (side.isWidth)
        showDimensionsWidthCorrectionMessage(title, message);
    else
        showDimensionsHeightCorrectionMessage(title, message);
}

// ---- pixel dimensions -----------------------------------------------------------

bool TpImageSizeController::dimensionsChanged(Side side, float value)
{
    // A number that was only rounded for display comes back within half a pixel and must not alter
    // the size.
    const float pixels = toPixels(value, side.pixelUnit, side.current);
    if (near(pixels, side.value))
        return false;
    side.value = pixels;
    float least = 0, most = 0;
    const bool valid = validateNew(side, &least, &most);
    // validateNew has already written the limited size to the members, so the fields show it
    // before the alert opens.
    updateDimensions();
    if (!valid)
        correction(side, false, least, most);
    updateDimensionsText();
    updateDocumentSize();
    return !valid;
}

void TpImageSizeController::dimensionsEdited(Side side, float value)
{
    // validateNew writes its correction to the members even when it returns false, so the size is
    // saved first. On the way to 1200 pixels the lone 1 is out of range and must not turn the size
    // into 16.
    const float width = m_newWidth, height = m_newHeight;
    side.value = toPixels(value, side.pixelUnit, side.current);
    if (!validateNew(side, nullptr, nullptr)) {
        m_newWidth = width;
        m_newHeight = height;
        setDimensionsText(dimensionsText(qoString::IString(L"--")));
        return;
    }
    const Side other = otherOf(side);
    // The field being typed in is not rewritten, only its partner, and that only when proportions
    // tie the two.
    if (m_keepProportions) {
        if (other.isWidth)
            setDimensionsWidth(fromPixels(other.value, other.pixelUnit, other.current), other.pixelUnit);
        else
            setDimensionsHeight(fromPixels(other.value, other.pixelUnit, other.current), other.pixelUnit);
    }
    updateDimensionsText();
    updateDocumentSize();
}

bool TpImageSizeController::onDimensionsWidthChanged(float value) { return dimensionsChanged(width(), value); }
bool TpImageSizeController::onDimensionsHeightChanged(float value) { return dimensionsChanged(height(), value); }
void TpImageSizeController::onDimensionsWidthEdited(float value) { dimensionsEdited(width(), value); }
void TpImageSizeController::onDimensionsHeightEdited(float value) { dimensionsEdited(height(), value); }

// The width's unit carries the height's with it, while the height's can be changed alone. The size
// in pixels is untouched and merely shown anew.
void TpImageSizeController::onDimensionsWidthUnitChanged(Unit unit)
{
    m_pixelWidthUnit = m_pixelHeightUnit = unit;
    updateDimensions();
}

void TpImageSizeController::onDimensionsHeightUnitChanged(Unit unit)
{
    m_pixelHeightUnit = unit;
    updateDimensions();
}

// ---- document size ----------------------------------------------------------------

float TpImageSizeController::resolutionForDocumentSide(const Side& side, float value) const
{
    const float inches = TpUnits::convertLength(value, lengthUnit(side.documentUnit), TpUnits::kInch);
    // 3000 pixels over 10 inches give 300 per inch. A length of 0 or less gives 0, which
    // validateResolution refuses as below the least.
    const float perInch = inches > 0 ? side.value / inches : 0;
    return TpUnits::convertResolution(perInch, TpUnits::kPixelsPerInch, resolutionUnit(m_resolutionUnit));
}

bool TpImageSizeController::documentChanged(Side side, float value)
{
    // A field left as it was shown changes nothing, however its rounding.
    if (stringForValue(value, side.documentUnit) == stringForValue(side.document, side.documentUnit))
        return false;
    // With the pixels fixed, a typed length can only stand for another resolution.
    if (!m_resampleImage) {
        const float wanted = resolutionForDocumentSide(side, value);
        if (same(wanted, m_resolution))
            return false;
        const float before = m_resolution;
        m_resolution = wanted;
        if (!validateResolution(nullptr, nullptr)) {
            // The limited resolution is given up for the earlier one, and updateDocumentSize
            // rewrites the typed field from that.
            m_resolution = before;
            updateDocumentSize();
            const auto inches = [&](float perInch) {
                return TpUnits::convertLength(side.current / perInch, TpUnits::kInch, lengthUnit(side.documentUnit));
            };
            // The bounds swap, since the highest resolution gives the shortest side: 3000 pixels
            // at 100000 per inch are 0.03 inches.
            correction(side, true, inches(kMostResolution), inches(kLeastResolution));
            return true;
        }
        updateDocumentSize();
        updateDimensions();
        updateDimensionsText();
        return false;
    }
    // When resampling the resolution holds, so the length becomes pixels, 5 inches at 300 per inch
    // giving 1500, and is limited like a pixel field.
    const float pixels = toPixels(value, side.documentUnit, side.current);
    if (near(pixels, side.value))
        return false;
    side.value = pixels;
    float least = 0, most = 0;
    const bool valid = validateNew(side, &least, &most);
    updateDocumentSize();
    if (!valid)
        correction(side, true, least, most);
    updateDimensions();
    updateDimensionsText();
    return !valid;
}

void TpImageSizeController::documentEdited(Side side, float value)
{
    // Either validation below can overwrite these even when it fails, so all are saved and a
    // half-typed number leaves no trace.
    const float width = m_newWidth, height = m_newHeight, resolution = m_resolution;
    bool valid = false;
    if (!m_resampleImage) {
        m_resolution = resolutionForDocumentSide(side, value);
        valid = validateResolution(nullptr, nullptr);
    } else {
        side.value = toPixels(value, side.documentUnit, side.current);
        valid = validateNew(side, nullptr, nullptr);
    }
    if (!valid) {
        m_newWidth = width;
        m_newHeight = height;
        m_resolution = resolution;
        setDimensionsText(dimensionsText(qoString::IString(L"--")));
        return;
    }
    const Side other = otherOf(side);
    // The Side is const but its fields are references, so this still stores the new length in the
    // controller.
    other.document = fromPixels(other.value, other.documentUnit, other.current);
    if (other.isWidth)
        setDocumentWidth(other.document, other.documentUnit);
    else
        setDocumentHeight(other.document, other.documentUnit);
    if (!m_resampleImage)
        setDocumentResolution(m_resolution, m_resolutionUnit);
    updateDimensions();
    updateDimensionsText();
}

bool TpImageSizeController::onDocumentWidthChanged(float value) { return documentChanged(width(), value); }
bool TpImageSizeController::onDocumentHeightChanged(float value) { return documentChanged(height(), value); }
void TpImageSizeController::onDocumentWidthEdited(float value) { documentEdited(width(), value); }
void TpImageSizeController::onDocumentHeightEdited(float value) { documentEdited(height(), value); }

void TpImageSizeController::onDocumentWidthUnitChanged(Unit unit)
{
    m_documentWidthUnit = m_documentHeightUnit = unit;
    updateDocumentSize();
}

void TpImageSizeController::onDocumentHeightUnitChanged(Unit unit)
{
    m_documentHeightUnit = unit;
    updateDocumentSize();
}

// ---- resolution -----------------------------------------------------------------------

bool TpImageSizeController::onDocumentResolutionChanged(float value)
{
    // The stored float has more digits than the field: 118.1102 is shown as 118.11 and, read back,
    // counts as unchanged.
    const bool asShown = stringForValue(value, m_resolutionUnit) == stringForValue(m_resolution, m_resolutionUnit);
    if (same(value, m_resolution) || asShown)
        return false;
    const float width = m_newWidth, height = m_newHeight;
    m_resolution = value;
    float least = 0, most = 0;
    const bool valid = validateResolution(&least, &most);
    // Unlike in documentChanged, the limited resolution stays in force, and the field shows it
    // before the alert opens.
    if (!valid) {
        setDocumentResolution(m_resolution, m_resolutionUnit);
        showDocumentResolutionCorrectionMessage(
            TpCorrectionAlert::title(L"Invalid Resolution"),
            TpCorrectionAlert::text(formatValue(least, m_resolutionUnit), formatValue(most, m_resolutionUnit)));
    }
    updateDimensions();
    updateDimensionsText();
    // If the pixels stayed, the document lengths may have moved with the resolution and are shown
    // again. If the pixels moved, only the stored lengths are refreshed and the fields are not
    // rewritten.
    if (near(width, m_newWidth) && near(height, m_newHeight))
        updateDocumentSize();
    else {
        m_documentWidth = fromPixels(m_newWidth, m_documentWidthUnit, m_currentWidth);
        m_documentHeight = fromPixels(m_newHeight, m_documentHeightUnit, m_currentHeight);
    }
    return !valid;
}

void TpImageSizeController::onDocumentResolutionEdited(float value)
{
    // validateResolution may leave a limited resolution and a new pixel size behind, so all three
    // are put back if the typed value fails.
    const float width = m_newWidth, height = m_newHeight, resolution = m_resolution;
    m_resolution = value;
    if (!validateResolution(nullptr, nullptr)) {
        m_resolution = resolution;
        m_newWidth = width;
        m_newHeight = height;
        setDimensionsText(dimensionsText(qoString::IString(L"--")));
        return;
    }
    updateDimensions();
    updateDimensionsText();
}

void TpImageSizeController::onDocumentResolutionUnitChanged(Unit unit)
{
    if (unit < kPixelsPerInch || unit > kPixelsPerMm || unit == m_resolutionUnit)
        return;
    // The density stays the same, 300 per inch becoming about 118.11 per cm. This has to come
    // before the old unit is replaced.
    m_resolution = TpUnits::convertResolution(m_resolution, resolutionUnit(m_resolutionUnit), resolutionUnit(unit));
    m_resolutionUnit = unit;
    updateDocumentSize();
}

// ---- the boxes, the dialog's start and end ------------------------------------------------

void TpImageSizeController::onKeepProportionsChanged(bool keep)
{
    m_keepProportions = keep;
    // The ratio comes from the new size, not the current one, so sides freely changed to 800 by
    // 400 are then kept at 2 to 1. A height of 0 leaves the old ratio.
    if (m_newHeight > 0)
        m_aspectRatio = double(m_newWidth) / m_newHeight;
}

void TpImageSizeController::onResampleImageChanged(bool resample)
{
    // Turning resampling off drops the new size and any changed resolution; turning it on only
    // sets the flag.
    if (!resample) {
        m_newWidth = float(m_currentWidth);
        m_newHeight = float(m_currentHeight);
        m_keepProportions = true;
        setKeepProportions(true);
        if (m_currentHeight > 0)
            m_aspectRatio = double(m_currentWidth) / m_currentHeight;
        m_resolution = TpUnits::convertResolution(m_startingResolution, TpUnits::kPixelsPerInch,
                                                  resolutionUnit(m_resolutionUnit));
        updateAll();
    }
    m_resampleImage = resample;
}

void TpImageSizeController::onInitDialog()
{
    m_newWidth = float(m_currentWidth);
    m_newHeight = float(m_currentHeight);
    m_pixelWidthUnit = m_pixelHeightUnit = kPixels;
    // The document fields open in the length the resolution counts per, so a resolution per cm
    // starts them in centimetres.
    const Unit document = m_resolutionUnit == kPixelsPerMm   ? kMillimetres
                          : m_resolutionUnit == kPixelsPerCm ? kCentimetres
                          : m_resolutionUnit == kPixelsPerInch ? kInches
                                                               : kPercent;
    m_documentWidthUnit = m_documentHeightUnit = document;
    m_aspectRatio = m_currentHeight > 0 ? double(m_currentWidth) / m_currentHeight : 1.0;
    m_keepProportions = true;
    m_cancelled = false;
    updateAll();
    setKeepProportions(true);
    // Proportions start out kept on each run, but the resample choice is carried over from the
    // controller's last one.
    setResampleImage(m_resampleImage);
}

bool TpImageSizeController::onOKClicked()
{
    float width = 0, height = 0, resolution = 0;
    // The unit members are filled by reference, so the handlers below read the numbers in the
    // units the pop-ups show.
    getDimensions(width, m_pixelWidthUnit, height, m_pixelHeightUnit);
    // A corrected width skips the height, whose number was read before the correction and could
    // undo it.
    bool corrected = onDimensionsWidthChanged(width);
    if (!corrected)
        corrected = onDimensionsHeightChanged(height);
    // Read only now, because the pixel handlers may have rewritten the document fields.
    getDocumentSize(width, m_documentWidthUnit, height, m_documentHeightUnit);
    bool documentCorrected = onDocumentWidthChanged(width);
    if (!documentCorrected)
        documentCorrected = onDocumentHeightChanged(height);
    Unit unit = m_resolutionUnit;
    getDocumentResolution(resolution, unit);
    if (unit >= kPixelsPerInch && unit <= kPixelsPerMm)
        m_resolutionUnit = unit;
    const bool resolutionCorrected = onDocumentResolutionChanged(resolution);
    // The three groups are all checked even after a correction, and a single one is enough to
    // answer false.
    return !corrected && !documentCorrected && !resolutionCorrected;
}

void TpImageSizeController::onHelpClicked()
{
    TpWeb::makeMeTheOne()->openBrowserAt(qoString::IString(TpWeb::HELP_LINK));
}

void TpImageSizeController::updateDimensions()
{
    setDimensionsWidth(fromPixels(m_newWidth, m_pixelWidthUnit, m_currentWidth), m_pixelWidthUnit);
    setDimensionsHeight(fromPixels(m_newHeight, m_pixelHeightUnit, m_currentHeight), m_pixelHeightUnit);
}

void TpImageSizeController::updateDocumentSize()
{
    // Stored as well as shown, because documentChanged later compares a typed number with these
    // and validateResolution computes pixels from them.
    m_documentWidth = fromPixels(m_newWidth, m_documentWidthUnit, m_currentWidth);
    m_documentHeight = fromPixels(m_newHeight, m_documentHeightUnit, m_currentHeight);
    setDocumentWidth(m_documentWidth, m_documentWidthUnit);
    setDocumentHeight(m_documentHeight, m_documentHeightUnit);
    setDocumentResolution(m_resolution, m_resolutionUnit);
}

void TpImageSizeController::updateDimensionsText()
{
    // Counts four bytes a pixel, so 800 by 600 gives 1,920,000; a size of 0 shows dashes.
    const double bytes = double(m_newWidth) * m_newHeight * 4;
    setDimensionsText(dimensionsText(bytes > 0 ? qoNumberFormatter::formatByteSize(bytes) : qoString::IString(L"--")));
}

void TpImageSizeController::updateAll()
{
    updateDimensions();
    updateDimensionsText();
    updateDocumentSize();
}
