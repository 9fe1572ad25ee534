/*
 * Turns the path of a document inside a container folder into the paths of its thumbnail and
 * preview images, working on the path text alone. The container folder is one string shared by the
 * whole process; while it is empty, file lookups answer false and path lookups an empty string.
 * getFlattenedFileName checks that the document lies in the container and makes a one-part name,
 * from which getAccessaryImageURL builds the image path.
 */
#include "TpCocoaCloudService.h"

#include "qoFile.h"
#include "qoFilename.h"

namespace {

qoString::IString& container()
{
    static qoString::IString sFolder;
    return sFolder;
}

} // namespace

void TpCocoaCloudService::setContainerFolder(const qoString::IString& folder)
{
    // The same Filename conversion is applied to documents in getFlattenedFileName, so both sides
    // of the prefix comparison have one form.
    container() = folder.isEmpty() ? folder : qoOS::Filename(folder).path;
}

qoString::IString TpCocoaCloudService::containerFolder()
{
    return container();
}

bool TpCocoaCloudService::fileExistsInCloud(const qoString::IString& name) const
{
    if (container().isEmpty() || name.isEmpty())
        return false;
    const qoOS::Filename documents(container(), qoString::IString(L"Documents"));
    return qoOS::doesFileExist(qoOS::Filename(documents.path, name));
}

qoString::IString TpCocoaCloudService::getFlattenedFileName(const qoString::IString& path)
{
    const qoString::IString& folder = container();
    if (folder.isEmpty())
        return qoString::IString();
    const qoString::IString document = qoOS::Filename(path).path;
    qoString::IString prefix = folder;
    prefix.append(L'/');
    // The slash in the prefix keeps "/cd/x.tif" from passing as a file of "/c".
    if (document.length() <= prefix.length() || document.substr(0, prefix.length()) != prefix)
        return qoString::IString();
    const qoString::IString inside = document.substr(prefix.length());
    // For "Documents/a/b.tif" the slash is at 9, leaving "a/b.tif"; a file directly in the
    // container has none and gives an empty result.
    const size_t firstFolderEnd = inside.find(L'/');
    if (firstFolderEnd == qoString::IString::npos || firstFolderEnd + 1 >= inside.length())
        return qoString::IString();
    qoString::IString flattened = inside.substr(firstFolderEnd + 1);
    for (size_t i = 0; i < flattened.length(); ++i)
        if (flattened[i] == L'/')
            flattened[i] = L'_';
    return flattened;
}

qoString::IString TpCocoaCloudService::getAccessaryImageURL(const qoString::IString& path, bool thumbnail,
                                                            bool highResolution)
{
    const qoString::IString flattened = getFlattenedFileName(path);
    if (flattened.isEmpty())
        return qoString::IString();
    const qoOS::Filename flat(flattened);
    qoString::IString name(thumbnail ? L"TN" : L"PR");
    if (thumbnail && highResolution)
        name.append(L"@2x");
    name.append(flat.baseSuffix());
    name.append(L'_');
    name.append(flat.baseTrunk());
    name.append(L".png");

    const qoOS::Filename folder(container(), qoString::IString(thumbnail ? L"Thumbnails" : L"Previews"));
    qoOS::File made(folder.path);
    // Asking for a path thus creates the folder as a side effect; if that fails, the result is
    // empty.
    if (!qoOS::doesFileExist(folder) && made.makeDirectoryAll().code() != qoOS::File::ErrNone)
        return qoString::IString();
    return qoOS::Filename(folder.path, name).path;
}

qoString::IString TpCocoaCloudService::getThumbnailsURLfromDocumentsURL(const qoString::IString& path,
                                                                        bool highResolution)
{
    return getAccessaryImageURL(path, true, highResolution);
}

qoString::IString TpCocoaCloudService::getPreviewsURLfromDocumentsURL(const qoString::IString& path)
{
    return getAccessaryImageURL(path, false, false);
}
