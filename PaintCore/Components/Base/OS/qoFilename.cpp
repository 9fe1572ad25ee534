/*
 * Holds a path in a reduced form and splits it into directory, base name, trunk and suffix. Text
 * enters through assign(), which sends it through canonicalize() to reduced() before storing it;
 * two parts are first put together by join(). The split is made by Impl on the first question and
 * kept until the next assignment, so an assignment has to drop m_impl. The references that
 * dirname() and its siblings return live only as long as that split.
 */
#include "qoFilename.h"

#include <algorithm>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "qoPathText.h"

namespace qoOS {

struct Filename::Impl
{
    explicit Impl(qoString::IString const& owner);

    // Refers to the path of the owning Filename, so an Impl cannot be handed to or copied for
    // another one.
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
    // The root is its own directory and has an empty base name.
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
    // The last dot divides: "a.tar.gz" gives trunk "a.tar" and suffix "gz". A final dot, as in
    // "a.", leaves the suffix empty, as does no dot at all.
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

// The split is not copied; the copy makes its own, bound to its own path, when asked.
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
    // The reduction works across the seam: "a/b" and "../c" give "a/c", and "a" and "/b" give
    // "a/b".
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
    // Makes one level only: a missing parent or an existing directory gives false. The process's
    // umask takes bits off 0777.
    return mkdir(toUTF8(path).c_str(), 0777) == 0;
}

namespace {

// Collapses runs of separators, drops trailing ones and reduces every "/../"
// against the component before it, in one pass over a stack of components.
// A ".." without a separator after it is kept, as are "." components, except
// those right before a ".." that takes a component away; the root has no
// parent, and a ".." that nothing is left to take away stays.
std::wstring reduced(std::wstring_view s, wchar_t separator)
{
    const bool absolute = !s.empty() && s[0] == separator;
    // These views point into the caller's text, which has to stay alive until out is built.
    std::vector<std::wstring_view> kept;
    size_t at = 0;
    while (at < s.size()) {
        if (s[at] == separator) {
            ++at;
            continue;
        }
        const size_t end = std::min(s.find(separator, at), s.size());
        const std::wstring_view component = s.substr(at, end - at);
        at = end;
        // Separators alone do not count as something that follows: "a/b/../" ends as "a/b/..",
        // while "a/b/../c" becomes "a/c".
        const bool followed = s.find_first_not_of(separator, end) != std::wstring_view::npos;
        // Only a ".." between two separators is reduced; a leading one has
        // nothing before it, so it is kept either way.
        if (component != L".." || !followed || (kept.empty() && !absolute)) {
            kept.push_back(component);
            continue;
        }
        // "a/./../b" gives "b": the "." must go first, or the ".." would take it away in place of
        // "a".
        while (!kept.empty() && kept.back() == L".")
            kept.pop_back();
        // In "a/../../b" the first ".." removes "a" and the second, with nothing left to take, is
        // kept, giving "../b". In "/../b" it is dropped, giving "/b".
        if (!kept.empty() && kept.back() != L"..")
            kept.pop_back();
        else if (!kept.empty() || !absolute)
            kept.push_back(component);
    }
    std::wstring out;
    out.reserve(s.size());
    if (absolute)
        out += separator;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            out += separator;
        out += kept[i];
    }
    return out;
}

} // namespace

void Filename::canonicalize(qoString::IString const& text, wchar_t separator, qoString::IString& out) const
{
    out = fromWide(reduced(toWide(text), separator));
}

void Filename::removeSlashDotDotSlash(qoString::IString& text, wchar_t separator) const
{
    text = fromWide(reduced(toWide(text), separator));
}

} // namespace qoOS
