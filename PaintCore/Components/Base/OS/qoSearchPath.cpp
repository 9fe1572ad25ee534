#include "qoSearchPath.h"

#include "qoFile.h"
#include "qoFileStatus.h"
#include "qoFilename.h"
#include "qoSplit.h"

namespace qoOS {

namespace {

bool exists(qoString::IString const& path)
{
    return doesFileExist(Filename(path));
}

} // namespace

SearchPath::SearchPath() : m_listSeparator(L'?'), m_relativeNames(true), m_initialized(false)
{
}

void SearchPath::initialize(qoString::IString const& list)
{
    m_listSeparator = L':';
    m_initialized = true;
    for (qoString::IString const& piece : qoUtil::split(list, m_listSeparator, true, false))
        addDirectoryToPath(piece);
}

bool SearchPath::addDirectoryToPath(qoString::IString const& directory)
{
    FileStatus status;
    if (File::query(directory, status).code() != File::ErrNone || !status.m_directory)
        return false;
    m_directories.append(directory);
    return true;
}

// What is tested is the canonical name, so that is what is returned: the name
// as given may pass through a folder that does not exist ("missing/../f"),
// which the system refuses to open.
void SearchPath::findFile(qoString::IString& out, qoString::IString const& name) const
{
    out = qoString::IString();
    const Filename file(name);
    if (file.isAbsolute() || (!file.dirname().isEmpty() && m_relativeNames)) {
        if (exists(file.path))
            out = file.path;
        return;
    }
    searchFor(out, name);
}

void SearchPath::searchFor(qoString::IString& out, qoString::IString const& name) const
{
    for (qoString::IString const& directory : m_directories) {
        if (!out.isEmpty())
            break;
        const Filename joined(directory, name);
        if (exists(joined.path))
            out = joined.path;
    }
}

qoString::IString SearchPath::findDirectory(qoString::IString const& name) const
{
    qoString::IString found;
    findFile(found, name);
    if (found.isEmpty())
        return qoString::IString();
    return Filename(found).dirname();
}

} // namespace qoOS
