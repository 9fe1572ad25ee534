/*
 * Runs the writes of one save as callable objects on the worker. operator() calls the subclass's
 * write(), turns a thrown error into a stored result, raises the flag shared by the save and then
 * lets the record go. CommitWriter reads that flag, so it has to run after the save's other
 * writers.
 */
#include "TpAutoSaveWriters.h"

#include "TpAutoSaveCommit.h"
#include "TpAutoSaveRecords.h"
#include "TpDocumentInfoFileIO.h"
#include "TpFrameInfoFileIO.h"
#include "TpLayerDataFileIO.h"
#include "qoUtilError.h"

void FileWriter::operator()()
{
    try {
        write();
    } catch (const qoUtil::Error& error) {
        // An error with code 0 leaves its message but does not count as a failure.
        m_failed = error.code() != 0;
        m_failure = qoString::IString(error.message(), qoString::Multibyte);
    }
    if (m_failed && m_saveFailed)
        *m_saveFailed = true;
    release();
}

CommitWriter::CommitWriter(const qoString::IString& folder, std::vector<std::string> files,
                           std::shared_ptr<std::atomic<bool>> saveFailed, std::function<void(int step)> afterStep)
    : FileWriter(folder), m_files(std::move(files)), m_saveFailedFlag(std::move(saveFailed)),
      m_afterStep(std::move(afterStep))
{
}

void CommitWriter::write()
{
    // Throwing before commit() leaves the marker unwritten, and operator() records the commit
    // itself as failed.
    if (*m_saveFailedFlag)
        throw qoUtil::Error(1, "a file of the save failed; not committed");
    if (!TpAutoSaveCommit::commit(path().asUTF8(), m_files, m_afterStep))
        throw qoUtil::Error(1, "the commit marker could not be written");
}

LayerDataWriter::LayerDataWriter(const qoString::IString& path, std::unique_ptr<LayerData> record)
    : FileWriter(path), m_record(std::move(record))
{
}

// Defined here, where LayerData is complete, as unique_ptr needs for deleting it.
LayerDataWriter::~LayerDataWriter() = default;

void LayerDataWriter::write() { TpLayerDataFileIO(*m_record).save(path()); }

void LayerDataWriter::release() { m_record.reset(); }

FrameInfoWriter::FrameInfoWriter(const qoString::IString& path, std::unique_ptr<FrameInfo> record)
    : FileWriter(path), m_record(std::move(record))
{
}

FrameInfoWriter::~FrameInfoWriter() = default;

void FrameInfoWriter::write() { TpFrameInfoFileIO(*m_record).save(path()); }

void FrameInfoWriter::release() { m_record.reset(); }

void DocInfoWriter::write() { TpDocumentInfoFileIO(m_record).save(path()); }
