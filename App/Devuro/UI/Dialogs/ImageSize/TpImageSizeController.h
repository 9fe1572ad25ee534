#pragma once

#include <memory>

#include "TpUnits.h"
#include "qoIString.h"

class TpDevuroWindowController;

// The image size dialog's rules, free of the platform: the new pixel size,
// the document (print) size and the resolution, linked so that with
// resampling the pixel and document sizes move together at a fixed
// resolution, and without it only the document size and the resolution move.
// Sides stay within 16 to 30000 pixels and the image within 67,108,864
// pixels, proportions are kept on request, and what is out of range is
// corrected with the subsystem's alert.  The caller reads the result.
class TpImageSizeController
{
public:
    enum Unit : int {
        kPixels = 0,
        kInches = 1,
        kCentimetres = 2,
        kMillimetres = 3,
        kPercent = 4,
        kPixelsPerInch = 5,
        kPixelsPerCm = 6,
        kPixelsPerMm = 7,
    };
    static constexpr int kLeastSide = 16;
    static constexpr int kMostSide = 30000;
    static constexpr double kMostArea = 67108864;
    static constexpr float kLeastResolution = 0.001f;
    static constexpr float kMostResolution = 100000;

    virtual ~TpImageSizeController();
    virtual bool doModal(TpDevuroWindowController* window) = 0;

    virtual void onInitDialog();
    // Reads every field; true when nothing had to be corrected.
    virtual bool onOKClicked();
    virtual void onCancelClicked() { m_cancelled = true; }
    virtual void onHelpClicked();
    // The "Changed" handlers end a field's editing and answer whether they
    // corrected it; the "Edited" ones follow each keystroke.
    virtual bool onDimensionsWidthChanged(float value);
    virtual void onDimensionsWidthEdited(float value);
    virtual void onDimensionsWidthUnitChanged(Unit unit);
    virtual bool onDimensionsHeightChanged(float value);
    virtual void onDimensionsHeightEdited(float value);
    virtual void onDimensionsHeightUnitChanged(Unit unit);
    virtual bool onDocumentWidthChanged(float value);
    virtual void onDocumentWidthEdited(float value);
    virtual void onDocumentWidthUnitChanged(Unit unit);
    virtual bool onDocumentHeightChanged(float value);
    virtual void onDocumentHeightEdited(float value);
    virtual void onDocumentHeightUnitChanged(Unit unit);
    virtual bool onDocumentResolutionChanged(float value);
    virtual void onDocumentResolutionEdited(float value);
    virtual void onDocumentResolutionUnitChanged(Unit unit);
    virtual void onKeepProportionsChanged(bool keep);
    virtual void onResampleImageChanged(bool resample);

    // The view; values in their fields' units.
    virtual void setDimensionsWidth(float value, Unit unit) = 0;
    virtual void setDimensionsHeight(float value, Unit unit) = 0;
    virtual void getDimensions(float& width, Unit& widthUnit, float& height, Unit& heightUnit) = 0;
    virtual void setDimensionsText(const qoString::IString& text) = 0;
    virtual void setDocumentWidth(float value, Unit unit) = 0;
    virtual void setDocumentHeight(float value, Unit unit) = 0;
    virtual void getDocumentSize(float& width, Unit& widthUnit, float& height, Unit& heightUnit) = 0;
    virtual void setDocumentResolution(float value, Unit unit) = 0;
    virtual void getDocumentResolution(float& value, Unit& unit) = 0;
    virtual void setKeepProportions(bool keep) = 0;
    virtual void setResampleImage(bool resample) = 0;
    // Each a warning with one OK button.
    virtual void showDimensionsWidthCorrectionMessage(const qoString::IString& title,
                                                      const qoString::IString& message) = 0;
    virtual void showDimensionsHeightCorrectionMessage(const qoString::IString& title,
                                                       const qoString::IString& message) = 0;
    virtual void showDocumentWidthCorrectionMessage(const qoString::IString& title,
                                                    const qoString::IString& message) = 0;
    virtual void showDocumentHeightCorrectionMessage(const qoString::IString& title,
                                                     const qoString::IString& message) = 0;
    virtual void showDocumentResolutionCorrectionMessage(const qoString::IString& title,
                                                         const qoString::IString& message) = 0;

