#include "qoFilename.h"

#include <sys/stat.h>

#include "qoPathText.h"

namespace qoOS {

struct Filename::Impl
{
    explicit Impl(qoString::IString const& owner);

    qoString::IString const& path;
    qoString::IString dirname;
    qoString::IString basename;
    qoString::IString trunk;
    qoString::IString suffix;
    wchar_t separator;
};

Filename::Impl::Impl(qoString::IString const& owner) : path(owner), separator(L'/')
{
    const std::wstring p = toWide(path);
    if (p.empty())
        return;
    if (p.size() == 1 && p[0] == separator) {
        dirname = fromWide(p);
        return;
    }
    std::wstring base;
    const size_t slash = p.rfind(separator);
    if (slash == std::wstring::npos) {
        base = p;
    } else if (slash == 0) {
        dirname = fromWide(std::wstring(1, separator));
        base = p.substr(1);
    } else {
        dirname = fromWide(p.substr(0, slash));
        base = p.substr(slash + 1);
    }
    basename = fromWide(base);
    if (base.empty() || base == L".")
        return;
    const size_t dot = base.rfind(L'.');
    if (dot == std::wstring::npos) {
        trunk = basename;
    } else if (dot == 0) {
        suffix = fromWide(base.substr(1)); // ".profile": all suffix
    } else {
        trunk = fromWide(base.substr(0, dot));
        suffix = fromWide(base.substr(dot + 1));
    }
}

Filename::Filename() : m_separator(L'/')
{
}

Filename::Filename(qoString::IString const& text) : m_separator(L'/')
{
    assign(text);
}

Filename::Filename(Filename const& other) : path(other.path), m_separator(other.m_separator)
{
}

Filename::Filename(qoString::IString const& first, qoString::IString const& second) : m_separator(L'/')
{
    assign(first, second);
}

Filename::Filename(Filename const& first, Filename const& second) : m_separator(L'/')
{
    assign(first.path, second.path);
}

Filename::~Filename() = default;

Filename& Filename::operator=(Filename const& other)
{
    if (this != &other) {
        m_impl.reset();
        m_separator = other.m_separator;
        path = other.path;
    }
    return *this;
}

Filename& Filename::operator=(qoString::IString const& text)
{
    assign(text);
    return *this;
}

void Filename::assign(qoString::IString const& text)
{
    m_impl.reset();
    qoString::IString out;
    canonicalize(text, m_separator, out);
    path = out;
}

void Filename::assign(qoString::IString const& first, qoString::IString const& second)
{
    m_impl.reset();
    path = join(first, second);
}

qoString::IString Filename::join(qoString::IString const& first, qoString::IString const& second)
{
    if (first.isEmpty() && second.isEmpty())
        return qoString::IString();
    std::wstring text;
    if (second.isEmpty())
        text = toWide(first);
    else if (first.isEmpty())
        text = toWide(second);
    else
        text = toWide(first) + separator() + toWide(second);
    // A second part that begins with the separator is appended, never a new root.
    Filename joined;
    qoString::IString out;
    joined.canonicalize(fromWide(text), separator(), out);
    return out;
}

Filename::Impl const& Filename::parts() const
{
    if (!m_impl)
        m_impl.reset(new Impl(path));
    return *m_impl;
}

qoString::IString const& Filename::dirname() const
{
    return parts().dirname;
}

qoString::IString const& Filename::basename() const
{
    return parts().basename;
}

qoString::IString const& Filename::baseTrunk() const
{
    return parts().trunk;
}

qoString::IString const& Filename::baseSuffix() const
{
    return parts().suffix;
}

bool Filename::isAbsolute() const
{
    return !path.isEmpty() && path.asWChar()[0] == L'/';
}

bool Filename::makeDir() const
{
    return mkdir(toUTF8(path).c_str(), 0777) == 0;
}

void Filename::canonicalize(qoString::IString const& text, wchar_t separator, qoString::IString& out) const
{
    std::wstring s = toWide(text);
    const std::wstring doubled(2, separator);
    for (size_t hit = s.find(doubled); hit != std::wstring::npos; hit = s.find(doubled, hit))
        s.erase(hit, 1);
    while (s.size() > 1 && s.back() == separator)
        s.pop_back();
    out = fromWide(s);
    removeSlashDotDotSlash(out, separator);
}

void Filename::removeSlashDotDotSlash(qoString::IString& text, wchar_t separator) const
{
    const std::wstring up = std::wstring(1, separator) + L".." + separator;
    std::wstring s = toWide(text);
    for (;;) {
        const size_t hit = s.find(up);
        if (hit == std::wstring::npos)
            break;
        const std::wstring prefix = s.substr(0, hit);
        const std::wstring rest = s.substr(hit + up.size());
        if (prefix.empty()) {
            // The root has no parent: "/../x" stays absolute as "/x".
            s = separator + rest;
            continue;
        }
        const size_t last = prefix.rfind(separator);
        if (last != std::wstring::npos) {
            if (prefix.compare(last + 1, std::wstring::npos, L".") == 0) {
                // "a/./../b": the "." is not the component that ".." removes; drop it
                // first so that ".." takes "a".
                s.erase(last, 2);
                continue;
            }
            s = prefix.substr(0, last + 1) + rest;
        } else if (prefix == L"..") {
            break; // nothing left to take away
        } else if (prefix == L".") {
            s = L".." + (separator + rest);
        } else {
            s = rest;
        }
    }
    text = fromWide(s);
}

} // namespace qoOS
