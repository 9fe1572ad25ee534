#pragma once

#include "qoIString.h"
#include "qoVector.h"

namespace qoOS {

// An ordered list of existing directories in which names are looked up; the first
// directory that holds a name wins.
class SearchPath
{
public:
    SearchPath();

    // Adds every existing directory of a ":"-separated list, in order.
    void initialize(qoString::IString const& list);
    bool initialized() const { return m_initialized; }
    // Appends the directory when it exists; returns whether it was appended.
    bool addDirectoryToPath(qoString::IString const& directory);

    // The full name of the file, or "" when it is not found.  An absolute name, and
    // a relative one with a directory part, are only checked, not searched for.
    void findFile(qoString::IString& out, qoString::IString const& name) const;
    void searchFor(qoString::IString& out, qoString::IString const& name) const;
    // The folder of what findFile finds, or "".
    qoString::IString findDirectory(qoString::IString const& name) const;

private:
    qo::vector<qoString::IString> m_directories;
    wchar_t m_listSeparator;
    bool m_relativeNames; // relative names with a directory part are not searched for
    bool m_initialized;
};

} // namespace qoOS
