#include "qoUtilError.h"

#include "qoIString.h"

#include <cstdarg>

namespace qoUtil {

namespace {

// The formatted message; a format that cannot be expanded is kept as it is, so
// the user still learns what went wrong.
std::unique_ptr<qoString::IString> formatMessage(const qoString::IString& fmt, va_list args)
{
    auto message = std::make_unique<qoString::IString>();
    if (message->vformat(&fmt, args) < 0)
        message->assign(fmt);
    return message;
}

} // namespace

Error::Error() = default;

Error::Error(int code, const char* fmt, ...) : m_code(code)
{
    if (!fmt || !*fmt)
        return;
    va_list args;
    va_start(args, fmt);
    m_message = formatMessage(qoString::IString(fmt, qoString::Multibyte), args);
    va_end(args);
}

Error::Error(int code, const wchar_t* fmt, ...) : m_code(code)
{
    if (!fmt || !*fmt)
        return;
    va_list args;
    va_start(args, fmt);
    m_message = formatMessage(qoString::IString(fmt), args);
    va_end(args);
}

Error::Error(const Error& other)
    : m_code(other.m_code),
      m_message(other.m_message ? std::make_unique<qoString::IString>(*other.m_message) : nullptr)
{
}

Error& Error::operator=(const Error& other)
{
    // Copy first: other may be this error, or own nothing that survives the release.
    std::unique_ptr<qoString::IString> copy =
        other.m_message ? std::make_unique<qoString::IString>(*other.m_message) : nullptr;
    m_message = std::move(copy);
    m_code = other.m_code;
    return *this;
}

Error::~Error() = default;

const char* Error::message() const
{
    return m_message ? m_message->asMultibyte() : "";
}

bool Error::operator==(const Error& other) const
{
    if (m_code != other.m_code)
        return false;
    if (!m_message || !other.m_message)
        return !m_message && !other.m_message;
    return m_message->compare(*other.m_message) == 0;
}

} // namespace qoUtil
