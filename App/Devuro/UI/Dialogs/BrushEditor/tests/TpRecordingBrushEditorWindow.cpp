/*
 * Stands in for the editor's window by turning the calls it receives into lines of text, with no
 * widgets behind them. A method formats its arguments through number and describe and passes the
 * result to log; tests then read the lines back from m_log with calls. Capture types are also kept
 * in m_captureTypes, so the current list can be known without replaying the log. Expected strings
 * in tests depend on the exact spacing used here.
 */
#include "TpRecordingBrushEditorWindow.h"

#include <cstdio>

namespace {

// %g drops trailing zeros and keeps six significant digits: 1.0f becomes "1" and 0.25f becomes
// "0.25".
std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// Gives id, index, label, range and value, as in "3 0 Size 1..100 12.5".
std::string describe(const TpBrushEditorWindow::Param& p)
{
    return std::to_string(p.m_id) + " " + std::to_string(p.m_index) + " " + p.m_label.asUTF8() + " " +
           number(p.m_min) + ".." + number(p.m_max) + " " + number(p.m_value);
}

} // namespace

// Matches beginnings, not whole names: "setM" finds setMetaParamRange and setMaxSizeRange alike.
// Lines keep their call order, and an empty prefix returns the whole log.
std::vector<std::string> TpRecordingBrushEditorWindow::calls(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& line : m_log)
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

void TpRecordingBrushEditorWindow::log(const std::string& what, int a, float b)
{
    log(what + " " + std::to_string(a) + " " + number(b));
}

// A fixed frame, 303 across and 599 down, keeps positions derived from it repeatable.
void TpRecordingBrushEditorWindow::frameGeometry(int& left, int& top, int& right, int& bottom) const
{
    left = 10, top = 20, right = 313, bottom = 619;
}

void TpRecordingBrushEditorWindow::addSectionTitle(int section, const qoString::IString& title)
{
    log("addSectionTitle " + std::to_string(section), title.asUTF8());
}

void TpRecordingBrushEditorWindow::addAdvancedParamWidget(const Param& param, int section)
{
    log("addAdvancedParamWidget " + std::to_string(section), describe(param));
}

void TpRecordingBrushEditorWindow::addTiltOption(const qoString::IString& label, int option)
{
    log("addTiltOption " + std::to_string(option), label.asUTF8());
}

void TpRecordingBrushEditorWindow::addBrushType(const qoString::IString& label, int type)
{
    log("addBrushType " + std::to_string(type), label.asUTF8());
}

void TpRecordingBrushEditorWindow::addCaptureType(const qoString::IString& label, int captureType)
{
    m_captureTypes.insert(captureType);
    log("addCaptureType " + std::to_string(captureType), label.asUTF8());
}

void TpRecordingBrushEditorWindow::deleteCaptureType(int captureType)
{
    // Erasing a type that is not there does nothing, but the call is still logged.
    m_captureTypes.erase(captureType);
    log("deleteCaptureType", captureType);
}

void TpRecordingBrushEditorWindow::addBasicParamWidget(const Param& param)
{
    log("addBasicParamWidget", describe(param));
}

void TpRecordingBrushEditorWindow::setMetaParamRange(const Param& param)
{
    log("setMetaParamRange", describe(param));
}

// The unnamed flag is not logged, so tests cannot see it here.
void TpRecordingBrushEditorWindow::setMetaParamText(int slot, const qoString::IString& label, bool)
{
    log("setMetaParamText " + std::to_string(slot), label.asUTF8());
}

// The last float is left out of the line, as in setMinSizeRange.
void TpRecordingBrushEditorWindow::setMaxSizeRange(int id, float low, float high, float)
{
    log("setMaxSizeRange " + std::to_string(id), number(low) + ".." + number(high));
}

void TpRecordingBrushEditorWindow::setMinSizeRange(int id, float low, float high, float)
{
    log("setMinSizeRange " + std::to_string(id), number(low) + ".." + number(high));
}

void TpRecordingBrushEditorWindow::setBrushName(const qoString::IString& name)
{
    log("setBrushName", name.asUTF8());
}
