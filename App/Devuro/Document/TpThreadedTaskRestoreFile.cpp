/*
 * Delegates the restore to one process-wide function and keeps the canvas size it returns; without
 * that function run reports failure and the size stays 0 by 0.
 */
#include "TpThreadedTaskRestoreFile.h"

#include <cstdint>

#include "TpMacThreadedTasks.h"

namespace {

TpThreadedTaskRestoreFile::Restorer sm_restorer = nullptr;

constexpr std::int64_t kDialogPixels = 40960000;

} // namespace

TpThreadedTaskRestoreFile* TpThreadedTaskRestoreFile::createInstance(TpDevuroDocument* document)
{
    // The caller owns the new task.
    return new TpMacThreadedTaskRestoreFile(document);
}

TpThreadedTaskRestoreFile::TpThreadedTaskRestoreFile(TpDevuroDocument* document) : m_document(document) {}

void TpThreadedTaskRestoreFile::installRestorer(Restorer restorer)
{
    sm_restorer = restorer;
}

void TpThreadedTaskRestoreFile::run(qoUtil::AsyncTaskProgress* progress)
{
    if (!sm_restorer) {
        if (progress)
            progress->setStatus(qoUtil::AsyncTaskProgress::Failed);
        return;
    }
    m_restoredSize = sm_restorer(progress, m_document);
}

qoString::IString TpThreadedTaskRestoreFile::getTitle() const { return localized(L"Restoring..."); }

bool TpThreadedTaskRestoreFile::showUI(const TaskInfo& info) const
{
    // Widening the first factor makes the whole product 64-bit. One layer of 6400 × 6400 is
    // exactly the limit and shows no dialog; two layers do.
    return std::int64_t(info.width) * info.height * info.count > kDialogPixels;
}
