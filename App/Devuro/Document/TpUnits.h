#pragma once

#include "qoIString.h"
#include "qoNumberFormatter.h"

// The lengths and resolutions of documents, of the canvas and image size
// dialogs and of the new-canvas preferences: the keys stored in preferences,
// the names shown to the user, number formatters with each unit's precision,
// and conversions between physical units and pixels.  No state.
class TpUnits
{
public:
    enum LengthUnit : int { kPixel = 0, kInch = 1, kCm = 2, kMm = 3 };
    enum ResolutionUnit : int { kPixelsPerInch = 0, kPixelsPerCm = 1, kPixelsPerMm = 2 };

    // The key ("pixel", "inch", "cm", "mm"; "pixels/inch", "pixels/cm",
    // "pixels/mm"); empty for a unit out of range.
    static qoString::IString stringForLengthUnit(LengthUnit unit);
    static qoString::IString stringForResolutionUnit(ResolutionUnit unit);
    // The unit whose key equals text, ignoring case; -1 when none does.
    static int lengthUnitFromString(const qoString::IString& text);
    static int resolutionUnitFromString(const qoString::IString& text);

    // The unit's name shown to the user, localised; empty out of range.
    static qoString::IString localizedStringForLengthUnit(LengthUnit unit);
    static qoString::IString localizedStringForResolutionUnit(ResolutionUnit unit);

    // Plain numbers: pixels with no decimals, inches with 4, cm with 3, mm
    // with 2, resolutions with 3, trailing zeros trimmed; out of range, no
    // decimals.
    static qoNumberFormatter formatterForLengthUnit(LengthUnit unit);
    static qoNumberFormatter formatterForResolutionUnit(ResolutionUnit unit);
    // The value as a localised number, a space and the localised unit name.
    static qoString::IString localizedStringForLength(float value, LengthUnit unit);
    static qoString::IString localizedStringForResolution(float value, ResolutionUnit unit);

    // Between physical units; any other pair gives the value back.
    static float convertLength(float value, LengthUnit from, LengthUnit to);
    // Between any units, pixels at the given resolution.  A unit out of range
    // paired with pixels gives 0; two other units of which one is out of range
    // give the value back.
    static float convertLength(float value, LengthUnit from, LengthUnit to, float resolution,
                               ResolutionUnit resolutionUnit);
    // 0 when either unit is out of range.
    static float convertResolution(float value, ResolutionUnit from, ResolutionUnit to);
};
