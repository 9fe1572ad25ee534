#pragma once

#include "TpQBrushEditorDialog.h"
#include "qoIString.h"

// The brush properties window as its controller drives it: rows, sections,
// lists and previews.  Slots are those of TpQBrushEditorDialog::Param.  The
// window implements it; tests record the calls.
class TpBrushEditorWindow
{
public:
    using Param = TpQBrushEditorDialog::Param;

    virtual ~TpBrushEditorWindow();

    // The window as a whole.
    virtual bool isVisible() const = 0;
    virtual bool realized() const = 0;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual void closeWindow() = 0;
    // False before the window has been shown once.
    virtual bool positionWindow() = 0;
    virtual void defaultSize() = 0;
    // Inclusive corners in screen coordinates.
    virtual void frameGeometry(int& left, int& top, int& right, int& bottom) const = 0;
    virtual void showExportButton(bool shown) = 0;
    virtual void enableEditButton(bool enabled) = 0;
    virtual void exitCaptureMode() = 0;
    virtual void setCaptureMode(bool on) = 0;
    // Whether the window's capture button is down, and the capture type
    // chosen in its list.
    virtual bool isCaptureMode() const = 0;
    virtual int captureType() const = 0;

    // The fixed content, built once.
    virtual void addSectionTitle(int section, const qoString::IString& title) = 0;
    virtual void addAdvancedParamWidget(const Param& param, int section) = 0;
    virtual void addTiltSelector(int section) = 0;
    virtual void addTiltOption(const qoString::IString& label, int option) = 0;
    virtual void addBrushTypeWidget() = 0;
    virtual void addBrushType(const qoString::IString& label, int type) = 0;
    virtual void addBrushTypeSeparator() = 0;
    virtual void addTextureWidget(int section) = 0;
    virtual void addCaptureTypeWidget(int section) = 0;
    virtual void addCaptureType(const qoString::IString& label, int captureType) = 0;
    virtual void deleteCaptureType(int captureType) = 0;
    virtual bool existsCaptureType(int captureType) const = 0;
    virtual void showSection(int section) = 0;
    virtual void hideSection(int section) = 0;

    // The current brush's rows and values.
    virtual void addBasicParamWidget(const Param& param) = 0;
    virtual void removeAllBasicParams() = 0;
    virtual void removeAllParams() = 0;
    virtual void setMetaParamRange(const Param& param) = 0;
    virtual void setMetaParamText(int slot, const qoString::IString& label, bool localized) = 0;
    virtual void setMetaParamValue(int slot, float value) = 0;
    virtual void setAdvancedParamValue(int slot, float value) = 0;
    virtual void setBasicParamValue(int slot, float value) = 0;
    virtual void setMaxSizeRange(int id, float low, float high, float step) = 0;
    virtual void setMinSizeRange(int id, float low, float high, float step) = 0;
    virtual void setTabCurrentIndex() = 0;
    virtual void showStandardMediaView(bool alwaysShowAdvanced) = 0;
    virtual void showCustomMediaTypeView(bool shown) = 0;
    virtual void enableStrokeOpacityWidget(bool enabled) = 0;
    virtual void setCaptureType(int captureType) = 0;
    virtual void setBrushType(int type) = 0;
    virtual void setTiltSelectorOption(int option) = 0;
    virtual void setBrushName(const qoString::IString& name) = 0;
    virtual void updateBrushIcon(unsigned brushId) = 0;
    virtual void scheduleBrushPreviewUpdate() = 0;
    virtual void scheduleStampPreviewUpdate() = 0;
};
