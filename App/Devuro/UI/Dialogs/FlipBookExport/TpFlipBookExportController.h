#pragma once

#include <vector>

#include "qoExportOptions.h"
#include "qoIString.h"

class TpDevuroWindowController;

// The flipbook export dialog's rules, free of the platform: the export kind,
// the frame range, the output frame size (16 to 1920 by 1080 pixels, 64 at
// least for a video, proportions kept on request) and the frame rate, in
// the export options the caller hands to its recorded action.  One for the
// program's run; every showing starts from the options it is given.
class TpFlipBookExportController
{
public:
    enum Unit : int { kPixels = 0, kPercent = 1 };
    static constexpr int kMostWidth = 1920;
    static constexpr int kMostHeight = 1080;

    virtual bool onFrameSizeWidthChanged(float value);
    virtual void onFrameSizeWidthEdited(float value);
    virtual void onFrameSizeWidthUnitChanged(Unit unit);
    virtual bool onFrameSizeHeightChanged(float value);
    virtual void onFrameSizeHeightEdited(float value);
    virtual void onFrameSizeHeightUnitChanged(Unit unit);
    // A range typed: true when it was refused and the full range put back.
    virtual bool onFrameRangeChanged(int start, int end);
    virtual ~TpFlipBookExportController();

    // True for Export.
    virtual bool doModal(TpDevuroWindowController* window) = 0;
    virtual void exitModal(bool ok) = 0;
    // The view; sizes in their fields' units.
    virtual void setFrameSizeWidth(float value, Unit unit) = 0;
    virtual void setFrameSizeHeight(float value, Unit unit) = 0;
    virtual void getFrameSize(float& width, Unit& widthUnit, float& height, Unit& heightUnit) = 0;
    virtual void resetFrameRange(int start, int end) = 0;
    virtual void getFrameRange(int& start, int& end) = 0;
    // Each a warning with one OK button.
    virtual void showFrameSizeWidthCorrectionMessage(const qoString::IString& title,
                                                     const qoString::IString& message) = 0;
    virtual void showFrameSizeHeightCorrectionMessage(const qoString::IString& title,
                                                      const qoString::IString& message) = 0;
    virtual void showFrameRangeCorrectionMessage(const qoString::IString& title, const qoString::IString& message) = 0;

    // The one controller, made on first use.
    static TpFlipBookExportController* instance();
    bool showDialog(TpDevuroWindowController* window) { return doModal(window); }
    void onOk() { exitModal(true); }
    void onCancel() { exitModal(false); }

    // The document's options: its range, frame size and rate.
    void setExportOption(const qoExportOptions& options);
    void setExportOptionType(qoExportOptions::exportType type) { m_options.m_type = type; }
    qoExportOptions getExportOption() const { return m_options; }
    double getFrameProportion() const { return m_frameProportion; }
    void setKeepProportions(bool keep) { m_keepProportions = keep; }
    // The presets 12, 24, 25 and 30, and the document's own rate among them
    // when it is none of those.
    std::vector<int> getFPSPresetsList() const;
    // Reads the size fields and, unless every frame is exported, the range:
    // true when neither the width nor the range had to be corrected.
    bool endValid(bool allFrames);
    // The least side of the current kind: 64 for a video, else 16.
    int leastSide() const;
    // Whether a range of one frame is an export: it is for image sequences.
    bool takesOneFrame() const;

    bool validateNewWidth(float* least, float* most);
    bool validateNewHeight(float* least, float* most);
    float newWidth() const { return m_newWidth; }
    float newHeight() const { return m_newHeight; }
    // A field's text: whole pixels, or percent with up to 2 decimals.
    static qoString::IString formatField(float value, Unit unit);
    // A field's value in pixels.
    float toPixels(float value, Unit unit, bool width) const;

protected:
    TpFlipBookExportController() = default;

private:
    // One side's state, so that each rule is written once for both.
    struct Side
    {
        float& value;
        float& other;
        Unit& unit;
        Unit& otherUnit;
        int document;      // the document's side
        int most;          // 1920 or 1080
        int otherMost;
        double ratio;      // this side over the other
        bool isWidth;
    };
    Side width();
    Side height();
    bool validate(Side side, float* least, float* most);
    bool changed(Side side, float value);
    void edited(Side side, float value);
    float fromPixels(float pixels, Unit unit, int document) const;
    qoString::IString formatValue(float pixels, Unit unit, int document) const;
    void fillFields();

    qoExportOptions m_options;
    Unit m_widthUnit = kPixels;
    Unit m_heightUnit = kPixels;
    float m_newWidth = 0;
    float m_newHeight = 0;
    bool m_keepProportions = true;
    double m_frameProportion = 1.0;
};
