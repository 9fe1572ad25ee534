/*
 * Lends the progress record to the caller's context for the length of one read and keeps the
 * canvas image that comes back.
 */
#include "TpThreadedTaskOpenFile.h"

#include "qoFileIOContext.h"
#include "qoImageFileManager.h"

TpThreadedTaskOpenFile::TpThreadedTaskOpenFile(qoFileIOContext& context) : m_context(context) {}

void TpThreadedTaskOpenFile::run(qoUtil::AsyncTaskProgress* progress)
{
    m_context.m_progress = progress;
    m_canvasImage = qoImageFileManager::theOne()->openImageIntoLayerStack(m_context);
    // The context outlives this run, so it must not keep the borrowed record.
    m_context.m_progress = nullptr;
}

qoString::IString TpThreadedTaskOpenFile::getTitle() const { return localized(L"Opening..."); }

bool TpThreadedTaskOpenFile::showUI(const TaskInfo& info) const { return atLeastOneUnit(info, 6000); }
