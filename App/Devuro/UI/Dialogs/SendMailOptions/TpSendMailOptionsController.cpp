/*
 * Keeps the chosen extension and a map from extension to the temporary file written for it.
 * calculateFileSize fills the map on the first request for a format, and getTemporaryFilePath only
 * looks there, so a format never measured gives an empty path.
 */
#include "TpSendMailOptionsController.h"

#include "TpMailManager.h"
#include "qoFile.h"
#include "qoFileStatus.h"
#include "qoFilename.h"

TpSendMailOptionsController::TpSendMailOptionsController(TpDevuroWindowController*)
    : m_document(tpPort<DocumentsPort>().currentDevuroDocument()), m_format(L"tif")
{
    if (!m_document || m_document->isDirty())
        return;
    const qoString::IString file = m_document->filePath();
    if (!file.isEmpty())
        m_format = qoOS::Filename(file).baseSuffix();
}

TpSendMailOptionsController::~TpSendMailOptionsController() = default;

void TpSendMailOptionsController::getTemporaryFilePath(qoString::IString& path) const
{
    const auto found = m_format.isEmpty() ? m_files.end() : m_files.find(m_format);
    path = found == m_files.end() ? qoString::IString() : found.value();
}

// A failed save adds nothing to the map, so the next call tries again. A kept file is queried anew
// on each call.
int64_t TpSendMailOptionsController::calculateFileSize(const qoString::IString& extension)
{
    auto found = m_files.find(extension);
    if (found == m_files.end()) {
        qoString::IString path;
        if (!TpMailManager::makeMeTheOne()->saveToTemporaryFile(m_document, extension, path))
            return 0;
        found = m_files.insert(extension, path).first;
    }
    qoOS::FileStatus status;
    if (qoOS::File::query(found.value(), status).code() != 0 || !status.m_exists)
        return 0;
    return status.m_size;
}
