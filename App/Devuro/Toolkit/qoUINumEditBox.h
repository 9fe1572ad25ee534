#pragma once

#include "qoUIEditBox.h"

namespace qoUI {

// An edit box for a whole number: only digits and backspace can be typed, and
// the text is kept to the leading integer of what was typed or pasted.  The
// bounds only serve the owner; the box itself never clamps to them.
class NumEditBox : public EditBox
{
public:
    NumEditBox(const qoString::CString& name, Window* window);
    ~NumEditBox() override;

    // Refuses everything but "0" to "9" and backspace (8).
    bool handleOnChar(char c) override;
    // The text becomes its leading integer (held to the int range), which
    // becomes the last value; a blank text becomes "0"; a text without a
    // leading integer shows the last value again.  True when the text changed.
    bool stringFormatter(qoString::IString& text) override;

    void setMaxMinValue(int maximum, int minimum)
    {
        m_maximum = maximum;
        m_minimum = minimum;
    }
    void setLastValue(int value) { m_lastValue = value; }
    int maximum() const { return m_maximum; }
    int minimum() const { return m_minimum; }
    int lastValue() const { return m_lastValue; }

private:
    int m_maximum = 100;
    int m_minimum = 0;
    int m_lastValue = 100;
};

} // namespace qoUI
