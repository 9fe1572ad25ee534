#pragma once

#include "qoIString.h"
#include "qoList.h"

namespace qoOS {

// Walks a tree breadth first: the root, then each directory before its contents,
// entries of one directory in listing order.  Linked directories below the root are
// listed but not entered, so a link cycle cannot make the walk endless.
class DirectoryIterator
{
public:
    struct iteratorEntry
    {
        qoString::IString m_path; // full path
        bool m_valid;             // the path existed when the entry was made
        bool m_isDirectory;
        bool m_isLink;
    };

    explicit DirectoryIterator(qoString::IString const& root);
    virtual ~DirectoryIterator();

    bool valid() const;
    void next();
    // Once the walk has ended: false and an empty name.
    bool onFile() const;                 // the current entry is not a directory
    qoString::IString getName() const;   // full path of the current entry
    void visitDirectory(iteratorEntry const& entry);

private:
    static iteratorEntry makeEntry(qoString::IString const& path);

    qo::list<iteratorEntry> m_entries; // the front is the current entry
};

} // namespace qoOS
