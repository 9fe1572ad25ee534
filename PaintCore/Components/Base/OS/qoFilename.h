#pragma once

#include <memory>

#include "qoIString.h"

namespace qoOS {

// A path kept in canonical form: no doubled or trailing separators and no
// "dir/../" pairs.  Its directory, last component, trunk and extension are parsed
// on first demand and cached until the next assignment.
class Filename
{
public:
    Filename();
    Filename(qoString::IString const& text);
    Filename(Filename const& other); // copies the path as it is
    Filename(qoString::IString const& first, qoString::IString const& second);
    Filename(Filename const& first, Filename const& second);
    virtual ~Filename();

    Filename& operator=(Filename const& other); // copies the path as it is
    Filename& operator=(qoString::IString const& text);
    void assign(qoString::IString const& text);
    void assign(qoString::IString const& first, qoString::IString const& second);

    qoString::IString const& dirname() const;
    qoString::IString const& basename() const;
    qoString::IString const& baseTrunk() const;  // basename without its extension
    qoString::IString const& baseSuffix() const; // extension, without the dot

    bool isAbsolute() const;
    bool makeDir() const; // mkdir with mode 0777

    // The path that joining first and second gives.
    static qoString::IString join(qoString::IString const& first, qoString::IString const& second);
    static wchar_t separator() { return L'/'; }

    // Collapses doubled and trailing separators and removes "dir/../" pairs, in
    // one pass; the second form works in place.
    void canonicalize(qoString::IString const& text, wchar_t separator, qoString::IString& out) const;
    void removeSlashDotDotSlash(qoString::IString& text, wchar_t separator) const;

    qoString::IString path; // canonical; read directly by callers

private:
    struct Impl;
    Impl const& parts() const;

    wchar_t m_separator;
    mutable std::unique_ptr<Impl> m_impl; // null until a part is asked for
};

} // namespace qoOS
