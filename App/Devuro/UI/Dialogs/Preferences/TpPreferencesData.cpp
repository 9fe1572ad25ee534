/*
 * Binds the preference pointers to their live settings by key, and converts the new canvas's units
 * between stored text and enums. The constructor fills the pointers; the two accessors then go
 * straight through them, so a write is seen wherever the same setting is read. No value is
 * range-checked here.
 */
#include "TpPreferencesData.h"

#include "qoUserPreferenceTypes.h"

namespace {

qoString::IString key(const wchar_t* text)
{
    return qoString::IString(text);
}

} // namespace

// The key text is the setting's identity, so its spelling must match the other declarations
// exactly, "Import a image into a new layer" included; a reworded key would name a different
// setting. On a first declaration the new canvas takes its size from the window, with 1024 by 1024
// pixel at 100 pixels/inch held beside it.
TpPreferencesData::TpPreferencesData()
    : undoQueueSize(qoUserPreferenceUInt::sCreate(key(L"Undo Queue Size"), 30, 0)),
      pageUpIsPrevious(qoUserPreferenceBool::sCreate(key(L"Page Up Is Previous"), true, 0)),
      useScrollBar(qoUserPreferenceBool::sCreate(key(L"UseScrollBar"), false, 0)),
      importImageIntoNewLayer(qoUserPreferenceBool::sCreate(key(L"Import a image into a new layer"), true, 0)),
      showBrushCursor(qoUserPreferenceInt::sCreate(key(L"Show Brush Cursor"), 1, 0)),
      alwaysDisplayBrushOutline(qoUserPreferenceBool::sCreate(key(L"Always Display Brush Outline"), false, 0)),
      automaticallyDisplayBrushOutline(
          qoUserPreferenceBool::sCreate(key(L"Automatically Display Brush Outline"), true, 0)),
      displayBrushStamp(qoUserPreferenceBool::sCreate(key(L"Display Brush Stamp"), true, 0)),
      defaultSaveFormatIsTiff(qoUserPreferenceBool::sCreate(key(L"Default save format is Tiff"), true, 0)),
      newCanvasSizeFromWindow(qoUserPreferenceBool::sCreate(key(L"New Canvas Size From Window"), true, 0)),
      newCanvasWidth(qoUserPreferenceFloat::sCreate(key(L"New Canvas Width"), 1024)),
      newCanvasWidthUnit(qoUserPreferenceString::sCreate(key(L"New Canvas Width Unit"), key(L"pixel"), 0)),
      newCanvasHeight(qoUserPreferenceFloat::sCreate(key(L"New Canvas Height"), 1024)),
      newCanvasHeightUnit(qoUserPreferenceString::sCreate(key(L"New Canvas Height Unit"), key(L"pixel"), 0)),
      newCanvasResolution(qoUserPreferenceFloat::sCreate(key(L"New Canvas Resolution"), 100)),
      newCanvasResolutionUnit(
          qoUserPreferenceString::sCreate(key(L"New Canvas Resolution Unit"), key(L"pixels/inch"), 0))
{
}

void TpPreferencesData::getNewCanvasSize(bool& fromWindow, float& width, TpUnits::LengthUnit& widthUnit,
                                         float& height, TpUnits::LengthUnit& heightUnit, float& resolution,
                                         TpUnits::ResolutionUnit& resolutionUnit) const
{
    fromWindow = *newCanvasSizeFromWindow;
    width = *newCanvasWidth;
    // The unit is stored as text. The cast lets the -1 of an unknown key through, so a caller must
    // test the unit before converting or indexing with it.
    widthUnit = TpUnits::LengthUnit(TpUnits::lengthUnitFromString(*newCanvasWidthUnit));
    height = *newCanvasHeight;
    heightUnit = TpUnits::LengthUnit(TpUnits::lengthUnitFromString(*newCanvasHeightUnit));
    resolution = *newCanvasResolution;
    resolutionUnit = TpUnits::ResolutionUnit(TpUnits::resolutionUnitFromString(*newCanvasResolutionUnit));
}

// The numbers mean something only beside their units, so all seven settings are replaced together.
// Range checks belong before this call, since a number is stored exactly as given.
void TpPreferencesData::setNewCanvasSize(bool fromWindow, float width, TpUnits::LengthUnit widthUnit, float height,
                                         TpUnits::LengthUnit heightUnit, float resolution,
                                         TpUnits::ResolutionUnit resolutionUnit)
{
    *newCanvasSizeFromWindow = fromWindow;
    *newCanvasWidth = width;
    *newCanvasWidthUnit = TpUnits::stringForLengthUnit(widthUnit);
    *newCanvasHeight = height;
    *newCanvasHeightUnit = TpUnits::stringForLengthUnit(heightUnit);
    *newCanvasResolution = resolution;
    *newCanvasResolutionUnit = TpUnits::stringForResolutionUnit(resolutionUnit);
}