    // The platform's controller; the caller owns it.
    static std::unique_ptr<TpImageSizeController> create();

    // The caller's image and the document's resolution, before the dialog.
    void setCurrentSize(int width, int height);
    void setResolution(float resolution, TpUnits::ResolutionUnit unit);

    float newWidth() const { return m_newWidth; }
    float newHeight() const { return m_newHeight; }
    float resolution() const { return m_resolution; }
    TpUnits::ResolutionUnit documentResolutionUnit() const { return resolutionUnit(m_resolutionUnit); }
    bool keepProportions() const { return m_keepProportions; }
    bool resampleImage() const { return m_resampleImage; }
    bool cancelled() const { return m_cancelled; }

    static TpUnits::LengthUnit lengthUnit(Unit unit) { return TpUnits::LengthUnit(unit); }
    static TpUnits::ResolutionUnit resolutionUnit(Unit unit) { return TpUnits::ResolutionUnit(unit - kPixelsPerInch); }
    static Unit resolutionUnit(TpUnits::ResolutionUnit unit) { return Unit(unit + kPixelsPerInch); }
    // A field's number: resolutions 3 decimals, lengths by their unit,
    // percent 2 decimals, trailing zeros trimmed.
    static qoString::IString stringForValue(float value, Unit unit);
    // The pop-ups' places: lengths with percent first, then pixels to mm;
    // resolutions per inch, cm, mm.  Out of range gives pixels, per inch.
    static int lengthPopUpIndex(Unit unit);
    static Unit lengthUnitAtPopUpIndex(int index);
    static int resolutionPopUpIndex(Unit unit);
    static Unit resolutionUnitAtPopUpIndex(int index);

protected:
    TpImageSizeController() = default;

private:
    // One side's state, so that each rule is written once for both.
    struct Side
    {
        float& value;         // the new side in pixels
        float& other;         // the other new side
        Unit& pixelUnit;
        Unit& documentUnit;
        float& document;      // the document side in its unit
        int current;
        double ratio;         // this side over the other, under proportions
        bool isWidth;
    };
    Side width();
    Side height();
    Side otherOf(const Side& side);

    // The largest side for the proportions, within the area and the sides.
    static int proportionalMost(double ratio);
    bool validateNew(Side side, float* least, float* most);
    bool validateResolution(float* least, float* most);
    bool dimensionsChanged(Side side, float value);
    void dimensionsEdited(Side side, float value);
    bool documentChanged(Side side, float value);
    void documentEdited(Side side, float value);
    // Without resampling: the resolution a typed document side stands for,
    // in the resolution unit.
    float resolutionForDocumentSide(const Side& side, float value) const;

    float toPixels(float value, Unit unit, int current) const;
    float fromPixels(float pixels, Unit unit, int current) const;
    qoString::IString formatValue(float value, Unit unit) const;
    void correction(const Side& side, bool document, float least, float most);
    void updateDimensions();
    void updateDocumentSize();
    void updateDimensionsText();
    void updateAll();

    int m_currentWidth = 0;
    int m_currentHeight = 0;
    float m_startingResolution = 100; // pixels per inch
    float m_resolution = 100;
    Unit m_resolutionUnit = kPixelsPerInch;
    float m_newWidth = 0;
    float m_newHeight = 0;
    Unit m_pixelWidthUnit = kPixels;
    Unit m_pixelHeightUnit = kPixels;
    float m_documentWidth = 0;
    float m_documentHeight = 0;
    Unit m_documentWidthUnit = kPercent;
    Unit m_documentHeightUnit = kPercent;
    double m_aspectRatio = 1.0;
    bool m_keepProportions = true;
    bool m_cancelled = false;
    bool m_resampleImage = true;
};
