/*
 * Moves the playback manager's recording to and from disk as XML or as a zip package, chosen by
 * the file's extension. A load reads the whole file before it touches the manager, and a package
 * is unpacked first and then takes the same XML path. saveActionsToFile() builds everything in a
 * private temporary folder and only then copies the finished files into place. Failures found here
 * go through fail(), which keeps the reason for lastError().
 */
#include "qoActionIO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "qoActionXMLDataFile.h"
#include "qoAtomicOutputFile.h"
#include "qoFile.h"
#include "qoFilename.h"
#include "qoPathText.h"
#include "qoPlaybackManager.h"
#include "qoRemoveTree.h"
#include "qoTempFiles.h"
#include "qoXMLConversion.h"
#include "qoZIPFile.h"

namespace {

// Used for both packing and unpacking. packageZIPFile() also compares against the same name as a
// narrow string, so the two must change together.
const wchar_t* const kPackagedName = L"recording.xml";

// A new folder of mode 0700 in the temporary folder, removed with everything
// in it when it goes.
class PrivateFolder
{
public:
    // An empty path means that the folder could not be made, so users check made() before they use
    // path().
    PrivateFolder() : m_path(qoOS::createTmpDirectory(L"DevuroRecording").path) {}
    ~PrivateFolder()
    {
        // Without this check a folder that was never made would hand an empty path to
        // removeTree().
        if (made())
            qoOS::removeTree(qoOS::toUTF8(m_path));
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool made() const { return !m_path.isEmpty(); }
    const qoString::IString& path() const { return m_path; }

private:
    qoString::IString m_path;
};

// lstat() does not follow links, so a symbolic link named recording.xml in a package does not
// count, even when it points to a regular file.
bool isRegularFile(const qoString::IString& path)
{
    struct stat info;
    return lstat(qoOS::toUTF8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The names of the regular files of folder, in byte order.
std::vector<std::string> regularFilesIn(const qoString::IString& folder)
{
    std::vector<std::string> names;
    const std::string base = qoOS::toUTF8(folder);
    if (DIR* dir = opendir(base.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            struct stat info;
            const std::string name = entry->d_name;
            // This also drops ".", "..", subfolders and symbolic links.
            if (lstat((base + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
                names.push_back(name);
        }
        closedir(dir);
    }
    // readdir() promises no order; sorting makes the order of installing and packing repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Copies the file over target as one atomic replacement: until everything is
// written and on disk the previous target stays as it was.  A copy rather
// than a rename, because the temporary folder may lie on another file system.
bool install(const qoString::IString& from, const qoString::IString& target)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(qoOS::toUTF8(from).c_str(), "rb"), std::fclose);
    qoAtomicOutputFile out{qoOS::Filename(target)};
    if (!in || !out.open())
        return false;
    // Copies in pieces of 65536 bytes: a file of 150000 bytes takes reads of 65536, 65536 and
    // 18928, and the next read of 0 ends the loop.
    char buffer[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
        if (std::fwrite(buffer, 1, n, out.stream()) != n)
            out.fail();
    // fread() gives 0 at the end of the file and on an error alike; ferror() tells them apart, so
    // that a copy cut short is marked as failed before commit().
    if (std::ferror(in.get()))
        out.fail();
    return out.commit();
}

// When the path has no folder part, "." stands for the working folder, so that joining an
// attachment's name to it still gives a usable path.
qoString::IString folderOf(const qoString::IString& path)
{
    const qoString::IString folder = qoOS::Filename(path).dirname();
    return folder.isEmpty() ? qoString::IString(L".") : folder;
}

// The format must hold exactly one %S, which takes the wide text of name.
qoString::IString withName(const wchar_t* format, const qoString::IString& name)
{
    qoString::IString text;
    text.format(format, name.asWChar());
    return text;
}

} // namespace

qoActionIO* qoActionIO::instance()
{
    static qoActionIO sIO;
    return &sIO;
}

// Returns false so that callers can store the reason and leave in one statement.
bool qoActionIO::fail(const qoString::IString& text)
{
    m_lastError = text;
    return false;
}

bool qoActionIO::loadActionsFromFile(const qoString::IString& path)
{
    const qoString::IString extension = qoOS::Filename(path).baseSuffix();
    if (qoXML::StringIs(extension, L"xml"))
        return parseXMLFile(path);
    if (qoXML::StringIs(extension, L"zip"))
        return processZIPFile(path);
    return fail(L"a recording's name ends in .xml or .zip");
}

bool qoActionIO::saveActionsToFile(const qoString::IString& path)
{
    const qoString::IString extension = qoOS::Filename(path).baseSuffix();
    if (qoXML::StringIs(extension, L"xml"))
        return saveXMLFile(path);
    if (qoXML::StringIs(extension, L"zip"))
        return packageZIPFile(path);
    return fail(L"a recording's name ends in .xml or .zip");
}

bool qoActionIO::parseXMLFile(const qoString::IString& path)
{
    qoActionXMLDataFile file(path);
    if (!file.read())
        return fail(file.errorText());
    qoPlaybackManager* manager = qoPlaybackManager::instance();
    // The setters run between the start and stop calls, and only after read() has succeeded, so a
    // broken file leaves the manager's recording alone.
    manager->startLoadFromFile();
    manager->setActions(file.actions());
    manager->setDuration(file.duration());
    manager->setCanvasSize(file.canvasWidth(), file.canvasHeight());
    manager->stopLoadFromFile();
    file.actions().clearList(); // the manager has them now
    m_lastError = qoString::IString();
    return true;
}

bool qoActionIO::createXMLFile(const qoString::IString& path)
{
    qoPlaybackManager* manager = qoPlaybackManager::instance();
    qoActionXMLDataFile file(path);
    file.setDuration(manager->duration());
    file.setCanvasSize(manager->canvasWidth(), manager->canvasHeight());
    if (!file.write(manager->getActions()))
        return fail(file.errorText());
    // The save functions rely on this to clear the last error; if one of their later steps fails,
    // fail() sets it again.
    m_lastError = qoString::IString();
    return true;
}

bool qoActionIO::processZIPFile(const qoString::IString& path)
{
    // Lives until this function returns, so the recording is parsed before the unpacked files are
    // removed, and they are removed on the failing paths too.
    PrivateFolder folder;
    if (!folder.made())
        return fail(L"can't make a temporary folder");
    if (!qoZIPFile::createInstance(path)->extractFilesTo(folder.path()))
        return fail(L"can't unpack the recording package");
    const qoString::IString recording = qoOS::Filename::join(folder.path(), kPackagedName);
    if (!isRegularFile(recording))
        return fail(L"the package holds no recording.xml");
    return parseXMLFile(recording);
}

bool qoActionIO::saveXMLFile(const qoString::IString& path)
{
    PrivateFolder staging;
    if (!staging.made())
        return fail(L"can't make a temporary folder");
    // The staged file bears its final name, so the loop below can tell it from the attachments.
    // Saving to walk.xml stages walk.xml, installs every other regular file first and walk.xml
    // last.
    const qoString::IString name = qoOS::Filename(path).basename();
    const qoString::IString staged = qoOS::Filename::join(staging.path(), name);
    if (!createXMLFile(staged))
        return false;
    // The attachments first, so that the new file never names one that is not there.
    const qoString::IString folder = folderOf(path);
    for (const std::string& file : regularFilesIn(staging.path())) {
        const qoString::IString attachment = qoOS::fromUTF8(file.c_str());
        if (attachment != name &&
            !install(qoOS::Filename::join(staging.path(), attachment), qoOS::Filename::join(folder, attachment)))
            return fail(withName(L"can't write the attachment %S", attachment));
    }
    if (!install(staged, path))
        return fail(withName(L"can't write %S", path));
    return true;
}

bool qoActionIO::packageZIPFile(const qoString::IString& path)
{
    PrivateFolder staging;
    if (!staging.made())
        return fail(L"can't make a temporary folder");
    // The archive is made beside this subfolder, not in it, so the listing of content holds only
    // the recording and its attachments.
    const qoString::IString content = qoOS::Filename::join(staging.path(), L"content");
    if (qoOS::File(content).makeDirectory().code() != qoOS::File::ErrNone)
        return fail(L"can't make a temporary folder");
    if (!createXMLFile(qoOS::Filename::join(content, kPackagedName)))
        return false;

    const qoString::IString archivePath = qoOS::Filename::join(staging.path(), L"recording.zip");
    const std::unique_ptr<qoZIPFile> archive = qoZIPFile::createInstance(archivePath);
    // Sorted names alone could put an attachment first: a.png, recording.xml, z.png is reordered
    // to recording.xml, a.png, z.png.
    std::vector<std::string> files = regularFilesIn(content);
    // The recording first, then its attachments in order.
    std::stable_partition(files.begin(), files.end(), [](const std::string& f) { return f == "recording.xml"; });
    archive->create();
    for (const std::string& file : files)
        if (!archive->addFile(qoOS::Filename::join(content, qoOS::fromUTF8(file.c_str()))))
            return fail(withName(L"can't add %S to the package", qoOS::fromUTF8(file.c_str())));
    // The archive must be finished before install() reads it back from disk.
    archive->close();
    if (!install(archivePath, path))
        return fail(withName(L"can't write %S", path));
    return true;
}
