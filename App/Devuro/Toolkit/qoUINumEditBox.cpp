/*
 * Filters typed characters and rewrites the text as a whole number, using the last value that
 * parsed when no integer leads it.
 */
#include "qoUINumEditBox.h"

#include <cctype>

#include "qoUILeadingInt.h"

namespace qoUI {

namespace {

bool isBlank(const char* text)
{
    for (; *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

} // namespace

NumEditBox::NumEditBox(const qoString::CString& name, Window* window) : EditBox(name, window)
{
}

NumEditBox::~NumEditBox() = default;

bool NumEditBox::handleOnChar(char c)
{
    return !((c >= '0' && c <= '9') || c == 8);
}

bool NumEditBox::stringFormatter(qoString::IString& text)
{
    // Copied first because format overwrites text; the comparison at the end then reports an empty
    // text turned into "0" as changed.
    const qoString::IString before(text);
    const char* utf8 = text.asUTF8();
    int value = m_lastValue;
    if (!utf8 || isBlank(utf8)) {
        value = 0;
        m_lastValue = 0;
    } else if (leadingInt(text, value)) {
        m_lastValue = value;
    }
    text.format(L"%d", value);
    return !qoString::equal(text, before);
}

} // namespace qoUI
