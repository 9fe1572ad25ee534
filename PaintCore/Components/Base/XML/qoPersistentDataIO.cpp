/*
 * Builds the path of the persistent-data file from the user's data folder, a relative folder and a
 * file name, where folder and name can each be changed without the other.
 */
#include "qoPersistentDataIO.h"

#include "qoFile.h"
#include "qoUserFolders.h"

const wchar_t* const qoPersistentDataIO::sm_nameTag = L"name";
const wchar_t* const qoPersistentDataIO::sm_valueTag = L"value";
const wchar_t* const qoPersistentDataIO::sm_defaultTag = L"default";

qoPersistentDataIO::qoPersistentDataIO() : m_path(qoString::IString(L"persistentData.xml"))
{
}

qoPersistentDataIO::~qoPersistentDataIO() = default;

bool qoPersistentDataIO::setLocation(const qoOS::Filename& folder)
{
    const qoOS::Filename userData = qoOS::getUserDataDirectory(qoString::IString());
    // Without a user data folder m_path stays unchanged and nothing is created.
    if (userData.path.isEmpty())
        return false;
    const qoOS::Filename directory(userData, folder);
    ourSetLocation(directory);
    qoOS::File created(directory.path);
    return created.makeDirectoryAll().code() == qoOS::File::ErrNone;
}

void qoPersistentDataIO::ourSetLocation(const qoOS::Filename& directory)
{
    // Read before m_path is overwritten, as the name is kept only there.
    const qoString::IString name = m_path.basename();
    m_path = qoOS::Filename(directory.path, name);
}

void qoPersistentDataIO::testSetFilename(const qoString::IString& name)
{
    const qoString::IString folder = m_path.dirname();
    // The initial path is a bare file name, so there may be no folder to join.
    m_path = folder.isEmpty() ? qoOS::Filename(name) : qoOS::Filename(folder, name);
}

qoDebugTools::qoDebugOutput& qoPersistentDataIO::sIOTrace()
{
    static qoDebugTools::qoDebugOutput sTrace("persistentData", "persistentData.dbg");
    return sTrace;
}
