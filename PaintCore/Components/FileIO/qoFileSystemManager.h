#pragma once

#include <list>

#include "qoFilename.h"
#include "qoIString.h"

// The file-system questions of the file formats and the document workflow:
// a folder's files, the user's folders, whether a file is read-only, the
// logical order of file names and the next free numbered name for a new
// document.  The platform subclass answers the system's part.
class qoFileSystemManager
{
public:
    virtual ~qoFileSystemManager();

    // Empties out and lists the folder's regular files (not those of its
    // subfolders, no links); false when the folder cannot be listed.
    virtual bool getFilesForDirectory(const qoString::IString& folder, std::list<qoOS::Filename>& out) = 0;
    // Each the user's folder of that kind when it exists, else the home folder.
    virtual qoString::IString defaultUserDocumentsDirectory() = 0;
    virtual qoString::IString defaultUserPicturesDirectory() = 0;
    virtual qoString::IString defaultUserCachesDirectory() = 0;
    // Stamps the file with the application's creator code where the platform
    // keeps one; false otherwise.
    virtual bool associateFileWithApplicationIfApplicable(const qoString::IString& path);
    virtual bool isFileReadOnly(const qoOS::Filename& file) = 0;

    // Creates the platform's manager on first call and makes it current.
    static qoFileSystemManager* makeMeTheOne();
    // The current manager (made on first use).
    static qoFileSystemManager* theOne();

    // Stable ascending sort by compareFileNames.
    void sortFileNameList(std::list<qoOS::Filename>& list);
    // The base names in logical order; equal ones by their folders without
    // regard to case.
    int compareFileNames(const qoOS::Filename& a, const qoOS::Filename& b);
    // The next numbered name after name (the name only, no folder): trailing
    // digits count on ("Drawing9.png" gives "Drawing10.png", "Drawing07" with
    // extension "psd" gives "Drawing08.psd", no digits start at 1), keeping
    // their width; extension replaces the name's own when not empty.  With
    // unique set, the number grows until no file of the folder has the name
    // (compared without regard to case).  Empty when the name has nothing
    // before its extension.
    qoString::IString generateAutoSaveFileName(const qoString::IString& folder, const qoString::IString& name,
                                               const qoString::IString& extension, bool unique);

protected:
    qoFileSystemManager() = default;

private:
    static qoFileSystemManager* sm_theOne;
};
