/*
 * Walks a directory tree through a queue of entries whose front is the current one. The
 * constructor queues the root, and next() appends the children of a directory at the front before
 * dropping it, which gives the breadth-first order. An entry's state is read once, when it is
 * queued.
 */
#include "qoDirectoryIterator.h"

#include "qoFile.h"
#include "qoFileFactory.h"
#include "qoFileStatus.h"
#include "qoPathText.h"

namespace qoOS {

DirectoryIterator::DirectoryIterator(qoString::IString const& root)
{
    std::wstring path = toWide(root);
    // A root of "/tmp//" becomes "/tmp", while "/" keeps its one character.
    while (path.size() > 1 && (path.back() == L'/' || path.back() == L'\\'))
        path.pop_back();
    iteratorEntry entry = makeEntry(fromWide(path));
    // The root is entered even when it is a link: it was named on purpose.
    entry.m_isLink = false;
    if (entry.m_valid)
        m_entries.append(entry);
}

DirectoryIterator::~DirectoryIterator() = default;

DirectoryIterator::iteratorEntry DirectoryIterator::makeEntry(qoString::IString const& path)
{
    FileStatus status;
    const bool found = File::query(path, status).code() == File::ErrNone && status.m_exists;
    const std::unique_ptr<FileTransport> transport = FileFactory::getFileFactory()->createTransport(path);
    return iteratorEntry{path, found, status.m_directory, transport && transport->isLink()};
}

bool DirectoryIterator::valid() const
{
    return !m_entries.empty();
}

void DirectoryIterator::next()
{
    if (m_entries.empty())
        return;
    // The children go in before the front is erased, because visitDirectory() reads the path from
    // that very entry.
    if (m_entries.front().m_isDirectory && !m_entries.front().m_isLink)
        visitDirectory(m_entries.front());
    m_entries.eraseFront();
}

bool DirectoryIterator::onFile() const
{
    return valid() && !m_entries.front().m_isDirectory;
}

qoString::IString DirectoryIterator::getName() const
{
    return valid() ? m_entries.front().m_path : qoString::IString();
}

void DirectoryIterator::visitDirectory(iteratorEntry const& entry)
{
    qo::vector<qoString::IString> paths;
    File(entry.m_path).readDir(paths, true);
    for (qoString::IString const& path : paths) {
        const std::wstring text = toWide(path);
        // Without a slash rfind() gives npos, and npos + 1 is 0, so the whole text is the name.
        // Queuing "." would list the same directory without end, and ".." would leave the tree.
        const std::wstring last = text.substr(text.rfind(L'/') + 1);
        if (last == L"." || last == L"..")
            continue;
        iteratorEntry child = makeEntry(path);
        if (child.m_valid)
            m_entries.append(child);
    }
}

} // namespace qoOS
