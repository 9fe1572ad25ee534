#pragma once

#include <cstdint>

#include "TpUnits.h"
#include "qoIString.h"

// The live values of the preferences that the General, Brush and Canvas
// pages edit.  Their owners (the document, the canvas view, the brush) declare
// them; writing through a pointer changes the setting in memory, and only the
// preference store writes the file.
class TpPreferencesData
{
public:
    // Takes the live values, declaring with the owners' defaults those not
    // declared yet (the brush declares its own on first use).
    TpPreferencesData();

    // The new canvas's size: from the window, or width and height in their
    // units at a resolution; a unit key that names no unit reads as -1.
    void getNewCanvasSize(bool& fromWindow, float& width, TpUnits::LengthUnit& widthUnit, float& height,
                          TpUnits::LengthUnit& heightUnit, float& resolution,
                          TpUnits::ResolutionUnit& resolutionUnit) const;
    // Units out of range are stored as empty keys.
    void setNewCanvasSize(bool fromWindow, float width, TpUnits::LengthUnit widthUnit, float height,
                          TpUnits::LengthUnit heightUnit, float resolution, TpUnits::ResolutionUnit resolutionUnit);

    std::uint32_t* undoQueueSize;
    bool* pageUpIsPrevious;
    bool* useScrollBar;
    bool* importImageIntoNewLayer;
    std::int32_t* showBrushCursor;
    bool* alwaysDisplayBrushOutline;
    bool* automaticallyDisplayBrushOutline;
    bool* displayBrushStamp;
    bool* defaultSaveFormatIsTiff;
    bool* newCanvasSizeFromWindow;
    float* newCanvasWidth;
    qoString::IString* newCanvasWidthUnit;
    float* newCanvasHeight;
    qoString::IString* newCanvasHeightUnit;
    float* newCanvasResolution;
    qoString::IString* newCanvasResolutionUnit;
};
