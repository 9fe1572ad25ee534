#include "TpThreadedTaskSaveFile.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "qoAnimationFileManager.h"
#include "qoFile.h"
#include "qoFileIOContext.h"
#include "qoFileStatus.h"
#include "qoImageFileManager.h"
#include "qoPathText.h"

TpThreadedTaskSaveFile::TpThreadedTaskSaveFile(qoFileIOContext& context, const qoOS::Filename& destination,
                                               bool showProgress)
    : m_context(context), m_destination(destination), m_showProgress(showProgress)
{
}

bool TpThreadedTaskSaveFile::canReplace(const qoOS::Filename& path)
{
    qoOS::FileStatus status;
    if (qoOS::File::query(path, status).code() != 0)
        return false;
    if (status.m_exists && (!status.m_file || !status.m_writable))
        return false;
    // The writers' temporary file goes beside the destination; where none
    // can be made nothing can be saved.
    const std::string target = qoOS::toUTF8(path.path);
    const size_t slash = target.rfind('/');
    std::string probe = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".probe.XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd == -1)
        return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

bool TpThreadedTaskSaveFile::isAnimationExport() const
{
    if (!m_context.m_export)
        return false;
    const int kind = m_context.m_exportOptions.m_type;
    return (kind >= qoExportOptions::kMOV && kind <= qoExportOptions::kAnimatedGIF) || kind > qoExportOptions::kTIFF;
}

void TpThreadedTaskSaveFile::run(qoUtil::AsyncTaskProgress* progress)
{
    m_succeeded = false;
    const bool toDestination = !m_destination.path.isEmpty();
    if (toDestination && !canReplace(m_destination)) {
        if (progress)
            progress->setStatus(qoUtil::AsyncTaskProgress::Failed);
        return;
    }
    m_context.m_progress = progress;
    const bool written = isAnimationExport() ? qoAnimationFileManager::theOne()->saveImagesToAnimation(m_context)
                                             : qoImageFileManager::theOne()->saveLayeredImageToFile(m_context);
    m_context.m_progress = nullptr;
    // A cancelled writer keeps the previous file; its status says so.
    if (progress && progress->cancelled())
        return;
    if (!written) {
        if (progress)
            progress->setStatus(qoUtil::AsyncTaskProgress::Failed);
        return;
    }
    if (progress)
        progress->setEnableCancelButton(false);
    bool whole = true;
    if (toDestination) {
        qoOS::FileStatus status;
        whole = qoOS::File::query(m_destination, status).code() == 0 && status.m_exists && status.m_file &&
                status.m_size > 0;
    }
    m_succeeded = whole;
    if (progress)
        progress->setStatus(whole ? qoUtil::AsyncTaskProgress::Succeeded : qoUtil::AsyncTaskProgress::Failed);
}

qoString::IString TpThreadedTaskSaveFile::getTitle() const
{
    return localized(m_context.m_export ? L"Export..." : L"Saving...");
}

bool TpThreadedTaskSaveFile::showUI(const TaskInfo& info) const
{
    return m_showProgress && atLeastOneUnit(info, 4000);
}
