/*
 * Routes animation exports to registered writers and answers what file types they handle. Types
 * arrive as codes such as "MOV" and are turned into dotted lower-case extensions before a writer
 * is asked to match them. An export goes to the writer the context already holds, or else to the
 * first registered one that matches.
 */
#include "qoAnimationFileManager.h"

#include "qoFileIOContext.h"
#include "qoUtilAsyncTaskProgress.h"

qoAnimationFileManager* qoAnimationFileManager::sm_theOne = nullptr;

namespace {

// "MOV" becomes ".mov", the form the writers' match methods are given.
qoString::CString dotLowerCase(const qoString::CString& type)
{
    qoString::CString extension(".");
    extension.append(type);
    extension.toLowerCase();
    return extension;
}

} // namespace

qoAnimationFileManager::~qoAnimationFileManager()
{
    // Only the current manager clears the pointer; destroying another one leaves the current one
    // in place.
    if (sm_theOne == this)
        sm_theOne = nullptr;
}

qoAnimationFileManager* qoAnimationFileManager::theOne() { return sm_theOne ? sm_theOne : makeMeTheOne(); }

qoString::CString qoAnimationFileManager::guessAnimationFileType(const qoOS::Filename& file)
{
    // The suffix is compared without a dot, so "clip.Mp4" gives "mp4" and is returned as "MP4",
    // while a GIF gets the empty answer.
    qoString::CString extension(file.baseSuffix().asUTF8());
    extension.toLowerCase();
    for (const char* known : {"mov", "wmv", "mp4"}) {
        if (extension == known) {
            extension.toUpperCase();
            return extension;
        }
    }
    return qoString::CString();
}

bool qoAnimationFileManager::canReadAnimationFileSize(const qoOS::Filename&, qoString::CString&, int, int)
{
    return false;
}

bool qoAnimationFileManager::canReadAnimationFileType(const qoString::CString& type)
{
    const qoString::CString extension = dotLowerCase(type);
    for (const qo::Reference<qoAnimationFileIO>& writer : m_fileIOs) {
        if (writer->canRead() && writer->matchReadExtension(extension))
            return true;
    }
    return false;
}

bool qoAnimationFileManager::canWriteAnimationFileType(const qoString::CString& type)
{
    const qoString::CString extension = dotLowerCase(type);
    for (const qo::Reference<qoAnimationFileIO>& writer : m_fileIOs) {
        if (writer->canWrite() && writer->matchWriteExtension(extension))
            return true;
    }
    return false;
}

bool qoAnimationFileManager::canWriteMultilayerAnimationFileType(const qoString::CString&) { return false; }

bool qoAnimationFileManager::setFileTypeIfApplicable(const qoString::IString&, const qoString::CString&)
{
    return false;
}

bool qoAnimationFileManager::saveImagesToAnimation(qoFileIOContext& context)
{
    // Asked for before the export test, so checkFileExt runs even for a job that is then refused.
    const qoString::CString extension = checkFileExt(context);
    if (!context.m_export)
        return false;

    bool ok = false;
    qoAnimationFileIO* writer = context.m_animationFileIO;
    if (writer && writer->canExport()) {
        // The writer is shared by every job: the type a job before this one
        // gave it must not decide this job's output.
        writer->setAnimationType(extension);
        ok = writer->save(context);
    } else {
        for (const qo::Reference<qoAnimationFileIO>& candidate : m_fileIOs) {
            if (!candidate->canExport() || !candidate->matchExportExtension(extension, context.m_exportOptions))
                continue;
            candidate->setAnimationType(extension);
            ok = candidate->save(context);
            // Kept only after success, so a failed job does not tie the context to this writer.
            if (ok)
                context.m_animationFileIO = candidate.get();
            // The first match settles the job: when its save fails, no later writer is tried.
            break;
        }
    }
    // A cancelled save also returns true, so without the cancelled test its record would be
    // overwritten as succeeded.
    if (ok && context.m_progress && !context.m_progress->cancelled())
        context.m_progress->setStatus(qoUtil::AsyncTaskProgress::Succeeded);
    return ok;
}
