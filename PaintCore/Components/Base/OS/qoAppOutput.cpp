/*
 * Writes printf-style messages to a FILE, filtered by level and optionally prefixed line by line.
 * AppOutputStream passes what it lets through to its AppOutputStreamImpl, which holds the settings
 * and remembers between calls whether a line is still open. A stream is silent until
 * setDestination gives it a file. AppOutput is the shared holder of four such streams.
 */
#include "qoAppOutput.h"

#include <cstdarg>
#include <string>

namespace qoOS {

struct AppOutputStreamImpl
{
    explicit AppOutputStreamImpl(bool noFlush) : m_noFlush(noFlush) {}
    ~AppOutputStreamImpl();
    void printf(char const* fmt, va_list args);

    FILE* m_destination = nullptr;
    int m_threshold = 0;
    int m_indentation = 0;
    qoString::CString m_prefix;
    bool m_ownsDestination = false;
    bool m_noFlush;
    bool m_atLineStart = true;
};

AppOutputStreamImpl::~AppOutputStreamImpl()
{
    if (m_ownsDestination && m_destination)
        std::fclose(m_destination);
}

void AppOutputStreamImpl::printf(char const* fmt, va_list args)
{
    const std::string format = fmt;
    const bool endsLine = !format.empty() && format.back() == '\n';
    // The count works as a switch: above 0, the prefix is written once per line, whatever the
    // number.
    if (m_indentation <= 0) {
        std::vfprintf(m_destination, fmt, args);
    } else {
        // The prefix is literal text inside the rebuilt format.
        std::string prefix;
        // A '%' in the prefix is doubled, or vfprintf would read it as a conversion and take an
        // argument meant for the message.
        for (char const* p = m_prefix.asChar(); *p; ++p)
            prefix += *p == '%' ? std::string("%%") : std::string(1, *p);
        std::string rebuilt = m_atLineStart ? prefix : std::string();
        for (size_t i = 0; i < format.size(); ++i) {
            rebuilt += format[i];
            // The last newline gets no prefix, as the next call adds it: with prefix "> ",
            // "a\nb\n" gives "> a\n> b\n". Newlines inside arguments are not looked at.
            if (format[i] == '\n' && i + 1 < format.size())
                rebuilt += prefix;
        }
        std::vfprintf(m_destination, rebuilt.c_str(), args);
    }
    m_atLineStart = endsLine;
    if (!m_noFlush)
        std::fflush(m_destination);
}

AppOutputStream::AppOutputStream(bool noFlush) : m_impl(std::make_unique<AppOutputStreamImpl>(noFlush))
{
}

AppOutputStream::~AppOutputStream() = default;

void AppOutputStream::operator()(int level, char const* fmt, ...) const
{
    // With threshold 2, level 2 is printed and level 3 dropped.
    if (level > m_impl->m_threshold || !m_impl->m_destination || !fmt)
        return;
    va_list args;
    va_start(args, fmt);
    m_impl->printf(fmt, args);
    va_end(args);
}

void AppOutputStream::setDestination(FILE* destination, bool owned)
{
    // Passing the current file again does not close it, but only updates who owns it.
    if (m_impl->m_ownsDestination && m_impl->m_destination && m_impl->m_destination != destination)
        std::fclose(m_impl->m_destination);
    m_impl->m_destination = destination;
    m_impl->m_ownsDestination = owned;
    m_impl->m_atLineStart = true;
}

void AppOutputStream::setThreshold(int level)
{
    m_impl->m_threshold = level;
}

void AppOutputStream::setIndentation(int count)
{
    m_impl->m_indentation = count;
}

void AppOutputStream::setPrefix(qoString::CString const& prefix)
{
    m_impl->m_prefix = prefix;
}

AppOutput::AppOutput() : m_streams{AppOutputStream(false), AppOutputStream(false), AppOutputStream(false), AppOutputStream(false)}
{
}

AppOutput* AppOutput::getInstance()
{
    static AppOutput sm_theOne;
    return &sm_theOne;
}

} // namespace qoOS
