#pragma once

#include "qoIString.h"

// The cloud-document service: it knows the layout of the application's cloud
// container ("Documents", "Thumbnails", "Previews") and the names of the
// derived images of a document there.  Cloud documents are neither supported
// nor available here, so the save panel offers no cloud place and no document
// is a cloud file; the naming rules still work on a container folder that is
// configured (the program configures none).
class TpCocoaCloudService
{
public:
    bool isCloudServiceSupported() const { return false; }
    bool isCloudServiceAvailable() const { return false; }
    bool isCloudFile(const qoString::IString&) const { return false; }
    // Whether the container's "Documents" holds a file of that name; false
    // without a container.
    bool fileExistsInCloud(const qoString::IString& name) const;

    // The document's path below the container's first sub-folder, components
    // joined with "_" (Documents/a/b.tif gives "a_b.tif"); empty without a
    // container or a component below that folder.
    static qoString::IString getFlattenedFileName(const qoString::IString& path);
    // The path of the document's thumbnail ("Thumbnails/TN<ext>_<flat>.png",
    // "TN@2x<ext>_" for high resolution) or preview ("Previews/PR<ext>_",
    // never high resolution); its folder is made when missing.  Empty without
    // a container or a flattened name.
    static qoString::IString getAccessaryImageURL(const qoString::IString& path, bool thumbnail, bool highResolution);
    static qoString::IString getThumbnailsURLfromDocumentsURL(const qoString::IString& path, bool highResolution);
    static qoString::IString getPreviewsURLfromDocumentsURL(const qoString::IString& path);

    // The container folder; empty: none.
    static void setContainerFolder(const qoString::IString& folder);
    static qoString::IString containerFolder();
};
