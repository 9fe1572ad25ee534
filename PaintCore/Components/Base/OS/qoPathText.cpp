#include "qoPathText.h"

namespace qoOS {

std::wstring toWide(qoString::IString const& text)
{
    return std::wstring(text.asWChar(), text.length());
}

qoString::IString fromWide(std::wstring const& text)
{
    return qoString::IString(text.c_str());
}

std::string toUTF8(qoString::IString const& text)
{
    char const* bytes = text.asUTF8(nullptr);
    return bytes ? std::string(bytes) : std::string();
}

qoString::IString fromUTF8(char const* bytes)
{
    return qoString::IString(bytes, qoString::UTF8, nullptr);
}

} // namespace qoOS
