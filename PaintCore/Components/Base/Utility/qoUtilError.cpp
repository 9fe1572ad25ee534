#include "qoUtilError.h"

#include "qoIString.h"

#include <cstdarg>

namespace qoUtil {

Error::Error(int code, const char* fmt, ...) : m_code(code)
{
    if (!fmt || !*fmt)
        return;
    m_message = new qoString::IString;
    va_list args;
    va_start(args, fmt);
    const int length = m_message->vformat(fmt, args);
    va_end(args);
    // A format that cannot be expanded still tells the user what went wrong.
    if (length < 0)
        m_message->assign(fmt, qoString::Multibyte);
}

Error::Error(int code, const wchar_t* fmt, ...) : m_code(code)
{
    if (!fmt || !*fmt)
        return;
    m_message = new qoString::IString;
    va_list args;
    va_start(args, fmt);
    const int length = m_message->vformat(fmt, args);
    va_end(args);
    if (length < 0)
        m_message->assign(fmt);
}

Error::Error(const Error& other)
    : m_code(other.m_code),
      m_message(other.m_message ? new qoString::IString(*other.m_message) : nullptr)
{
}

Error& Error::operator=(const Error& other)
{
    // Copy first: other may be this error, or own nothing that survives the release.
    qoString::IString* copy = other.m_message ? new qoString::IString(*other.m_message) : nullptr;
    delete m_message;
    m_message = copy;
    m_code = other.m_code;
    return *this;
}

Error::~Error()
{
    delete m_message;
}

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
