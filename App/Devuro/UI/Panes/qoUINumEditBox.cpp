#include "qoUINumEditBox.h"

#include <cctype>
#include <climits>
#include <cstdlib>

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
    const qoString::IString before(text);
    const char* utf8 = text.asUTF8();
    int value = m_lastValue;
    if (!utf8 || isBlank(utf8)) {
        value = 0;
        m_lastValue = 0;
    } else {
        // A typed or pasted text of any length: the leading integer, held to
        // the int range (strtol holds it to the long range), and the rest dropped.
        char* end = nullptr;
        const long read = std::strtol(utf8, &end, 10);
        if (end != utf8) {
            value = read > INT_MAX ? INT_MAX : read < INT_MIN ? INT_MIN : int(read);
            m_lastValue = value;
        }
    }
    text.format(L"%d", value);
    return !qoString::equal(text, before);
}

} // namespace qoUI
