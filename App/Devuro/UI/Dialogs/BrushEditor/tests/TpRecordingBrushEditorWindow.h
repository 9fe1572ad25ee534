/*
 * Stands in for the brush properties window by turning calls into lines of text. Most overrides do
 * nothing but pass their name and arguments to a log() overload, which appends one line to m_log,
 * so the order of the lines is the order of the calls. The few queries answer from plain fields:
 * visibility and capture mode follow the calls that change them. The capture types are a set kept
 * beside the log.
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "TpBrushEditorWindow.h"

// The brush properties window as a log of the calls its controller makes,
// one line each ("setBasicParamValue 0 20"), with the visibility and the
// capture list it would keep.
class TpRecordingBrushEditorWindow : public TpBrushEditorWindow
{
public:
    // The lines that start with the prefix, in order.
    std::vector<std::string> calls(const std::string& prefix) const;

    bool isVisible() const override { return m_visible; }
    bool realized() const override { return m_realized; }
    // The first show also marks the window as realized, and hiding or closing it later leaves that
    // mark in place.
    void showWindow() override { log("showWindow"), m_visible = m_realized = true; }
    void hideWindow() override { log("hideWindow"), m_visible = false; }
    void closeWindow() override { log("closeWindow"), m_visible = false; }
    // Logged even when it cannot succeed: the result is false until showWindow() has run once,
    // then true, also while the window is hidden.
    bool positionWindow() override { return log("positionWindow"), m_realized; }
    void defaultSize() override { log("defaultSize"); }
    void frameGeometry(int& left, int& top, int& right, int& bottom) const override;
    void showExportButton(bool shown) override { log("showExportButton", shown); }
    void enableEditButton(bool enabled) override { log("enableEditButton", enabled); }
    // Only logged. isCaptureMode() goes on answering what setCaptureMode() stored last.
    void exitCaptureMode() override { log("exitCaptureMode"); }
    void setCaptureMode(bool on) override { log("setCaptureMode", on), m_captureMode = on; }
    bool isCaptureMode() const override { return m_captureMode; }
    int captureType() const override { return m_captureType; }

    void addSectionTitle(int section, const qoString::IString& title) override;
    void addAdvancedParamWidget(const Param& param, int section) override;
    void addTiltSelector(int section) override { log("addTiltSelector", section); }
    void addTiltOption(const qoString::IString& label, int option) override;
    void addBrushTypeWidget() override { log("addBrushTypeWidget"); }
    void addBrushType(const qoString::IString& label, int type) override;
    void addBrushTypeSeparator() override { log("addBrushTypeSeparator"); }
    void addTextureWidget(int section) override { log("addTextureWidget", section); }
    void addCaptureTypeWidget(int section) override { log("addCaptureTypeWidget", section); }
    void addCaptureType(const qoString::IString& label, int captureType) override;
    void deleteCaptureType(int captureType) override;
    // Answers from the set rather than from the log, so a type added twice still counts once.
    bool existsCaptureType(int captureType) const override { return m_captureTypes.count(captureType) != 0; }
    void showSection(int section) override { log("showSection", section); }
    void hideSection(int section) override { log("hideSection", section); }

    void addBasicParamWidget(const Param& param) override;
    void removeAllBasicParams() override { log("removeAllBasicParams"); }
    void removeAllParams() override { log("removeAllParams"); }
    void setMetaParamRange(const Param& param) override;
    void setMetaParamText(int slot, const qoString::IString& label, bool localized) override;
    void setMetaParamValue(int slot, float value) override { log("setMetaParamValue", slot, value); }
    void setAdvancedParamValue(int slot, float value) override { log("setAdvancedParamValue", slot, value); }
    void setBasicParamValue(int slot, float value) override { log("setBasicParamValue", slot, value); }
    void setMaxSizeRange(int id, float low, float high, float step) override;
    void setMinSizeRange(int id, float low, float high, float step) override;
    void setTabCurrentIndex() override { log("setTabCurrentIndex"); }
    void showStandardMediaView(bool alwaysShowAdvanced) override { log("showStandardMediaView", alwaysShowAdvanced); }
    void showCustomMediaTypeView(bool shown) override { log("showCustomMediaTypeView", shown); }
    void enableStrokeOpacityWidget(bool enabled) override { log("enableStrokeOpacityWidget", enabled); }
    // Only logged. captureType() answers from m_captureType, which this call leaves as it is.
    void setCaptureType(int captureType) override { log("setCaptureType", captureType); }
    void setBrushType(int type) override { log("setBrushType", type); }
    void setTiltSelectorOption(int option) override { log("setTiltSelectorOption", option); }
    void setBrushName(const qoString::IString& name) override;
    // The cast picks the int form of log(), so the id appears as a plain decimal number.
    void updateBrushIcon(unsigned brushId) override { log("updateBrushIcon", int(brushId)); }
    void scheduleBrushPreviewUpdate() override { log("scheduleBrushPreviewUpdate"); }
    void scheduleStampPreviewUpdate() override { log("scheduleStampPreviewUpdate"); }

    // Lines are appended and not merged, so repeated calls show up as repeated lines. A prefix
    // search is as wide as its prefix: "addBrushType" also finds "addBrushTypeWidget" and
    // "addBrushTypeSeparator", while "addBrushType " with the space does not.
    std::vector<std::string> m_log;
    bool m_visible = false;
    // Set by showWindow() and not cleared by the hide and close calls.
    bool m_realized = false;
    bool m_captureMode = false;
    int m_captureType = 0;

private:
    void log(const std::string& what) { m_log.push_back(what); }
    // Flags come here too, since a bool promotes to int: showExportButton(true) becomes
    // "showExportButton 1" and false ends in 0.
    void log(const std::string& what, int a) { log(what + " " + std::to_string(a)); }
    void log(const std::string& what, int a, float b);
    // Text follows the name after one space, without quotes, so a text that holds spaces cannot be
    // told from several arguments.
    void log(const std::string& what, const std::string& text) { log(what + " " + text); }

    std::set<int> m_captureTypes;
};
