#include "qoUIDumpFile.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <string>

#include "qoCString.h"
#include "qoMap.h"

namespace qoUI {

namespace {

// Indentation of level k is 2k characters: "|" at every fourth one, spaces
// between.  One text serves every dump, cut or grown to the length asked.
std::string& indentationBuffer()
{
    static std::string buffer;
    return buffer;
}

const char* indentation(int level)
{
    std::string& text = indentationBuffer();
    const size_t length = level > 0 ? size_t(level) * 2 : 0;
    const size_t kept = text.size();
    text.resize(length);
    for (size_t i = kept; i < length; ++i)
        text[i] = i % 4 == 0 ? '|' : ' ';
    return text.c_str();
}

} // namespace

struct DumpFile::Impl
{
    explicit Impl(FILE* stream) : out(stream) {}

    FILE* out;
    int line = 1;
    qo::map<const Entity*, int> written;
};

DumpFile::DumpFile(FILE* out) : m_impl(std::make_unique<Impl>(out))
{
}

DumpFile::~DumpFile() = default;

void DumpFile::printf(int indent, const char* format, ...)
{
    if (!m_impl->out || !format)
        return;
    std::fprintf(m_impl->out, "%05d: %s", m_impl->line, indentation(indent));
    va_list args;
    va_start(args, format);
    std::vfprintf(m_impl->out, format, args);
    va_end(args);
    if (std::strchr(format, '\n'))
        ++m_impl->line;
}

int DumpFile::writtenEntity(const Entity* e)
{
    auto found = m_impl->written.find(e);
    if (found != m_impl->written.end())
        return found.value();
    m_impl->written.insert(e, m_impl->line);
    return -1;
}

int DumpFile::currentLine() const
{
    return m_impl->line;
}

void DumpFile::resetIndentation()
{
    std::string().swap(indentationBuffer());
}

void demangleCppTypeidName(qoString::CString& out, const char* in)
{
    out.assign(in);
    if (!in || in[0] != 'N' || !std::isdigit(static_cast<unsigned char>(in[1])))
        return;
    // Length-prefixed components up to the closing "E"; a name that does not
    // keep to that form (templates, qualifiers) stays as it came.
    qoString::CString joined;
    const char* p = in + 1;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        size_t length = 0;
        while (std::isdigit(static_cast<unsigned char>(*p)) && length < 4096)
            length = length * 10 + size_t(*p++ - '0');
        if (length == 0 || std::strlen(p) < length)
            return;
        if (!joined.isEmpty())
            joined.append("::");
        joined.append(qoString::CString(p, int(length)));
        p += length;
    }
    if (*p == 'E' && p[1] == '\0')
        out = joined;
}

} // namespace qoUI
