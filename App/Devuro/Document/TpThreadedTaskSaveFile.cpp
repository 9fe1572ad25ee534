#include "TpThreadedTaskSaveFile.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qoAnimationFileManager.h"
#include "qoAtomicOutputFile.h"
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

namespace {

TpThreadedTaskSaveFile::NameProblem problemOf(int error)
{
    switch (error) {
    case ENAMETOOLONG:
        return TpThreadedTaskSaveFile::NameProblem::TooLong;
    // Characters or bytes the file system does not take in a name.
    case EINVAL:
    case EILSEQ:
        return TpThreadedTaskSaveFile::NameProblem::Refused;
    default:
        return TpThreadedTaskSaveFile::NameProblem::None;
    }
}

} // namespace

int TpThreadedTaskSaveFile::replaceError(const qoOS::Filename& path)
{
    const std::string target = qoOS::toUTF8(path.path);
    struct stat status;
    if (stat(target.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode))
            return S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        if (access(target.c_str(), W_OK) != 0)
            return errno;
    } else if (errno != ENOENT) {
        return errno;
    }
    // The writers' temporary file goes beside the destination; where none
    // can be made nothing can be saved.
    const size_t slash = target.rfind('/');
    std::string probe = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".probe.XXXXXX";
    const int fd = mkostemp(probe.data(), O_CLOEXEC);
    if (fd == -1)
        return errno;
    close(fd);
    unlink(probe.c_str());
    return 0;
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
    m_nameProblem = NameProblem::None;
    const bool toDestination = !m_destination.path.isEmpty();
    if (toDestination) {
        if (const int error = replaceError(m_destination)) {
            m_nameProblem = problemOf(error);
            if (progress)
                progress->setStatus(qoUtil::AsyncTaskProgress::Failed);
            return;
        }
    }
    // The writer's commit over the destination decides between the cancel
    // and the new file; a task run without a record still learns what
    // refused the name.
    qoUtil::AsyncTaskProgress unwatched;
    std::optional<qoAtomicOutputFile::TaskScope> scope;
    if (toDestination)
        scope.emplace(m_destination, progress ? *progress : unwatched);
    m_context.m_progress = progress;
    const bool written = isAnimationExport() ? qoAnimationFileManager::theOne()->saveImagesToAnimation(m_context)
                                             : qoImageFileManager::theOne()->saveLayeredImageToFile(m_context);
    m_context.m_progress = nullptr;
    // A cancelled writer keeps the previous file; its status says so.
    if (progress && progress->cancelled())
        return;
    if (!written) {
        if (scope)
            m_nameProblem = problemOf(scope->error());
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
