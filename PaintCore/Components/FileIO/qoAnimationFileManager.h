#pragma once

#include "qoAnimationFileIO.h"
#include "qoCString.h"
#include "qoFilename.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoVector.h"

class qoFileIOContext;

// The registry of the animation writers, beside the image-file manager: the
// save task sends every movie and animated GIF export here.  A writer is
// chosen by the extension the context's type code gives, in the order of
// registration; the platform subclass registers the writers.
class qoAnimationFileManager
{
public:
    virtual ~qoAnimationFileManager();

    // "MOV", "WMV" or "MP4" for those extensions in any case; empty otherwise.
    virtual qoString::CString guessAnimationFileType(const qoOS::Filename& file);
    // No animation file is read, so no size is known: false.
    virtual bool canReadAnimationFileSize(const qoOS::Filename& file, qoString::CString& type, int maxSide,
                                          int minSide);
    // A registered writer reads, or writes, "." and the lower-cased type.
    virtual bool canReadAnimationFileType(const qoString::CString& type);
    virtual bool canWriteAnimationFileType(const qoString::CString& type);
    virtual bool canWriteMultilayerAnimationFileType(const qoString::CString& type);
    // Stamps the platform's file type on a file; nothing is stamped.
    virtual bool setFileTypeIfApplicable(const qoString::IString& path, const qoString::CString& type);
    // Exports the context's flipbook through the context's writer, else the
    // first registered writer that exports the extension of checkFileExt,
    // which becomes the context's writer.  False for a job that is no export
    // or that no writer takes.  The progress record's status becomes done on
    // success unless the job was cancelled.
    virtual bool saveImagesToAnimation(qoFileIOContext& context);
    // The extension an export goes by: a dot and the lower-cased type code.
    virtual qoString::CString checkFileExt(qoFileIOContext& context) = 0;
    virtual qoString::CString guessImageFileType(const qoString::IString& path) = 0;

    // Creates the platform's manager on first call and makes it current.
    static qoAnimationFileManager* makeMeTheOne();
    // The current manager (made on first use).
    static qoAnimationFileManager* theOne();

    const qo::vector<qo::Reference<qoAnimationFileIO>>& getFileIOs() const { return m_fileIOs; }

protected:
    qoAnimationFileManager() = default;

    qo::vector<qo::Reference<qoAnimationFileIO>> m_fileIOs;

private:
    static qoAnimationFileManager* sm_theOne;
};
