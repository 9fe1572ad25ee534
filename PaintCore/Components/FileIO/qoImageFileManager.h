#pragma once

#include <list>

#include "ilVQMemoryImg.h"
#include "qoCString.h"
#include "qoFilename.h"
#include "qoIString.h"
#include "qoImageFileIO.h"
#include "qoReference.h"
#include "qoVector.h"

class qoFileIOContext;
class qoKestrixDocument;
class qoLayeredTiffIO;
struct qoFileMetadata;

// The registry of the image formats and the one way in for opening a file
// into a layer stack, saving or exporting a layer stack, reading a file's
// metadata, reading and writing flat images, the read and write tests of a
// type, and the image files of a folder for browsing.  A format is chosen by
// its type code: the upper-case code of the file's extension ("TIFF" for .tif
// and .tiff, "JPEG" for .jpg, .jpeg, .jfif and .jpe ...), matched as a dot and
// the code in lower case against the formats' extension lists in the order
// of registration.  The platform subclass registers the formats and supplies
// the flat-image operations.
class qoImageFileManager
{
public:
    virtual ~qoImageFileManager();

    // The type code of the file's extension; empty for none or an unknown one.
    virtual qoString::CString guessImageFileType(const qoOS::Filename& file);
    // The flat size of the file as the first format of the type that knows it
    // reports it (0 x 0 when none does) lies within minSide .. maxSide.
    virtual bool canReadImageFileSize(const qoOS::Filename& file, qoString::CString& type, int maxSide, int minSide);
    virtual bool canReadImageFileType(const qoString::CString& type);
    virtual bool canWriteImageFileType(const qoString::CString& type);
    virtual bool canWriteMultilayerImageFileType(const qoString::CString& type);
    // Stamps the platform's file type on a file; nothing is stamped here.
    virtual bool setFileTypeIfApplicable(const qoString::IString& path, const qoString::CString& type);
    virtual bool getImageLayerCount(const qoFileIOContext& context, unsigned int& count);
    virtual bool openFlattenedImageFile(qoFileIOContext& context) = 0;
    virtual bool getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height) = 0;
    virtual bool saveFlattenedImageToFile(qoFileIOContext& context) = 0;

    // Creates the platform's manager on first call and makes it current.
    static qoImageFileManager* makeMeTheOne();
    // The current manager (made on first use).
    static qoImageFileManager* theOne();

    // Opens the context's file into its layer stack: through the first
    // layered format of the type that loads layers, else read flat as the
    // stack's only layer; a file that a layered format refuses is read no
    // other way, and the context keeps the format's reason.  Returns a blank
    // image of the canvas size, or null when nothing could be read, the file
    // was refused or the job was cancelled (seen through the progress
    // record, whose status becomes done on success).
    qo::Reference<ilVQMemoryImg> openImageIntoLayerStack(qoFileIOContext& context);
    // Saves or exports the context's layer stack through the document's own
    // format when it fits, else the first fitting format; a type no layered
    // format takes is saved flat.  A format that fits and fails ends the save.
    // A cancelled job returns the writer's result: only the progress record
    // tells whether the file is complete.
    bool saveLayeredImageToFile(qoFileIOContext& context);
    bool getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata);
    // Draws a pen file into the stack with the current brush, at the squish
    // and angle given; type becomes the file's type code.  Returns a blank
    // image of the canvas size, or null when there is no canvas.
    qo::Reference<ilVQMemoryImg> openKestrixIntoLayerStack(const qoOS::Filename& file, int stack,
                                                           qoString::CString& type, float squish, float angle);
    // The same for a pen file read before; only one read whole draws.
    qo::Reference<ilVQMemoryImg> openKestrixIntoLayerStack(const qoKestrixDocument& document, int stack, float squish,
                                                           float angle);

    // The image files of a folder that some format reads, in logical order;
    // false when the folder cannot be listed.
    bool getSortedImageFilesForDirectory(const qoString::IString& folder, std::list<qoOS::Filename>& list);
    // Those after, or before, the file in its folder.
    bool getNextImageFiles(const qoOS::Filename& file, std::list<qoOS::Filename>& list);
    bool getPreviousImageFiles(const qoOS::Filename& file, std::list<qoOS::Filename>& list);
    qoString::IString defaultImagesDirectory();
    qoString::IString generateAutoSaveFileName(const qoString::IString& folder, const qoString::IString& name,
                                               const qoString::IString& extension, bool unique);
    bool associateFileWithApplicationIfApplicable(const qoString::IString& path);

    // The registered layered TIFF format; null when none is.
    qoLayeredTiffIO* getIKTiffFileIO() const;
    // The registered PSD format, which also writes PSD data inside TIFF
    // files; null when none is.
    virtual qoImageFileIO* getPsdFileIO() const;
    const qo::vector<qo::Reference<qoImageFileIO>>& getFileIOs() const { return m_fileIOs; }
    const qo::vector<qo::Reference<qoImageFileIO>>& getFlattenedFileIOs() const { return m_flattenedFileIOs; }

protected:
    qoImageFileManager() = default;

    // Builds both lists from the registration table: the flat list is the
    // same with flatFirst (the system codecs) moved to its front.
    void registerFileIOs(const qo::vector<qo::Reference<qoImageFileIO>>& table, qoImageFileIO* flatFirst);

    qo::vector<qo::Reference<qoImageFileIO>> m_fileIOs;
    qo::vector<qo::Reference<qoImageFileIO>> m_flattenedFileIOs;

private:
    static qoImageFileManager* sm_theOne;
};

// A dot and the type code in lower case (".jpeg"); "tiff" stands in for an
// empty code when emptyIsTiff is set.
qoString::CString extensionOfType(const qoString::CString& type, bool emptyIsTiff);
